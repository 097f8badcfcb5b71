// A picture of the report's detail dialog for the documentation, made from
// a real crash of a child process. Runs only when SKAT_SCREENSHOT_DIR names the
// folder for them (scripts/screenshot-crash-report.sh runs it under Xvfb).

#include "CrashTestSupport.h"

#include "vordix/Utf8Path.h"
#include "vordix/windows/3rdparty/CrashHandler.h"
#include "vordix/windows/3rdparty/CrashReportDialogs.h"
#include "vordix/windows/3rdparty/CrashTexts.h"

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace crashtest;

namespace {

// Builds the report detail dialog from the files of a real crash and saves a picture of it to
// crash-report-details.png. The test crashes a child copy of itself and waits for the marker file
// from the restarted run, then adds a settings export with a language line.
std::wstring wide(const std::string& path) { return vordix::wideFromPath(path); }

TEST(ReportScreenshots, DetailDialog)
{
    const char* out = std::getenv("SKAT_SCREENSHOT_DIR");
    // Skipped both without a target folder and where the crash handler is unsupported.
    if (!out || !CrashHandler::supported())
        GTEST_SKIP() << "no screenshot folder";
    crash::setEnglishTexts(false);
    ScratchFolder folder;
    runSelf({"--crash-child", "nullwrite", folder.path()});
    waitForFile(folder.file("restarted.txt"), 5000);
    writeFile(folder.file("Preferences.reg"), "Windows Registry Editor Version 4.00\n\n"
                                              "[HKEY_CURRENT_USER\\Software\\Quorvenel\\SKAT\\Preferences]\n"
                                              "\"1\"=\"1\"\n\"Sprache\"=\"Deutsch\"\n\n");
    ReportAttachments attachments;
    attachments.attachments[wide(folder.file("Skat.log"))] = {L"Absturz Log", true};
    attachments.attachments[wide(folder.file("Skat.dmp"))] = {L"Absturz Dump", true};
    attachments.attachments[wide(folder.file("Preferences.reg"))] = {L"Einstellungen", true};

    CrashDetailDialog details(attachments);
    // Selects row 2, the log in path order after Preferences.reg and Skat.dmp, so the picture
    // shows its content.
    details.findChild<QTableWidget*>("tableFiles")->setCurrentCell(2, 0);
    details.show();
    // Handles the pending events, so the dialog is laid out and painted before grab.
    QApplication::processEvents();
    EXPECT_TRUE(details.grab().save(QString::fromUtf8(out) + QStringLiteral("/crash-report-details.png")));
}

} // namespace
