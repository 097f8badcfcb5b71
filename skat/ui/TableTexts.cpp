/*
 * Builds the table's wording from a TableSnapshot without drawing anything. Private helpers look
 * players up by seat, giving an empty name or PLAYER_KIND_NONE for invalid or empty seats. Two
 * further helpers compose the kind of game (kindOfGame) and the declarer's line (whoPlaysWhat).
 * The public functions join these into the corner panel's info line, the card-play title, the
 * illegal-card notice, the seat roles and the lines of a balloon. gameWords is the base of
 * gameTitleParts, which both whoPlaysWhat and gameTitle use, so a game is named the same way
 * everywhere. Words come from skat::text by TextKey, and game names from SKAT_TEXT.
 */
#include "skat/ui/TableTexts.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableSnapshot.h"

namespace table_texts {

namespace {

const std::wstring& t(TextKey key) { return skat::text(key); }

std::wstring playerName(const TableSnapshot& table, int seat)
{
    if (!isValidSeat(seat))
        return {};
    PLAYER* player = table.playerAtSeat(static_cast<Seat>(seat));
    return player ? player->name() : std::wstring{};
}

bool seatOccupied(const TableSnapshot& table, int seat)
{
    return isValidSeat(seat) && table.playerAtSeat(static_cast<Seat>(seat));
}

int playerKindAt(const TableSnapshot& table, int seat)
{
    PLAYER* player = isValidSeat(seat) ? table.playerAtSeat(static_cast<Seat>(seat)) : nullptr;
    return player ? player->kind() : PLAYER_KIND_NONE;
}

// Grand ouvert is named as a grand.
std::wstring gameName(GameType type)
{
    // The "ouvert" word is added separately by gameWords from the win level.
    return SKAT_TEXT::instance().gameTypeName(type == GAME_GRAND_OUVERT ? GAME_GRAND : type);
}

// A numbered game of a list that has not run past its end.
bool countedListGame(const TableSnapshot& table, int number)
{
    // Only the sheet's row count is checked against LISTE::MAX_GAMES; number itself only has to be
    // positive.
    return number > 0 && table.sheet().rowCount() <= LISTE::MAX_GAMES;
}

// The row of the sheet the stored game was taken from; -1 when none matches.
std::wstring kindOfGame(const TableSnapshot& table, int number, bool shortForm)
{
    const SPIELMODUS& modus = table.modus();
    // The order of checks decides the wording. A stored game outside an exercise comes first, then
    // repeat, then the free modes, then exercise, then network, and the round number comes last.
    if (modus.storedGameFlag() && !modus.exerciseFlag()) {
        std::wstring line = t(TextKey::Modus_Wiederholung);
        const int row = table.sheet().storedGameRow;
        // storedGameRow counts from 0 and is shown plus one, so row 4 reads as game 5. A negative
        // row adds no "von" part.
        if (row >= 0)
            line += L" " + skat::formatText(TextKey::Modus_von_Spiel, {row + 1});
        return line;
    }
    // Short where little room is left (beside the settlement's panel).
    if (modus.repeatFlag())
        return shortForm ? t(TextKey::Modus_Wiederholung)
                         : t(TextKey::Modus_Wiederholung) + L" " + t(TextKey::Modus_Wdh_Des_Letzten_Spieles);
    // A game of the sheet made free on its way is no longer one of its rounds.
    if (modus.mode() == MODE_FREE_GAME || modus.mode() == MODE_REPEAT || modus.mode() == MODE_DISTRIBUTION
        || (modus.mode() == MODE_NEXT_OF_LIST && modus.freeGame()))
        return t(TextKey::Modus_Freies_Spiel);
    // With a negative deviationIndex, the exercise is named after the first text of the stored
    // record. Otherwise it is named as played as a free game.
    if (modus.exerciseFlag()) {
        if (modus.deviationIndex() < 0)
            return t(TextKey::Modus_Nachspielen) + L" "
                   + SKAT_TEXT::instance().inCardFamily(modus.storedGame().record.texts()[0]);
        return t(TextKey::Modus_Nachspielen) + L" " + t(TextKey::Modus_als_Freies_Spiel);
    }
    if (table.isNetworkGame()) {
        if (table.isClientTable())
            return t(TextKey::Modus_Netzwerk_Client);
        if (table.isServerTableWithRemote())
            return t(TextKey::Modus_Netzwerk_Server);
        // A network game that is neither a client table nor a server with a remote gets no
        // kind-of-game words and no round number.
        return {};
    }
    if (countedListGame(table, number))
        return t(TextKey::Modus_Runde) + L" " + std::to_wstring(number);
    return {};
}

// The game is announced after a bid (a hand game's panel leaves the
// window's input mode at none): the bid reached stays in the line.
bool bidReachedBeingAnnounced(const TableSnapshot& table, InputMode mode)
{
    // True only before INPUT_CARD_PLAY, while the table state is STATE_SPIEL_ANSAGEN and after a
    // positive bid.
    return mode < INPUT_CARD_PLAY && table.currentIndex() == STATE_SPIEL_ANSAGEN && table.record().GEREIZT > 0;
}

std::wstring whoPlaysWhat(const TableSnapshot& table, bool shortForm)
{
    const SPIELSTRUCT& record = table.record();
    const GameType type = record.SPIELART.SPIEL_TYP;
    if (type == GAME_RAMSCH)
        return gameName(type);
    std::wstring line;
    const int declarer = record.declarer();
    // A declarer at screen position 1 reads as "Du spielst", and any other occupied seat reads as
    // "<name> spielt". Without either, the line starts with the blank before the game name.
    if (declarer >= 0 && declarer <= 2 && table.seating().screenPositionOf(declarer) == 1)
        line = t(TextKey::Status_Du_spielst);
    else if (seatOccupied(table, declarer))
        line = playerName(table, declarer) + L" " + t(TextKey::Status_spielt);
    // The same words as the game's title: a hand game announced Schneider
    // or Schwarz says "Hand" too.
    const GameTitleParts parts = gameTitleParts(table);
    // parts.kontra is not used here. The Kontra words are built below so that the short form can
    // leave out the name.
    line += L" " + parts.game + parts.level;
    // A comma sets Kontra off from the game, as in the game's history.
    if (record.KONTRA) {
        line += L", " + t(TextKey::Element_Kontra);
        // The short form drops "von <name>", and Re is added only after Kontra.
        if (!shortForm && seatOccupied(table, record.KONTRA_WER))
            line += L" " + t(TextKey::Element_von) + L" " + playerName(table, record.KONTRA_WER);
        if (record.RE)
            line += L", " + t(TextKey::Element_Re);
    }
    return line;
}

} // namespace

// Without wrap, the loop runs while start <= size so that the last run is read too, and bar >
// start drops empty runs. For example, "a||b|" gives "a" and "b", and an empty text gives no
// lines.
std::vector<std::wstring> balloonLines(const std::wstring& text, bool wrap)
{
    std::vector<std::wstring> lines;
    if (!wrap) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t bar = text.find(L'|', start);
            if (bar == std::wstring::npos)
                bar = text.size();
            if (bar > start)
                lines.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        return lines;
    }
    // With wrap, a remainder shorter than 25 characters is taken whole. Otherwise the last blank
    // in positions start+1 to start+25 ends the line and is itself dropped. For example, a
    // 30-character text with a blank at 20 gives characters 0 to 19, then 21 to 29. Without a
    // blank, 25 characters are cut. An empty text gives no lines.
    const std::size_t limit = BALLOON_LINE_LENGTH;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text.size() - start < limit) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t blank = std::wstring::npos;
        for (std::size_t p = start + 1; p <= start + limit && p < text.size(); ++p)
            if (text[p] == L' ')
                blank = p;
        if (blank != std::wstring::npos) {
            lines.push_back(text.substr(start, blank - start));
            start = blank + 1;
        } else {
            lines.push_back(text.substr(start, limit));
            start += limit;
        }
    }
    return lines;
}

// In states NONE, EINGEPASST and ABRECHNUNG the game counts as already entered. So 3 rows give
// game 3 there, and game 4 in any other state.
int gameNumber(const TableSnapshot& table)
{
    const int state = table.currentIndex();
    const bool entered = state == STATE_NONE || state == STATE_EINGEPASST || state == STATE_ABRECHNUNG;
    return table.sheet().rowCount() + (entered ? 0 : 1);
}

std::wstring gameInfoLine(const TableSnapshot& table, const InfoLineContext& context)
{
    const int number = gameNumber(table);
    std::wstring line = kindOfGame(table, number, context.shortForm);

    // Bock words show only for network games and counted list games.
    const bool bockShown = table.isNetworkGame() || countedListGame(table, number);
    const int bockLeft = table.record().BOCKRUNDE_NR;
    if (bockShown && bockLeft > 0) {
        // The round shown is 4 minus BOCKRUNDE_NR, so a value of 3 shows 1 and a value of 1 shows
        // 3.
        const std::wstring round = std::to_wstring(4 - bockLeft);
        if (context.shortForm)
            line += L" (" + t(TextKey::Modus_Bock_kurz) + L" " + round + L")";
        else
            line += L" (" + t(TextKey::Modus_Bockrunde) + L" " + round + L")";
    }

    const InputMode mode = context.inputMode;
    // The first matching branch wins. The offered value shows only while the panel's mode is 2
    // between INPUT_BID and INPUT_ANNOUNCING. The bid reached shows from INPUT_SKAT_OR_HAND to
    // INPUT_PUT_AWAY_DONE, or while a game is announced after a bid. Who plays what shows during
    // card play. These ranges compare InputMode values, so they depend on the enum's order.
    if (mode >= INPUT_BID && mode <= INPUT_ANNOUNCING && context.biddingMode == 2)
        line += L" - " + t(TextKey::Status_Geboten_Wert) + L" " + std::to_wstring(context.offeredValue);
    else if ((mode >= INPUT_SKAT_OR_HAND && mode <= INPUT_PUT_AWAY_DONE) || bidReachedBeingAnnounced(table, mode))
        line += L" - " + t(TextKey::Status_Gereiz_Wert) + L" " + std::to_wstring(table.record().GEREIZT);
    else if (mode >= INPUT_CARD_PLAY && mode < INPUT_GAME_RESULT)
        line += L" - " + whoPlaysWhat(table, context.shortForm);
    return line;
}

GameTitleParts gameWords(const SPIELART& game)
{
    GameTitleParts parts;
    const int winLevel = game.GEWINN_STUFE;
    parts.game = gameName(game.SPIEL_TYP);
    // Level 2 and above add "Hand", and level 1 adds "ouvert". Level 3 adds Schneider announced,
    // level 4 Schwarz announced, and level 5 a second "ouvert", so level 5 reads "<game> Hand
    // ouvert". Level 0 gives the name alone.
    if (winLevel >= 2)
        parts.game += L" " + t(TextKey::Element_Hand);
    else if (winLevel == 1)
        parts.game += L" " + t(TextKey::Element_ouvert);
    if (winLevel == 3)
        parts.level = L" " + t(TextKey::Element_schneider_ang);
    else if (winLevel == 4)
        parts.level = L" " + t(TextKey::Element_schwarz_ang);
    else if (winLevel == 5)
        parts.level = L" " + t(TextKey::Element_ouvert);
    return parts;
}

GameTitleParts gameTitleParts(const TableSnapshot& table)
{
    const SPIELSTRUCT& record = table.record();
    GameTitleParts parts = gameWords(record.SPIELART);
    // Kontra words appear only when the Kontra seat is occupied. With KONTRA set but no player in
    // that seat, kontra stays empty.
    if (record.KONTRA && seatOccupied(table, record.KONTRA_WER)) {
        parts.kontra = L", " + t(TextKey::Element_Kontra) + L" " + t(TextKey::Element_von) + L" "
                       + playerName(table, record.KONTRA_WER);
        if (record.RE)
            parts.kontra += L", " + t(TextKey::Element_Re);
    }
    return parts;
}

std::wstring gameTitle(const TableSnapshot& table, InputMode inputMode, bool localDeclarer, bool firstLead, int theme)
{
    if (inputMode < INPUT_CARD_PLAY || inputMode >= INPUT_GAME_RESULT
        || table.record().SPIELART.SPIEL_TYP == GAME_RAMSCH)
        return {};
    GameTitleParts parts = gameTitleParts(table);
    // The first-lead prompt is appended to the kontra part so that it trails the whole title.
    if (localDeclarer) {
        if (firstLead)
            parts.kontra += L" - " + t(TextKey::Status_Du_spielst_Aus);
        return t(TextKey::Status_Du_spielst) + L" " + parts.game + parts.level + parts.kontra;
    }
    // Another declarer's title carries no level, no Kontra and no name. The mono theme drops
    // "spielt" as well.
    if (theme == USER_PREFS::THEME_MONO)
        return parts.game;
    return t(TextKey::Status_spielt) + L" " + parts.game;
}

std::wstring cardPointsText(int first, int second)
{
    return std::to_wstring(first) + L" : " + std::to_wstring(second) + L" " + t(TextKey::Stapel_Punkte);
}

std::wstring illegalCardNotice(const TableSnapshot& table)
{
    const GameType type = table.record().SPIELART.SPIEL_TYP;
    const KARTE* led = table.cards().trick.ledCard();
    // Only a game type from GAME_CLUBS to GAME_GRAND_OUVERT can have trump led. It also needs a
    // led card that is real and whose mask meets trumpMask. A null led card or any other game type
    // gives the follow-suit words.
    const bool trumpLed = type >= GAME_CLUBS && type <= GAME_GRAND_OUVERT && led && isRealCard(led->id())
                          && (trumpMask(type) & cardMaskOfId(led->id())) != 0;
    return t(trumpLed ? TextKey::Sprechblase_Wenn_Trumpf_gefordert : TextKey::Sprechblase_Wenn_Farbe_gefordert);
}

std::wstring seatRoleText(const TableSnapshot& table, InputMode inputMode, int position)
{
    // No role is shown up to and including INPUT_NEW_GAME, or from INPUT_CARD_PLAY on.
    if (inputMode <= INPUT_NEW_GAME || inputMode >= INPUT_CARD_PLAY)
        return {};
    // The game's own forehand once it is dealt; the next game's before.
    const Seat dealt = table.cards().pile.vh();
    const int forehand = isValidSeat(dealt) ? dealt : table.modus().forehand();
    const bool dealing = inputMode >= INPUT_CUTTING && inputMode <= INPUT_CUT_DONE;
    // Steps k = 0, 1, 2 are forehand, middlehand and rearhand, counted from forehand. For example,
    // with forehand 2 the seats visited are 2, 0 and 1. Only the seat shown at the given position
    // gets a role.
    for (int k = 0; k < 3; ++k) {
        const int seat = (forehand + k) % 3;
        if (table.seating().screenPositionOf(seat) != position)
            continue;
        if (k == 0)
            return dealing ? std::wstring{} : t(TextKey::Vorhand);
        if (k == 1) {
            if (inputMode == INPUT_CUTTING || inputMode == INPUT_CUT_DONE)
                return {};
            // During INPUT_CUT, middlehand cuts. A human or network-client player is addressed by
            // name with "Hebe ab", while any other player gets "hebt ab".
            if (inputMode == INPUT_CUT && seatOccupied(table, seat)) {
                const int kind = playerKindAt(table, seat);
                if (kind == PLAYER_KIND_HUMAN || kind == PLAYER_KIND_NETWORK_CLIENT)
                    return playerName(table, seat) + L", " + t(TextKey::Status_Hebe_ab);
                return t(TextKey::Status_hebt_ab);
            }
            return t(TextKey::Mittelhand);
        }
        // While dealing, rearhand deals. At position 1, with its seat occupied, it is addressed by
        // name with "Du gibst".
        if (dealing) {
            if (position == 1 && seatOccupied(table, seat))
                return playerName(table, seat) + L", " + t(TextKey::Status_Du_gibst);
            return t(TextKey::Status_gibt);
        }
        return t(TextKey::Hinterhand);
    }
    // Reached only when no seat maps to the position.
    return {};
}

} // namespace table_texts
