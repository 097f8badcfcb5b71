#pragma once
// The players' names as the program gives them: from the settings.

#include "skat/app/UserPrefs.h"
#include "skat/engine/TableServices.h"

#include <cstddef>
#include <string>

class NamingServices : public TABLE_SERVICES {
public:
    std::wstring seatName(int playerId) const override
    {
        return playerId >= 0 && playerId < 3
                   ? USER_PREFS::instance().settings().playerNames[static_cast<std::size_t>(playerId)]
                   : TABLE_SERVICES::seatName(playerId);
    }
};
