// The pre-play table generator: the same seed writes the same files on any
// number of threads, and what it writes loads whole. Its open play follows
// the exact search's best line to the end.

#include "skat/logic/PreplayTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    EXPECT_EQ(tables.skippedEntries, 0);
    fs::remove_all(base);

    // A wrong command line is refused.
    for (const char* wrong : {" --deals", " --label closed --out /tmp", " --threads 0 --out /tmp"})
        EXPECT_NE(std::system((std::string(GEN_PREPLAY_TABLES) + wrong + " 2>/dev/null").c_str()), 0) << wrong;
}

} // namespace
