/*
 * Provides file helpers for the setup tests: reading a file whole or by lines, writing bytes, and
 * building a Setup-like file image. setupFileBytes pads the program to PAYLOAD_OFFSET with
 * FILLER_BYTE, then appends a little-endian magic and size, the NUL-ended name, filler of the same
 * length, and the package. PrivateFolder makes a unique folder, enters it, and on destruction
 * returns and deletes it.
 */
#pragma once
// Helpers of the setup tests: a private folder to run in, Setup-like files
// and reading logs.

#include "setup/Payload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace setuptest {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& file)
{
    // Binary mode keeps the bytes exact for comparisons; a file that cannot be opened yields an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> readLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string littleEndian(std::uint32_t v)
{
    // Lowest byte first: 0x01020304 gives the bytes 04 03 02 01.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24 & 0xFF)};
}

// program + filler to the offset + header + package (payloadSize may lie).
inline std::string setupFileBytes(const std::string& program, const std::string& name, const std::string& package,
                                  std::uint32_t magic = setup::PAYLOAD_MAGIC, long payloadSize = -1)
{
    std::string bytes = program;
    // Fills up to the offset; a program longer than the offset is cut to it.
    bytes.resize(setup::PAYLOAD_OFFSET, static_cast<char>(setup::FILLER_BYTE));
    bytes += littleEndian(magic);
    // A negative payloadSize writes the package's real size; any other value is written as given.
    bytes += littleEndian(static_cast<std::uint32_t>(payloadSize < 0 ? package.size() : payloadSize));
    bytes += name;
    bytes += '\0';
    bytes += std::string(name.size() + 1, static_cast<char>(setup::FILLER_BYTE));
    bytes += package;
    return bytes;
}

// A fresh folder that the test works in (made the current folder) and
// removes afterwards.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "setup-test-hüme-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer.
        path_ = ::mkdtemp(pattern.data());
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~PrivateFolder()
    {
        fs::current_path(previous_);
        std::error_code error;
        // The error_code overload keeps the destructor from throwing.
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    fs::path previous_;
};

} // namespace setuptest
