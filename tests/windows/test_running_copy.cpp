// One copy of the program per data folder: a later start finds the first
// however the folder is spelt, hands it its command line, and a copy that
// was killed keeps no later start out.
#include "guithread_support.h"
#include "tests/support/UserNames.h"

#include "vordix/Utf8Path.h"
#include "vordix/windows/RunningCopy.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using guitest::pumpUntil;
using vordix::StartRequest;

namespace {

const char* const HOLD_VARIABLE = "SKAT_TEST_HOLD_DATA_FOLDER";

fs::path scratch(const QTemporaryDir& dir) { return fs::path(dir.path().toStdString()); }

// Data folders as users have them: umlauts, another script, bytes that are
// not UTF-8, a name of 50 letters.
std::vector<fs::path> dataFolders(const fs::path& base)
{
    std::vector<fs::path> folders;
    for (const std::wstring& name : testsupport::USER_NAMES)
        folders.push_back(base / vordix::pathFromWide(name) / ".local/share/SKAT");
    for (const std::wstring& name : testsupport::NON_UTF8_NAMES)
        folders.push_back(base / vordix::pathFromWide(name) / "SKAT");
    folders.push_back(base / std::string(50, 'x') / "SKAT");
    return folders;
}

} // namespace

TEST(RunningCopy, ALaterClaimFindsTheFirstHoweverTheFolderIsSpelt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const fs::path& folder : dataFolders(scratch(dir))) {
        SCOPED_TRACE(folder.string());
        std::optional<RunningCopy> first(std::in_place, folder);
        ASSERT_FALSE(first->otherCopyRuns()) << "the first start holds the folder";
        fs::create_directory_symlink(folder, folder.parent_path() / "linked");
        for (const fs::path& spelling :
             {folder, fs::path(folder.string() + "/"), folder / "." / "", folder.parent_path() / "linked"}) {
            SCOPED_TRACE(spelling.string());
            EXPECT_TRUE(RunningCopy(spelling).otherCopyRuns());
            EXPECT_EQ(RunningCopy::serverName(spelling), RunningCopy::serverName(folder));
        }
        EXPECT_FALSE(RunningCopy(folder.parent_path() / "SKAT2").otherCopyRuns()) << "another folder is free";
        EXPECT_NE(RunningCopy::serverName(folder.parent_path() / "SKAT2"), RunningCopy::serverName(folder));
        first.reset();
        EXPECT_FALSE(RunningCopy(folder).otherCopyRuns()) << "the first copy ended";
    }
}

TEST(RunningCopy, ALaterStartHandsItsRequestToTheRunningCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = scratch(dir) / vordix::pathFromWide(testsupport::NON_UTF8_NAMES[0]) / "SKAT";
    RunningCopy first(folder);
    std::vector<StartRequest> taken;
    first.listen([&](const StartRequest& request) {
        taken.push_back(request);
        return true;
    });

    struct Case {
        const char* name;
        StartRequest request;
    };
    StartRequest open;
    open.mode = StartRequest::Open;
    open.path = L"/home/" + testsupport::NON_UTF8_NAMES[2] + L"/Abend im Dezember.skt";
    StartRequest missing;
    missing.mode = StartRequest::Batch;
    missing.missingFiles = {L"Jürgen.skt", testsupport::NON_UTF8_NAMES[1]};
    const Case cases[] = {{"no file", StartRequest{}}, {"a file to open", open}, {"missing files", missing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        taken.clear();
        RunningCopy later(folder);
        ASSERT_TRUE(later.otherCopyRuns());
        // The later start waits for the answer; the first answers from its event loop.
        std::optional<RunningCopy::HandOver> outcome;
        std::thread start([&] { outcome = later.handOver(c.request); });
        ASSERT_TRUE(pumpUntil([&] { return !taken.empty(); }, 60000));
        start.join();
        EXPECT_EQ(outcome, RunningCopy::HandOver::TAKEN);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].mode, c.request.mode);
        EXPECT_EQ(taken[0].path, c.request.path);
        EXPECT_EQ(taken[0].missingFiles, c.request.missingFiles);
    }
}

TEST(RunningCopy, ADamagedRequestIsRefused)
{
    StartRequest request;
    request.mode = StartRequest::Open;
    request.path = L"/home/Jürgen/Liste.skt";
    const QByteArray whole = RunningCopy::encode(request);
    StartRequest read;
    ASSERT_TRUE(RunningCopy::decode(whole, read));
    StartRequest report = request;
    report.mode = StartRequest::Report;
    const std::pair<const char*, QByteArray> damaged[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.size() - 3)},
        {"one byte more", whole + '\0'},
        {"another program's", QByteArray("GET / HTTP/1.0\r\n\r\n")},
        {"the report mode", RunningCopy::encode(report)},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RunningCopy::decode(bytes, read));
    }
}

// Run as a child by the test below: holds the folder until it is killed.
TEST(RunningCopyChild, HoldsTheFolderUntilKilled)
{
    const char* folder = std::getenv(HOLD_VARIABLE);
    if (!folder)
        GTEST_SKIP() << "only as the child of ALockOfAKilledCopyKeepsNoStartOut";
    RunningCopy copy{fs::path(folder)};
    std::printf("%s\n", copy.otherCopyRuns() ? "other" : "holding");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(RunningCopy, ALockOfAKilledCopyKeepsNoStartOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = scratch(dir) / "Jürgen Müller/.local/share/SKAT";
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(HOLD_VARIABLE, QString::fromStdString(folder.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RunningCopyChild.HoldsTheFolderUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    ASSERT_TRUE(pumpUntil(
        [&] {
            said += child.readAllStandardOutput();
            return said.contains("holding\n") || child.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_TRUE(said.contains("holding\n")) << said.toStdString();
    EXPECT_TRUE(RunningCopy(folder).otherCopyRuns()) << "held while it runs";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_TRUE(fs::exists(folder / "Skat.lock")) << "the killed copy left its lock file";
    EXPECT_FALSE(RunningCopy(folder).otherCopyRuns()) << "and the lock file keeps nobody out";
}
