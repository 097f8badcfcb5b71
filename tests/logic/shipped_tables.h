#pragma once
// The pre-play tables the program ships, read once for the tests.

#include "skat/logic/PreplayTables.h"

inline const VL_TABELLEN& shippedTables()
{
    static const VL_TABELLEN tables = [] {
        VL_TABELLEN t;
        t.loadFromFolder(SKAT_LOGIC_DATA_DIR);
        return t;
    }();
    return tables;
}
