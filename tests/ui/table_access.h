#pragma once
// A table server for tests that run a table of their own (a host's or a
// guest's) under the windows: it serves that table and starts no list.

#include "skat/ui/TableServerAccess.h"

class FixedTableAccess : public TABLE_SERVER_ACCESS {
public:
    explicit FixedTableAccess(SKATTISCH& table) : table_(table) { }
    SKATTISCH* currentTable() override { return &table_; }
    void startNewSheet() override { }
    void startNewGameOfList() override { }

private:
    SKATTISCH& table_;
};
