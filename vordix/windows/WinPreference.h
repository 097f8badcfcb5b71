#pragma once
// Preferences and other persistent settings in a per-user INI file
// ($XDG_CONFIG_HOME/Quorvenel/SKAT.ini, in the form QSettings writes, see
// vordix/IniSettings.h), found by the bytes of the user's home, whatever
// they are. Registry-style key paths
// ("Software\Quorvenel\SKAT\Preferences") become nested groups; every write
// goes to disk at once through the one safe save, under the lock file
// QSettings took too ("SKAT.ini.lock", vordix/FileLock.h), and a write that changes nothing
// writes nothing. A folder the user keeps closed to new files, with the file
// in it writable, gets the change written into the file in place, under a
// lock on the file itself. The process keeps one parsed copy of the file behind a
// lock (objects on any thread share it) and reads the file again only when
// its identity (inode, size, time) changed. A damaged file is kept aside as
// "SKAT.ini.unlesbar[N]" when it is first read, its readable lines are
// written back and vordix::takeSettingsSetAside tells which; one too large,
// or one the user may not read, is moved there unread (vordix/SettingsFile.h)
// and the defaults stand; one that cannot be moved is never written over.

#include "vordix/Preference.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class WIN_PREFERENCE : public VORDIX_PREFERENCE_imp {
public:
    // Works under keyPath; by default the preference root.
    WIN_PREFERENCE();
    explicit WIN_PREFERENCE(std::wstring keyPath);
    ~WIN_PREFERENCE() override;

    bool setValue(int id, const std::wstring& text) override;
    bool getValue(int id, std::wstring& text) override;

    // Named text values under this object's key.
    bool readString(const std::wstring& name, std::wstring& text) const;
    bool writeString(const std::wstring& name, const std::wstring& text);
    // Named numbers (dialog positions, the dump mode), stored as decimal text.
    std::optional<int64_t> readNumber(const std::wstring& name) const;
    bool writeNumber(const std::wstring& name, int64_t value);
    bool removeValue(const std::wstring& name);
    // The names of all values under this object's key (not of subkeys).
    std::vector<std::wstring> valueNames() const;

    // The settings file of the current user, read from the environment on
    // every call.
    static std::filesystem::path settingsFile();

private:
    std::string valueKey(const std::wstring& name) const;

    std::wstring keyPath_;
};

// The shared string operations under the preference root (also "Sprache").
bool readPreferenceString(const std::wstring& name, std::wstring& text);
bool writePreferenceString(const std::wstring& name, const std::wstring& text);
