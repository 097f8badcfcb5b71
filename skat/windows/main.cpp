// The program's entry: fills the game-side services of the program run and
// hands over to the application object.

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/SkatVersion.h"
#include "skat/app/TextTableReader.h"
#include "skat/shell/SkatApplication.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "skat/windows/ResourceStringTable.h"

#include "vordix/Application.h"
#include "vordix/Area.h"
#include "vordix/Hauptfenster.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/ThreadHooks.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/3rdparty/CrashHandler.h"
#include "vordix/windows/3rdparty/CrashSender.h"
#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/3rdparty/MailSender.h"
#include "vordix/windows/3rdparty/ReportAttachments.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/ProgramRun.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace {

void reportModeUnavailable()
{
    vordix::showMessage(vordix::MessageKind::Information, L"Ein Fehlerbericht liegt nicht vor.|Skat wird beendet.");
}

// The report files of this run (or, in report mode, of the crashed run) and
// the handler that writes them.
std::unique_ptr<ReportAttachments> g_attachments;
std::unique_ptr<CrashHandler> g_crashHandler;

// Reads g_attachments directly, so prepareReport must have filled it first; the handler writes its
// dump and log to the attachment paths.
void installCrashHandler()
{
    CrashHandlerOptions options;
    options.dumpPath = g_attachments->dumpPath;
    options.reportPath = g_attachments->logPath;
    options.dumpType = readDumpMode();
    // A restart environment is passed only when the report files have a folder.
    if (!g_attachments->folder.empty())
        options.restartEnvironment = {g_attachments->restartEnvironment()};
    const auto version = skat::versionParts();
    std::copy(version.begin(), version.end(), options.programVersion);
    const auto product = skat::productVersionParts();
    std::copy(product.begin(), product.end(), options.programProductVersion);
    g_crashHandler = std::make_unique<CrashHandler>(options);
    // Every worker thread is then prepared for the handler as it starts and released as it ends.
    vordix::setThreadHooks(&CrashHandler::prepareThread, &CrashHandler::releaseThread);
}

void removeCrashHandler()
{
    // The hooks are cleared before the handler is destroyed, so no thread start or end reaches a
    // handler that is already gone.
    vordix::setThreadHooks(nullptr, nullptr);
    g_crashHandler.reset();
}

void runReportMode()
{
    // Report mode needs the crashed run's files; without attachments or crash files it only tells
    // the user and returns, sending nothing.
    if (!g_attachments || !g_attachments->hasCrashFiles()) {
        reportModeUnavailable();
        return;
    }
    CCrashSender sender;
    sender.setRecipient(SKAT_BUG_REPORT_ADDRESS);
    sender.setReportAddress("https://www.quorvenel.example/bugreport/report.php");
    sender.setSubject(crash::tr("Absturzbericht").toStdString() + " Skat " + skat::reportVersionText());
    sender.runReport(*g_attachments);
}

// A later start has read no texts yet: it speaks the built-in ones in the
// user's language. The running copy's own notices come once its texts are read.
std::wstring runningCopyText(const vordix::windows::RunningCopyNotice& notice)
{
    using Kind = vordix::windows::RunningCopyNotice::Kind;
    // The first two kinds use the built-in text in the language the notice names; the other two
    // format the text-table entry with the file and the save error's cause.
    switch (notice.kind) {
    case Kind::NOT_ANSWERED: return skat::builtInText(TextKey::Alert_SKAT_laeuft_bereits, notice.english);
    case Kind::OTHER_ACCOUNT:
        return skat::formatText(skat::builtInText(TextKey::Alert_SKAT_anderer_Benutzer, notice.english),
                                {notice.folder, notice.account});
    case Kind::UNGUARDED:
        return skat::formatText(TextKey::Alert_SKAT_ungeschuetzt, {notice.file, skat::saveCauseText(notice.error)});
    case Kind::UNREACHABLE:
        return skat::formatText(TextKey::Alert_SKAT_nicht_erreichbar, {notice.file, skat::saveCauseText(notice.error)});
    }
    // Reached only for a value outside the four kinds, which gives an empty text.
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    // runProgram decides when each of these services is called; main only fills them in.
    vordix::windows::ProgramServices services;
    // The control ids, forms and resource strings are registered, but only the forms are
    // unregistered again.
    services.registerTables = [] {
        registerControlIds();
        registerForms();
        registerResourceStrings();
    };
    services.unregisterTables = [] { unregisterForms(); };
    // The attachments are built for this run or, in report mode, for the crashed one; the mail
    // cache is cleared before the mail service is installed.
    services.prepareReport = [](bool reportMode) {
        g_attachments = buildReportAttachments(reportMode);
        clearMailCache();
        installMailService();
    };
    services.removeReport = [] { g_attachments.reset(); };
    services.installCrashHandler = installCrashHandler;
    services.removeCrashHandler = removeCrashHandler;
    services.runReportMode = runReportMode;
    // Hands out the application singleton, which the caller does not own.
    services.createApplication = []() -> VORDIX_APPLICATION* { return &SKAT_APPLICATION::instance(); };
    // The score sheets, the running game and the history live there.
    services.dataFolder = [] { return WIN_FILEPATH::toFsPath(skat::userDataFolder().path()); };
    services.runningCopyText = runningCopyText;
    // Set before runProgram, so the name is in place for everything the run does with Qt.
    QCoreApplication::setApplicationName(QStringLiteral("Skat"));
    return vordix::windows::runProgram(argc, argv, services);
}
