// The pre-play table generator: the same seed writes the same files on any
// number of threads, and what it writes loads whole. Its open play follows
// the exact search's best line to the end, and it brings tables to the
// level of others.

#include "skat/logic/PreplayTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the generator into out and leaves its report in out/report.txt.
int generate(const fs::path& out, int seed, const std::string& options = "--deals 2000 --refine-deals 200")
{
    fs::create_directories(out);
    const std::string command = std::string(GEN_PREPLAY_TABLES) + " " + options + " --seed " + std::to_string(seed)
                                + " --out " + out.string() + " > " + (out / "report.txt").string();
    return std::system(command.c_str());
}

TEST(TableGenerator, SameSeedSameFiles)
{
    const fs::path base = fs::temp_directory_path() / ("table_generator_" + std::to_string(::getpid()));
    fs::remove_all(base);
    ASSERT_EQ(generate(base / "a", 5), 0);
    ASSERT_EQ(generate(base / "c", 6), 0);
    // Open play is dear: a few deals play their games, all their nulls; a
    // few more threads than games of round two.
    const std::string open = "--label open --deals 2000 --refine-deals 200 --game-deals 6 --refine-game-deals 2";
    struct Case {
        const char* folder;
        std::string options;
        const char* sameAs;
    };
    for (const Case& c : {Case{"b", "--deals 2000 --refine-deals 200", "a"},
                          Case{"b3", "--deals 2000 --refine-deals 200 --threads 3", "a"}, Case{"open", open, nullptr},
                          Case{"open3", open + " --threads 3", "open"}}) {
        ASSERT_EQ(generate(base / c.folder, 5, c.options), 0) << c.folder;
        if (c.sameAs == nullptr)
            continue;
        for (const char* name : {VL_TABELLEN::TABLE_FILE, VL_TABELLEN::NULL_FILE})
            EXPECT_EQ(contents(base / c.sameAs / name), contents(base / c.folder / name)) << c.folder << " " << name;
    }
    EXPECT_NE(contents(base / "a" / VL_TABELLEN::TABLE_FILE), contents(base / "c" / VL_TABELLEN::TABLE_FILE));
    EXPECT_NE(contents(base / "a" / VL_TABELLEN::TABLE_FILE), contents(base / "open" / VL_TABELLEN::TABLE_FILE));
    // The nulls are played alike under both labels, on every deal.
    EXPECT_EQ(contents(base / "a" / VL_TABELLEN::NULL_FILE), contents(base / "open" / VL_TABELLEN::NULL_FILE));
    // Every open game ends with the points the search gave it at its first card.
    const std::string report = contents(base / "open" / "report.txt");
    EXPECT_NE(report.find("open play: "), std::string::npos) << report;
    EXPECT_NE(report.find(" games, 0 off their exact value"), std::string::npos) << report;

    VL_TABELLEN tables;
    EXPECT_TRUE(tables.loadFromFolder(base / "a"));
    EXPECT_EQ(tables.skippedEntries(), 0);
    fs::remove_all(base);

    // A wrong command line is refused.
    for (const char* wrong :
         {" --deals", " --label closed --out /tmp", " --threads 0 --out /tmp", " --from /tmp --out /tmp",
          " --from /tmp --level-to /tmp --blend 2 --out /tmp", " --from /tmp --level-to /tmp --blend half --out /tmp"})
        EXPECT_NE(std::system((std::string(GEN_PREPLAY_TABLES) + wrong + " 2>/dev/null").c_str()), 0) << wrong;
}

// Fixture values of the point tables, kept clear of a table's bounds: the
// open table's order, and a reference that is either the open table moved
// by a constant (even tables) or flat (odd ones).
struct Kind {
    int low, span, flat;
};
int openValue(const Kind& k, int t, int i) { return k.low + (i * 7 + t * 3) % k.span; }
int referenceValue(const Kind& k, int t, int i)
{
    return t % 2 == 0 ? openValue(k, t, i) + t % 5 - 2 : k.flat + t % 3 - 1;
}

// Calls f(kind, table number, values) for the same point table of a, b and c.
template <typename F>
void eachTable(VL_TABELLEN::Contents& a, VL_TABELLEN::Contents& b, VL_TABELLEN::Contents& c, F f)
{
    for (std::size_t t = 0; t < VL_TABELLEN::SUIT_TABLES; ++t)
        f(Kind{8, 13, 13}, static_cast<int>(t), std::span(a.suitTables[t].values), std::span(b.suitTables[t].values),
          std::span(c.suitTables[t].values));
    for (std::size_t t = 0; t < VL_TABELLEN::TRUMP_TABLES; ++t)
        f(Kind{10, 13, 16}, static_cast<int>(t), std::span(a.trumpTables[t].values), std::span(b.trumpTables[t].values),
          std::span(c.trumpTables[t].values));
    for (std::size_t t = 0; t < VL_TABELLEN::JACK_TABLES; ++t)
        f(Kind{3, 3, 4}, static_cast<int>(t), std::span(a.jackTables[t].values), std::span(b.jackTables[t].values),
          std::span(c.jackTables[t].values));
}

// Levelling keeps each table's order from the first folder and its mean
// from the reference, whatever weights the patterns get: a reference that
// is the table moved by a constant comes back whole, and against a flat one
// every value moves alike to straddle it. A blend takes its share of each;
// the null levels are the reference's.
TEST(TableGenerator, LevelsTablesToReference)
{
    const fs::path base = fs::temp_directory_path() / ("table_levels_" + std::to_string(::getpid()));
    fs::remove_all(base);
    VL_TABELLEN::Contents openContents, referenceContents, unused;
    eachTable(openContents, referenceContents, unused, [](const Kind& k, int t, auto o, auto r, auto) {
        for (std::size_t i = 0; i < o.size(); ++i) {
            o[i] = openValue(k, t, static_cast<int>(i));
            r[i] = referenceValue(k, t, static_cast<int>(i));
        }
    });
    VL_TABELLEN open, reference, out;
    open.setContents(openContents);
    reference.setContents(referenceContents);
    reference.setNullValue(1, 1, 1, 3);
    fs::create_directories(base / "open");
    fs::create_directories(base / "reference");
    ASSERT_TRUE(open.saveToFolder(base / "open") && reference.saveToFolder(base / "reference"));
    for (const char* blend : {"", " --blend 0.25"}) {
        const std::string command = std::string(GEN_PREPLAY_TABLES) + " --from " + (base / "open").string()
                                    + " --level-to " + (base / "reference").string() + blend + " --deals 200 --out "
                                    + (base / "out").string() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << blend;
        ASSERT_TRUE(out.loadFromFolder(base / "out"));
        EXPECT_EQ(out.contents().nullTable, reference.contents().nullTable);
        VL_TABELLEN::Contents outContents = out.contents();
        eachTable(openContents, referenceContents, outContents, [&](const Kind&, int t, auto o, auto r, auto v) {
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (*blend)
                    EXPECT_EQ(v[i], std::lround(0.25 * o[i] + 0.75 * r[i])) << t << " " << i;
                else if (t % 2 == 0)
                    EXPECT_EQ(v[i], r[i]) << t << " " << i;
                else
                    EXPECT_EQ(v[i] - o[i], v[0] - o[0]) << t << " " << i;
            }
            if (!*blend && t % 2 == 1) {
                EXPECT_LE(*std::min_element(v.begin(), v.end()), r[0]) << t;
                EXPECT_GE(*std::max_element(v.begin(), v.end()), r[0]) << t;
            }
        });
    }
    fs::remove_all(base);
}

} // namespace
