// The settings file lies in the user's home as its bytes name it: in a home
// whose name is not UTF-8 ("j\xF6rg", as an older system made it) the
// user's SKAT.ini is read, a change is written into it, and nothing is made
// beside the home.

#include "tests/support/UserNames.h"
#include "vordix/Preference.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/WinPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the bytes compare exactly with what the test wrote, non-UTF-8 names
// included.
std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, so a home's config path can be made in one call.
void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Returns a set, so comparing folder contents does not depend on directory order.
std::set<fs::path> namesIn(const fs::path& folder)
{
    std::set<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// Returns nullopt for an unset variable, so restore can unset it again rather than set it to
// empty.
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// HOME points into a folder of the test's own, XDG_CONFIG_HOME is not set:
// the settings are found through the home alone.
class PreferenceHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps parallel runs of the test binary apart;
        // remove_all clears anything left by an earlier run.
        base = fs::temp_directory_path() / ("skat-preference-home-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", config_);
        fs::remove_all(base);
    }

    fs::path base;

private:
    // Default member initializers run at construction, before SetUp unsets XDG_CONFIG_HOME, so the
    // original values are captured first.
    std::optional<std::string> home_ = environment("HOME");
    std::optional<std::string> config_ = environment("XDG_CONFIG_HOME");
};

} // namespace

TEST_F(PreferenceHome, TheSettingsOfAHomeWhoseNameIsNotUtf8AreReadAndWrittenThere)
{
    std::vector<std::wstring> names{vordix::fromUtf8Bytes("j\xF6rg")};
    names.insert(names.end(), std::begin(testsupport::NON_UTF8_NAMES), std::end(testsupport::NON_UTF8_NAMES));
    for (const std::wstring& name : names) {
        SCOPED_TRACE(vordix::toUtf8(name));
        // pathFromWide turns each name back into the path bytes, so the home folder gets the
        // name's original bytes.
        const fs::path home = base / vordix::pathFromWide(name);
        const fs::path file = home / ".config/Quorvenel/SKAT.ini";
        writeText(file, "[Software]\nQuorvenel\\SKAT\\Preferences\\Sprache=English\n"
                        "Quorvenel\\SKAT\\Preferences\\1=Jörg\n");
        ::setenv("HOME", home.c_str(), 1);

        std::wstring language, player;
        EXPECT_TRUE(readPreferenceString(LANGUAGE_VALUE, language));
        EXPECT_EQ(language, L"English");
        WIN_PREFERENCE prefs;
        EXPECT_TRUE(prefs.getValue(1, player));
        EXPECT_EQ(player, L"Jörg");

        // The change replaces the value on its existing line; the language line stays as it was.
        ASSERT_TRUE(prefs.setValue(1, L"Jörg Müller"));
        EXPECT_EQ(readText(file), "[Software]\nQuorvenel\\SKAT\\Preferences\\Sprache=English\n"
                                  "Quorvenel\\SKAT\\Preferences\\1=Jörg Müller\n");
        EXPECT_EQ(namesIn(base), std::set<fs::path>{home.filename()}) << "nothing beside the home";
        EXPECT_EQ(namesIn(file.parent_path()), std::set<fs::path>{"SKAT.ini"}) << "no lock file left";
        // Each name's home is removed, so at the next round base again holds only one home and
        // namesIn can compare against it alone.
        fs::remove_all(home);
    }
}

TEST_F(PreferenceHome, AHomeWithoutSettingsGetsThemInItsOwnConfigFolder)
{
    const fs::path home = base / "J\xFCrgen M\xFCller";
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    // With no settings yet, writing creates .config and its subfolders under this home and nowhere
    // else.
    ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, L"English"));
    EXPECT_EQ(readText(home / ".config/Quorvenel/SKAT.ini"),
              "[Software]\nQuorvenel\\SKAT\\Preferences\\Sprache=English\n");
    EXPECT_EQ(namesIn(base), std::set<fs::path>{home.filename()});
}
