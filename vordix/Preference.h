#pragma once
// The user's preferences as text values named by their numeric id, kept in a
// per-user persistent store under registry-style key paths. The platform
// implementor (WIN_PREFERENCE) comes from the implementor factory.

#include <memory>
#include <optional>
#include <string>

// Key paths of the program's persistent settings.
inline constexpr const wchar_t* PROGRAM_KEY = L"Software\\Quorvenel\\SKAT";
inline constexpr const wchar_t* PREFERENCES_KEY = L"Software\\Quorvenel\\SKAT\\Preferences";
inline constexpr const wchar_t* DIALOG_POSITIONS_KEY = L"Software\\Quorvenel\\SKAT\\DialogPositionen";
// Value names under the preference root and the program key.
inline constexpr const wchar_t* LANGUAGE_VALUE = L"Sprache";
inline constexpr const wchar_t* DUMP_MODE_VALUE = L"DumpMode";

class VORDIX_PREFERENCE_imp {
public:
    virtual ~VORDIX_PREFERENCE_imp();
    // Stores the text under the decimal id; true when written to disk.
    virtual bool setValue(int id, const std::wstring& text) = 0;
    // Clears text, then fills it when the id is stored; false when absent.
    virtual bool getValue(int id, std::wstring& text) = 0;
};

class VORDIX_PREFERENCE {
public:
    // Takes its implementor from the installed factory; without a factory
    // (headless code) every read and write fails and callers keep defaults.
    VORDIX_PREFERENCE();
    explicit VORDIX_PREFERENCE(std::unique_ptr<VORDIX_PREFERENCE_imp> imp);
    virtual ~VORDIX_PREFERENCE();
    VORDIX_PREFERENCE(const VORDIX_PREFERENCE&) = delete;
    VORDIX_PREFERENCE& operator=(const VORDIX_PREFERENCE&) = delete;

    bool setValue(int id, const std::wstring& text);
    bool getValue(int id, std::wstring& text);

    // The key path of the preferences; main sets it before anything reads
    // a preference.
    static void setRoot(const std::wstring& keyPath);
    static std::wstring root();

    // The value name of a preference id: its decimal text.
    static std::wstring valueName(int id);

private:
    std::unique_ptr<VORDIX_PREFERENCE_imp> imp_;
};

namespace vordix {

// A damaged settings file is kept aside under another name when it is first
// read, and the program goes on with what could be read of it; one too
// large, or one the user may not read, is kept aside unread, and the
// program goes on with its defaults. The store notes the two names; the
// program takes the note once, to tell the user. A file that could not be
// set aside stays where it is, and is not written over (keptAs empty, and
// error says why when the system said).
struct SettingsSetAside {
    std::wstring file;
    std::wstring keptAs;
    bool tooLarge = false;
    bool notReadable = false;
    int error = 0; // errno of the set-aside that failed
};
void noteSettingsSetAside(SettingsSetAside note);
std::optional<SettingsSetAside> takeSettingsSetAside();

} // namespace vordix
