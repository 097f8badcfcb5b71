#pragma once
// Changes the user's settings as the settings dialog does: the whole record
// taken, changed and handed back.

#include "skat/app/UserPrefs.h"

#include <functional>

namespace testsupport {

inline void changeSettings(USER_PREFS& prefs, const std::function<void(USER_PREFS::Settings&)>& edit)
{
    USER_PREFS::Settings settings = prefs.settings();
    edit(settings);
    prefs.setSettings(settings);
}

} // namespace testsupport
