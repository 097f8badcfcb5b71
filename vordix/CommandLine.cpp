/*
 * Turns the program's arguments into a start request: a mode, one resolved file path and the names
 * of file arguments not found on disk. Options match case-insensitively, and unknown dash
 * arguments are skipped. The result is false when a file was missing or an option lacked its file.
 */
#include "vordix/CommandLine.h"

#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vordix {
namespace {

std::string upperCased(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Resolves one file argument into the request; false when it is missing.
bool takeFile(const std::string& argument, StartRequest& request)
{
    // Each call overwrites the path, so the last file argument wins. Given a.txt and then a
    // missing b.txt, the path ends empty and b.txt is recorded.
    request.path = resolveFileArgument(argument);
    if (!request.path.empty())
        return true;
    request.missingFiles.push_back(fromUtf8(argument));
    return false;
}

} // namespace

std::wstring resolveFileArgument(const std::string& argument)
{
    if (argument.empty())
        return {};
    const fs::path given(argument);
    std::error_code error;
    fs::path absolute = fs::absolute(given, error);
    if (error)
        absolute = given;
    absolute = absolute.lexically_normal();

    // Only a not_found status rejects the path; when the status can't be read for another reason,
    // the path is still returned.
    const fs::file_status status = fs::status(absolute, error);
    if (status.type() == fs::file_type::not_found)
        return {};
    return wideFromPath(absolute);
}

bool parseCommandLine(int argc, const char* const* argv, StartRequest& request)
{
    request = StartRequest{};
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        const std::string option = upperCased(argument);
        // DISPLAY_DLG discards everything parsed before it and succeeds at once.
        if (option == "DISPLAY_DLG") {
            request = StartRequest{};
            request.mode = StartRequest::Report;
            return true;
        }
        if (option == "--OPEN" || option == "--BATCH") {
            request.mode = option == "--OPEN" ? StartRequest::Open : StartRequest::Batch;
            if (i + 1 >= argc) {
                request.path.clear();
                return false;
            }
            ++i;
            // takeFile runs before ok is tested, so every file is still resolved and recorded
            // after an earlier failure.
            ok = takeFile(argv[i] ? argv[i] : "", request) && ok;
            continue;
        }
        if (argument.empty() || argument.front() == '-')
            continue;
        // A bare file name, as file managers pass it: open it.
        if (request.mode == StartRequest::Nothing)
            request.mode = StartRequest::Open;
        ok = takeFile(argument, request) && ok;
    }
    return ok;
}

} // namespace vordix
