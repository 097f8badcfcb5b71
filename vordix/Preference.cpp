/*
 * Forwards preference reads and writes to a factory-made implementor, tolerating none, and keeps
 * two process-wide values behind their own mutexes: the preference root and a one-time note of a
 * settings file set aside.
 */
#include "vordix/Preference.h"

#include "vordix/ImplementorFactory.h"

#include <mutex>

VORDIX_PREFERENCE_imp::~VORDIX_PREFERENCE_imp() = default;

namespace {

std::mutex rootMutex;
std::wstring& currentRoot()
{
    // Starts as PREFERENCES_KEY until setRoot replaces it.
    static std::wstring root = PREFERENCES_KEY;
    return root;
}

VORDIX_PREFERENCE_imp* makePreferenceImp()
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    // No factory installed yields a null implementor; every call below then fails.
    return factory ? factory->createPreference() : nullptr;
}

} // namespace

VORDIX_PREFERENCE::VORDIX_PREFERENCE() : imp_(makePreferenceImp()) { }

VORDIX_PREFERENCE::VORDIX_PREFERENCE(std::unique_ptr<VORDIX_PREFERENCE_imp> imp) : imp_(std::move(imp)) { }

VORDIX_PREFERENCE::~VORDIX_PREFERENCE() = default;

bool VORDIX_PREFERENCE::setValue(int id, const std::wstring& text) { return imp_ && imp_->setValue(id, text); }

bool VORDIX_PREFERENCE::getValue(int id, std::wstring& text)
{
    if (!imp_) {
        text.clear();
        return false;
    }
    return imp_->getValue(id, text);
}

void VORDIX_PREFERENCE::setRoot(const std::wstring& keyPath)
{
    std::lock_guard lock(rootMutex);
    currentRoot() = keyPath;
}

std::wstring VORDIX_PREFERENCE::root()
{
    std::lock_guard lock(rootMutex);
    return currentRoot();
}

// Id 9 gives the value name "9".
std::wstring VORDIX_PREFERENCE::valueName(int id) { return std::to_wstring(id); }

namespace vordix {

namespace {
std::mutex setAsideMutex;
std::optional<SettingsSetAside> setAsideNote;
} // namespace

void noteSettingsSetAside(SettingsSetAside note)
{
    std::lock_guard lock(setAsideMutex);
    setAsideNote = std::move(note);
}

std::optional<SettingsSetAside> takeSettingsSetAside()
{
    std::lock_guard lock(setAsideMutex);
    std::optional<SettingsSetAside> note;
    // Swapping with an empty optional clears the stored note, so a second call returns nothing
    // until another note arrives.
    note.swap(setAsideNote);
    return note;
}

} // namespace vordix
