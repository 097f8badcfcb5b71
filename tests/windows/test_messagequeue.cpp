// Posted records and open-file requests reach the application object on
// the GUI thread; the platform application pumps events, keeps the language
// and probes the service-discovery library.

#include "guithread_support.h"

#include "vordix/Application.h"
#include "vordix/Message.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/MessageFenster.h"
#include "vordix/windows/MessageQueue.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using guitest::onGuiThread;
using guitest::pumpUntil;

namespace {

// The application object as far as the queue sees it.
class RecordingApplication : public VORDIX_APPLICATION {
public:
    bool initialize() override { return true; }
    void shutdown() override { }
    bool executeCommand(const VORDIX_MESSAGE& message) override
    {
        commands.push_back(message);
        return true;
    }
    void afterMessage() override { }
    // Called for each posted record: it stores the text and sender under the mutex and notes any
    // call that comes on a thread other than the GUI thread.
    void dispatchMessage(const PostedMessage& message) override
    {
        std::lock_guard lock(mutex);
        if (!onGuiThread())
            offGuiThread = true;
        texts.push_back(message.text());
        senders.push_back(message.senderId());
    }
    // Read under the same mutex as dispatchMessage, since the test polls it while pumping.
    std::size_t dispatched()
    {
        std::lock_guard lock(mutex);
        return texts.size();
    }

    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> senders;
    bool offGuiThread = false;
    std::vector<VORDIX_MESSAGE> commands;
};

// Stands in for the language preference store: read always returns the given value, and write
// copies each value it gets into written when a target is given.
WIN_APPLICATION::LanguageStore fixedLanguage(std::optional<std::wstring> value, std::wstring* written = nullptr)
{
    WIN_APPLICATION::LanguageStore store;
    store.read = [value] { return value; };
    store.write = [written](const std::wstring& v) {
        if (written)
            *written = v;
    };
    return store;
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any instance left by an earlier test is destroyed first; the implementor factory is
        // installed before the platform application is created.
        WIN_APPLICATION::destroyInstance();
        VORDIX_IMPLEMENTORFACTORY::installInstance(new WIN_IMPLEMENTORFACTORY);
        WIN_APPLICATION::instance(fixedLanguage(std::nullopt));
        app = std::make_unique<RecordingApplication>();
    }
    void TearDown() override
    {
        // Events still pending are handled while the recording application still exists, and only
        // then are it and the singletons torn down.
        QCoreApplication::processEvents();
        app.reset();
        WIN_APPLICATION::destroyInstance();
        VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    }
    std::unique_ptr<RecordingApplication> app;
};

TEST_F(MessageQueueTest, RecordsFromTwoThreadsArriveInOrderOnGuiThread)
{
    constexpr int perThread = 200;
    // Sender 0 posts a local record; any other sender posts a received record with that sender id.
    auto producer = [](char tag, std::uint32_t sender) {
        for (int i = 0; i < perThread; ++i) {
            const std::string text = std::string(1, tag) + std::to_string(i);
            WIN_APPLICATION::existing()->postMessage(sender ? PostedMessage::received(sender, text)
                                                            : PostedMessage::local(text));
        }
    };
    std::thread a(producer, 'A', 0);
    std::thread b(producer, 'B', 42);
    a.join();
    b.join();
    // Waits until all 400 records have been dispatched through the GUI thread.
    ASSERT_TRUE(pumpUntil([&] { return app->dispatched() == 2 * perThread; }));

    EXPECT_FALSE(app->offGuiThread);
    int nextA = 0, nextB = 0;
    // The two threads may interleave in any order, but each thread's own records must arrive in
    // the order posted, with their own sender.
    for (std::size_t i = 0; i < app->texts.size(); ++i) {
        const std::string& text = app->texts[i];
        if (text[0] == 'A') {
            EXPECT_EQ(text, "A" + std::to_string(nextA++));
            EXPECT_EQ(app->senders[i], 0u);
        } else {
            EXPECT_EQ(text, "B" + std::to_string(nextB++));
            EXPECT_EQ(app->senders[i], 42u);
        }
    }
    EXPECT_EQ(nextA, perThread);
    EXPECT_EQ(nextB, perThread);
    // Every record has been taken, so none is left waiting in the queue.
    EXPECT_EQ(CCustomMessageQueue::instance().waitingCount(), 0u);
}

TEST_F(MessageQueueTest, IdsFollowPostingOrderAndTakeIsOnce)
{
    // target ignores the announcements, so the first two records stay in the queue until taken by
    // id below.
    QObject target; // receives the announcements, ignores them
    auto& queue = CCustomMessageQueue::instance();
    ASSERT_TRUE(queue.post(&target, PostedMessage::local("erste")));
    ASSERT_TRUE(queue.post(&target, PostedMessage::local("zweite")));
    // The announcements name consecutive ids in posting order.
    struct Collector : QObject {
        std::vector<std::uint32_t> ids;
        QEvent::Type type;
        bool event(QEvent* e) override
        {
            if (e->type() != type)
                return QObject::event(e);
            ids.push_back(static_cast<PostedRecordEvent*>(e)->id());
            return true;
        }
    } collector;
    // The queue's registered message is the event type of its announcements.
    collector.type = queue.registeredMessage();
    ASSERT_TRUE(queue.post(&collector, PostedMessage::local("dritte")));
    ASSERT_TRUE(queue.post(&collector, PostedMessage::local("vierte")));
    QCoreApplication::processEvents();
    ASSERT_EQ(collector.ids.size(), 2u);
    EXPECT_EQ(collector.ids[1], collector.ids[0] + 1);

    EXPECT_EQ(queue.take(collector.ids[0]).text(), "dritte");
    // take removes the record, so taking the same id again returns one without payload.
    EXPECT_FALSE(queue.take(collector.ids[0]).hasPayload());
    EXPECT_EQ(queue.take(collector.ids[1]).text(), "vierte");
    // Ids run on across posts to any target: the first two posts got the two ids before the third.
    EXPECT_EQ(queue.take(collector.ids[0] - 2).text(), "erste");
    EXPECT_EQ(queue.take(collector.ids[0] - 1).text(), "zweite");
    EXPECT_EQ(queue.waitingCount(), 0u);

    // Posting to no target fails and stores nothing.
    EXPECT_FALSE(queue.post(nullptr, PostedMessage::local("verloren")));
    EXPECT_EQ(queue.waitingCount(), 0u);
}

TEST_F(MessageQueueTest, AnnouncementWithoutRecordDispatchesNothing)
{
    auto& queue = CCustomMessageQueue::instance();
    // An announcement whose id matches no waiting record.
    QCoreApplication::postEvent(MessageFenster::instance(),
                                new PostedRecordEvent(queue.registeredMessage(), 0xFFFFFFF0u));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->dispatched(), 0u);
}

TEST_F(MessageQueueTest, OpenFileRequestsReachExecuteCommand)
{
    struct Case {
        int mode;
        std::wstring path;
        bool delivered;
        int batch;
        std::wstring folder;
        std::wstring name;
    };
    const std::wstring cwd = vordix::wideFromPath(std::filesystem::current_path()) + L"/";
    // Mode 1 is delivered with batch 0 and mode 2 with batch 1; modes 0 and 3 are dropped; a
    // relative path gains the current folder; an empty path is delivered with empty folder and
    // name.
    const Case cases[] = {
        {1, L"/A/b.skt", true, 0, L"/A/", L"b.skt"},
        {2, L"/A/b.skt", true, 1, L"/A/", L"b.skt"},
        {0, L"/A/b.skt", false, 0, L"", L""},
        {3, L"/A/b.skt", false, 0, L"", L""},
        {1, L"/b.skt", true, 0, L"/", L"b.skt"},
        {1, L"b.skt", true, 0, cwd, L"b.skt"}, // relative: made absolute first
        {1, L"", true, 0, L"", L""},
    };
    for (const Case& c : cases) {
        app->commands.clear();
        // The return value is 1 when the request was delivered and 0 when it was not.
        EXPECT_EQ(MessageFenster::instance()->openFileMessage(c.mode, c.path), c.delivered ? 1 : 0);
        ASSERT_EQ(app->commands.size(), c.delivered ? 1u : 0u);
        if (!c.delivered)
            continue;
        const VORDIX_MESSAGE& m = app->commands[0];
        EXPECT_EQ(m.kind, MESSAGE_OPEN_FILE);
        EXPECT_EQ(m.value, c.batch);
        EXPECT_EQ(m.file.folder().path(), c.folder);
        EXPECT_EQ(m.file.name(), c.name);
    }
}

TEST_F(MessageQueueTest, OpenFilePostedFromWorkerArrivesOnGuiThread)
{
    std::thread worker([] { MessageFenster::instance()->postOpenFile(2, L"/home/s/Aktuell.skt"); });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return !app->commands.empty(); }));
    // postOpenFile from a worker reaches executeCommand after pumping; mode 2 gives batch 1, as in
    // the table above.
    EXPECT_EQ(app->commands[0].value, 1);
    EXPECT_EQ(app->commands[0].file.folder().path(), L"/home/s/");
    EXPECT_EQ(app->commands[0].file.name(), L"Aktuell.skt");
}

double processCpuSeconds()
{
    timespec t{};
    // CPU time used by the whole process, from the POSIX clock.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(MessageQueueTest, ProcessEventsWaitsWithoutSpinningAndServesCalls)
{
    auto* platform = WIN_APPLICATION::existing();
    // Asking for 0 ms returns at once with 0 elapsed.
    EXPECT_EQ(platform->processEvents(0), 0u);

    const double cpuBefore = processCpuSeconds();
    // The return value is the time that passed, at least the time asked for.
    EXPECT_GE(platform->processEvents(100), 100u);
    // A busy loop would burn about the whole 100 ms.
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.05);

    // While it pumps, a worker's marshalled call gets served.
    std::atomic<bool> served{false};
    // The worker waits until the GUI thread has run the call; the loop below keeps pumping so the
    // call gets served.
    std::thread worker([&] { served = vordix::windows::runOnGuiThreadWithResult([] { return true; }); });
    while (!served)
        platform->processEvents(20);
    worker.join();
    EXPECT_TRUE(served);
}

// The GUI thread's wait reads its clock once per round: a thread that
// stalls between two readings must not give the round's timer a time that
// has already passed (Qt refuses a negative one, and the loop it was to end
// would wait for ever). The clock here is the test's.
TEST(PlatformApplication, EventPumpWaitsOnlyTheTimeLeftAtOneReading)
{
    struct Case {
        const char* name;
        std::uint16_t ms;
        std::vector<std::int64_t> readings; // the clock's answers in turn; the last one stays
    };
    const Case cases[] = {
        {"no stall", 100, {0, 100}},
        {"a round ended early", 100, {0, 30, 100}},
        {"a stall past the end right after the first reading", 100, {0, 150}},
        {"a stall past the end in the second round", 100, {0, 99, 400}},
        {"a stall to the very end", 100, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        const auto elapsed = [&] {
            const std::int64_t reading = c.readings[std::min(next, c.readings.size() - 1)];
            ++next;
            return reading;
        };
        std::vector<int> rounds;
        // Records the time left that each wait round was given; over 20 rounds throws, so a pump
        // that never ends fails ASSERT_NO_THROW instead of hanging.
        const auto round = [&](int left) {
            rounds.push_back(left);
            if (rounds.size() > 20)
                throw std::runtime_error("the pump does not end");
        };
        unsigned passed = 0;
        ASSERT_NO_THROW(passed = WIN_APPLICATION::pumpFor(c.ms, elapsed, round));
        // The pump reports at least the time asked for.
        EXPECT_GE(passed, c.ms);
        // Each round's time left is computed from a single reading, so a stall such as 0 then 150
        // ends the pump instead of giving a round -50.
        for (int left : rounds)
            EXPECT_GT(left, 0) << "a round was given a time that had passed";
        // In every case the last listed reading already reaches the end, so no round may start
        // after it and rounds stay fewer than readings.
        EXPECT_LT(rounds.size(), c.readings.size());
    }
}

TEST(PlatformApplication, LanguagePreferenceChoosesTranslator)
{
    struct Case {
        std::optional<std::wstring> stored;
        bool english;
    };
    for (const Case& c :
         {Case{std::nullopt, false}, Case{L"Deutsch", false}, Case{L"English", true}, Case{L"Klingonisch", true}}) {
        WIN_APPLICATION::destroyInstance();
        auto* platform = WIN_APPLICATION::instance(fixedLanguage(c.stored));
        EXPECT_EQ(platform->isEnglish(), c.english);
        // The program's translator is installed for English, and Qt's own translations for German.
        EXPECT_EQ(platform->translatorInstalled(), c.english);
        // Qt's own dialogs speak the program's language.
        EXPECT_EQ(platform->qtTranslatorInstalled(), !c.english);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
                  c.english ? QStringLiteral("Look in:") : QStringLiteral("Suchen in:"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"),
                  c.english ? QStringLiteral("&No") : QStringLiteral("&Nein"));
        WIN_APPLICATION::destroyInstance();
    }
    // Destroying the instance removes the installed translators again.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:")) << "removed again";
}

TEST(PlatformApplication, LanguageChangeIsStoredAndAnsweredAtOnce)
{
    WIN_APPLICATION::destroyInstance();
    std::wstring written;
    auto* platform = WIN_APPLICATION::instance(fixedLanguage(L"Deutsch", &written));
    platform->setLanguage(true);
    EXPECT_TRUE(platform->isEnglish());
    // setLanguage writes the choice to the store at once, as "English" or "Deutsch".
    EXPECT_EQ(written, L"English");
    EXPECT_FALSE(platform->translatorInstalled()); // texts change at the next start
    platform->setLanguage(false);
    EXPECT_EQ(written, L"Deutsch");
    WIN_APPLICATION::destroyInstance();
}

TEST(PlatformApplication, ProgramPathCursorsAndLibraryProbe)
{
    WIN_APPLICATION::destroyInstance();
    auto* platform = WIN_APPLICATION::instance(fixedLanguage(std::nullopt));
    EXPECT_EQ(platform->programPath(), QCoreApplication::applicationFilePath().toStdWString());
    ASSERT_FALSE(platform->programFolder().empty());
    // programFolder ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(platform->programFolder().back(), L'/');
    EXPECT_EQ(platform->eraserCursor().hotSpot(), QPoint(31, 25));
    EXPECT_EQ(platform->panCursor().hotSpot(), QPoint(15, 15));
    EXPECT_EQ(platform->eraserCursor().bitmap().size(), QSize(32, 32));
    // Service discovery counts as available exactly when its library can be loaded; libc always
    // loads and a made-up name never does.
    EXPECT_EQ(platform->isServiceDiscoveryAvailable(), WIN_APPLICATION::libraryLoadable("libdns_sd.so.1"));
    EXPECT_TRUE(WIN_APPLICATION::libraryLoadable("libc.so.6"));
    EXPECT_FALSE(WIN_APPLICATION::libraryLoadable("libgibtsnicht_skat.so.1"));
    WIN_APPLICATION::destroyInstance();
}

} // namespace
