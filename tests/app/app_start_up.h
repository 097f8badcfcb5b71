#pragma once
// The whole program started in a test: a scratch home for its files and
// settings, the waits a test makes for what the GUI thread shows, and the
// fixture that starts the application object and waits for its window.

#include "skat/app/UserPrefs.h"
#include "skat/net/SkatServer.h"
#include "skat/shell/SkatApplication.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/app/app_forms_suite.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/MessageSink.h"
#include "vordix/WorkerThreads.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace app_test {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An empty folder of this process under the temporary folder; its name
// holds an umlaut, as real users' folders do.
inline fs::path scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("skat-app-Jürgen-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Polls the condition until it holds; false when it did not within ms.
inline bool within(int ms, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class TestApplication : public SKAT_APPLICATION {
public:
    TestApplication() = default;
};

class StartUp : public AppFormsSuite {
protected:
    void SetUp() override
    {
        dir = scratch("startup");
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        sink = std::make_shared<testsupport::RecordingMessageSink>();
        vordix::setMessageSink(sink);
        USER_PREFS::destroyInstance();
    }
    void TearDown() override
    {
        vordix::WorkerThreads::stopAll();
        USER_PREFS::destroyInstance();
        vordix::setMessageSink(std::make_shared<testsupport::RecordingMessageSink>());
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }

    // Starts the program in the scratch user folder and waits for its main
    // window; no game runs then (an earlier start in this process may have
    // left one running).
    bool startWithoutGame(TestApplication& app)
    {
        app.useFolders({}, dir / "data/SKAT");
        if (!app.initialize())
            return false;
        if (!within(20000, [&] {
                QCoreApplication::processEvents();
                return app.mainWindow().implementor() && app.mainWindow().implementor()->isVisible();
            }))
            return false;
        sink->answer = vordix::MessageAnswer::Yes;
        return SKAT_SERVER::instance().stopRunningGame();
    }

    fs::path dir;
    std::shared_ptr<testsupport::RecordingMessageSink> sink;
};

} // namespace app_test
