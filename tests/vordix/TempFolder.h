#pragma once
// A fresh folder per test, removed again afterwards; its name holds an
// umlaut, as real users' folders do.

#include "vordix/Utf8Path.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) { }
    // Under a folder of the test's choice: a test that measures a path on the
    // screen takes a short fixed one, whatever the clone's temporary folder.
    explicit TempFolder(const std::filesystem::path& base)
    {
        std::string pattern = (base / "vordix-test-hüme-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::wstring wpath() const { return vordix::wideFromPath(path_) + L"/"; }

private:
    std::filesystem::path path_;
};
