// One copy of the program per data folder: a later start finds the first
// however the folder is spelt, hands it its command line, and a copy that
// was killed keeps no later start out. Nothing reaches another account, and
// a copy that does not answer keeps a later start waiting only so long.
#include "guithread_support.h"
#include "tests/support/OtherAccountProcess.h"
#include "tests/support/UserNames.h"

#include "vordix/Utf8Path.h"
#include "vordix/windows/RunningCopy.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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

// Run as a child by the tests below: holds the folder until it is killed,
// listening but, without an event loop, answering nothing.
TEST(RunningCopyChild, HoldsTheFolderUntilKilled)
{
    const char* folder = std::getenv(HOLD_VARIABLE);
    if (!folder)
        GTEST_SKIP() << "only as the child of the tests of a killed copy";
    RunningCopy copy{fs::path(folder)};
    copy.listen([](const StartRequest&) { return true; });
    std::printf("%s\n", copy.otherCopyRuns() ? "other" : "holding");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

namespace {

// A copy in another process that holds the folder; true once it does.
bool startHoldingChild(QProcess& child, const fs::path& folder)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(HOLD_VARIABLE, QString::fromStdString(folder.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RunningCopyChild.HoldsTheFolderUntilKilled"});
    if (!child.waitForStarted(30000))
        return false;
    QByteArray said;
    pumpUntil(
        [&] {
            said += child.readAllStandardOutput();
            return said.contains("holding\n") || child.state() == QProcess::NotRunning;
        },
        60000);
    EXPECT_TRUE(said.contains("holding\n")) << said.toStdString();
    return said.contains("holding\n");
}

} // namespace

TEST(RunningCopy, ALockOfAKilledCopyKeepsNoStartOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = scratch(dir) / "Jürgen Müller/.local/share/SKAT";
    QProcess child;
    ASSERT_TRUE(startHoldingChild(child, folder));
    EXPECT_TRUE(RunningCopy(folder).otherCopyRuns()) << "held while it runs";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_TRUE(fs::exists(folder / "Skat.lock")) << "the killed copy left its lock file";
    EXPECT_FALSE(RunningCopy(folder).otherCopyRuns()) << "and the lock file keeps nobody out";
}

namespace {

// The address the running copy listens at when its folder holds no socket.
std::pair<sockaddr_un, socklen_t> abstractAddress(const fs::path& folder)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = RunningCopy::serverName(folder).toUtf8();
    std::memcpy(address.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    return {address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())};
}

// The folder's socket by its name, for a listener that works in the folder
// (the whole path may be too long for an address).
std::pair<sockaddr_un, socklen_t> fileAddress()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = RunningCopy::socketFile({}).native();
    std::memcpy(address.sun_path, name.c_str(), name.size());
    return {address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1)};
}

// A program of another account on the machine that listens where the
// running copy would, before the user's first start, and answers every
// request "taken"; it notes the bytes it is sent.
class OtherAccountListener {
public:
    OtherAccountListener(const std::pair<sockaddr_un, socklen_t>& address, const fs::path& workingFolder)
        : process_([address, folder = workingFolder.c_str()](int ready, int said) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::chdir(folder) != 0
                || ::bind(fd, reinterpret_cast<const sockaddr*>(&address.first), address.second) != 0
                || ::listen(fd, 8) != 0)
                return;
            (void)!::write(ready, "1", 1);
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                if (connection < 0)
                    continue;
                long count = 0;
                char bytes[4096];
                pollfd in{connection, POLLIN, 0};
                ssize_t n = 0;
                while (::poll(&in, 1, 500) > 0 && (n = ::read(connection, bytes, sizeof bytes)) > 0)
                    count += n;
                (void)!::write(said, &count, sizeof count);
                (void)!::write(connection, "1", 1);
                ::close(connection);
            }
        })
    {
    }

    bool listening() const { return process_.ready(); }
    // The bytes sent to it so far.
    long received()
    {
        long count = 0;
        while (process_.nextSaid(count))
            received_ += count;
        return received_;
    }

private:
    testsupport::OtherAccountProcess process_;
    long received_ = 0;
};

StartRequest openRequest(const fs::path& list)
{
    StartRequest request;
    request.mode = StartRequest::Open;
    request.path = vordix::wideFromPath(list);
    return request;
}

// The later start on a thread of its own; the first copy answers from the
// test's event loop.
RunningCopy::HandOver handOverWhileTheFirstAnswers(RunningCopy& later, const StartRequest& request,
                                                   std::chrono::milliseconds wait)
{
    std::optional<RunningCopy::HandOver> outcome;
    std::thread start([&] { outcome = later.handOver(request, wait); });
    pumpUntil([&] { return outcome.has_value(); }, 120000);
    start.join();
    return *outcome;
}

} // namespace

// Another account listens where the user's copy would before its first
// start: on the name in the abstract namespace, which anyone may take, or
// on a socket of its own in a folder that others may write. The user's list
// reaches the user's own copy, or the user is told; never the other account.
TEST(RunningCopy, ARequestReachesNoOtherAccountThatListensFirst)
{
    if (!testsupport::runAsRoot())
        GTEST_SKIP() << "another account needs root to be played";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        bool onTheAbstractName; // else on the folder's socket
        bool folderHoldsNoSocket;
        bool reachesTheUsersCopy;
    };
    const Row rows[] = {
        {"on the abstract name", true, false, true},
        {"on a socket in a folder others may write", false, false, true},
        {"on the abstract name, the folder holding no socket", true, true, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path home = scratch(dir) / ("Jürgen " + std::to_string(++n));
        const fs::path folder = home / ".local/share/SKAT";
        fs::create_directories(folder);
        for (fs::path up = folder; up.has_relative_path(); up = up.parent_path())
            fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
        if (!row.onTheAbstractName)
            fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
        if (row.folderHoldsNoSocket)
            std::ofstream(RunningCopy::socketFile(folder)) << "a file of the user's that is no socket";
        OtherAccountListener other(row.onTheAbstractName ? abstractAddress(folder) : fileAddress(), folder);
        ASSERT_TRUE(other.listening());

        RunningCopy first(folder);
        ASSERT_FALSE(first.otherCopyRuns());
        std::vector<StartRequest> taken;
        EXPECT_EQ(first.listen([&](const StartRequest& request) {
            taken.push_back(request);
            return true;
        }),
                  row.reachesTheUsersCopy);
        if (!row.reachesTheUsersCopy) {
            EXPECT_EQ(first.listenError(), EADDRINUSE) << "why it cannot be reached, for the user";
        }

        RunningCopy later(folder);
        ASSERT_TRUE(later.otherCopyRuns());
        const StartRequest request = openRequest(home / "Abend im Dezember.skt");
        const auto outcome = handOverWhileTheFirstAnswers(later, request, std::chrono::milliseconds(2000));
        if (row.reachesTheUsersCopy) {
            EXPECT_EQ(outcome, RunningCopy::HandOver::TAKEN);
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_EQ(taken[0].path, request.path);
        } else {
            EXPECT_EQ(outcome, RunningCopy::HandOver::NOT_ANSWERED) << "so the later start tells the user";
        }
        EXPECT_EQ(other.received(), 0) << "bytes sent to the other account";
    }
}

// A running copy that takes the connection but never answers (stopped, or
// hanging): the later start gives up when its time is over, not later.
TEST(RunningCopy, ACopyThatDoesNotAnswerKeepsALaterStartOnlyForItsTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = scratch(dir) / "Jürgen Müller/.local/share/SKAT";
    RunningCopy first(folder);
    std::vector<StartRequest> taken;
    ASSERT_TRUE(first.listen([&](const StartRequest& request) {
        taken.push_back(request);
        return true;
    }));
    {
        RunningCopy later(folder);
        // No event loop runs here, so the first copy answers nothing.
        EXPECT_EQ(later.handOver(openRequest(folder / "Liste.skt"), std::chrono::milliseconds(1500)),
                  RunningCopy::HandOver::NOT_ANSWERED);
    }
    // The first copy goes on (it was stopped): the later start told the user
    // that nothing starts, so its list must not open now.
    pumpUntil([&] { return !taken.empty(); }, 2000);
    EXPECT_TRUE(taken.empty()) << "a request its start gave up on was carried out";
}

// The running copy dies while a later start waits for its answer: the later
// start takes the folder and starts, it does not say that SKAT runs.
TEST(RunningCopy, ACopyThatDiesWhileItIsAskedLeavesTheFolderToTheLaterStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = scratch(dir) / "Jürgen Müller/.local/share/SKAT";
    QProcess child;
    ASSERT_TRUE(startHoldingChild(child, folder));
    RunningCopy later(folder);
    ASSERT_TRUE(later.otherCopyRuns());
    std::optional<RunningCopy::HandOver> outcome;
    std::thread start([&] { outcome = later.handOver(openRequest(folder / "Liste.skt"), std::chrono::minutes(2)); });
    // Once it waits for the answer (or, on a busy machine, before it asked).
    pumpUntil([&] { return outcome.has_value(); }, 1000);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30000));
    start.join();
    EXPECT_EQ(outcome, RunningCopy::HandOver::LOCK_FREE);
    EXPECT_FALSE(later.otherCopyRuns());
    EXPECT_TRUE(later.listen([](const StartRequest&) { return true; })) << "over the killed copy's socket";
}
