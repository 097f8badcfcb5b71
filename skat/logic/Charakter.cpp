/*
 * Learns from replayed games how the player in one seat holds and plays its cards, keeps the
 * counts in three traits plus opening-lead tables, stores part of them as XML and writes them out
 * as a text report. CHARAKTER::assignSeat resets the traits to a seat. Each recordGame is then
 * passed to all three traits, and each trait skips the games it is not for. computePercentages
 * runs once all games are in and turns the counts into whole-number percents. write and read carry
 * the trumps trait, the asymmetry pair counts and the lead tables. report joins the three traits'
 * texts in a fixed order.
 */
#include "skat/logic/Charakter.h"

#include "skat/engine/Karte.h"
#include "skat/engine/Stapel.h"
#include "skat/logic/HandPatterns.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <utility>

namespace {

// A null element, or an attribute that is missing or not an integer, reads as 0, because tinyxml2
// leaves value untouched when the query fails.
int readInt(const tinyxml2::XMLElement* element, const char* name)
{
    int value = 0;
    if (element)
        element->QueryIntAttribute(name, &value);
    return value;
}

// Builds element and attribute names such as "c63" from format "c%d" and 63; snprintf cuts
// anything past the 16-character buffer.
std::string numbered(const char* format, int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Appends printf-style wide text to a report.
void say(std::wstring& log, const wchar_t* format, ...)
{
    wchar_t buffer[512];
    va_list args;
    va_start(args, format);
    // vswprintf returns a negative count when the text does not fit the 512 wide characters or
    // fails; nothing is appended then.
    const int n = std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, args);
    va_end(args);
    if (n > 0)
        log.append(buffer, static_cast<std::size_t>(n));
}

void reportHead(std::wstring& log, const char* name)
{
    // The trait's element name sits between two rules of 32 dashes.
    const std::wstring rule(32, L'-');
    log += rule + L"\n" + vordix::fromUtf8(name) + L"\n" + rule + L"\n";
}

// The ranks the asymmetry report lists: void, 7, 8, 9, queen, king, ten, ace.
constexpr int REPORT_RANKS[] = {0, RANK_SEVEN, RANK_EIGHT, RANK_NINE, RANK_QUEEN, RANK_KING, RANK_TEN, RANK_ACE};

void rankHeader(std::wstring& log)
{
    // The first column is the void column; each rank after it takes its name from the club card of
    // that rank.
    log += L"         LEER";
    for (int k : REPORT_RANKS)
        if (k != 0)
            say(log, L"%3ls ", cardById(makeCardId(SUIT_CLUBS, static_cast<Rank>(k)))->rankName().c_str());
    log += L"\n";
}

bool isTrumpOf(CardId card, GameType type) { return (cardMaskOfId(card) & trumpMask(type)) != 0; }

// Side suits by length, longest first, and the trump count of a suit game.
void shapeOf(CardSet hand, GameType type, int& trumps, std::array<int, 3>& sides)
{
    // Only called for suit games, where the three non-trump suits fill sides; jacks are left out
    // of the side suits through suitMaskWithoutJack.
    trumps = cardCount(hand & trumpMask(type));
    int k = 0;
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
        if (!isTrumpSuit(s, type))
            sides[static_cast<std::size_t>(k++)] = cardCount(hand & suitMaskWithoutJack(s));
    std::sort(sides.begin(), sides.end(), std::greater<>());
}

// Each trick of the pile as (led card, the declarer's card, the two others,
// taken by the defenders).
template <typename Visit>
void forEachTrick(const ReplayedGame& game, Visit visit)
{
    // Cards are given in play order from the trick's leader, so cards[0] is the led card and
    // cards[declarerPlace] is the declarer's.
    const STAPEL& pile = *game.pile;
    for (int n = 1; n <= pile.trickCount(); ++n) {
        const STICH trick = pile.trick(n);
        // Tricks with fewer than three cards, or without a valid leader, are skipped, so visit
        // always gets three cards.
        if (trick.count() != 3)
            continue;
        // The declarer's place in this trick counts from its own leader.
        const Seat leader = pile.leaderOfTrick(n);
        if (!isValidSeat(leader))
            continue;
        const int declarerPlace = placeInTrick(game.declarer, leader);
        CardId cards[3];
        for (int k = 0; k < 3; ++k)
            cards[k] = trick.card(k)->id();
        visit(cards, declarerPlace, pile.partyOfTrick(n) == PARTY_DEFENDERS);
    }
}

} // namespace

// --- trumps ---------------------------------------------------------------

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::reset(Seat newSeat)
{
    *this = F_ALSP_TRUMPFKARTEN_UND_BEIBLATT();
    CHARAKTERZUG::reset(newSeat);
}

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::restore(int games, const TrumpTraitCounts& counts)
{
    setGames(games);
    counts_ = counts;
}

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::recordGame(const ReplayedGame& game)
{
    // Only the seat's own suit games as declarer count; opponents' games and grands leave the
    // trait unchanged.
    if (game.declarer != seat() || !isSuitGame(game.type))
        return;
    const GameType t = game.type;
    // Trumps and side-suit lengths come from the hand after the skat was handled, but holdingCount
    // below reads the hand as dealt.
    const CardSet hand = game.finalHands[static_cast<std::size_t>(seat())];
    int trumps = 0;
    std::array<int, 3> sides{};
    shapeOf(hand, t, trumps, sides);
    // The clamp keeps the index inside the 11 slots of trumpCount, shape and ruffCount.
    trumps = std::min(trumps, 10);
    countGame();
    ++counts_.trumpCount[static_cast<std::size_t>(trumps)];
    // Shapes with a longest side suit above 7 or a second above 5 have no cell in shape and are
    // left out of it, though they still count in trumpCount.
    if (sides[0] <= 7 && sides[1] <= 5)
        ++counts_.shape[static_cast<std::size_t>(trumps)][static_cast<std::size_t>(sides[0])]
                       [static_cast<std::size_t>(sides[1])];
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s)
        if (!isTrumpSuit(s, t))
            ++counts_.holdingCount[static_cast<std::size_t>(
                suitPatternOf(game.dealtHands[static_cast<std::size_t>(seat())], s))];
    forEachTrick(game, [&](const CardId* cards, int declarerPlace, bool defendersTook) {
        // A ruff is counted when a side card was led, the declarer did not trump, and the
        // defenders won the trick with a trump from cards 1 or 2. The declarer's own card is
        // already known not to be trump, so that trump came from a defender.
        if (isTrumpOf(cards[0], t) || isTrumpOf(cards[declarerPlace], t) || !defendersTook)
            return;
        if (isTrumpOf(cards[1], t) || isTrumpOf(cards[2], t))
            ++counts_.ruffCount[static_cast<std::size_t>(trumps)];
    });
}

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::computePercentages()
{
    // Nothing is computed before any game, which also keeps games() from being a divisor of zero.
    if (games() == 0)
        return;
    int voidThird = 0;
    for (int t = 0; t <= 10; ++t) {
        const auto k = static_cast<std::size_t>(t);
        // Integer percents round down: 7 games with four trumps out of 30 give 700 / 30 = 23.
        counts_.trumpCountPercent[k] = counts_.trumpCount[k] * 100 / games();
        // A ruff percent is taken over the games with that trump count, not over all games.
        counts_.ruffPercent[k] = counts_.trumpCount[k] > 0 ? counts_.ruffCount[k] * 100 / counts_.trumpCount[k] : 0;
        for (int l1 = 0; l1 <= 7; ++l1)
            for (int l2 = 0; l2 <= 5 && l2 <= l1; ++l2)
                if (10 - t - l1 - l2 == 0)
                    voidThird += counts_.shape[k][static_cast<std::size_t>(l1)][static_cast<std::size_t>(l2)];
    }
    counts_.thirdSuitVoidPercent = voidThird * 100 / games();
}

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument& document) const
{
    // Writes counts and percents as attributes N0..N10 and P0..P10 under TRUMPF, and the void
    // percent under DRITTE; no other counts are written.
    tinyxml2::XMLElement* trump = document.NewElement("TRUMPF");
    for (int t = 0; t <= 10; ++t) {
        trump->SetAttribute(numbered("N%d", t).c_str(), counts_.trumpCount[static_cast<std::size_t>(t)]);
        trump->SetAttribute(numbered("P%d", t).c_str(), counts_.trumpCountPercent[static_cast<std::size_t>(t)]);
    }
    element.InsertEndChild(trump);
    tinyxml2::XMLElement* third = document.NewElement("DRITTE");
    third->SetAttribute("P", counts_.thirdSuitVoidPercent);
    element.InsertEndChild(third);
}

bool F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    // A missing TRUMPF or DRITTE element, or a null element, reads as zeros through readInt, so
    // read always returns true.
    const tinyxml2::XMLElement* trump = element ? element->FirstChildElement("TRUMPF") : nullptr;
    for (int t = 0; t <= 10; ++t) {
        counts_.trumpCount[static_cast<std::size_t>(t)] = readInt(trump, numbered("N%d", t).c_str());
        counts_.trumpCountPercent[static_cast<std::size_t>(t)] = readInt(trump, numbered("P%d", t).c_str());
    }
    counts_.thirdSuitVoidPercent = readInt(element ? element->FirstChildElement("DRITTE") : nullptr, "P");
    return true;
}

void F_ALSP_TRUMPFKARTEN_UND_BEIBLATT::writeReport(std::wstring& log) const
{
    reportHead(log, elementName());
    say(log, L"Basis: %d Allein-Spiele\n", games());
    // The trump and ruff lines are written only after at least one game; each line with a percent
    // of 0 is left out.
    if (games() > 0) {
        log += L"Zahl der Trumpfkarten bei Alsp; Prozent (Absolut) \n";
        for (int t = 0; t <= 10; ++t)
            if (counts_.trumpCountPercent[static_cast<std::size_t>(t)] > 0)
                say(log, L"%d Trumpfkarten: %3d%% (%3d)\n", t, counts_.trumpCountPercent[static_cast<std::size_t>(t)],
                    counts_.trumpCount[static_cast<std::size_t>(t)]);
        log += L"Zahl der Trumpf Gegenstiche in Farben des Alsp\n";
        for (int t = 0; t <= 10; ++t)
            if (counts_.ruffPercent[static_cast<std::size_t>(t)] > 0)
                say(log, L"%d Trumpfkarten: %3d%% (%3d)\n", t, counts_.ruffPercent[static_cast<std::size_t>(t)],
                    counts_.ruffCount[static_cast<std::size_t>(t)]);
    }
    log += L"Laenge der Beiblattfarben in abh. der Zahl der Trumpfkarten bei Alsp; Prozent (Absolut)\n";
    for (int t = 0; t <= 10; ++t) {
        const auto& byTrumps = counts_.shape[static_cast<std::size_t>(t)];
        // The shapes a hand of t trumps can have, longest side suit first.
        const auto used = [t](int l1, int l2) {
            const int l3 = 10 - t - l1 - l2;
            return l2 <= l1 && l3 >= 0 && l3 <= l2;
        };
        int sum = 0;
        for (int l1 = 7; l1 >= 0; --l1)
            for (int l2 = std::min(l1, 5); l2 >= 0; --l2)
                if (used(l1, l2))
                    sum += byTrumps[static_cast<std::size_t>(l1)][static_cast<std::size_t>(l2)];
        say(log, L"%d Trumpf (%d Spiele):\n", t, sum);
        // Trump counts with no games get only their header line, which also keeps sum from being
        // divided by zero.
        if (sum == 0)
            continue;
        for (int l1 = 7; l1 >= 0; --l1)
            for (int l2 = std::min(l1, 5); l2 >= 0; --l2) {
                const int count = byTrumps[static_cast<std::size_t>(l1)][static_cast<std::size_t>(l2)];
                // A shape is listed only when count * 100 / sum is at least 1, that is when it
                // holds 1% or more of these games.
                if (used(l1, l2) && count * 100 / sum > 0)
                    say(log, L" %d - %d %d %d = %3d%% (%3d)\n", t, l1, l2, 10 - t - l1 - l2, count * 100 / sum, count);
            }
    }
    say(log, L"Startwahrscheinlichkeit, dass dritte Farbe frei: %d%%\n", counts_.thirdSuitVoidPercent);
    log += L"Haeufigkeit der Farbkarten vor Druecken; Prozent (Absolut) \n";
    int holdings = 0;
    // Holding 0, the void, is left out of the total. Each line divides only when its count is
    // positive, so holdings is then at least 1.
    for (int p = 1; p < 64; ++p)
        holdings += counts_.holdingCount[static_cast<std::size_t>(p)];
    for (int p = 1; p < 64; ++p) {
        const int count = counts_.holdingCount[static_cast<std::size_t>(p)];
        if (count > 0)
            say(log, L"%9ls: %4.1f%% (%3d)\n", suitPatternText(p).c_str(), count * 100.0 / holdings, count);
    }
}

// --- jacks ----------------------------------------------------------------

void GR_ALSP_BUBEN_UND_BEIBLATT::reset(Seat newSeat)
{
    *this = GR_ALSP_BUBEN_UND_BEIBLATT();
    CHARAKTERZUG::reset(newSeat);
}

void GR_ALSP_BUBEN_UND_BEIBLATT::recordGame(const ReplayedGame& game)
{
    // Only the seat's games as declarer whose type is at least GAME_GRAND in enum order count.
    if (game.declarer != seat() || game.type < GAME_GRAND)
        return;
    countGame();
    const int j = jackIndex(game.finalHands[static_cast<std::size_t>(seat())]);
    ++counts_.jackCount[static_cast<std::size_t>(j)];
    auto jack = [](CardId c) { return rankOfCardId(c) == RANK_JACK; };
    forEachTrick(game, [&](const CardId* cards, int declarerPlace, bool defendersTook) {
        // A jack ruff: neither the led card nor the declarer's card is a jack, the defenders took
        // the trick and a jack is among cards 1 or 2. The declarer's card is no jack, so that jack
        // was a defender's.
        if (!jack(cards[0]) && !jack(cards[declarerPlace]) && defendersTook && (jack(cards[1]) || jack(cards[2])))
            ++counts_.jackRuffCount[static_cast<std::size_t>(j)];
    });
}

void GR_ALSP_BUBEN_UND_BEIBLATT::computePercentages()
{
    if (games() == 0)
        return;
    // Percents are taken per jack index over the games with that index; an index with no games
    // stays at 0.
    for (std::size_t j = 0; j < 16; ++j)
        counts_.jackRuffPercent[j] =
            counts_.jackCount[j] > 0 ? counts_.jackRuffCount[j] * 100 / counts_.jackCount[j] : 0;
}

// --- asymmetry ------------------------------------------------------------

void GR_ALSP_BUBEN_UND_BEIBLATT::writeReport(std::wstring& log) const
{
    reportHead(log, elementName());
    say(log, L"Basis: %d Grand-Spiele\n", games());
    if (games() == 0)
        return;
    log += L"Buben bei Alsp; Prozent (Absolut) \n";
    for (int j = 0; j < 16; ++j)
        say(log, L"%d : %3d\n", j, counts_.jackCount[static_cast<std::size_t>(j)]);
    log += L"Zahl der Gegenstiche in Farben des Alsp\n";
    for (int j = 0; j < 16; ++j)
        if (counts_.jackRuffPercent[static_cast<std::size_t>(j)] > 0)
            say(log, L"%d : %3d%% (%3d)\n", j, counts_.jackRuffPercent[static_cast<std::size_t>(j)],
                counts_.jackRuffCount[static_cast<std::size_t>(j)]);
}

void F_ALSP_ASYMETRIE_ALSP_GG::reset(Seat newSeat)
{
    *this = F_ALSP_ASYMETRIE_ALSP_GG();
    CHARAKTERZUG::reset(newSeat);
}

void F_ALSP_ASYMETRIE_ALSP_GG::restore(int games, const AsymmetryTraitCounts& counts)
{
    setGames(games);
    counts_ = counts;
}

void F_ALSP_ASYMETRIE_ALSP_GG::recordGame(const ReplayedGame& game)
{
    if (game.declarer != seat() || !isSuitGame(game.type))
        return;
    countGame();
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        if (isTrumpSuit(s, game.type))
            continue;
        // c is the declarer's holding after the skat; each of the two other seats is paired with
        // it in the same side suit.
        const int c = suitPatternOf(game.finalHands[static_cast<std::size_t>(seat())], s);
        for (int step = 1; step <= 2; ++step) {
            const int r = suitPatternOf(game.finalHands[static_cast<std::size_t>(seatAfter(seat(), step))], s);
            const auto row = static_cast<std::size_t>(r);
            // pairCount is indexed [defender holding][declarer holding]. A void declarer adds 1 to
            // the void column of the defender's row and nothing else.
            ++counts_.pairCount[row][static_cast<std::size_t>(c)];
            if (c == 0) {
                counts_.cardAbsolute[0][row] += 1;
                continue;
            }
            // The low-card count is spread evenly over seven, eight and nine. Holding 38 (ace,
            // queen, two low cards) adds 2/3 to each low rank and 1 to queen and ace.
            const double low = (c & 3) / 3.0;
            for (Rank k = RANK_SEVEN; k <= RANK_NINE; ++k)
                counts_.cardAbsolute[static_cast<std::size_t>(k)][row] += low;
            for (Rank q = RANK_QUEEN; q <= RANK_ACE; ++q)
                if (suitPatternHoldsRank(c, q))
                    counts_.cardAbsolute[static_cast<std::size_t>(q)][row] += 1;
        }
    }
}

void F_ALSP_ASYMETRIE_ALSP_GG::computePercentages()
{
    for (std::size_t r = 0; r < 64; ++r) {
        // n is the number of side suits seen with defender holding r, over every declarer holding.
        // A row with no games gets 0 rather than a division.
        int n = 0;
        for (int count : counts_.pairCount[r])
            n += count;
        for (std::size_t k = 0; k < 9; ++k)
            counts_.cardHeldPercent[k][r] =
                n > 0 ? static_cast<double>(static_cast<int>(counts_.cardAbsolute[k][r] * 100.0 / n)) : 0.0;
    }
}

// Nothing is written or read here; CHARAKTER::write and read store this trait's pairCount
// themselves.
void F_ALSP_ASYMETRIE_ALSP_GG::write(tinyxml2::XMLElement&, tinyxml2::XMLDocument&) const { }

bool F_ALSP_ASYMETRIE_ALSP_GG::read(const tinyxml2::XMLElement*, const tinyxml2::XMLDocument&) { return true; }

// --- profile --------------------------------------------------------------

void CHARAKTER::assignSeat(Seat seat, std::wstring logFileName)
{
    seat_ = seat;
    // Each trait's reset replaces it with a fresh object, which clears its counts and game count,
    // and then sets the seat.
    trumps_.reset(seat);
    jacks_.reset(seat);
    asymmetry_.reset(seat);
    logFileName_ = std::move(logFileName);
}

void CHARAKTER::recordGame(const ReplayedGame& game)
{
    jacks_.recordGame(game);
    trumps_.recordGame(game);
    asymmetry_.recordGame(game);
}

void CHARAKTER::computePercentages()
{
    trumps_.computePercentages();
    jacks_.computePercentages();
    asymmetry_.computePercentages();
}

void CHARAKTER::recordOpeningLead(CardSet hand, CardId ledCard, GameType type, bool declarerInRearhand)
{
    // Only leads of a side-suit card in a suit game are counted.
    if (!isSuitGame(type) || !isRealCard(ledCard) || isTrumpSuit(suitOfCardId(ledCard), type))
        return;
    const auto rank = static_cast<std::size_t>(rankOfCardId(ledCard));
    // One lead adds one count in the led-suit table and one count for each other side suit, each
    // at the led card's rank and that suit's holding pattern.
    for (Suit s = SUIT_CLUBS; s <= SUIT_DIAMONDS; ++s) {
        if (isTrumpSuit(s, type))
            continue;
        const auto p = static_cast<std::size_t>(suitPatternOf(hand, s));
        if (s == suitOfCardId(ledCard))
            ++(declarerInRearhand ? leads_.al : leads_.ak)[rank][p];
        else
            ++(declarerInRearhand ? leads_.cl : leads_.ck)[rank][p];
    }
}

int CHARAKTER::onLoadFailed()
{
    // A failed load clears only the lead tables; the traits keep what they hold.
    leads_ = {};
    return 0;
}

void CHARAKTER::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument& document) const
{
    // The trumps trait writes itself as a child element; the jacks trait and the asymmetry's card
    // tables are not stored.
    vordix::xml::appendStream(element, trumps_);
    tinyxml2::XMLElement* pairs = document.NewElement("AlspGG");
    // 64 rows r0..r63, each with 64 attributes c0..c63, hold pairCount[row][column].
    for (int r = 0; r < 64; ++r) {
        tinyxml2::XMLElement* row = document.NewElement(numbered("r%d", r).c_str());
        for (int c = 0; c < 64; ++c)
            row->SetAttribute(numbered("c%d", c).c_str(),
                              asymmetry_.counts().pairCount[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        pairs->InsertEndChild(row);
    }
    element.InsertEndChild(pairs);
    tinyxml2::XMLElement* leads = document.NewElement("Aussp");
    // Nine rank elements b0..b8, each with 64 holding elements c0..c63 carrying the four tables as
    // attributes ak, al, ck and cl.
    for (int b = 0; b <= 8; ++b) {
        tinyxml2::XMLElement* rank = document.NewElement(numbered("b%d", b).c_str());
        const auto bi = static_cast<std::size_t>(b);
        for (int c = 0; c < 64; ++c) {
            const auto ci = static_cast<std::size_t>(c);
            tinyxml2::XMLElement* cell = document.NewElement(numbered("c%d", c).c_str());
            cell->SetAttribute("ak", leads_.ak[bi][ci]);
            cell->SetAttribute("al", leads_.al[bi][ci]);
            cell->SetAttribute("ck", leads_.ck[bi][ci]);
            cell->SetAttribute("cl", leads_.cl[bi][ci]);
            rank->InsertEndChild(cell);
        }
        leads->InsertEndChild(rank);
    }
    element.InsertEndChild(leads);
}

bool CHARAKTER::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument& document)
{
    // A null element fails the read. Missing children below it read as zeros.
    if (!element)
        return false;
    trumps_.read(element->FirstChildElement(trumps_.elementName()), document);
    // Starts from the current counts so that only pairCount is replaced; restore keeps the trait's
    // game count and card tables.
    AsymmetryTraitCounts asymmetry = asymmetry_.counts();
    const tinyxml2::XMLElement* pairs = element->FirstChildElement("AlspGG");
    for (int r = 0; r < 64; ++r) {
        const tinyxml2::XMLElement* row = pairs ? pairs->FirstChildElement(numbered("r%d", r).c_str()) : nullptr;
        for (int c = 0; c < 64; ++c)
            asymmetry.pairCount[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                readInt(row, numbered("c%d", c).c_str());
    }
    asymmetry_.restore(asymmetry_.games(), asymmetry);
    const tinyxml2::XMLElement* leads = element->FirstChildElement("Aussp");
    for (int b = 0; b <= 8; ++b) {
        const tinyxml2::XMLElement* rank = leads ? leads->FirstChildElement(numbered("b%d", b).c_str()) : nullptr;
        const auto bi = static_cast<std::size_t>(b);
        for (int c = 0; c < 64; ++c) {
            const tinyxml2::XMLElement* cell = rank ? rank->FirstChildElement(numbered("c%d", c).c_str()) : nullptr;
            const auto ci = static_cast<std::size_t>(c);
            leads_.ak[bi][ci] = readInt(cell, "ak");
            leads_.al[bi][ci] = readInt(cell, "al");
            leads_.ck[bi][ci] = readInt(cell, "ck");
            leads_.cl[bi][ci] = readInt(cell, "cl");
        }
    }
    return true;
}

void F_ALSP_ASYMETRIE_ALSP_GG::writeReport(std::wstring& log) const
{
    reportHead(log, elementName());
    say(log, L"Basis: %d Allein-Spiele\n", games());
    // First a 64 by 64 grid of pair counts, rows by defender holding, columns by declarer holding.
    log += L"??? \n";
    for (int r = 0; r < 64; ++r) {
        say(log, L"%9ls ", suitPatternText(r).c_str());
        for (int c = 0; c < 64; ++c)
            say(log, L"%3d ", counts_.pairCount[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        log += L"\n";
    }
    const auto table = [&](const std::array<std::array<double, 64>, 9>& values, bool blankOwn) {
        rankHeader(log);
        for (int r = 0; r < 64; ++r) {
            say(log, L"%9ls ", suitPatternText(r).c_str());
            for (int k : REPORT_RANKS) {
                // In the relative table, a rank the defender's row holding contains is left blank,
                // since the declarer cannot hold that card too.
                if (blankOwn && k != 0 && suitPatternHoldsRank(r, static_cast<Rank>(k)))
                    log += L"    ";
                else
                    say(log, L"%3.0f ", values[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)]);
            }
            log += L"\n";
        }
    };
    log += L"Absolute Verteilung:\n";
    table(counts_.cardAbsolute, false);
    log += L"Relative Verteilung (dass Alsp eine Karte hat, abhaengig von Karten in meinem Blatt):\n";
    table(counts_.cardHeldPercent, true);
}

std::wstring suitPatternText(int index) { return vordix::fromUtf8(suitPatternRanksText(index)); }

std::wstring CHARAKTER::report() const
{
    std::wstring log;
    trumps_.writeReport(log);
    jacks_.writeReport(log);
    asymmetry_.writeReport(log);
    return log;
}

bool CHARAKTER::writeReport(const std::filesystem::path& folder) const
{
    // Without a log file name nothing is written and the result is false.
    if (logFileName_.empty())
        return false;
    return static_cast<bool>(vordix::saveFile(folder / vordix::pathFromWide(logFileName_), vordix::toUtf8(report())));
}
