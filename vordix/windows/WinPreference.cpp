#include "vordix/windows/WinPreference.h"

#include "vordix/FileLock.h"
#include "vordix/IniSettings.h"
#include "vordix/SafeSave.h"
#include "vordix/SettingsFile.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

QString toQ(const std::wstring& text) { return QString::fromStdWString(text); }

// Backslash-separated registry paths become '/'-separated settings groups.
std::string groupOf(const std::wstring& keyPath)
{
    std::string group = vordix::toUtf8(keyPath);
    for (char& c : group)
        if (c == '\\')
            c = '/';
    while (!group.empty() && group.back() == '/')
        group.pop_back();
    return group;
}

// Which file lies at a path: a file that another process (or a hand)
// changed has another identity.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0; // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file)
{
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// The settings file as this process last read or wrote it. Every access
// looks at the file's identity and reads it again only when it changed, so
// that a start-up reads it once however many values it asks for (QSettings
// parsed a large file anew for each value).
struct SettingsStore {
    std::mutex mutex;
    std::filesystem::path file;
    FileStamp stamp;
    std::unique_ptr<vordix::IniSettings> settings;
    bool damagedNotKept = false; // a damaged or too large file that could not be kept aside is not written over
};

SettingsStore& store()
{
    static SettingsStore instance;
    return instance;
}

// A damaged file (lines QSettings would not read, bytes that are no text)
// is kept under a free name ("SKAT.ini.unlesbar", numbered when taken) and
// the readable lines are written back; the program is told once which file
// went where, or why it could not be kept (a folder the user may not write
// in): then it stays as it is and is not written over.
void setAside(SettingsStore& s)
{
    int why = EEXIST;
    for (int n = 0; n < 1000 && why == EEXIST; ++n) {
        const std::filesystem::path aside = std::filesystem::path(s.file) +=
            ".unlesbar" + (n ? std::to_string(n) : std::string());
        const vordix::SaveOutcome kept = vordix::saveFile(aside, s.settings->text(), {.replaceExisting = false});
        why = kept ? 0 : (kept.error ? kept.error : EIO);
        if (!kept)
            continue;
        auto readable = std::make_unique<vordix::IniSettings>(s.settings->readableText());
        if (vordix::saveFile(s.file, readable->text())) {
            s.settings = std::move(readable);
            s.stamp = stampOf(s.file);
        }
        vordix::noteSettingsSetAside({vordix::wideFromPath(s.file), vordix::wideFromPath(aside)});
        return;
    }
    s.damagedNotKept = true;
    vordix::noteSettingsSetAside({vordix::wideFromPath(s.file), {}, false, false, why});
}

// A file too large, or one the user may not read, was moved aside unread:
// the program goes on with its defaults and is told once. One that could
// not be moved is not written over, and the user is told so too.
void keepUnread(SettingsStore& s, const vordix::SettingsFileText& read)
{
    if (read.keptAs.empty())
        s.damagedNotKept = true;
    else
        s.stamp = stampOf(s.file);
    vordix::noteSettingsSetAside({vordix::wideFromPath(s.file), vordix::wideFromPath(read.keptAs), read.tooLarge,
                                  read.notReadable, read.moveError});
}

// Under the store's lock: the file's settings, read when the file changed.
vordix::IniSettings& current(SettingsStore& s)
{
    const std::filesystem::path file = WIN_PREFERENCE::settingsFile();
    const FileStamp now = stampOf(file);
    if (s.settings && s.file == file && s.stamp == now)
        return *s.settings;
    s.file = file;
    s.stamp = now;
    s.damagedNotKept = false;
    vordix::SettingsFileText read = vordix::readSettingsFile(file);
    s.settings = std::make_unique<vordix::IniSettings>(std::move(read.text));
    if (read.tooLarge || read.notReadable)
        keepUnread(s, read);
    else if (s.settings->damaged())
        setAside(s);
    return *s.settings;
}

// The lock between the program's processes: the lock file that QSettings
// took as well; where the folder refuses that file, the settings file
// itself, which is then written in place and stays the same file.
std::unique_ptr<vordix::FileLock> lockSettings(const std::filesystem::path& file)
{
    auto lock = std::make_unique<vordix::FileLock>(std::filesystem::path(file) += ".lock");
    if (!lock->held() && (lock->error() == EACCES || lock->error() == EPERM))
        lock = std::make_unique<vordix::FileLock>(file, vordix::FileLock::On::ExistingFile);
    return lock;
}

// Changes the file under the lock; a change that alters nothing writes
// nothing. A folder the user keeps closed to new files, with the file in it
// writable, gets the change written into the file.
bool change(const std::function<bool(vordix::IniSettings&)>& edit)
{
    const std::filesystem::path file = WIN_PREFERENCE::settingsFile();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return false;
    const std::unique_ptr<vordix::FileLock> lock = lockSettings(file);
    if (!lock->held())
        return false;
    SettingsStore& s = store();
    std::lock_guard guard(s.mutex);
    vordix::IniSettings& settings = current(s);
    if (s.damagedNotKept)
        return false;
    if (!edit(settings))
        return true;
    if (!vordix::saveFile(s.file, settings.text(), {.inPlaceWhenFolderRefuses = true})) {
        s.settings.reset(); // read again from what the disk holds
        return false;
    }
    s.stamp = stampOf(s.file);
    return true;
}

} // namespace

WIN_PREFERENCE::WIN_PREFERENCE() : keyPath_(VORDIX_PREFERENCE::root()) { }

WIN_PREFERENCE::WIN_PREFERENCE(std::wstring keyPath) : keyPath_(std::move(keyPath)) { }

WIN_PREFERENCE::~WIN_PREFERENCE() = default;

std::filesystem::path WIN_PREFERENCE::settingsFile()
{
    return vordix::pathFromWide(WIN_FILEPATH::configFolderPath()) / "Quorvenel" / "SKAT.ini";
}

std::string WIN_PREFERENCE::valueKey(const std::wstring& name) const
{
    const std::string group = groupOf(keyPath_);
    return group.empty() ? vordix::toUtf8(name) : group + "/" + vordix::toUtf8(name);
}

bool WIN_PREFERENCE::setValue(int id, const std::wstring& text)
{
    return writeString(VORDIX_PREFERENCE::valueName(id), text);
}

bool WIN_PREFERENCE::getValue(int id, std::wstring& text)
{
    text.clear();
    return readString(VORDIX_PREFERENCE::valueName(id), text);
}

bool WIN_PREFERENCE::readString(const std::wstring& name, std::wstring& text) const
{
    SettingsStore& s = store();
    std::lock_guard guard(s.mutex);
    const std::optional<std::wstring> value = current(s).value(valueKey(name));
    if (!value)
        return false;
    text = *value;
    return true;
}

bool WIN_PREFERENCE::writeString(const std::wstring& name, const std::wstring& text)
{
    return change([&](vordix::IniSettings& settings) { return settings.set(valueKey(name), text); });
}

std::optional<int64_t> WIN_PREFERENCE::readNumber(const std::wstring& name) const
{
    std::wstring text;
    if (!readString(name, text))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = toQ(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

bool WIN_PREFERENCE::writeNumber(const std::wstring& name, int64_t value)
{
    return writeString(name, std::to_wstring(value));
}

bool WIN_PREFERENCE::removeValue(const std::wstring& name)
{
    return change([&](vordix::IniSettings& settings) { return settings.remove(valueKey(name)); });
}

std::vector<std::wstring> WIN_PREFERENCE::valueNames() const
{
    SettingsStore& s = store();
    std::lock_guard guard(s.mutex);
    std::vector<std::wstring> names;
    for (const std::string& key : current(s).childKeys(groupOf(keyPath_)))
        names.push_back(vordix::fromUtf8(key));
    return names;
}

bool readPreferenceString(const std::wstring& name, std::wstring& text)
{
    return WIN_PREFERENCE().readString(name, text);
}

bool writePreferenceString(const std::wstring& name, const std::wstring& text)
{
    return WIN_PREFERENCE().writeString(name, text);
}
