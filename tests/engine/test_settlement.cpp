// Settlement of finished games under the international rules, the former
// rules and pub rules with their options.

#include "skat/engine/Spielstruct.h"
#include "skat/engine/Stapel.h"

#include <gtest/gtest.h>

namespace {

// Tests the settlement of finished skat games by filling a SPIELSTRUCT record from a table of
// cases, calling settle with a hand-made SettlementTally and one of several RuleSettings, and
// checking the game value, the level reached, the levels counted and whether a Bock round is set
// off. The factories at the top build the rule sets, tally fakes a pile's totals, settled fills
// the record and check compares it. Further tests cover Ramsch, the tally counted for a side that
// gave up, record queries, settling twice, and building the tally from a real STAPEL under the
// global current rules.
RuleSettings international() { return {}; }

// Former rules: grand ouvert counts with base value 36 and one level fewer, and a lost hand game
// counts single instead of double, as the former-rules cases below show.
RuleSettings former()
{
    RuleSettings rules;
    rules.ruleSet = RULESET_FORMER;
    rules.grandOuvert36 = true;
    rules.lostHandSingle = true;
    return rules;
}

// Pub rules in which the defenders are Schneider only at 29 points or fewer; the declarer's own
// limit stays at 30.
RuleSettings schneiderAt91()
{
    RuleSettings rules;
    rules.ruleSet = RULESET_PUB;
    rules.schneiderAt91 = true;
    return rules;
}

// Pub rules with Kontra/Re and every Bock trigger on; at91 adds the Schneider-at-91 rule so the
// 90-point triggers can be checked against it.
RuleSettings withBock(bool at91 = false)
{
    RuleSettings rules;
    rules.ruleSet = RULESET_PUB;
    rules.kontraRe = true;
    rules.bockRounds = true;
    rules.bockOn60To60 = true;
    rules.bockOnLostKontra = true;
    rules.bockOnWonKontra = true;
    rules.bockOnDefenders90 = true;
    rules.bockOnDeclarer90 = true;
    rules.schneiderAt91 = at91;
    return rules;
}

// A pile's tally: the declarer's points (skat included) and tricks, the
// defenders' points and tricks.
SettlementTally tally(int declarerPoints, int declarerTricks, int defenderPoints, int defenderTricks)
{
    // Cards follow from tricks, three per trick, with the two skat cards always counted to the
    // declarer, so tally(61, 5, 59, 5) gives 17 and 15 cards over 10 tricks.
    SettlementTally t;
    t.declarerPoints = declarerPoints;
    t.declarerCards = 2 + 3 * declarerTricks;
    t.defenderPoints = defenderPoints;
    t.defenderCards = 3 * defenderTricks;
    t.tricksPlayed = declarerTricks + defenderTricks;
    return t;
}

// bock is copied to BOCKRUNDE_NR, where any non-zero number doubles once: bock = 2 gives 48, not
// 96, for clubs with one.
struct Extras {
    bool kontra = false;
    bool re = false;
    int bock = 0;
    bool declarerGaveUp = false;
    bool defendersGaveUp = false;
};

// value is the signed SPIELWERT, negative when lost; levelReached is SPIELART.STUFE after settling
// (0 none, 1 Schneider, 2 Schwarz); levelsCounted is STUFE_DER_ABRECHNUNG, matadors included;
// setsOffBock is LOEST_BOCKRUNDE_AUS.
struct GameCase {
    const char* name;
    RuleSettings rules;
    SPIELART game;
    int matadors;
    int bid;
    SettlementTally pile;
    Extras extras;
    int value;
    int levelReached;
    int levelsCounted;
    bool setsOffBock;
};

// ALLEIN is 1 for every case; settle then sets the value, the levels counted, the Bock flag and
// the reached level on the record it returns.
SPIELSTRUCT settled(const GameCase& c)
{
    SPIELSTRUCT record;
    record.ALLEIN = 1;
    record.SPIELART = c.game;
    record.SPITZEN = c.matadors;
    record.GEREIZT = c.bid;
    record.KONTRA = c.extras.kontra;
    record.RE = c.extras.re;
    record.BOCKRUNDE_NR = c.extras.bock;
    record.ALSP_AUFGEGEBEN = c.extras.declarerGaveUp;
    record.GEGNER_AUFGEGEBEN = c.extras.defendersGaveUp;
    record.settle(c.pile, c.rules);
    return record;
}

// The name goes into SCOPED_TRACE so a failure in the shared loop names its case; isLost is
// compared with the value's sign, so each case also checks the two agree.
void check(const GameCase& c)
{
    SCOPED_TRACE(c.name);
    const SPIELSTRUCT record = settled(c);
    EXPECT_EQ(record.SPIELWERT, c.value);
    EXPECT_EQ(record.SPIELART.STUFE, c.levelReached);
    EXPECT_EQ(record.STUFE_DER_ABRECHNUNG, c.levelsCounted);
    EXPECT_EQ(record.LOEST_BOCKRUNDE_AUS, c.setsOffBock);
    EXPECT_EQ(record.isLost(), c.value < 0);
}

const SPIELART CLUBS{GAME_CLUBS, WIN_LEVEL_WITH_SKAT};
const SPIELART SPADES{GAME_SPADES, WIN_LEVEL_WITH_SKAT};
const SPIELART HEARTS{GAME_HEARTS, WIN_LEVEL_WITH_SKAT};
const SPIELART DIAMONDS{GAME_DIAMONDS, WIN_LEVEL_WITH_SKAT};
const SPIELART GRAND{GAME_GRAND, WIN_LEVEL_WITH_SKAT};

// The value is the base value times the levels counted: matadors plus one for the game and one
// each for hand, Schneider, Schneider announced, Schwarz, Schwarz announced and ouvert. Clubs
// ouvert with two gives 12 × (2 + 7) = 108; an announced higher level counts the lower ones too,
// so diamonds Schwarz announced with one gives 9 × 7 = 63.
TEST(Settlement, SuitAndGrandGames)
{
    // clang-format off
    const GameCase cases[] = {
        {"clubs with one", international(), CLUBS, 1, 18, tally(61, 5, 59, 5), {}, 24, 0, 2, false},
        {"clubs without two", international(), CLUBS, -2, 36, tally(70, 6, 50, 4), {}, 36, 0, 3, false},
        {"spades hand with one", international(), {GAME_SPADES, WIN_LEVEL_HAND}, 1, 33, tally(61, 5, 59, 5), {},
         33, 0, 3, false},
        {"hearts Schneider: defenders with 30", international(), HEARTS, 1, 18, tally(90, 8, 30, 2), {}, 30, 1,
         3, false},
        {"grand Schwarz", international(), GRAND, 2, 18, tally(120, 10, 0, 0), {}, 120, 2, 5, false},
        // Schwarz goes by tricks, not points: a trick of no points keeps it off.
        {"all points but not every trick", international(), GRAND, 2, 18, tally(120, 9, 0, 1), {}, 96, 1, 4,
         false},
        {"grand hand Schneider announced and reached", international(),
         {GAME_GRAND, WIN_LEVEL_SCHNEIDER_ANNOUNCED}, 1, 18, tally(95, 8, 25, 2), {}, 120, 1, 5, false},
        {"grand hand Schwarz reached with Schneider announced", international(),
         {GAME_GRAND, WIN_LEVEL_SCHNEIDER_ANNOUNCED}, 1, 18, tally(120, 10, 0, 0), {}, 144, 2, 6, false},
        {"diamonds Schwarz announced and reached", international(), {GAME_DIAMONDS, WIN_LEVEL_SCHWARZ_ANNOUNCED},
         1, 18, tally(120, 10, 0, 0), {}, 63, 2, 7, false},
        {"clubs ouvert", international(), {GAME_CLUBS, WIN_LEVEL_OUVERT_HAND}, 2, 18, tally(120, 10, 0, 0), {},
         108, 2, 9, false},
        {"grand ouvert with four", international(), {GAME_GRAND_OUVERT, WIN_LEVEL_OUVERT_HAND}, 4, 18,
         tally(120, 10, 0, 0), {}, 264, 2, 11, false},
        {"grand ouvert counting 36", former(), {GAME_GRAND_OUVERT, WIN_LEVEL_OUVERT_HAND}, 4, 18,
         tally(120, 10, 0, 0), {}, 360, 2, 10, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// Lost games count double except hand games under the former rules; a missed announcement still
// counts, so grand Schneider announced with one and 80 points gives 24 × 5 doubled, -240.
TEST(Settlement, LostGamesAndAnnouncementsMissed)
{
    const SPIELART grandSchneiderAnnounced{GAME_GRAND, WIN_LEVEL_SCHNEIDER_ANNOUNCED};
    // Grand ouvert ends at the first trick the defenders take, so these cases set declarerGaveUp;
    // four matadors give 24 × 11 doubled, -528.
    const SPIELART grandOuvert{GAME_GRAND_OUVERT, WIN_LEVEL_OUVERT_HAND};
    // clang-format off
    const GameCase cases[] = {
        {"lost at 60 to 60", international(), SPADES, 1, 18, tally(60, 5, 60, 5), {}, -44, 0, 2, false},
        {"declarer Schneider", international(), SPADES, 1, 18, tally(30, 2, 90, 8), {}, -66, 1, 3, false},
        {"declarer without a trick is Schwarz", international(), SPADES, 1, 18, tally(0, 0, 120, 10), {}, -88, 2,
         4, false},
        {"hand announced Schneider missed", international(), grandSchneiderAnnounced, 1, 18, tally(80, 7, 40, 3),
         {}, -240, 0, 5, false},
        {"hand announced Schneider missed, single", former(), grandSchneiderAnnounced, 1, 18,
         tally(80, 7, 40, 3), {}, -120, 0, 5, false},
        {"Schwarz announced, defenders took a trick", international(),
         {GAME_DIAMONDS, WIN_LEVEL_SCHWARZ_ANNOUNCED}, 1, 18, tally(110, 9, 10, 1), {}, -126, 1, 7, false},
        {"lost hand game doubles", international(), {GAME_HEARTS, WIN_LEVEL_HAND}, 1, 18, tally(50, 4, 70, 6),
         {}, -60, 0, 3, false},
        {"lost hand game single", former(), {GAME_HEARTS, WIN_LEVEL_HAND}, 1, 18, tally(50, 4, 70, 6), {}, -30,
         0, 3, false},
        {"lost game with the skat doubles also under the former rules", former(), HEARTS, 1, 18,
         tally(50, 4, 70, 6), {}, -40, 0, 2, false},
        {"grand ouvert ends when the defenders take a trick", international(), grandOuvert, 4, 18,
         tally(40, 3, 11, 1), {.declarerGaveUp = true}, -528, 1, 11, false},
        {"grand ouvert 36 lost single", former(), grandOuvert, 4, 18, tally(40, 3, 11, 1),
         {.declarerGaveUp = true}, -360, 1, 10, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// With the rule, 90 against 30 stays a plain 20 and only 91 against 29 reaches Schneider; an
// announced Schneider with 90 is then missed and counts hearts' five levels doubled, -100.
TEST(Settlement, SchneiderAt91)
{
    // clang-format off
    const GameCase cases[] = {
        {"defenders with 30 are Schneider", international(), HEARTS, 1, 18, tally(90, 8, 30, 2), {}, 30, 1, 3,
         false},
        {"with the rule 30 are not", schneiderAt91(), HEARTS, 1, 18, tally(90, 8, 30, 2), {}, 20, 0, 2, false},
        {"with the rule 29 are", schneiderAt91(), HEARTS, 1, 18, tally(91, 8, 29, 2), {}, 30, 1, 3, false},
        // The rule moves only the defenders' limit; the declarer is Schneider at 30.
        {"with the rule a declarer with 30 is Schneider", schneiderAt91(), HEARTS, 1, 18, tally(30, 2, 90, 8), {},
         -60, 1, 3, false},
        {"announced Schneider missed at 90", schneiderAt91(), {GAME_HEARTS, WIN_LEVEL_SCHNEIDER_ANNOUNCED}, 1,
         18, tally(90, 8, 30, 2), {}, -100, 0, 5, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// Null takes a fixed base value by win level with a single level, so the matadors never change it;
// lost doubles, null hand under the former rules stays single, and a bid of 24 on a 23 null is
// raised to 46 and lost, -92.
TEST(Settlement, NullGamesCountTheirFixedValueWhateverTheMatadors)
{
    // clang-format off
    const GameCase cases[] = {
        {"null", international(), {GAME_NULL, WIN_LEVEL_WITH_SKAT}, 3, 23, tally(5, 0, 115, 10), {}, 23, 0, 1,
         false},
        {"null lost", international(), {GAME_NULL, WIN_LEVEL_WITH_SKAT}, 3, 23, tally(9, 1, 20, 2),
         {.declarerGaveUp = true}, -46, 0, 1, false},
        {"null ouvert", international(), {GAME_NULL, WIN_LEVEL_OUVERT}, -2, 46, tally(5, 0, 115, 10), {}, 46, 0,
         1, false},
        {"null ouvert lost doubles under the former rules", former(), {GAME_NULL, WIN_LEVEL_OUVERT}, 0, 46,
         tally(9, 1, 0, 0), {.declarerGaveUp = true}, -92, 0, 1, false},
        {"null hand", international(), {GAME_NULL, WIN_LEVEL_HAND}, 1, 35, tally(5, 0, 115, 10), {}, 35, 0, 1,
         false},
        {"null hand lost", international(), {GAME_NULL, WIN_LEVEL_HAND}, 1, 35, tally(9, 1, 0, 0),
         {.declarerGaveUp = true}, -70, 0, 1, false},
        {"null hand lost single", former(), {GAME_NULL, WIN_LEVEL_HAND}, 1, 35, tally(9, 1, 0, 0),
         {.declarerGaveUp = true}, -35, 0, 1, false},
        {"null ouvert hand", international(), {GAME_NULL, WIN_LEVEL_OUVERT_HAND}, 4, 59, tally(5, 0, 115, 10),
         {}, 59, 0, 1, false},
        {"null ouvert hand lost", international(), {GAME_NULL, WIN_LEVEL_OUVERT_HAND}, 4, 59, tally(9, 1, 0, 0),
         {.declarerGaveUp = true}, -118, 0, 1, false},
        {"null overbid", international(), {GAME_NULL, WIN_LEVEL_WITH_SKAT}, 0, 24, tally(5, 0, 115, 10), {}, -92,
         0, 2, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// An overbid game adds base values until the value reaches the bid, then is lost doubled: diamonds
// with one is 18, bid 20 needs three levels, 27, -54, and bid 30 needs four, 36, -72. With a bid
// of 2147483647 the raise stops at the first value at or above 361, 9 × 41 = 369, giving -738.
TEST(Settlement, OverbidGameIsRaisedToTheBidAndLost)
{
    // clang-format off
    const GameCase cases[] = {
        {"diamonds with one bid 20", international(), DIAMONDS, 1, 20, tally(80, 7, 40, 3), {}, -54, 0, 3,
         false},
        {"a bid exactly met is not overbid", international(), DIAMONDS, 1, 18, tally(80, 7, 40, 3), {}, 18, 0, 2,
         false},
        {"Schneider reached covers the bid", international(), DIAMONDS, 1, 27, tally(95, 8, 25, 2), {}, 27, 1, 3,
         false},
        {"overbid hand game doubles", international(), {GAME_HEARTS, WIN_LEVEL_HAND}, 1, 33, tally(70, 6, 50, 4),
         {}, -80, 0, 4, false},
        {"overbid hand game single", former(), {GAME_HEARTS, WIN_LEVEL_HAND}, 1, 33, tally(70, 6, 50, 4), {},
         -40, 0, 4, false},
        {"two steps up", international(), DIAMONDS, 1, 30, tally(80, 7, 40, 3), {}, -72, 0, 4, false},
        // No bid lies above the table's top value 361; a damaged one is
        // raised no further than that (and the raise ends).
        {"bid beyond every bid value", international(), DIAMONDS, 1, 2147483647, tally(80, 7, 40, 3), {}, -738, 0,
         41, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// With base value 0 no number of levels reaches 18; the case expects value 0, one level counted
// and, as the value is not negative, a game not lost.
TEST(Settlement, OverbidWithoutBaseValueEnds)
{
    // A damaged record (null with an impossible win level) has no base value;
    // raising it must not loop forever.
    const GameCase c{"null without base value",
                     international(),
                     {GAME_NULL, WIN_LEVEL_SCHNEIDER_ANNOUNCED},
                     0,
                     18,
                     tally(5, 0, 115, 10),
                     {},
                     0,
                     0,
                     1,
                     false};
    check(c);
}

// Kontra, Re and Bock each double once: clubs with one is 24, 48 with Kontra, 96 with Re too and
// 192 with Bock on top; Re alone adds nothing. A loss doubles as well, so Kontra and Re on a lost
// game give -192.
TEST(Settlement, KontraReAndBockDouble)
{
    // clang-format off
    const GameCase cases[] = {
        {"Kontra", international(), CLUBS, 1, 18, tally(61, 5, 59, 5), {.kontra = true}, 48, 0, 2, false},
        {"Kontra and Re", international(), CLUBS, 1, 18, tally(61, 5, 59, 5), {.kontra = true, .re = true}, 96,
         0, 2, false},
        {"lost with Kontra and Re", international(), CLUBS, 1, 18, tally(50, 4, 70, 6),
         {.kontra = true, .re = true}, -192, 0, 2, false},
        {"Re without Kontra counts nothing", international(), CLUBS, 1, 18, tally(61, 5, 59, 5), {.re = true},
         24, 0, 2, false},
        {"Bock game", international(), CLUBS, 1, 18, tally(61, 5, 59, 5), {.bock = 2}, 48, 0, 2, false},
        {"Bock, Kontra and Re", international(), CLUBS, 1, 18, tally(61, 5, 59, 5),
         {.kontra = true, .re = true, .bock = 1}, 192, 0, 2, false},
        {"Null with Kontra", international(), {GAME_NULL, WIN_LEVEL_WITH_SKAT}, 0, 23, tally(5, 0, 115, 10),
         {.kontra = true}, 46, 0, 1, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// Under withBock a game sets off Bock on 60 to 60, on a Kontra game won or lost, and on 90 points
// by either side; the declarer's 90 counts only while it reaches Schneider, so under the 91 rule
// it sets off nothing. Null and rules without Bock rounds set off nothing here.
TEST(Settlement, BockTriggers)
{
    // clang-format off
    const GameCase cases[] = {
        {"plain game sets off nothing", withBock(), SPADES, 1, 18, tally(70, 6, 50, 4), {}, 22, 0, 2, false},
        {"60 to 60", withBock(), SPADES, 1, 18, tally(60, 5, 60, 5), {}, -44, 0, 2, true},
        {"lost Kontra game", withBock(), SPADES, 1, 18, tally(50, 4, 70, 6), {.kontra = true}, -88, 0, 2, true},
        {"won Kontra game", withBock(), SPADES, 1, 18, tally(70, 6, 50, 4), {.kontra = true}, 44, 0, 2, true},
        {"defenders with 90", withBock(), SPADES, 1, 18, tally(30, 2, 90, 8), {}, -66, 1, 3, true},
        {"declarer with 90", withBock(), SPADES, 1, 18, tally(90, 8, 30, 2), {}, 33, 1, 3, true},
        {"declarer with 90 under Schneider at 91", withBock(true), SPADES, 1, 18, tally(90, 8, 30, 2), {}, 22, 0,
         2, false},
        {"declarer with 91 under Schneider at 91", withBock(true), SPADES, 1, 18, tally(91, 8, 29, 2), {}, 33, 1,
         3, true},
        {"null never sets off Bock", withBock(), {GAME_NULL, WIN_LEVEL_WITH_SKAT}, 0, 23, tally(5, 0, 115, 10),
         {.kontra = true}, 46, 0, 1, false},
        {"without Bock rounds nothing is set off", international(), SPADES, 1, 18, tally(60, 5, 60, 5),
         {.kontra = true}, -88, 0, 2, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// The side that gives up leaves every remaining trick to the other one: the
// levels are reached on the tricks as they lie, and a side that holds no
// trick when it gives up is Schwarz.
TEST(Settlement, DeclarerWhoGivesUp)
{
    // Clubs hand given up at the first trick with three matadors: 3 + game + hand + Schneider +
    // Schwarz = 7 levels, 12 × 7 = 84, doubled -168.
    const SPIELART clubsHand{GAME_CLUBS, WIN_LEVEL_HAND};
    // Given up with 30 points the declarer is Schneider, so announced Schneider counts 12 × 5
    // doubled, -120; a declarer who already holds 61 still wins, and the defenders' 15 make that
    // game Schneider, 36.
    const SPIELART clubsHandSchneider{GAME_CLUBS, WIN_LEVEL_SCHNEIDER_ANNOUNCED};
    // clang-format off
    const GameCase cases[] = {
        {"clubs hand at the first trick: Schwarz", international(), clubsHand, 3, 18, tally(4, 0, 0, 0),
         {.declarerGaveUp = true}, -168, 2, 7, false},
        {"clubs hand at the first trick, lost hand single", former(), clubsHand, 3, 18, tally(4, 0, 0, 0),
         {.declarerGaveUp = true}, -84, 2, 7, false},
        {"before the first trick", international(), CLUBS, 1, 18, tally(0, 0, 0, 0), {.declarerGaveUp = true},
         -96, 2, 4, false},
        {"after a trick of his own", international(), CLUBS, 1, 18, tally(40, 3, 35, 3),
         {.declarerGaveUp = true}, -48, 0, 2, false},
        {"with 30 or less Schneider", international(), CLUBS, 1, 18, tally(20, 1, 92, 7),
         {.declarerGaveUp = true}, -72, 1, 3, false},
        {"with the defenders at 30 or less Schneider", international(), CLUBS, 1, 18, tally(45, 3, 25, 2),
         {.declarerGaveUp = true}, -72, 1, 3, false},
        {"defenders without a trick are no Schwarz", international(), CLUBS, 1, 18, tally(50, 4, 0, 0),
         {.declarerGaveUp = true}, -72, 1, 3, false},
        {"with 61 already taken the game is won", international(), CLUBS, 1, 18, tally(75, 6, 15, 2),
         {.declarerGaveUp = true}, 36, 1, 3, false},
        {"announced levels still count", international(), clubsHandSchneider, 1, 18, tally(30, 2, 40, 3),
         {.declarerGaveUp = true}, -120, 1, 5, false},
        {"announced levels single under the former rules", former(), clubsHandSchneider, 1, 18,
         tally(30, 2, 40, 3), {.declarerGaveUp = true}, -60, 1, 5, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// The game is won unless the defenders already hold 60; Schneider is judged on the points as they
// lie, so 70 against 10 wins 36, a declarer with 5 points and no trick makes it Schneider but not
// Schwarz, and giving up before any trick makes the defenders Schwarz, 48.
TEST(Settlement, DefendersWhoGiveUp)
{
    // clang-format off
    const GameCase cases[] = {
        {"after three tricks with Schneider", international(), CLUBS, 1, 18, tally(70, 3, 10, 1),
         {.defendersGaveUp = true}, 36, 1, 3, false},
        {"after three tricks without Schneider", international(), CLUBS, 1, 18, tally(40, 3, 35, 3),
         {.defendersGaveUp = true}, 24, 0, 2, false},
        {"below 61 the game is won", international(), CLUBS, 1, 18, tally(35, 2, 40, 2),
         {.defendersGaveUp = true}, 24, 0, 2, false},
        {"before the first trick: Schwarz", international(), CLUBS, 1, 18, tally(0, 0, 0, 0),
         {.defendersGaveUp = true}, 48, 2, 4, false},
        {"a declarer without a trick is no Schwarz", international(), CLUBS, 1, 18, tally(5, 0, 40, 2),
         {.defendersGaveUp = true}, 36, 1, 3, false},
        {"with 60 already taken the game stays lost", international(), CLUBS, 1, 18, tally(40, 2, 60, 5),
         {.defendersGaveUp = true}, -48, 0, 2, false},
    };
    // clang-format on
    for (const GameCase& c : cases)
        check(c);
}

// Each side ends with the cards no trick took when the other side gave up.
TEST(Settlement, TheSideThatGivesUpLeavesTheRestToTheOtherOne)
{
    // played holds 35 and 21 points with 8 and 3 cards; the rest of the 120 points and 32 cards go
    // to the side that did not give up, so the defenders get 120 - 35 = 85 points and 32 - 8 = 24
    // cards, or the declarer 120 - 21 = 99 points and 29 cards.
    const SettlementTally played = tally(35, 2, 21, 1);
    struct {
        const char* name;
        bool declarerGaveUp;
        bool defendersGaveUp;
        int declarerPoints, declarerCards, defenderPoints, defenderCards;
    } cases[] = {
        {"played on", false, false, 35, 8, 21, 3},
        {"the declarer gave up", true, false, 35, 8, 85, 24},
        {"the defenders gave up", false, true, 99, 29, 21, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPIELSTRUCT record;
        record.ALSP_AUFGEGEBEN = c.declarerGaveUp;
        record.GEGNER_AUFGEGEBEN = c.defendersGaveUp;
        const SettlementTally counted = record.countedTally(played);
        EXPECT_EQ(counted.declarerPoints, c.declarerPoints);
        EXPECT_EQ(counted.declarerCards, c.declarerCards);
        EXPECT_EQ(counted.defenderPoints, c.defenderPoints);
        EXPECT_EQ(counted.defenderCards, c.defenderCards);
    }
}

// Points and cards per seat come from tricks alone, with the skat's points separate; loser is the
// seat declarer() must report after settling.
struct RamschCase {
    const char* name;
    std::array<int, 3> points;
    std::array<int, 3> cards;
    int skatPoints;
    int bock;
    int value;
    int loser;
};

TEST(Settlement, Ramsch)
{
    // The loser pays its points plus the skat's, 50 + 10 = 60; on a tie the lower seat loses, a
    // seat without cards doubles to 80 × 2 = 160, a seat taking every trick wins 120, and a Bock
    // number doubles again.
    const RamschCase cases[] = {
        {"most points lose, with the skat", {50, 35, 25}, {12, 9, 9}, 10, 0, -60, 0},
        {"tie: the lower seat loses", {20, 45, 45}, {6, 12, 12}, 10, 0, -55, 1},
        {"a Jungfrau doubles", {70, 40, 0}, {15, 15, 0}, 10, 0, -160, 0},
        {"Durchmarsch", {0, 110, 0}, {0, 30, 0}, 10, 0, 120, 1},
        // Seats 1 and 2 without a trick means seat 0 took them all.
        {"seats 1 and 2 took nothing: Durchmarsch of seat 0", {110, 0, 0}, {30, 0, 0}, 10, 0, 120, 0},
        {"Bock doubles", {50, 35, 25}, {12, 9, 9}, 10, 1, -120, 0},
    };
    for (const RamschCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementTally t;
        t.pointsWonBy = c.points;
        t.cardsWonBy = c.cards;
        t.skatPoints = c.skatPoints;
        t.tricksPlayed = 10;
        SPIELSTRUCT record;
        record.SPIELART = SPIELART(GAME_RAMSCH, WIN_LEVEL_WITH_SKAT);
        // Ramsch counts one level whatever the matadors, so -3 does not change the value.
        record.SPITZEN = -3;
        record.BOCKRUNDE_NR = c.bock;
        record.settle(t, withBock());
        EXPECT_EQ(record.SPIELWERT, c.value);
        EXPECT_EQ(record.declarer(), c.loser);
        EXPECT_EQ(record.STUFE_DER_ABRECHNUNG, 1);
        EXPECT_FALSE(record.LOEST_BOCKRUNDE_AUS);
    }
}

// A default record counts as passed in; a given-up game is lost even at value 0, but a positive
// value is not lost although the give-up flag is set.
TEST(Settlement, RecordQueries)
{
    SPIELSTRUCT record;
    EXPECT_TRUE(record.isPassedIn());
    record.SPIELART = SPIELART(GAME_RAMSCH, 0);
    EXPECT_FALSE(record.isPassedIn()) << "Ramsch counts although nobody bid";

    record.SPIELART = DIAMONDS;
    record.SPITZEN = 1;
    record.GEREIZT = 18;
    EXPECT_FALSE(record.isOverbid(international()));
    record.GEREIZT = 20;
    EXPECT_TRUE(record.isOverbid(international()));

    record.SPIELWERT = 0;
    EXPECT_FALSE(record.isLost());
    record.ALSP_AUFGEGEBEN = true;
    EXPECT_TRUE(record.isLost()) << "a given-up game of value 0 is lost";
    record.SPIELWERT = 18;
    EXPECT_FALSE(record.isLost());
}

// The expected values match a single settlement: the overbid diamonds stay at 27 × 2 × 2, -108,
// and grand Schwarz with Bock at 120 × 2 = 240, with the Bock flag still set.
TEST(Settlement, SettlingAgainGivesTheSameResult)
{
    // A game resumed in its settlement is settled a second time.
    const GameCase cases[] = {
        {"overbid", international(), DIAMONDS, 1, 20, tally(80, 7, 40, 3), {.kontra = true}, -108, 0, 3, false},
        {"Schwarz", withBock(), GRAND, 2, 18, tally(120, 10, 0, 0), {.bock = 1}, 240, 2, 5, true},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.name);
        SPIELSTRUCT record = settled(c);
        record.settle(c.pile, c.rules);
        EXPECT_EQ(record.SPIELWERT, c.value);
        EXPECT_EQ(record.STUFE_DER_ABRECHNUNG, c.levelsCounted);
        EXPECT_EQ(record.LOEST_BOCKRUNDE_AUS, c.setsOffBock);
    }
}

TEST(Settlement, TallyFromPile)
{
    STAPEL pile;
    pile.setVh(SEAT_0);
    pile.setSkat(SKAT(18, 17)); // clubs ace and ten: 21 points
    STICH first;
    for (CardId id : {16, 15, 14})
        first.addCard(id);
    // The last seat is the one credited in cardsWonBy, as the expected {3, 3, 0} shows.
    ASSERT_TRUE(pile.addToParty(PARTY_DECLARER, first, SEAT_0, SEAT_0));
    STICH second;
    for (CardId id : {28, 27, 26})
        second.addCard(id);
    ASSERT_TRUE(pile.addToParty(PARTY_DEFENDERS, second, SEAT_0, SEAT_1));

    // fromPile adds the skat's 21 points and two cards to the declarer, 9 + 21 = 30 and 3 + 2 = 5,
    // while pointsWonBy and cardsWonBy hold tricks only.
    const SettlementTally t = SettlementTally::fromPile(pile);
    EXPECT_EQ(t.declarerPoints, 30);
    EXPECT_EQ(t.declarerCards, 5);
    EXPECT_EQ(t.defenderPoints, 25);
    EXPECT_EQ(t.defenderCards, 3);
    EXPECT_EQ(t.tricksPlayed, 2);
    EXPECT_EQ(t.cardsWonBy, (std::array<int, 3>{3, 3, 0}));
    EXPECT_EQ(t.pointsWonBy, (std::array<int, 3>{9, 25, 0}));
    EXPECT_EQ(t.skatPoints, 21);

    // The pile overload of settle reads the global current rules, so international rules are set
    // and the saved ones restored afterwards to leave other tests unaffected.
    const RuleSettings saved = currentRules();
    setCurrentRules(international());
    SPIELSTRUCT record;
    record.ALLEIN = 0;
    record.SPIELART = CLUBS;
    record.SPITZEN = 1;
    record.GEREIZT = 18;
    record.ALSP_AUFGEGEBEN = true;
    record.settle(pile);
    setCurrentRules(saved);
    EXPECT_EQ(record.SPIELWERT, -72) << "given up at 30 points: Schneider";
}

} // namespace
