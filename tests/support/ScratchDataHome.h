#pragma once
// A data folder of the test's own: XDG_DATA_HOME points at an empty folder
// while the object lives (the sheets and the running game go there), then
// the folder goes and the earlier setting comes back. Whatever writes there
// must be gone before it is destroyed.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport {

class ScratchDataHome {
public:
    // name: a word for the folder; the process id makes it the run's own.
    // The folder's name holds an umlaut, as real users' folders do.
    explicit ScratchDataHome(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-Jürgen-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            old_ = old;
        ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
    }
    ~ScratchDataHome()
    {
        if (old_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataHome(const ScratchDataHome&) = delete;
    ScratchDataHome& operator=(const ScratchDataHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string old_;
};

} // namespace testsupport
