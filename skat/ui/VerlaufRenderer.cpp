/*
 * Draws one game's course into a picture 480 pixels wide and keeps its own copy of the game to
 * draw from: the pile of tricks, the game record, the dealt skat and the seat names.
 * loadFromTable, showListEntry and copyGame fill that copy. The first two go through copyGame,
 * which resets skat_ and showsTableGame_, so they set those fields after it. A shown stored entry
 * is observed, and its update() empties the copy and asks the owner to redraw. draw lays the
 * picture out from top to bottom: bid lines, the two skats, the column heads, then one 48-pixel
 * row per trick with the card points of the party that took it.
 */
#include "skat/ui/VerlaufRenderer.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Area.h"
#include "vordix/Line.h"
#include "vordix/Text.h"
#include "vordix/Zeichenbereich.h"

namespace {

constexpr int kViewWidth = 480;
constexpr int kRightMargin = 6;
constexpr int kSmallestLineSize = 8;
// The dealt skat's first card: the bid lines end before it.
constexpr int kSkatCardX = 223;
constexpr int kBidLineX = 25;

// Every text property is set on each call, because one VORDIX_TEXT is shared by all lines of a
// drawing and would otherwise keep the last line's size, alignment or opacity.
void put(VORDIX_ZEICHENBEREICH& area, VORDIX_TEXT& text, const std::wstring& s, int x, int y, int size, int align = 0,
         float opacity = 1.0f)
{
    text.text = s;
    text.size = size;
    text.horizontalAlign = align;
    text.opacity = opacity;
    text.drawText(area, x, y);
}

// A line from x to the view's right edge: smaller, or cut short, when a
// long name or game would run past it.
void putFitted(VORDIX_ZEICHENBEREICH& area, VORDIX_TEXT& text, const std::wstring& s, int x, int y, int size,
               float opacity = 1.0f, int right = kViewWidth - kRightMargin)
{
    text.text = s;
    text.size = size;
    text.horizontalAlign = 0;
    text.opacity = opacity;
    // The room runs from x to the right limit, 474 by default: a line at x 44 gets 430 pixels
    // before it is made smaller, never below size 8, or cut short.
    text.fitToWidth(right - x, kSmallestLineSize);
    text.drawText(area, x, y);
}

// The skat as it was dealt. Once the declarer has taken it, the table's
// skat holds the cards put away instead; a game resumed after that no longer
// knows the dealt skat, and shows none.
SKAT dealtSkat(const SPIELKARTEN& cards)
{
    // A recorded deal always knows the dealt skat. Otherwise the table's skat counts as the dealt
    // one only while the pile's skat reports a card set of 0.
    if (cards.dealtRecorded)
        return cards.dealAsDealt.skat;
    return cards.pile.skat().cardSet() == 0 ? cards.skat : SKAT();
}

bool isNullOrRamsch(GameType type) { return type == GAME_NULL || type == GAME_RAMSCH; }

} // namespace

VERLAUF_RENDERER::VERLAUF_RENDERER(VORDIX_VIEW_INTERFACE* view) : owner_(view) { }

VERLAUF_RENDERER::~VERLAUF_RENDERER() { leaveEntry(); }

void VERLAUF_RENDERER::leaveEntry()
{
    if (entry_)
        entry_->removeObserver(this);
    entry_ = nullptr;
}

void VERLAUF_RENDERER::update(OBSERVABLE*)
{
    // Drops the observed entry and empties the game copy, then asks the owner to draw again.
    entry_ = nullptr;
    scrollOffset_ = 0;
    stapel_.clear();
    record_ = SPIELSTRUCT();
    skat_ = SKAT();
    if (owner_)
        owner_->updateRect(0, 0, -1, -1);
}

void VERLAUF_RENDERER::loadFromTable(SKATTISCH& table)
{
    // Stops watching a stored entry first, so that entry's later updates cannot clear the table's
    // game.
    leaveEntry();
    scrollOffset_ = 0;
    currentGame_ = true;
    const TableSnapshot shown(table);
    // Before the snapshot's current index reaches 3, no dealt skat is shown.
    const SKAT dealt = shown.currentIndex() >= 3 ? dealtSkat(shown.cards()) : SKAT();
    copyGame(shown.cards().pile, shown.record());
    // This must come after copyGame, which overwrites skat_ with the pile's skat and clears
    // showsTableGame_; set before that call, both would be lost.
    skat_ = dealt;
    showsTableGame_ = true;
    // At a network table the seats go by the names the table shows, not by
    // the ones this program's user gave its own players.
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        const PLAYER* player = shown.isNetworkGame() ? shown.playerAtSeat(seat) : nullptr;
        tableNames_[static_cast<std::size_t>(seat)] = player ? player->name() : std::wstring();
    }
}

void VERLAUF_RENDERER::showListEntry(const EIN_SPIEL* game, int, int index)
{
    // A null entry leaves the picture as it was, with its entry and observer.
    if (!game)
        return;
    leaveEntry();
    currentGame_ = false;
    entry_ = game;
    // The previous entry was unregistered by leaveEntry just above, before this one is watched.
    entry_->addObserver(this);
    entryIndex_ = index;
    scrollOffset_ = 0;
    copyGame(game->pile, game->record);
    skat_ = game->deal.skat;
    // The entry's own seat names are cleared here; nameSeatsFrom, called afterwards, may fill them
    // in from a network sheet.
    tableNames_ = {};
}

void VERLAUF_RENDERER::nameSeatsFrom(const LISTE& list)
{
    // A sheet's columns are the table's slots.
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        tableNames_[static_cast<std::size_t>(seat)] =
            list.isNetworkSheet() ? list.playerNames()[static_cast<std::size_t>(slotOfSeat(seat))] : std::wstring();
}

void VERLAUF_RENDERER::copyGame(const STAPEL& pile, const SPIELSTRUCT& gameRecord)
{
    // Any copied game counts as not the table's game; loadFromTable sets the flag again after this
    // call.
    showsTableGame_ = false;
    stapel_ = pile;
    skat_ = pile.skat();
    record_ = gameRecord;
    if (owner_)
        owner_->updateRect(0, 0, -1, -1);
}

std::wstring VERLAUF_RENDERER::headLine(int seat) const
{
    const GameType type = record_.SPIELART.SPIEL_TYP;
    // Ramsch has no declarer to name a game for, so every seat gets only its name.
    if (seat != record_.declarer() || type == GAME_RAMSCH)
        return seatName(seat);
    // Named as in the bid lines above, the user too.
    return seatName(seat) + L" " + gameLine();
}

std::wstring VERLAUF_RENDERER::announcementLine() const
{
    const int declarer = record_.declarer();
    // Only a declarer in 0..2 with a valid game type gets its name in front. Otherwise the bare
    // game line is used, which says when no game has been announced yet.
    if (declarer >= 0 && declarer < 3 && isValidGameType(record_.SPIELART.SPIEL_TYP))
        return headLine(declarer);
    return gameLine();
}

std::wstring VERLAUF_RENDERER::seatName(int seat) const
{
    if (seat >= 0 && seat < 3 && !tableNames_[static_cast<std::size_t>(seat)].empty())
        return tableNames_[static_cast<std::size_t>(seat)];
    const auto& names = USER_PREFS::instance().settings().playerNames;
    // Without a table name, the user's names are used by seat: seat 0 takes names[2], seat 1 takes
    // names[0], and any other seat takes names[1].
    return seat == 0 ? names[2] : seat == 1 ? names[0] : names[1];
}

std::vector<std::wstring> VERLAUF_RENDERER::bidLines() const
{
    std::vector<std::wstring> lines;
    const int forehand = stapel_.vh();
    const TextKey positions[3] = {TextKey::Verlauf_Kurz_Vorhand, TextKey::Verlauf_Kurz_Mittelhand,
                                  TextKey::Verlauf_Kurz_Hinterhand};
    for (int seat = 0; seat < 3; ++seat) {
        // The position is counted from forehand: with forehand 2, seat 0 gives (0 - 2 + 3) % 3 =
        // 1, Mittelhand.
        const std::wstring position = skat::text(positions[(seat - forehand + 3) % 3]);
        const int bid = record_.GEREIZTBIS[static_cast<std::size_t>(seat)];
        // A bid of 0 or less reads as not bidding.
        lines.push_back(bid > 0 ? skat::formatText(TextKey::Verlauf_reizt_bis, {seatName(seat), position, bid})
                                : skat::formatText(TextKey::Verlauf_reizt_nicht, {seatName(seat), position}));
    }
    return lines;
}

void VERLAUF_RENDERER::fitBidLine(VORDIX_TEXT& text, int seat) const
{
    const std::wstring line = bidLines()[static_cast<std::size_t>(seat)];
    const std::wstring name = seatName(seat);
    const std::size_t at = line.find(name);
    text.text = line;
    text.size = 10;
    text.horizontalAlign = 0;
    text.opacity = 1.0f;
    // A long name ends in an ellipsis; the bid value is never cut.
    text.fitToWidth(kSkatCardX - kRightMargin - kBidLineX, kSmallestLineSize,
                    at == std::wstring::npos ? std::wstring::npos : at + name.size());
}

std::wstring VERLAUF_RENDERER::gameLine() const
{
    const GameType type = record_.SPIELART.SPIEL_TYP;
    if (!isValidGameType(type))
        return skat::text(TextKey::Verlauf_Noch_kein_Spiel_angesagt);
    std::wstring line = skat::text(TextKey::Status_spielt) + L" " + SKAT_TEXT::instance().gameTypeName(type);
    auto add = [&line](TextKey key) { line += L" " + skat::text(key); };
    // The win level adds its elements: 1 ouvert, 2 Hand, 3 and 4 Hand with schneider or schwarz
    // announced, 5 Hand ouvert; any other level adds nothing.
    switch (record_.SPIELART.GEWINN_STUFE) {
    case 1: add(TextKey::Element_ouvert); break;
    case 2: add(TextKey::Element_Hand); break;
    case 3:
        add(TextKey::Element_Hand);
        add(TextKey::Element_schneider_angesagt);
        break;
    case 4:
        add(TextKey::Element_Hand);
        add(TextKey::Element_schwarz_angesagt);
        break;
    case 5:
        add(TextKey::Element_Hand);
        add(TextKey::Element_ouvert);
        break;
    default: break;
    }
    if (record_.KONTRA)
        line += L", " + skat::formatText(TextKey::Element_Kontra_von, {seatName(record_.KONTRA_WER)});
    if (record_.RE)
        line += L", " + skat::text(TextKey::Element_Re);
    return line;
}

VERLAUF_RENDERER::Running VERLAUF_RENDERER::runningPoints() const
{
    Running r;
    // Null and Ramsch have no race for points: the totals stay empty and both marks stay 0, and
    // draw takes the empty totals as the sign to skip the points.
    if (isNullOrRamsch(record_.SPIELART.SPIEL_TYP))
        return r;
    int declarer = 0, defenders = 0;
    for (int n = 1; n <= stapel_.trickCount(); ++n) {
        const int points = stapel_.trick(n).points();
        if (stapel_.partyOfTrick(n) == PARTY_DECLARER) {
            declarer += points;
            // Marks the first trick after which a party has won on points: the declarer needs 61
            // (more than 60), the defenders 60. For example, a declarer at 55 who takes a 10-point
            // trick reaches 65, and that trick gets the mark.
            if (declarer > 60 && !r.declarerMark)
                r.declarerMark = n;
        } else {
            defenders += points;
            if (defenders >= 60 && !r.defendersMark)
                r.defendersMark = n;
        }
        // One entry is added per trick, so trick n's totals sit at index n - 1.
        r.declarer.push_back(declarer);
        r.defenders.push_back(defenders);
    }
    return r;
}

void VERLAUF_RENDERER::draw(VORDIX_ZEICHENBEREICH& area)
{
    // A dark card-table cloth under light text and cards.
    VORDIX_AREA background;
    background.setColor(110, 310, 170);
    // The cloth is filled first, so a game without a valid forehand still shows an empty picture.
    background.fillRect(area, {0, 0, kViewWidth, HEIGHT});
    const int forehand = stapel_.vh();
    if (forehand < 0 || forehand > 2)
        return;
    // Every y below is shifted up by the scroll offset.
    const int dy = -scrollOffset_;
    // Light text on the theme's dark cloth.
    VORDIX_TEXT text;
    text.setColor(999, 999, 999);
    VORDIX_LINE line;
    line.setColor(999, 999, 999);
    BILDER& cards = BILDER::instance();

    for (int seat = 0; seat < 3; ++seat) {
        fitBidLine(text, seat);
        // The bid lines go at y 24, 42 and 60, one per seat in seat order.
        text.drawText(area, kBidLineX, 24 + 18 * seat + dy);
    }

    put(area, text, skat::text(TextKey::Verlauf_Im_Skat_Lagen), 255, 14 + dy, 10, 1);
    put(area, text, skat::text(TextKey::Verlauf_Gedrueckt), 405, 14 + dy, 10, 1);
    const SKAT laid = stapel_.skat();
    for (int place = 1; place <= 2; ++place) {
        const int x = 34 * (place - 1);
        // The dealt skat goes at x 223 and 257 and the cards put away at 373 and 407; empty places
        // are left blank.
        if (!skat_.card(place)->isNull())
            cards.drawCard(skat_.cardId(place), area, kSkatCardX + x, 22 + dy, cardWidth_, cardHeight_, 0);
        if (!laid.card(place)->isNull())
            cards.drawCard(laid.cardId(place), area, 373 + x, 22 + dy, cardWidth_, cardHeight_, 0);
    }
    line.drawLine(area, 0, 80 + dy, kViewWidth, 80 + dy);

    const GameType type = record_.SPIELART.SPIEL_TYP;
    const int declarerSeat = record_.declarer();
    if (stapel_.trickCount() > 0) {
        for (int i = 0; i < 3; ++i) {
            const int seat = (forehand + i) % 3;
            // Column i belongs to seat (forehand + i) % 3. The declarer's column is drawn at full
            // strength and the others at half; in Ramsch all columns are at half.
            const bool isDeclarer = seat == declarerSeat && type != GAME_RAMSCH;
            const float opacity = isDeclarer ? 1.0f : 0.5f;
            const int y = 107 + 20 * i + dy;
            putFitted(area, text, headLine(seat), 44 + 54 * i, y, 16, opacity);
            line.opacity = opacity;
            // One rule runs down the column's left side and one along the top of its head. Each
            // head sits 20 pixels lower than the one before it, so the names do not overlap.
            line.drawLine(area, 45 + 52 * i, 109 + 20 * i + dy, 45 + 52 * i, 155 + dy);
            line.drawLine(area, 45 + 52 * i, 109 + 20 * i + dy, 105 + 52 * i, 109 + 20 * i + dy);
        }
        line.opacity = 1.0f;
    } else {
        putFitted(area, text, announcementLine(), 25, 107 + dy, 14);
    }

    const Running running = runningPoints();
    for (int n = 1; n <= stapel_.trickCount(); ++n) {
        // Each trick gets a 48-pixel row starting at y 160: trick 10 starts at 592, and its cards,
        // 48 high, end at 640, inside HEIGHT 655.
        const int top = 160 + 48 * (n - 1) + dy;
        const STICH trick = stapel_.trick(n);
        const int leader = stapel_.leaderOfTrick(n);
        put(area, text, std::to_wstring(n), 24, top + 30, 14, 2);
        for (int place = 0; place < trick.count(); ++place) {
            const int seat = (leader + place) % 3;
            // The card at place p was played by seat (leader + p) % 3 and goes into that seat's
            // column, so each seat keeps its column whoever led. For example, leader 1 with
            // forehand 2 puts place 0 in column (1 - 2 + 3) % 3 = 2.
            const int column = (seat - forehand + 3) % 3;
            cards.drawCard(trick.card(place)->id(), area, 29 + 52 * column, top, cardWidth_, cardHeight_, 0);
        }
        line.drawLine(area, 180, top + 44, 470, top + 44);
        // Empty totals (Null, Ramsch) leave the row with only its cards and rule.
        if (running.declarer.empty())
            continue;
        const bool declarerTook = stapel_.partyOfTrick(n) == PARTY_DECLARER;
        VORDIX_LINE mark;
        mark.setColor(999, 860, 200);
        // Frames the row where each party first won on points.
        if (n == running.declarerMark)
            mark.drawRect(area, {387, top + 14, 44, 20});
        if (n == running.defendersMark)
            mark.drawRect(area, {417, top + 14, 44, 20});
        // Only the party that took the trick shows its total: the declarer's with a plus sign, the
        // defenders' with a minus sign.
        if (declarerTook)
            put(area, text, L"+" + std::to_wstring(running.declarer[n - 1]), 427, top + 30, 14, 2);
        else
            put(area, text, L"-" + std::to_wstring(running.defenders[n - 1]), 457, top + 30, 14, 2);
    }
}
