/*
 * Assembles the files that go with an error report and manages their folder. Each normal run gets
 * a new Bericht-<pid>-XXXXXX folder inside a root that is forced to be a private 0700 folder of
 * the user, and stale folders of ended runs are removed along the way. Report mode instead accepts
 * the crashed run's folder from REPORT_FOLDER_VARIABLE, but only when it lies directly in that
 * root. In report mode the user and machine settings groups are also exported into the folder as
 * REGEDIT4 text. The ReportAttachments destructor removes the export and then the folder if it is
 * empty.
 */
#include "vordix/windows/3rdparty/ReportAttachments.h"

#include "vordix/Folder.h"
#include "vordix/IniSettings.h"
#include "vordix/Preference.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/WinPreference.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string utf8(const std::wstring& text) { return vordix::toUtf8(text); }
std::string nativePath(const std::wstring& path) { return vordix::pathFromWide(path).native(); }

// A folder that only this user owns and reads, and that is no symbolic link.
bool isPrivateFolder(const std::string& path)
{
    struct stat info { };
    // lstat does not follow links, so a link to a folder fails S_ISDIR; any group or other
    // permission bit also fails the check.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
           && (info.st_mode & 077) == 0;
}

bool preparePrivateRoot(const std::wstring& root)
{
    if (root.empty() || !WIN_FILEPATH::createFolderTree(root))
        return false;
    const std::string path = nativePath(root);
    struct stat info { };
    // An existing root owned by someone else, or a link, is refused rather than changed.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // Only the permission bits are tightened; the final check confirms the result.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return isPrivateFolder(path);
}

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    // An empty result means the path could not be resolved, and callers treat it as no folder.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Folders of runs that ended without a crash report but were not cleaned
// up (the process was killed) are removed; crash files are kept.
void removeStaleFolders(const std::string& root)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Bericht-", 0) != 0)
            continue;
        // The pid starts after "Bericht-" (8 characters); strtol stops at the following '-'.
        const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
        // Only ESRCH counts as ended; a process that exists but cannot be signalled (EPERM) is
        // treated as running.
        const bool ended = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (!ended)
            continue;
        const fs::path folder = entry.path();
        // Folders holding a crash log or dump are kept so that their report can still be sent.
        if (fs::exists(folder / "Skat.log", error) || fs::exists(folder / "Skat.dmp", error))
            continue;
        fs::remove_all(folder, error);
    }
}

std::wstring newReportFolder(const std::wstring& root)
{
    if (!preparePrivateRoot(root))
        return {};
    removeStaleFolders(nativePath(root));
    // The pid in the name lets removeStaleFolders tell later whether the run has ended; mkdtemp
    // makes the rest unique and creates the folder with mode 0700.
    std::string pattern = nativePath(root) + "/Bericht-" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return vordix::wideFromPath(pattern);
}

// The crashed run's folder, only when it lies directly in our private root.
std::wstring crashedRunFolder(const std::wstring& root)
{
    const char* named = std::getenv(REPORT_FOLDER_VARIABLE);
    // Both the root and the named folder must be private folders of this user before anything is
    // resolved.
    if (!named || !*named || !isPrivateFolder(nativePath(root)) || !isPrivateFolder(named))
        return {};
    const std::string folder = canonical(named);
    // Only a direct child of the resolved root passes, e.g. "<root>/Bericht-42-abc" but not
    // "<root>/x/Bericht-42-abc" or a path outside the root.
    if (folder.empty() || fs::path(folder).parent_path().string() != canonical(nativePath(root)))
        return {};
    return vordix::wideFromPath(folder);
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Backslashes and quotes are prefixed with a backslash, e.g. a"b becomes a\"b.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

ReportLocations ReportLocations::standard()
{
    ReportLocations l;
    l.privateTemp = WIN_FILEPATH::standardFolderPath(FOLDER_TEMP);
    l.appData = WIN_FILEPATH::standardFolderPath(FOLDER_APPDATA);
    l.userSettings = vordix::wideFromPath(WIN_PREFERENCE::settingsFile());
    // A fixed machine-wide path; the export skips it when the file is missing.
    l.machineSettings = L"/etc/xdg/Quorvenel/SKAT.ini";
    return l;
}

bool reportFileMissing(const std::wstring& path)
{
    struct stat info { };
    // Other stat errors, such as lacking permission, count as present.
    return ::stat(nativePath(path).c_str(), &info) != 0 && errno == ENOENT;
}

bool exportSettingsKey(const std::wstring& settingsFile, const std::wstring& rootName, const std::wstring& keyPath,
                       const std::wstring& exportFile, bool append)
{
    if (reportFileMissing(settingsFile))
        return false;
    std::ifstream in(nativePath(settingsFile), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const vordix::IniSettings settings(bytes.str());
    std::string group = utf8(keyPath);
    // The settings group uses "/" as its separator, while the written key line keeps keyPath's
    // backslashes.
    for (char& c : group)
        if (c == '\\')
            c = '/';
    const std::vector<std::string> names = settings.childKeys(group);
    // An absent group writes nothing and leaves any existing export untouched.
    if (!settings.hasGroup(group))
        return false;
    std::ostringstream out;
    // Appending reads the export back and rewrites it whole, with the new key after it.
    if (append) {
        std::ifstream before(nativePath(exportFile), std::ios::binary);
        out << before.rdbuf();
    }
    out << "Windows Registry Editor Version 4.00\n\n";
    out << "[" << utf8(rootName) << "\\" << utf8(keyPath) << "]\n";
    for (const std::string& name : names) {
        // A value that cannot be read is written as an empty string.
        const std::wstring text = settings.value(group + "/" + name).value_or(std::wstring());
        out << '"' << escaped(name) << "\"=\"" << escaped(utf8(text)) << "\"\n";
    }
    out << "\n";
    // The export is written with mode 0600; the result of saveFile decides the return value.
    return static_cast<bool>(vordix::saveFile(WIN_FILEPATH::toFsPath(exportFile), out.str(), {.mode = 0600}));
}

std::unique_ptr<ReportAttachments> buildReportAttachments(bool reportMode, const ReportLocations& locations)
{
    auto list = std::make_unique<ReportAttachments>();
    // An empty folder means no crash log, dump or settings export is listed; the game files still
    // are.
    list->folder = reportMode ? crashedRunFolder(locations.privateTemp) : newReportFolder(locations.privateTemp);
    if (!list->folder.empty()) {
        list->logPath = list->folder + L"/Skat.log";
        list->dumpPath = list->folder + L"/Skat.dmp";
        // The log and dump are marked for deletion after sending; the game files below are the
        // user's own and are not.
        list->attachments[list->logPath] = {crash::tr("Absturz Log").toStdWString(), true};
        list->attachments[list->dumpPath] = {crash::tr("Absturz Dump").toStdWString(), true};
    }
    if (!locations.appData.empty()) {
        const std::wstring games = locations.appData + L"/SKAT/Spiellisten/";
        if (!reportFileMissing(games + L"LfdSpiel.skt"))
            list->attachments[games + L"LfdSpiel.skt"] = {crash::tr("Aktuelles Spiel").toStdWString(), false};
        if (!reportFileMissing(games + L"Aktuell.skt"))
            list->attachments[games + L"Aktuell.skt"] = {crash::tr("Spielliste").toStdWString(), false};
    }
    // The settings are exported for a report only: a normal start would copy
    // every setting each time (and a large settings file slowly).
    if (reportMode && !list->folder.empty()) {
        list->settingsPath = list->folder + L"/Preferences.reg";
        const bool user =
            exportSettingsKey(locations.userSettings, L"HKEY_CURRENT_USER", PREFERENCES_KEY, list->settingsPath, false);
        // The machine key is appended only after a successful user export; otherwise it starts the
        // file anew.
        exportSettingsKey(locations.machineSettings, L"HKEY_LOCAL_MACHINE", PROGRAM_KEY, list->settingsPath, user);
        // Added only when at least one export wrote the file.
        if (!reportFileMissing(list->settingsPath))
            list->attachments[list->settingsPath] = {crash::tr("Einstellungen").toStdWString(), true};
    }
    return list;
}

ReportAttachments::~ReportAttachments()
{
    if (!settingsPath.empty())
        ::unlink(nativePath(settingsPath).c_str());
    if (!folder.empty())
        ::rmdir(nativePath(folder).c_str()); // only when empty
}

bool ReportAttachments::hasCrashFiles() const
{
    // True when either crash file is present; a list without a folder has neither.
    return (!logPath.empty() && !reportFileMissing(logPath)) || (!dumpPath.empty() && !reportFileMissing(dumpPath));
}

std::string ReportAttachments::restartEnvironment() const
{
    // A "NAME=path" entry for a child process's environment, read back by crashedRunFolder.
    return std::string(REPORT_FOLDER_VARIABLE) + "=" + nativePath(folder);
}
