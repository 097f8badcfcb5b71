#pragma once
// A table at the moment the user may call Kontra: Kontra and Re on, seat 0
// plays clubs, the user defends in middlehand and is asked for a card.

#include "skat/engine/Rules.h"
#include "tests/engine/test_table_support.h"

inline bool holdUserWhoMayCallKontra(table_test::TableHarness& harness)
{
    RuleSettings rules;
    rules.kontraRe = true;
    setCurrentRules(rules);
    table_test::seatScripts()[SEAT_0] = {48, GAME_CLUBS};
    const bool held = harness.holdHumanAt(REQUEST_PLAY_CARD, table_test::DEAL, SEAT_1);
    setCurrentRules(rules); // the harness's table started with them
    return held;
}
