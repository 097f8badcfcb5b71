/*
 * Builds the status text's advice from a player's game proposal, its computer logic and a table
 * snapshot, each returned as a translated string. The bidding, game and hand advice read the
 * proposal's type, winLevel, level and bidLimit, and proposedGameWords gives them the shared name
 * of the game. gameAdviceWithSkat also checks the proposal's value against the bid reached.
 * cardPlayAdvice joins the logic's last open-game analysis, or else the hint card, with whose turn
 * it is. announcingNow and outcome read only the table's record and seats.
 */
#include "skat/ui/StatusAdvice.h"

#include "skat/app/OpenAdviceText.h"
#include "skat/app/SkatText.h"
#include "skat/engine/GameRules.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/OpenGameView.h"
#include "skat/ui/TableSnapshot.h"

namespace status_advice {

namespace {

// Yields null when the player's logic is not a COMPUTER_LOGIK, so callers fall back to an empty
// text or an empty snapshot.
const COMPUTER_LOGIK* computerLogic(const PLAYER& player)
{
    return dynamic_cast<const COMPUTER_LOGIK*>(&player.logic());
}

} // namespace

std::wstring proposedGameWords(const PLAYER& player)
{
    const GameProposal& proposal = player.proposal();
    // Grand ouvert is named as the grand with the ouvert word added below, whatever its winLevel.
    const bool grandOuvert = proposal.type == GAME_GRAND_OUVERT;
    const GameType type = grandOuvert ? GAME_GRAND : proposal.type;
    std::wstring words = SKAT_TEXT::instance().gameTypeName(type);
    // A winLevel of 2 or more adds Hand, and 1 or 5 adds ouvert: level 5 gives both words, level 1
    // only ouvert.
    if (proposal.winLevel >= 2)
        words += L" " + skat::text(TextKey::Element_Hand);
    if (proposal.winLevel == 1 || proposal.winLevel == 5 || grandOuvert)
        words += L" " + skat::text(TextKey::Element_ouvert);
    return words;
}

std::wstring biddingAdvice(const PLAYER& player, const TableSnapshot& table)
{
    const GameProposal& proposal = player.proposal();
    // A bid limit of zero or below means the logic proposes no game at all.
    if (proposal.bidLimit <= 0)
        return skat::text(TextKey::Vorschlag_Ich_wuerde_nicht_spielen_Kein_Vorschlag);
    std::wstring text = skat::formatText(TextKey::Vorschlag_Du_kannst_bis_x_ein_y_reizen,
                                         {proposal.bidLimit, proposedGameWords(player)});
    // The limit is still named when the bid reached already lies above it; the extra line says the
    // bidding has passed it.
    if (table.record().GEREIZT > proposal.bidLimit)
        text += L"\n" + skat::text(TextKey::Vorschlag_Hoeher_Gereizt);
    return text;
}

std::wstring gameAdvice(const PLAYER& player)
{
    std::wstring text = skat::formatText(TextKey::Vorschlag_Spiel_1, {proposedGameWords(player)});
    const int level = player.proposal().level;
    // Level 0 adds nothing, 1 adds Schneider, and 2 or more adds Schwarz only.
    if (level == 1)
        text += L" " + skat::text(TextKey::Vorschlag_Schneider);
    if (level >= 2)
        text += L" " + skat::text(TextKey::Vorschlag_Schwarz);
    return text;
}

std::wstring handGameAdvice(const PLAYER& player)
{
    // Below winLevel 2 the proposal is no hand game, so a hand game chosen by the user gets the
    // "would not have played hand" text.
    if (player.proposal().winLevel < 2)
        return skat::text(TextKey::Vorschlag_Ich_haette_nicht_Hand_gespielt);
    return gameAdvice(player);
}

std::wstring suitPatternAdvice(const PLAYER& player, CardSet hand, Suit suit)
{
    const COMPUTER_LOGIK* logic = computerLogic(player);
    return logic ? logic->preplay().suitPatternText(hand, suit) : std::wstring{};
}

std::wstring gameAdviceWithSkat(const PLAYER& player, const TableSnapshot& table)
{
    const GameProposal& proposal = player.proposal();
    // A hand-level proposal was judged without the skat, so it is not rechecked here.
    if (proposal.winLevel >= WIN_LEVEL_HAND)
        return skat::text(TextKey::Vorschlag_Skat_ermoeglicht_neue_Beurteilung);
    // Before the first card the declarer holds every card the others lack.
    const Seat declarer = table.record().declarer();
    CardSet cards = ALL_CARDS;
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        if (seat != declarer)
            cards &= ~table.cards().hands[seat].cardSet();
    const EINBLATT twelve(cards);
    const GameType type = proposal.type == GAME_GRAND_OUVERT ? GAME_GRAND : proposal.type;
    // Matadors are counted on the declarer's twelve cards: jacks for a grand, the trump suit's run
    // for a suit game, and none for null.
    const int matadors = type == GAME_GRAND ? twelve.spitzenGrand()
                         : isSuitGame(type) ? twelve.spitzen(trumpSuit(type))
                                            : 0;
    // When the proposed game, counted with these matadors at its winLevel, is worth less than the
    // bid reached, no game is advised.
    if (SPIELART(type, proposal.winLevel).gameValue(matadors) < table.record().GEREIZT)
        return skat::text(TextKey::Vorschlag_Ich_wuerde_nicht_spielen_Kein_Vorschlag) + L"\n"
               + skat::text(TextKey::Vorschlag_Hoeher_Gereizt);
    return gameAdvice(player);
}

namespace {

// The player's last open-game analysis when it belongs to this game: its
// seat's hand then held every card the seat holds now (and exactly these
// when exact).
bool analysisOfThisGame(const OpenAnalysisStore::Snapshot& last, const TableSnapshot& table, bool exact)
{
    // The analysis must be valid and belong to a valid seat, and the same declarer and game type
    // as the table now.
    const Seat seat = last.view.self;
    if (!last.valid || !isValidSeat(seat) || last.view.declarer != table.record().declarer()
        || last.view.type != table.record().SPIELART.SPIEL_TYP)
        return false;
    const CardSet now = table.cards().hands[seat].cardSet();
    const CardSet then = last.view.hands[static_cast<std::size_t>(seat)];
    // When exact, the hands must be equal. Otherwise the cards held now need only be a subset: an
    // analysis made with 5 cards still fits a hand of 4 of them.
    return exact ? then == now : (then & now) == now;
}

std::wstring nameAt(const TableSnapshot& table, Seat seat)
{
    // An empty seat gives an empty name.
    const PLAYER* player = table.playerAtSeat(seat);
    return player ? player->name() : std::wstring{};
}

} // namespace

std::wstring cardPlayAdvice(const PLAYER& player, const TableSnapshot& table, CardId hint)
{
    const Seat own = player.seat();
    const Seat leader = table.cards().leader();
    // Without a valid own seat or leader there is no card play to comment on.
    if (!isValidSeat(own) || !isValidSeat(leader))
        return {};
    const STICH& trick = table.cards().trick;
    const COMPUTER_LOGIK* logic = computerLogic(player);
    // A player without computer logic gets a default-constructed snapshot.
    const OpenAnalysisStore::Snapshot last = logic ? logic->openAnalysis().snapshot() : OpenAnalysisStore::Snapshot{};
    // The trick's card count modulo three gives how many seats past the leader the next player
    // sits. With two cards down, that is two seats on. A full trick wraps to the leader, but
    // yourCard is false then.
    const Seat toPlay = seatAfter(leader, trick.count() % 3);
    // A proposed card is only for the position it was chosen in.
    OpenGameAdvice advice;
    const bool yourCard = !trick.isComplete() && toPlay == own;
    const bool hintHeld = isRealCard(hint) && (table.cards().hands[own].cardSet() & cardMaskOfId(hint));
    // On the user's turn only an analysis of this exact hand counts. Off turn, an analysis of an
    // earlier hand of this game still gives the verdict.
    if (analysisOfThisGame(last, table, yourCard) && last.chosen != NO_CARD)
        advice = buildOpenGameAdvice(last.view, last.working, last.leadRatings(), last.chosen);
    else if (yourCard && hintHeld)
        // No analysis of this position (the first cards, the last one): the
        // table's count gives the verdict, the hint the card and the play it
        // makes, in the analysis's words; nothing is forecast.
        advice = buildOpenGameAdvice(openGameViewOf(table.cards(), table.record()), {}, {}, hint);
    // Off turn only the verdict is shown, never a card to play.
    if (!yourCard)
        advice.card = NO_CARD;
    std::wstring text = openGameAdviceText(advice);
    // On the user's turn with no card to propose, the text ends by saying it is their move.
    if (yourCard && advice.card == NO_CARD)
        return text + skat::text(TextKey::Status_Du_bist_am_Zug);
    if (yourCard)
        return text;
    if (trick.isComplete()) {
        // A full trick still on the table names who takes it, computed from the leader and the
        // game type.
        const Seat taker = trickTaker(trick, leader, static_cast<GameType>(table.record().SPIELART.SPIEL_TYP));
        return text
               + (taker == own ? skat::text(TextKey::Status_Du_bekommst_den_Stich)
                               : skat::formatText(TextKey::Status_Name_bekommt_den_Stich, {nameAt(table, taker)}));
    }
    // Otherwise the trick is still open and someone else is to play.
    return text + skat::formatText(TextKey::Status_Name_ist_am_Zug, {nameAt(table, toPlay)});
}

std::wstring announcingNow(const TableSnapshot& table)
{
    // No valid declarer, for example in Ramsch, means there is nobody to name.
    const Seat declarer = table.record().declarer();
    if (!isValidSeat(declarer))
        return {};
    return skat::formatText(TextKey::Status_Name_sagt_Spiel_an, {nameAt(table, declarer)});
}

std::wstring outcome(const TableSnapshot& table, Seat own)
{
    const SPIELSTRUCT& record = table.record();
    const Seat declarer = record.declarer();
    // Only a null game with a valid declarer gets a verdict here; every other settlement yields an
    // empty text.
    if (!isValidSeat(declarer) || record.SPIELART.SPIEL_TYP != GAME_NULL)
        return {};
    const bool lost = record.isLost();
    // The own seat gets the second-person text, and any other declarer is named.
    if (declarer == own)
        return skat::text(lost ? TextKey::Status_Du_verlierst : TextKey::Status_Du_gewinnst);
    return skat::formatText(lost ? TextKey::Status_Name_verliert : TextKey::Status_Name_gewinnt,
                            {nameAt(table, declarer)});
}

} // namespace status_advice
