/*
 * Starts programs with posix_spawn from an argument vector and waits for them, turning the wait
 * status into an exit code; programOutput also collects standard output through a pipe.
 * environmentWith builds the child's environment from this process's environ, with each given
 * "NAME=value" replacing the entry of the same name. Its pointers point into environ and into the
 * caller's strings, so those must outlive the spawn. findProgram looks beside a given folder
 * first, then in each PATH folder, for a regular file this process may execute.
 */
#include "setup/ProcessRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace setup {

namespace {

bool isExecutableFile(const fs::path& file)
{
    struct stat info { };
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// This program's environment with the given variables set over it.
std::vector<char*> environmentWith(const std::vector<std::string>& variables)
{
    std::vector<char*> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view current(*entry);
        const auto overridden = [&](const std::string& v) {
            const std::size_t name = v.find('=');
            // An entry counts as overridden when it starts with the variable's name and its '='.
            // For "LANG=C" (name 4) the first five characters, "LANG=", are compared, so
            // "LANG=de_DE.UTF-8" is dropped but "LANGUAGE=de" stays.
            return current.size() > name && current.compare(0, name + 1, v, 0, name + 1) == 0;
        };
        if (std::none_of(variables.begin(), variables.end(), overridden))
            result.push_back(*entry);
    }
    for (const std::string& v : variables)
        result.push_back(const_cast<char*>(v.c_str()));
    // posix_spawn needs both argv and envp to end with a null pointer.
    result.push_back(nullptr);
    return result;
}

} // namespace

std::optional<int> runProgram(const std::string& program, const std::vector<std::string>& arguments, bool quiet,
                              const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = environmentWith(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    // A name without '/' is searched in PATH by posix_spawnp; a path with '/' is run exactly as
    // given.
    const int started = program.find('/') == std::string::npos
                            ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data())
                            : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure leaves the status unknown.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return std::nullopt;
}

std::optional<std::string> programOutput(const std::string& program, const std::vector<std::string>& arguments)
{
    int fds[2];
    // With close-on-exec on both ends, the child keeps only the copy dup2 puts on its standard
    // output.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    // Reads until end-of-file, retrying reads interrupted by a signal; nothing is read when the
    // spawn failed.
    for (ssize_t n; started == 0 && ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR));)
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

fs::path findProgram(const std::string& name, const fs::path& besideFolder)
{
    if (!besideFolder.empty() && isExecutableFile(besideFolder / name))
        return besideFolder / name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The "<=" lets the folder after the last ':' be checked. Empty entries are skipped, so
    // "/a::/b" checks only /a and /b.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && isExecutableFile(fs::path(folder) / name))
            return fs::path(folder) / name;
        start = end + 1;
    }
    return {};
}

fs::path ownProgramFile()
{
    std::error_code error;
    // An empty path means the link could not be read.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

} // namespace setup
