// The high scores a list end enters at a start: the list end runs on the
// game loop, the high scores are read by the data-loading thread, and
// either may come first.

#include "skat/app/Bestenliste.h"
#include "skat/app/SkatFolders.h"
#include "skat/shell/ShellServices.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/MessageSink.h"
#include "vordix/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Order {
    const char* name;
    bool listEndFirst;
};

std::vector<std::wstring> namesIn(const VORDIX_FILE& file)
{
    BESTENLISTE stored;
    stored.loadFrom(file);
    std::vector<std::wstring> names;
    for (const BESTENLISTE::SKATENTRY& entry : stored.entries())
        names.push_back(entry.name);
    return names;
}

// The loader runs on a thread of its own, as at a start, held by a latch
// until the order of the case lets it go: the list end enters the list's
// result before or after it, never at the same time.
TEST(HighScoreLoading, AListEndBeforeOrAfterTheLoaderJoinsTheStoredScores)
{
    for (const Order order : {Order{"list end first", true}, Order{"loader first", false}}) {
        SCOPED_TRACE(order.name);
        TempFolder home;
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        const VORDIX_FILE file = skat::userDataFile({}, L"bestenliste");
        {
            BESTENLISTE earlier;
            earlier.loadFrom(file); // a first start: empty
            earlier.addEntry(500, L"Anna", L"01.02.2026");
            earlier.addEntry(100, L"Bert", L"02.02.2026");
            ASSERT_TRUE(earlier.save());
        }
        auto sink = std::make_shared<testsupport::RecordingMessageSink>();
        vordix::setMessageSink(sink);

        VORDIX_RANDOM random;
        std::mutex randomMutex;
        SHELL_TABLE_SERVICES services(nullptr, random, randomMutex);
        std::latch loaderMayRun(1);
        std::thread loader([&] {
            loaderMayRun.wait();
            services.loadHighScores();
        });
        const auto listEnd = [&] {
            services.addHighScore(L"Cleo", 300, L"14.12.2026");
            services.addHighScore(L"Dora", 200, L"14.12.2026");
        };
        if (order.listEndFirst) {
            listEnd();
            loaderMayRun.count_down();
            loader.join();
        } else {
            loaderMayRun.count_down();
            loader.join();
            listEnd();
        }

        EXPECT_EQ(namesIn(file), (std::vector<std::wstring>{L"Anna", L"Cleo", L"Dora", L"Bert"}));
        EXPECT_TRUE(sink->texts.empty()) << (sink->texts.empty() ? "" : testing::PrintToString(sink->texts.front()));
        BESTENLISTE* lent = nullptr;
        std::mutex* lock = nullptr;
        services.lendHighScores(lent, lock);
        ASSERT_NE(lent, nullptr);
        EXPECT_EQ(lent->entries().size(), 4u) << "the statistics show what the file holds";

        vordix::setMessageSink(std::make_shared<testsupport::RecordingMessageSink>());
        ::unsetenv("XDG_DATA_HOME");
    }
}

// The statistics opened before the loader ran show the stored scores, and
// emptying them there empties the list's file.
TEST(HighScoreLoading, TheStatisticsBeforeTheLoaderShowTheStoredScores)
{
    TempFolder home;
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const VORDIX_FILE file = skat::userDataFile({}, L"bestenliste");
    {
        BESTENLISTE earlier;
        earlier.loadFrom(file);
        earlier.addEntry(500, L"Anna", L"01.02.2026");
        ASSERT_TRUE(earlier.save());
    }
    VORDIX_RANDOM random;
    std::mutex randomMutex;
    SHELL_TABLE_SERVICES services(nullptr, random, randomMutex);
    BESTENLISTE* lent = nullptr;
    std::mutex* lock = nullptr;
    services.lendHighScores(lent, lock);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->entries().size(), 1u);
    {
        std::lock_guard emptying(*lock);
        lent->clear();
        EXPECT_TRUE(lent->save());
    }
    services.loadHighScores(); // the loader after the statistics brings nothing back
    EXPECT_TRUE(lent->entries().empty());
    EXPECT_TRUE(namesIn(file).empty());
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
