// Plays games between three computer seats without windows and reports the
// speed: games per second and the time of each computer decision (median,
// 99th percentile and worst; with --cpu-times also in the processor time
// of the deciding thread), and how the games went: the mix of game
// types, how often all passed, how often the declarer won and the average
// value of the games declared (overall and by type). With --out
// the first list played is written as a score sheet; with --reports the
// player profiles learn from every list played and their reports
// ("Charakter_Log0" to "Charakter_Log2") are written into the folder; with
// --positions the training positions of the lead tables go to the file
// (PositionLabels.h).
// The last line is a signature of the games played (the sum of the settled
// values and a hash of every row's record, tricks and deal): a change that
// keeps the play as it was keeps the signature for the same seed.
//
//   bench_headless_games [--logic NAME] [--games N] [--seed S]
//                        [--threads N] [--tables DIR] [--out path.skt]
//                        [--reports DIR] [--positions FILE] [--handoffs]
//                        [--cpu-times]
//
// The table plays headless: its loop thread answers the computer seats and
// counts the games itself. --threads plays that many lists of 36 games at
// once; the games, the statistics and the signature stay those of one
// thread. --handoffs plays as a table with windows does,
// every request and event handed to a queue worker (same games, slower).
//
// The stand-in logic is the default, so the stored signature stays that of
// the stand-in's games; --logic full plays the computer player (BenchLogics.h
// lists the names).

#include "BenchArgs.h"
#include "BenchLogics.h"
#include "PositionLabels.h"
#include "skat/engine/LocalTableWorker.h"
#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/logic/CharakterCreator.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/PreplayTables.h"
#include "vordix/Folder.h"
#include "vordix/Random.h"
#include "vordix/Timer.h"
#include "vordix/Utf8Path.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What belongs to one list of games: its cuts, so that a list plays the
// same games whichever thread runs it, and its training positions.
struct ListState {
    int list = 0;
    VORDIX_RANDOM cuts;
    std::string positions;
    int positionCount = 0;
};
// The list whose game loop runs on this thread (set by its counter).
thread_local ListState* currentList = nullptr;
// Training positions are written (--positions).
bool labelPositions = false;

std::mutex timesMutex;
std::vector<double> decisionMicros;
// The same decisions in the processor time of the thread that made them,
// which other processes on a busy machine do not stretch (--cpu-times).
std::vector<double> decisionCpuMicros;
// That clock is a system call here, dearer than a stand-in's decision: read
// it only when asked. The wall clock is read without one.
bool cpuTimes = false;

// The times of one thread's decisions, taken without a lock and handed on
// when the thread ends (the table's loop thread ends with its list).
struct ThreadTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
    ~ThreadTimes()
    {
        std::lock_guard lock(timesMutex);
        decisionMicros.insert(decisionMicros.end(), wall.begin(), wall.end());
        decisionCpuMicros.insert(decisionCpuMicros.end(), cpu.begin(), cpu.end());
    }
};
thread_local ThreadTimes threadTimes;

double threadCpuMicros()
{
    if (!cpuTimes)
        return 0.0;
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct DecisionStart {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = threadCpuMicros();
};

void recordDecision(const DecisionStart& start)
{
    const double cpu = threadCpuMicros();
    const auto end = std::chrono::steady_clock::now();
    threadTimes.wall.push_back(std::chrono::duration<double, std::micro>(end - start.wall).count());
    if (cpuTimes)
        threadTimes.cpu.push_back(cpu - start.cpu);
}

// Times every decision of the logic it wraps and passes its results on.
class TimedLogic : public PLAYER_LOGIK {
public:
    explicit TimedLogic(std::unique_ptr<PLAYER_LOGIK> inner) : inner_(std::move(inner)) { }

    GameProposal proposeGame(const GameSnapshot& game) override
    {
        const DecisionStart start;
        const GameProposal proposal = inner_->proposeGame(game);
        recordDecision(start);
        return proposal;
    }
    DiscardPair chooseDiscard(const GameSnapshot& game, const GameProposal& proposal) override
    {
        const DecisionStart start;
        const DiscardPair pair = inner_->chooseDiscard(game, proposal);
        recordDecision(start);
        return pair;
    }
    CardId chooseCard(const GameSnapshot& game) override
    {
        const DecisionStart start;
        const CardId card = inner_->chooseCard(game);
        recordDecision(start);
        if (labelPositions && currentList)
            if (const auto* player = dynamic_cast<const COMPUTER_LOGIK*>(inner_.get()))
                position_labels::label(game, *player,
                                       std::to_string(currentList->list) + '.'
                                           + std::to_string(currentList->positionCount++),
                                       currentList->positions);
        return card;
    }
    GameProposal proposalAfterDiscard(const GameSnapshot& game, const GameProposal& proposal) override
    {
        return inner_->proposalAfterDiscard(game, proposal);
    }
    int evaluation(const GameSnapshot& game) override { return inner_->evaluation(game); }

private:
    std::unique_ptr<PLAYER_LOGIK> inner_;
};

class QuietServices : public TABLE_SERVICES {
public:
    int drawApplicationRandom(int n) override
    {
        if (currentList)
            return currentList->cuts.next(n);
        std::lock_guard lock(mutex_);
        return random_.next(n);
    }
    void log(const std::wstring&) override { ++notes; }
    std::atomic<int> notes{0};

private:
    std::mutex mutex_;
    VORDIX_RANDOM random_;
};

// How the games went, over all lists.
struct GameStats {
    std::mutex mutex;
    int passed = 0;
    int declared = 0;
    int won = 0;
    std::map<std::string, int> mix;
    std::map<std::string, int> mixWon;
    // Settled values of the declared games (lost ones negative).
    long long valueSum = 0;
    long long absValueSum = 0;
    std::map<std::string, long long> mixValue;
};
GameStats stats;

std::string gameName(const SPIELART& game)
{
    static const char* const names[] = {"none",  "clubs",        "spades", "hearts", "diamonds",
                                        "grand", "grand ouvert", "null",   "ramsch"};
    std::string name = game.SPIEL_TYP >= 0 && game.SPIEL_TYP <= 8 ? names[game.SPIEL_TYP] : "?";
    switch (game.GEWINN_STUFE) {
    case WIN_LEVEL_OUVERT: name += " ouvert"; break;
    case WIN_LEVEL_HAND: name += " hand"; break;
    case WIN_LEVEL_SCHNEIDER_ANNOUNCED: name += " hand schneider"; break;
    case WIN_LEVEL_SCHWARZ_ANNOUNCED: name += " hand schwarz"; break;
    case WIN_LEVEL_OUVERT_HAND: name += game.SPIEL_TYP == GAME_GRAND_OUVERT ? "" : " ouvert hand"; break;
    default: break;
    }
    return name;
}

// Counts finished games and stops the loop after the last one wanted.
class GameCounter : public LOCAL_TISCH_BEOBACHTER {
public:
    GameCounter(SKATTISCH_SERVER& table, int wanted, ListState& list)
        : LOCAL_TISCH_BEOBACHTER(table)
        , table_(table)
        , wanted_(wanted)
        , list_(list)
    {
    }
    void handleEvent(int event) override
    {
        // The loop (or its worker) cuts on the thread that hears the events.
        currentList = &list_;
        if (event != GAME_FINISHED && event != ALL_PASSED)
            return;
        const SPIELSTRUCT record = table_.recordCopy();
        {
            std::lock_guard lock(stats.mutex);
            if (event == ALL_PASSED || record.isPassedIn()) {
                ++stats.passed;
            } else {
                ++stats.declared;
                stats.won += record.SPIELWERT > 0 ? 1 : 0;
                ++stats.mix[gameName(record.SPIELART)];
                stats.mixWon[gameName(record.SPIELART)] += record.SPIELWERT > 0 ? 1 : 0;
                stats.valueSum += record.SPIELWERT;
                stats.absValueSum += std::abs(record.SPIELWERT);
                stats.mixValue[gameName(record.SPIELART)] += record.SPIELWERT;
            }
        }
        if (++played == wanted_)
            table_.stopGameLoop();
    }
    std::atomic<int> played{0};

private:
    SKATTISCH_SERVER& table_;
    int wanted_;
    ListState& list_;
};

bool writeSheet(LISTE& sheet, const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::current_path();
    std::filesystem::create_directories(folder);
    VORDIX_FOLDER dir;
    dir.setPath(vordix::wideFromPath(folder));
    sheet.setFile(VORDIX_FILE(dir, vordix::wideFromPath(path.filename())));
    sheet.setModified(true);
    if (!sheet.save())
        return false;
    LISTE check;
    return check.open(sheet.file()) == DOCUMENT_OK && check.rowCount() == sheet.rowCount();
}

// FNV-1a over the rows of the sheets played, in list order: each list's
// text is taken when it ends and mixed in when the lists before it are.
class GameSignature {
public:
    static std::string textOf(const LISTE& sheet, long long& values)
    {
        std::string text;
        auto mix = [&text](const std::string& part) {
            text += part;
            text += '\xFF'; // separator
        };
        for (int i = 0; i < sheet.rowCount(); ++i) {
            const EIN_SPIEL& row = sheet.rowAt(i);
            values += row.record.SPIELWERT;
            mix(streamToXml(row.record));
            mix(streamToXml(row.pile));
            for (const auto& hand : row.deal.hands)
                mix(std::to_string(hand.cardSet()));
            mix(std::to_string(row.deal.skat.cardSet()));
            mix(std::to_string(static_cast<std::uint32_t>(row.deal.vhPos)));
        }
        return text;
    }
    void add(const std::string& text, long long values)
    {
        valueSum += values;
        for (unsigned char c : text)
            hash = (hash ^ c) * 1099511628211ull;
    }
    long long valueSum = 0;
    std::uint64_t hash = 14695981039346656037ull;
};

} // namespace

int main(int argc, char** argv)
{
    int games = 360;
    std::uint32_t seed = 1;
    std::string out;
    std::string positions;
    std::string reports;
    std::string logic = "standin";
    std::string tablesFolder = SKAT_LOGIC_DATA_DIR;
    bool handoffs = false;
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        unsigned long long number = 0;
        if (std::strcmp(argv[i], "--games") == 0 && hasValue
            && bench_args::parseNumber(argv[i + 1], 1, 1000000, number)) {
            games = static_cast<int>(number);
            ++i;
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue
                   && bench_args::parseNumber(argv[i + 1], 0, 0xFFFFFFFFull, number)) {
            seed = static_cast<std::uint32_t>(number);
            ++i;
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--positions") == 0 && hasValue) {
            positions = argv[++i];
        } else if (std::strcmp(argv[i], "--reports") == 0 && hasValue) {
            reports = argv[++i];
        } else if (std::strcmp(argv[i], "--logic") == 0 && hasValue && bench_logics::create(argv[i + 1])) {
            logic = argv[++i];
        } else if (std::strcmp(argv[i], "--threads") == 0 && hasValue
                   && bench_args::parseNumber(argv[i + 1], 1, 64, number)) {
            threads = static_cast<int>(number);
            ++i;
        } else if (std::strcmp(argv[i], "--handoffs") == 0) {
            handoffs = true;
        } else if (std::strcmp(argv[i], "--cpu-times") == 0) {
            cpuTimes = true;
        } else if (std::strcmp(argv[i], "--tables") == 0 && hasValue) {
            tablesFolder = argv[++i];
        } else {
            std::fprintf(stderr,
                         "bad argument: %s\nusage: %s [--logic %s] [--games 1..1000000] "
                         "[--seed 0..4294967295] [--threads 1..64] [--tables DIR] [--out path.skt] [--reports DIR] "
                         "[--positions FILE] [--handoffs] [--cpu-times]\n",
                         argv[i], argv[0], bench_logics::NAMES);
            return 2;
        }
    }
    // Read the tables before the clock starts.
    bench_logics::prepareTables(tablesFolder, bench_logics::usesTables(logic));

    std::FILE* positionsFile = nullptr;
    if (!positions.empty()) {
        positionsFile = std::fopen(positions.c_str(), "w");
        if (!positionsFile) {
            std::fprintf(stderr, "could not write %s\n", positions.c_str());
            return 1;
        }
        labelPositions = true;
    }
    auto services = std::make_shared<QuietServices>();
    installTableServices(services);
    setComputerLogicFactory([logic] { return std::make_unique<TimedLogic>(bench_logics::create(logic)); });

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    // List k plays the games k * 36 + 1 on with the table seed seed + k and
    // the cuts that one run of all lists in turn draws for it, so the
    // threads only share out the lists. Each list is taken into the
    // signature, the profiles and the sheet file in list order.
    const int listCount = (games + LISTE::MAX_GAMES - 1) / LISTE::MAX_GAMES;
    std::atomic<int> nextList{0};
    std::mutex orderMutex;
    std::condition_variable listTaken;
    int takenLists = 0;
    int played = 0;
    bool failed = false;
    GameSignature signature;
    CHARAKTER_CREATOR profiles;
    auto playLists = [&] {
        for (int k = nextList++; k < listCount; k = nextList++) {
            ListState state;
            state.list = k;
            state.cuts.setSeed(seed);
            for (int draw = 0; draw < k * LISTE::MAX_GAMES; ++draw)
                state.cuts.next(23);
            SKATTISCH_SERVER table;
            for (int slot = 0; slot < 3; ++slot)
                table.setPlayer(slot, PLAYER_KIND_COMPUTER);
            table.setSavesFiles(false);
            table.setHeadless(!handoffs);
            table.setFixedSeed(seed + static_cast<std::uint32_t>(k));
            const int wanted = std::min(games - k * LISTE::MAX_GAMES, static_cast<int>(LISTE::MAX_GAMES));
            auto counter = std::make_unique<GameCounter>(table, wanted, state);
            GameCounter* count = counter.get();
            table.observers().add(std::move(counter));
            std::unique_ptr<LOCAL_TABLE_WORKER> worker;
            if (handoffs)
                worker = std::make_unique<LOCAL_TABLE_WORKER>(table);
            table.changeState([](TableState& state) { state.modus.setNextOfList(state.sheet); });
            table.startLoopThread();
            const bool ended = table.waitForLoopEnd(600000);
            long long values = 0;
            const std::string text = table.readState(
                [&values](const TableState& state) { return GameSignature::textOf(state.sheet, values); });
            std::unique_lock lock(orderMutex);
            listTaken.wait(lock, [&] { return takenLists == k; });
            if (!ended) {
                std::fprintf(stderr, "the game loop of list %d did not end\n", k);
                failed = true;
            }
            played += count->played;
            signature.add(text, values);
            // Flushed list by list: a run stopped early leaves whole lists.
            if (positionsFile
                && (std::fputs(state.positions.c_str(), positionsFile) < 0 || std::fflush(positionsFile) != 0))
                failed = true;
            if (!reports.empty())
                table.readState([&profiles](const TableState& state) { profiles.learnFromSheet(state.sheet); });
            if (k == 0 && !out.empty()) {
                const int rows = table.changeState(
                    [&out](TableState& state) { return writeSheet(state.sheet, out) ? state.sheet.rowCount() : -1; });
                if (rows >= 0)
                    std::printf("wrote %d games to %s\n", rows, out.c_str());
                else {
                    std::fprintf(stderr, "could not write %s\n", out.c_str());
                    failed = true;
                }
            }
            ++takenLists;
            listTaken.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(playLists);
    playLists();
    for (std::thread& thread : pool)
        thread.join();
    if (positionsFile && std::fclose(positionsFile) != 0)
        failed = true;
    if (failed)
        return 1;
    const int lists = listCount;
    if (!reports.empty()) {
        const int n = profiles.writeReports(reports);
        std::printf("wrote %d profile reports to %s\n", n, reports.c_str());
        if (n != 3)
            return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The processor time of all threads: on a busy machine the fair measure.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    std::vector<double> times;
    std::vector<double> cpuTimeList;
    {
        std::lock_guard lock(timesMutex);
        times = decisionMicros;
        cpuTimeList = decisionCpuMicros;
    }
    std::printf("logic: %s\n", logic.c_str());
    std::printf("games: %d in %d list(s), seed %u\n", played, lists, seed);
    std::printf("games per second: %.1f (%.1f per processor second)\n", seconds > 0 ? played / seconds : 0.0,
                cpuSeconds > 0 ? played / cpuSeconds : 0.0);
    // The median, 99th percentile and worst, without sorting millions of times.
    auto printRanks = [](const char* what, std::vector<double>& t) {
        auto rank = [&t](std::size_t k) {
            std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(k), t.end());
            return t[k];
        };
        const double worst = t.empty() ? 0.0 : rank(t.size() - 1);
        const double p99 = t.empty() ? 0.0 : rank(std::min(t.size() - 1, t.size() * 99 / 100));
        const double median = t.empty() ? 0.0 : rank(t.size() / 2);
        std::printf("%s: %zu, median %.3f us, p99 %.3f us, worst %.3f us\n", what, t.size(), median, p99, worst);
    };
    printRanks("computer decisions", times);
    if (cpuTimes)
        printRanks("computer decisions in processor time", cpuTimeList);
    {
        std::lock_guard lock(stats.mutex);
        const int deals = stats.passed + stats.declared;
        std::printf("all passed: %d of %d deals (%.1f%%)\n", stats.passed, deals,
                    deals > 0 ? 100.0 * stats.passed / deals : 0.0);
        std::printf("declarer won: %d of %d games (%.1f%%)\n", stats.won, stats.declared,
                    stats.declared > 0 ? 100.0 * stats.won / stats.declared : 0.0);
        std::printf("average game value: %.2f (lost games negative), %.2f unsigned\n",
                    stats.declared > 0 ? static_cast<double>(stats.valueSum) / stats.declared : 0.0,
                    stats.declared > 0 ? static_cast<double>(stats.absValueSum) / stats.declared : 0.0);
        std::printf("game types:\n");
        for (const auto& [name, count] : stats.mix)
            std::printf("  %-24s %6d (%4.1f%%), declarer won %5.1f%%, average value %7.2f\n", name.c_str(), count,
                        stats.declared > 0 ? 100.0 * count / stats.declared : 0.0, 100.0 * stats.mixWon[name] / count,
                        static_cast<double>(stats.mixValue[name]) / count);
    }
    std::printf("signature: values %lld hash %016llx\n", signature.valueSum,
                static_cast<unsigned long long>(signature.hash));
    if (services->notes > 0)
        std::printf("log notes: %d\n", services->notes.load());
    setComputerLogicFactory({});
    installTableServices(nullptr);
    return 0;
}
