// libFuzzer target for the running-game reader: a game read from any text
// resumes only from a whole, consistent deal with a state the game flow
// knows, and is written, read and written again to the same text.

#include "skat/engine/LaufendesSpielDokument.h"
#include "tests/support/fuzz/FuzzSupport.h"

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietMessages();
    LAUFENDES_SPIEL_DOKUMENT running;
    if (!fuzzsupport::readDocumentText(running, {reinterpret_cast<const char*>(data), size}))
        return 0;
    require(running.game().stateIndex >= 0 && running.game().stateIndex <= 10, "state index");
    if (running.canResume()) {
        require(running.game().cards.isConsistent(), "a resumed game's cards are consistent");
        const CardSet dealt = running.game().cards.hands[0].cardSet() | running.game().cards.hands[1].cardSet()
                              | running.game().cards.hands[2].cardSet() | running.game().cards.trick.cardSet()
                              | running.game().cards.pile.cardSet() | running.game().cards.skat.cardSet();
        require(dealt == ALL_CARDS, "a resumed game holds all 32 cards");
        require(isValidSeat(running.game().cards.leader()) || running.game().cards.leader() == SEAT_NONE,
                "leading seat");
        if (running.game().record.SPIELART.SPIEL_TYP != GAME_NONE && !running.game().record.isPassedIn()) {
            SPIELSTRUCT settled = running.game().record;
            settled.settle(running.game().cards.pile);
        }
    }

    const std::string once = fuzzsupport::documentText(running);
    LAUFENDES_SPIEL_DOKUMENT again;
    require(fuzzsupport::readDocumentText(again, once), "a written running game reads back");
    require(again.game().stateIndex == running.game().stateIndex, "the state reads back");
    fuzzsupport::requireSameText(once, fuzzsupport::documentText(again), "the running game");
    return 0;
}
