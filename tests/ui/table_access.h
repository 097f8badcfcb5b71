#pragma once
// How the window tests reach a table: a table server that serves a table
// without starting anything, and the table window opened on screen as the
// program opens it.

#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/TableServerAccess.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"

// Serves a table of a test's own (a host's or a guest's) under the windows:
// it starts no list.
class FixedTableAccess : public TABLE_SERVER_ACCESS {
public:
    explicit FixedTableAccess(SKATTISCH& table) : table_(table) { }
    SKATTISCH* currentTable() override { return &table_; }
    void startNewSheet() override { }
    void startNewGameOfList() override { }

private:
    SKATTISCH& table_;
};

// Serves a table it holds itself, whose state the test stages by hand.
class StagedTableAccess : public TABLE_SERVER_ACCESS {
public:
    SKATTISCH* currentTable() override { return &table; }
    void startNewSheet() override { }
    void startNewGameOfList() override { }
    SKATTISCH_SERVER table;
};

// Creates the window with its table windows installed and shows it; returns
// its client area, where the table is drawn (null if it has none).
inline ClientFenster* openTableWindow(FENSTER_SKAT& window)
{
    window.create();
    installTableWindowsFor(window);
    window.show();
    auto* frame = dynamic_cast<WIN_FENSTER*>(window.implementor().get());
    return frame ? frame->clientWidget() : nullptr;
}
