// The settings file read whole, and one too large moved aside unread under
// a name that is free, whatever lies beside it.

#include "tests/support/OtherUser.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

} // namespace

TEST(SettingsFile, AFileTooLargeIsMovedAsideUnreadUnderAFreeName)
{
    const std::string head = "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Jürgen\n";
    struct Case {
        const char* what;
        std::uintmax_t size;
        std::vector<std::string> besides; // files already there, beside the settings file
        const char* keptAs;               // empty: read where it is
    };
    const std::uintmax_t limit = vordix::MAX_SETTINGS_FILE_SIZE;
    const std::vector<Case> cases = {
        {"a file of the limit's size", limit, {}, ""},
        {"one byte more", limit + 1, {}, "SKAT.ini.unlesbar"},
        {"100 MB beside an earlier copy", 100u * 1024 * 1024, {"SKAT.ini.unlesbar"}, "SKAT.ini.unlesbar1"},
        {"beside two", limit + 1, {"SKAT.ini.unlesbar", "SKAT.ini.unlesbar1"}, "SKAT.ini.unlesbar2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path folder = temp.path() / "Einstellungen für Jürgen Größenwahn";
        fs::create_directories(folder);
        const fs::path file = folder / "SKAT.ini";
        writeText(file, head);
        fs::resize_file(file, c.size); // the rest reads as zero bytes
        for (const std::string& name : c.besides)
            writeText(folder / name, "earlier " + name);

        const vordix::SettingsFileText read = vordix::readSettingsFile(file);
        if (*c.keptAs == '\0') {
            EXPECT_FALSE(read.tooLarge);
            EXPECT_EQ(read.text.size(), c.size);
            EXPECT_EQ(read.text.substr(0, head.size()), head);
            EXPECT_TRUE(read.keptAs.empty());
            continue;
        }
        EXPECT_TRUE(read.tooLarge);
        EXPECT_TRUE(read.text.empty());
        EXPECT_EQ(read.keptAs, folder / c.keptAs);
        EXPECT_FALSE(fs::exists(file)) << "the next write starts a new file";
        EXPECT_EQ(fs::file_size(folder / c.keptAs), c.size);
        for (const std::string& name : c.besides)
            EXPECT_EQ(readText(folder / name), "earlier " + name);
    }
}

TEST(SettingsFile, NoFileReadsAsAnEmptyOne)
{
    TempFolder temp;
    const vordix::SettingsFileText read = vordix::readSettingsFile(temp.path() / "SKAT.ini");
    EXPECT_FALSE(read.tooLarge);
    EXPECT_FALSE(read.notReadable);
    EXPECT_TRUE(read.text.empty());
    EXPECT_TRUE(read.keptAs.empty());
}

// A settings file the user may not read (written by a run under sudo) is
// never replaced by the defaults: it is moved aside unread, which needs only
// the folder's right, or, where the folder may not be written in either, it
// stays where it is, and the caller writes nothing over it.
TEST(SettingsFile, AFileTheUserMayNotReadIsMovedAsideUnreadOrLeftAsItIs)
{
    const std::string settings = "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Jürgen\n";
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "in the user's folder" : "in a read-only folder");
        TempFolder temp;
        const fs::path folder = temp.path() / "Quorvenel";
        fs::create_directories(folder);
        const fs::path file = folder / "SKAT.ini";
        writeText(file, settings);
        testsupport::giveToUser(temp.path());
        testsupport::closeToUser(file);
        if (!folderWritable)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        vordix::SettingsFileText read;
        {
            const testsupport::AsOtherUser user;
            read = vordix::readSettingsFile(file);
        }
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        EXPECT_TRUE(read.notReadable);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_TRUE(read.text.empty());
        const fs::path kept = folderWritable ? folder / "SKAT.ini.unlesbar" : file;
        EXPECT_EQ(read.keptAs, folderWritable ? kept : fs::path());
        EXPECT_EQ(fs::exists(file), !folderWritable);
        testsupport::openAgain(kept);
        EXPECT_EQ(readText(kept), settings);
    }
}
