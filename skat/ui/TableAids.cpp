#include "skat/ui/TableAids.h"

#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/TableSnapshot.h"

namespace {
constexpr unsigned SUGGESTIONS = 1, POINTS = 2, HISTORY = 4, OTHER_HANDS = 8;
}

unsigned aidBits(const TableAids& aids)
{
    return (aids.suggestions ? SUGGESTIONS : 0u) | (aids.points ? POINTS : 0u) | (aids.history ? HISTORY : 0u)
           | (aids.otherHands ? OTHER_HANDS : 0u);
}

TableAids aidsFromBits(unsigned bits)
{
    return {(bits & SUGGESTIONS) != 0, (bits & POINTS) != 0, (bits & HISTORY) != 0, (bits & OTHER_HANDS) != 0};
}

TableAids wantedAids(const FENSTER_SKAT& window)
{
    TableAids aids;
    if (const FENSTER_SKAT_CONTROLLER* c = window.windowController()) {
        aids.suggestions = c->analysisWanted();
        aids.history = c->courseWanted();
        aids.otherHands = c->allHandsOpen();
    }
    aids.points = window.views().pileController().pointsLabels();
    return aids;
}

TableAids shownAids(const FENSTER_SKAT& window)
{
    const SKATTISCH* table = window.gameTable();
    // Ticked at a booked game's settlement, an aid is on for the next, free game.
    const bool freeGame =
        table && (TableSnapshot(*table).modus().freeGame() || table->requests().nextGameFreeRequested());
    const bool small = window.geometry().kind() == LayoutKind::Small;
    TableAids aids = wantedAids(window);
    aids.suggestions = aids.suggestions && freeGame && !small;
    aids.points = aids.points && freeGame;
    aids.history = aids.history && freeGame;
    return aids;
}

void applyAids(FENSTER_SKAT& window, const TableAids& aids)
{
    FENSTER_SKAT_CONTROLLER* c = window.windowController();
    if (!c)
        return;
    const TableAids before = wantedAids(window);
    window.views().pileController().setPointsLabels(aids.points);
    c->setCourseWanted(aids.history);
    c->setAllHandsOpen(aids.otherHands);
    if (aids.suggestions != before.suggestions)
        c->setAnalysisShown(aids.suggestions);
    // The status text follows the suggestions; the hands follow the open hands.
    window.updateInfoText();
    c->updateView();
    window.invalidate();
    // The saved running game keeps them, so that a free game quit in the
    // middle comes back with them.
    if (auto* table = dynamic_cast<SKATTISCH_SERVER*>(window.gameTable()))
        table->saveLearningAids(aidBits(aids));
}
