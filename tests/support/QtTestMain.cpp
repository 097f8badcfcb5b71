// main() for test programs that need a QApplication (widgets, painting,
// queued calls). Tests run on Qt's offscreen platform unless a display is set
// on purpose (screenshots under Xvfb).
//
// Each run has a home folder of its own, so that nothing a test or a program
// it starts keeps (settings, the running game, the file dialogs' history,
// report folders) lands in the user's; it goes when the run ends. Its name
// holds an umlaut, as real users' homes do, and so does every scratch folder
// a test makes under the temporary folder (TMPDIR points into the home).
// Tests that look at the standard folders set their own, and a test program
// that a test starts keeps the environment it is given.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

class PrivateHome {
public:
    PrivateHome()
    {
        if (std::getenv("SKAT_TEST_HOME"))
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/skat-test-hüme-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        folder_ = pattern;
        const std::string runtime = folder_ + "/run";
        const std::string scratch = folder_ + "/tmp";
        ::mkdir(runtime.c_str(), 0700);
        ::mkdir(scratch.c_str(), 0700);
        setenv("SKAT_TEST_HOME", folder_.c_str(), 1);
        setenv("TMPDIR", scratch.c_str(), 1);
        setenv("HOME", folder_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            unsetenv(name);
    }
    ~PrivateHome()
    {
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string folder_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const PrivateHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
