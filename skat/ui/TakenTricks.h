#pragma once
// The tricks taken so far, as the game's course shows them on the cloth
// above the middle of the table: each older trick lies higher and smaller,
// under a shadow, the oldest no higher than the cloth's top.

#include "skat/ui/TableLayout.h"
#include "vordix/Rectangle.h"

class STAPEL;
class VORDIX_ZEICHENBEREICH;

// How much of the last taken trick's cards shows above the trick on the
// table.
constexpr int TAKEN_TOP_SHOWN = 8;

// How much of an older trick's cards shows at least above the trick taken
// after it.
constexpr int OLDER_TAKEN_TOP_SHOWN = 6;

// Where card j (in playing order, played from the screen position) of the
// trick of that age (1 the last one) among count taken tricks lies.
RECTANGLE takenCardRect(const TableGeometry& where, int age, int count, int j, int position);

// How many of count taken tricks the stack shows: the newest ones, as many
// as leave each card's top showing above the tricks taken after it (a low
// window has no room above the trick for a whole game's course).
int shownTakenTricks(const TableGeometry& where, int count);

// The newest taken tricks of the pile that the stack shows (none in the
// small layout), below the game line's plate in the corner where that
// reaches over the stack.
void paintTakenTricks(VORDIX_ZEICHENBEREICH& area, const TableGeometry& where, const STAPEL& pile,
                      const RECTANGLE& gameLine);
