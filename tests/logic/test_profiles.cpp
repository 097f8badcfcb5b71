// Player profiles: what one replayed game teaches each trait, which rows of
// a score sheet are learned, the XML round trip, the start-up load and the
// queries the heuristics ask.

#include "skat/engine/Liste.h"
#include "skat/engine/Spielkarten.h"
#include "skat/engine/Spielstruct.h"
#include "skat/logic/CharakterCreator.h"
#include "skat/logic/CharakterQuery.h"
#include "skat/logic/HandPatterns.h"
#include "tests/support/PlayedGame.h"
#include "vordix/File.h"
#include "vordix/Folder.h"
#include "vordix/Random.h"
#include "vordix/Stream.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Casts a bare suit number to Suit without a range check, which keeps the card lists in the cases
// below short; the trick comments further down name the cards these numbers build.
constexpr CardId C(int s, Rank r) { return makeCardId(static_cast<Suit>(s), r); }

// One score-sheet row to generate. Ramsch and passed-in rows carry SEAT_NONE as the declarer, and
// a tricks value below 10 gives a game that stopped early.
struct RowSpec {
    GameType type;
    Seat declarer;
    Seat forehand;
    int tricks;
};

// Each row gets its own seed, 11 for the first row, then 12 and so on. Identical specs in one call
// therefore still get separate seeds, and the same list yields the same seeds on every run.
void fillSheet(LISTE& sheet, std::initializer_list<RowSpec> rows)
{
    std::uint32_t seed = 11;
    for (const RowSpec& r : rows) {
        SPIELSTRUCT record;
        // playedGame fills the record and returns the cards, and both go into the sheet together
        // as one row.
        const SPIELKARTEN cards = testsupport::playedGame(seed++, r.type, r.declarer, r.forehand, r.tricks, record);
        sheet.addGame(record, cards, false);
    }
}

// Adds up every cell of the four opening-lead tables. The tests only ask whether the sum is above
// zero, that is, whether this profile learned any lead.
int leadsRecorded(const CHARAKTER& p)
{
    int n = 0;
    for (const LeadTable* t : {&p.leads().ak, &p.leads().al, &p.leads().ck, &p.leads().cl})
        for (const auto& row : *t)
            for (int v : row)
                n += v;
    return n;
}

// Each case builds a fresh store from a one-row sheet, so every expected count is 0 or 1 and shows
// directly whether that single row reached a trait.
TEST(ProfileStore, WhichRowsAreLearned)
{
    struct Case {
        const char* what;
        RowSpec row;
        // Expected games() for both the trumps trait and the asymmetry trait of the declarer's
        // profile; both are checked against this one number.
        int trumpGames; // in the declarer's trait
        int jackGames;
        // Checked in the forehand's profile, not the declarer's, through leadsRecorded.
        bool leadRecorded; // in the forehand's profile
    };
    const Case cases[] = {
        {"a single suit game, row 0, is learned", {GAME_CLUBS, SEAT_0, SEAT_1, 10}, 1, 0, true},
        {"a game stopped before the tenth trick", {GAME_CLUBS, SEAT_0, SEAT_1, 9}, 0, 0, false},
        {"Ramsch", {GAME_RAMSCH, SEAT_NONE, SEAT_1, 10}, 0, 0, false},
        {"a grand reaches the jack trait only", {GAME_GRAND, SEAT_0, SEAT_1, 10}, 0, 1, false},
        {"a declarer in forehand adds no opening lead", {GAME_CLUBS, SEAT_1, SEAT_1, 10}, 1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CHARAKTER_CREATOR store;
        LISTE sheet;
        fillSheet(sheet, {k.row});
        ASSERT_EQ(sheet.rowCount(), 1);
        store.learnFromSheet(sheet);
        // A Ramsch row has no declarer, so seat 0 is used for the lookup; the zero expectations
        // then confirm that seat 0 learned nothing from it.
        const Seat d = isValidSeat(k.row.declarer) ? static_cast<Seat>(k.row.declarer) : SEAT_0;
        // Games are filed under the stored seat numbers.
        const CHARAKTER& declarer = store.profile(d);
        EXPECT_EQ(declarer.trumps().games(), k.trumpGames);
        EXPECT_EQ(declarer.asymmetry().games(), k.trumpGames);
        EXPECT_EQ(declarer.jacks().games(), k.jackGames);
        // Every seat other than the declarer must stay untouched, whatever the row type.
        for (int s = 0; s < 3; ++s)
            if (s != d) {
                EXPECT_EQ(store.profile(s).trumps().games(), 0);
                EXPECT_EQ(store.profile(s).jacks().games(), 0);
            }
        EXPECT_EQ(leadsRecorded(store.profile(k.row.forehand)) > 0, k.leadRecorded);
    }
}

// Seat 0 declares two suit games and seat 2 declares one. The GAME_NONE row with 0 tricks must add
// nothing, so seat 0 counts 2, not 3.
TEST(ProfileStore, EveryRowOfALongerSheetCounts)
{
    CHARAKTER_CREATOR store;
    LISTE sheet;
    fillSheet(sheet, {{GAME_HEARTS, SEAT_0, SEAT_1, 10},
                      {GAME_SPADES, SEAT_0, SEAT_2, 10},
                      {GAME_CLUBS, SEAT_2, SEAT_0, 10},
                      {GAME_NONE, SEAT_NONE, SEAT_1, 0}});
    store.learnFromSheet(sheet);
    EXPECT_EQ(store.profile(0).trumps().games(), 2);
    EXPECT_EQ(store.profile(2).trumps().games(), 1);
    // The trump-count histogram has one entry per learned game, so its sum equals seat 0's two
    // games.
    int shapes = 0;
    for (int n : store.profile(0).trumps().counts().trumpCount)
        shapes += n;
    EXPECT_EQ(shapes, 2);
    // The percentages are computed at the end of the replay.
    int percent = 0;
    for (int p : store.profile(0).trumps().counts().trumpCountPercent)
        percent += p;
    // The range 99 to 100 leaves room for integer rounding across the buckets.
    EXPECT_GE(percent, 99);
    EXPECT_LE(percent, 100);
}

// --- the traits on one game ---------------------------------------------------

// Seat 0 declares clubs. The hands as the trait sees them.
ReplayedGame clubsGame(STAPEL& pile)
{
    // The dealt hands equal the final hands, so no skat exchange changes what the trait sees. g
    // only points to the pile, so the caller's pile must outlive g.
    ReplayedGame g;
    g.declarer = SEAT_0;
    g.type = GAME_CLUBS;
    g.finalHands = {cardMaskOfId(C(1, 4)) | suitMask(SUIT_CLUBS) | cardMaskOfId(C(2, 8)) | cardMaskOfId(C(2, 1)),
                    cardMaskOfId(C(2, 2)) | cardMaskOfId(C(2, 3)) | cardMaskOfId(C(2, 7)),
                    cardMaskOfId(C(3, 8)) | cardMaskOfId(C(3, 1))};
    g.dealtHands = g.finalHands;
    g.pile = &pile;
    return g;
}

// The winner's position within the trick is turned into a seat counted from the leader. The trick
// then goes to the declarer's party only when that seat is the declarer. In trick 1 the club seven
// is second in the trick, so seat 1 takes it and the trick goes to the defenders.
void addTrick(STAPEL& pile, Seat leader, std::initializer_list<CardId> cards, GameType type, Seat declarer)
{
    STICH t;
    for (CardId c : cards)
        t.addCard(c);
    const Seat taker = seatAfter(leader, t.winner(type));
    pile.addToParty(taker == declarer ? PARTY_DECLARER : PARTY_DEFENDERS, t, leader, taker);
}

TEST(ProfileTraits, RuffsCountOnlyDefenderTrumpsOnPlainLeadsTheyTook)
{
    STAPEL pile;
    pile.setVh(SEAT_0);
    // 1: the declarer leads the spades ace, seat 1 ruffs with the clubs 7: a ruff.
    addTrick(pile, SEAT_0, {C(2, 8), C(1, 1), C(2, 1)}, GAME_CLUBS, SEAT_0);
    // 2: seat 1 leads hearts, the declarer trumps: its party took it.
    addTrick(pile, SEAT_1, {C(3, 8), C(3, 1), C(1, 8)}, GAME_CLUBS, SEAT_0);
    // 3: seat 0 leads a trump: not a side-suit lead.
    addTrick(pile, SEAT_0, {C(1, 2), C(1, 3), C(2, 2)}, GAME_CLUBS, SEAT_0);
    // 4: seat 1 leads hearts, seat 2 ruffs with a jack and the declarer,
    // third in this trick, trumps too: its own card is a trump.
    addTrick(pile, SEAT_1, {C(3, 6), C(1, 4), C(1, 7)}, GAME_CLUBS, SEAT_0);
    // Of the four tricks only the first meets every condition: a plain lead, a defender's trump,
    // and the defenders taking the trick. So exactly one ruff is counted.
    F_ALSP_TRUMPFKARTEN_UND_BEIBLATT trait;
    trait.reset(SEAT_0);
    ReplayedGame g = clubsGame(pile);
    trait.recordGame(g);
    int ruffs = 0;
    for (int n : trait.counts().ruffCount)
        ruffs += n;
    EXPECT_EQ(ruffs, 1);
    EXPECT_EQ(trait.games(), 1);
    // Another seat's trait learns nothing from this game.
    F_ALSP_TRUMPFKARTEN_UND_BEIBLATT other;
    // Reset to seat 1, who did not declare, so recordGame leaves the game count at 0.
    other.reset(SEAT_1);
    other.recordGame(g);
    EXPECT_EQ(other.games(), 0);
}

TEST(ProfileTraits, AsymmetryOfHoldings)
{
    STAPEL pile;
    F_ALSP_ASYMETRIE_ALSP_GG trait;
    trait.reset(SEAT_0);
    ReplayedGame g;
    g.declarer = SEAT_0;
    g.type = GAME_CLUBS;
    g.pile = &pile;
    // Declarer: spades 7 8 (two low cards), void in hearts and diamonds.
    g.finalHands = {cardMaskOfId(C(2, 1)) | cardMaskOfId(C(2, 2)), cardMaskOfId(C(2, 8)), 0u};
    trait.recordGame(g);
    // Pattern bits as in suitPatternText below: ace 32, ten 16, king 8, queen 4, and the number of
    // low cards in the lowest two bits. The ace alone is 32, and the declarer's two low cards give
    // pattern 2.
    const int defenderSpades = suitPatternIndex(cardMaskOfId(C(2, 8))); // the ace alone: 32
    EXPECT_EQ(trait.counts().pairCount[static_cast<std::size_t>(defenderSpades)][2], 1);
    // The declarer holds two of the three low ranks, so each low rank gets 2/3 against holding 32.
    for (Rank k = RANK_SEVEN; k <= RANK_NINE; ++k)
        EXPECT_DOUBLE_EQ(
            trait.counts().cardAbsolute[static_cast<std::size_t>(k)][static_cast<std::size_t>(defenderSpades)],
            2.0 / 3);
    EXPECT_EQ(trait.counts().cardAbsolute[RANK_QUEEN][static_cast<std::size_t>(defenderSpades)], 0.0);
    // Void in hearts and diamonds, against two empty defender holdings each.
    EXPECT_EQ(trait.counts().cardAbsolute[0][0], 4.0);
    trait.computePercentages();
    // With one game, 2/3 of 100 comes out as 66, so the percentage is truncated rather than
    // rounded.
    EXPECT_EQ(trait.counts().cardHeldPercent[RANK_SEVEN][static_cast<std::size_t>(defenderSpades)], 66.0);
}

// With a zero game base, computePercentages must leave every percentage at 0 on traits that were
// never reset or fed.
TEST(ProfileTraits, NoGamesLeaveEveryPercentageZero)
{
    F_ALSP_TRUMPFKARTEN_UND_BEIBLATT trumps;
    GR_ALSP_BUBEN_UND_BEIBLATT jacks;
    trumps.computePercentages();
    jacks.computePercentages();
    EXPECT_EQ(trumps.counts().thirdSuitVoidPercent, 0);
    for (int p : trumps.counts().trumpCountPercent)
        EXPECT_EQ(p, 0);
    for (int p : jacks.counts().jackRuffPercent)
        EXPECT_EQ(p, 0);
}

// --- XML ----------------------------------------------------------------------

TEST(ProfileXml, RoundTrip)
{
    CHARAKTER written;
    // A fixed seed gives the same table contents on every run.
    std::mt19937 rng(5);
    auto fill = [&](auto& table) {
        for (auto& row : table)
            for (int& v : row)
                v = static_cast<int>(rng() % 1000);
    };
    TrumpTraitCounts trumps;
    // Trump counts run from 0 to 10, so eleven entries are filled.
    for (std::size_t t = 0; t <= 10; ++t) {
        trumps.trumpCount[t] = static_cast<int>(rng() % 500);
        trumps.trumpCountPercent[t] = static_cast<int>(rng() % 101);
    }
    trumps.thirdSuitVoidPercent = 37;
    written.restoreTrumps(trumps);
    AsymmetryTraitCounts asymmetry;
    fill(asymmetry.pairCount);
    written.restoreAsymmetry(asymmetry);
    OpeningLeadTables leads;
    fill(leads.ak);
    fill(leads.al);
    fill(leads.ck);
    fill(leads.cl);
    written.restoreLeads(leads);
    const std::string text = streamToXml(written);
    ASSERT_FALSE(text.empty());
    CHARAKTER read;
    ASSERT_EQ(streamFromXml(text, read), STREAM_READ_OK);
    EXPECT_EQ(read.trumps().counts().trumpCount, trumps.trumpCount);
    EXPECT_EQ(read.trumps().counts().trumpCountPercent, trumps.trumpCountPercent);
    EXPECT_EQ(read.trumps().counts().thirdSuitVoidPercent, 37);
    EXPECT_EQ(read.asymmetry().counts().pairCount, asymmetry.pairCount);
    EXPECT_EQ(read.leads().ak, leads.ak);
    EXPECT_EQ(read.leads().al, leads.al);
    EXPECT_EQ(read.leads().ck, leads.ck);
    EXPECT_EQ(read.leads().cl, leads.cl);

    // A document without the lead statistics reads them as empty.
    CHARAKTER partial;
    // A lead value is put in before reading. Reading a document without lead statistics must then
    // clear it to 0 rather than keep it.
    OpeningLeadTables old;
    old.ak[1][1] = 9;
    partial.restoreLeads(old);
    // r3 c4 is read into pairCount[3][4].
    ASSERT_EQ(streamFromXml("<Charakter><AlspGG><r3 c4=\"2\"/></AlspGG></Charakter>", partial), STREAM_READ_OK);
    EXPECT_EQ(partial.leads().ak[1][1], 0);
    EXPECT_EQ(partial.asymmetry().counts().pairCount[3][4], 2);
    EXPECT_EQ(partial.trumps().counts().trumpCount[0], 0);
}

// --- start-up load --------------------------------------------------------------

class ProfileLoad : public ::testing::Test {
protected:
    // One folder per process, shared by the tests of this fixture and removed whole in TearDown.
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("skat-profiles-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes a generated sheet to folder/name through the vordix folder and file types and returns
    // the full path. A failed save is reported as a test failure but still returns the path.
    fs::path save(std::initializer_list<RowSpec> rows, const char* name)
    {
        LISTE sheet;
        fillSheet(sheet, rows);
        VORDIX_FOLDER dir;
        dir.setPath(vordix::wideFromPath(folder));
        sheet.setFile(VORDIX_FILE(dir, vordix::wideFromPath(fs::path(name))));
        sheet.setModified(true);
        EXPECT_TRUE(sheet.save());
        return folder / name;
    }
    fs::path folder;
};

// The user sheet holds one seat-0 game and the shipped sheet holds two, so 3 proves that both were
// replayed. Only a shipped sheet that loads sets the loaded flag.
TEST_F(ProfileLoad, TheShippedSheetSetsTheFlag)
{
    const fs::path user = save({{GAME_HEARTS, SEAT_0, SEAT_1, 10}}, "user.skt");
    const fs::path shipped = save({{GAME_SPADES, SEAT_0, SEAT_2, 10}, {GAME_CLUBS, SEAT_0, SEAT_1, 10}}, "shipped.skt");
    CHARAKTER_CREATOR store;
    EXPECT_FALSE(store.loaded());
    EXPECT_TRUE(loadProfiles(store, user, shipped));
    EXPECT_TRUE(store.loaded());
    EXPECT_EQ(store.profile(0).trumps().games(), 3) << "both sheets replayed";

    CHARAKTER_CREATOR without;
    // With the shipped sheet missing, the call fails and the flag stays clear, yet the user's
    // single game is still learned.
    EXPECT_FALSE(loadProfiles(without, user, folder / "missing.skt"));
    EXPECT_FALSE(without.loaded());
    EXPECT_EQ(without.profile(0).trumps().games(), 1) << "the user's sheet was still learned";
}

TEST_F(ProfileLoad, TraitReportsAreWrittenThroughATemporaryFile)
{
    // Seat 0 declares all three games, two suit games and one grand. This gives the two Allein
    // games and the single grand game checked in report 0.
    const fs::path sheet =
        save({{GAME_SPADES, SEAT_0, SEAT_2, 10}, {GAME_CLUBS, SEAT_0, SEAT_1, 10}, {GAME_GRAND, SEAT_0, SEAT_2, 10}},
             "h.skt");
    CHARAKTER_CREATOR store;
    // An empty user path, so only this sheet is replayed.
    ASSERT_TRUE(loadProfiles(store, {}, sheet));
    // One report file is written per profile, and the count of files written is returned.
    EXPECT_EQ(store.writeReports(folder), 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Charakter_Log0", "Charakter_Log1", "Charakter_Log2", "h.skt"}))
        << "no temporary file is left behind";

    std::ifstream in(folder / "Charakter_Log0");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string rule(32, '-');
    // rfind with position 0 matches only at the very start, so the trumps section must open the
    // report and its base must equal the profile's game count.
    EXPECT_EQ(text.rfind(rule + "\nF_ALSP_TRUMPFKARTEN_UND_BEIBLATT\n" + rule
                             + "\nBasis: " + std::to_string(store.profile(0).trumps().games()) + " Allein-Spiele\n",
                         0),
              0u);
    EXPECT_NE(text.find(rule + "\nGR_ALSP_BUBEN_UND_BEIBLATT\n" + rule + "\nBasis: 1 Grand-Spiele\n"),
              std::string::npos);
    EXPECT_NE(text.find(rule + "\nF_ALSP_ASYMETRIE_ALSP_GG\n"), std::string::npos);

    // A folder that does not exist gets no report and no stray file.
    EXPECT_EQ(store.writeReports(folder / "missing"), 0);
    // Writing into a folder that does not exist writes nothing and creates no folder.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(ProfileReports, LinesFollowTheCounts)
{
    // The pattern with nothing set gives an empty text. 63 sets every bit, with 3 low cards, and
    // so gives all seven letters.
    EXPECT_EQ(suitPatternText(0), L"");
    EXPECT_EQ(suitPatternText(38), L"AD87"); // ace (32), queen (4), two low cards
    EXPECT_EQ(suitPatternText(42), L"AK87");
    EXPECT_EQ(suitPatternText(63), L"A1KD987");
    EXPECT_EQ(suitPatternText(3), L"987");

    TrumpTraitCounts counts;
    // Four games in all, set through restore: three with 6 trumps and one with 5. This gives 75%
    // and 25%.
    counts.trumpCount[6] = 3;
    counts.trumpCount[5] = 1;
    // The third side-suit length is 10 minus the trumps and the first two lengths, so 6 - 2 1
    // prints as 6 - 2 1 1. A third length of 0 in the 6 - 3 1 game gives the 25% chance that the
    // third suit is void.
    counts.shape[6][2][1] = 3;
    counts.shape[6][3][1] = 1;
    // The only holding counted, so AK87 stands at 100%.
    counts.holdingCount[42] = 1;
    F_ALSP_TRUMPFKARTEN_UND_BEIBLATT trumps;
    trumps.restore(4, counts);
    trumps.computePercentages();
    std::wstring log;
    trumps.writeReport(log);
    EXPECT_NE(log.find(L"Zahl der Trumpfkarten bei Alsp; Prozent (Absolut) \n5 Trumpfkarten:  25% (  1)\n"
                       L"6 Trumpfkarten:  75% (  3)\n"),
              std::wstring::npos);
    // Longest side suit first; the third length follows from the trumps.
    EXPECT_NE(
        log.find(L"6 Trumpf (4 Spiele):\n 6 - 3 1 0 =  25% (  1)\n 6 - 2 1 1 =  75% (  3)\n7 Trumpf (0 Spiele):\n"),
        std::wstring::npos);
    EXPECT_NE(log.find(L"Startwahrscheinlichkeit, dass dritte Farbe frei: 25%\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"     AK87: 100.0% (  1)\n"), std::wstring::npos);

    GR_ALSP_BUBEN_UND_BEIBLATT jacks;
    log.clear();
    jacks.writeReport(log);
    // With no grand games, the report ends right after the Basis line.
    EXPECT_EQ(log.substr(log.find(L"Basis")), L"Basis: 0 Grand-Spiele\n") << "nothing more without games";

    // In the relative table the own holding's ranks stand blank.
    F_ALSP_ASYMETRIE_ALSP_GG asymmetry;
    log.clear();
    asymmetry.writeReport(log);
    // Default counts print zeros, and the relative table leaves some cells blank in place of a
    // number.
    EXPECT_NE(log.find(L"        A   0   0   0   0   0   0   0   0 \n"), std::wstring::npos);
    EXPECT_NE(log.find(L"        A   0   0   0   0   0   0   0     \n"), std::wstring::npos);
}

// --- queries --------------------------------------------------------------------

PrognosisSituation defenderView()
{
    PrognosisSituation g;
    g.type = GAME_CLUBS;
    g.declarer = SEAT_0;
    g.self = SEAT_1;
    g.firstLeader = SEAT_2;
    g.hands[1] = cardMaskOfId(C(2, 8)) | cardMaskOfId(C(3, 1));
    return g;
}

TEST(ProfileQueries, FillTheWholeVectorOnEveryPath)
{
    CHARAKTER_CREATOR store;
    CHARAKTER_QUERY_API query(&store);
    const PrognosisSituation g = defenderView();
    // Zeros, not what the vector held: before the profiles are loaded, and
    // loaded but without data.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded, no data" : "not loaded");
        store.setLoaded(loaded);
        double out[9];
        // Pre-filling with 7.0 shows any slot the query left unwritten, because only zeros are
        // expected.
        std::fill(out, out + 9, 7.0);
        // The locator returns -1 for every card, so no card is taken as known to lie anywhere.
        query.declarerCardChances(out, SUIT_SPADES, g, [](CardId, int) { return -1; });
        EXPECT_EQ(std::count(out, out + 9, 0.0), 9);
        std::fill(out, out + 9, 7.0);
        query.forehandCardChances(out, C(3, 5), SUIT_HEARTS, g);
        EXPECT_EQ(std::count(out, out + 9, 0.0), 9);
        // Both paths must also give a zero void percentage.
        EXPECT_EQ(query.thirdSuitVoidPercent(SEAT_0), 0);
    }
}

TEST(ProfileQueries, DeclarerChancesFromTheAsymmetryOfTheDeclarersProfile)
{
    CHARAKTER_CREATOR store;
    store.setLoaded(true);
    // Seat 0's profile is profile 2. Against my spades ace alone (32) the
    // declarer held K Q (12) three times and was void once.
    AsymmetryTraitCounts counts;
    // Four games against holding 32, three with K Q and one void. This gives 3/4 for the king and
    // queen and 1/4 for slot 0, the void.
    counts.pairCount[32][12] = 3;
    counts.pairCount[32][0] = 1;
    store.profile(2).restoreAsymmetry(counts);
    CHARAKTER_QUERY_API query(&store);
    double out[9];
    query.declarerCardChances(out, SUIT_SPADES, defenderView(), [](CardId, int) { return -1; });
    EXPECT_DOUBLE_EQ(out[0], 0.25);
    EXPECT_DOUBLE_EQ(out[RANK_QUEEN], 0.75);
    EXPECT_DOUBLE_EQ(out[RANK_KING], 0.75);
    // No game shows the declarer holding the ace, so its chance stays 0.
    EXPECT_EQ(out[RANK_ACE], 0.0);
    // A king known to lie with the other defender does not count.
    query.declarerCardChances(out, SUIT_SPADES, defenderView(),
                              [](CardId c, int place) { return c == C(2, 6) && place == 2 ? 100 : -1; });
    EXPECT_DOUBLE_EQ(out[RANK_KING], 0.0);
    EXPECT_DOUBLE_EQ(out[RANK_QUEEN], 0.75);
    // A holding row never seen gives zeros.
    query.declarerCardChances(out, SUIT_DIAMONDS, defenderView(), [](CardId, int) { return -1; });
    for (double v : out)
        EXPECT_EQ(v, 0.0);
}

} // namespace

#ifdef SKAT_HISTORY_SHEET
// Built only when SKAT_HISTORY_SHEET is defined. The sheet is replayed with no user sheet.
TEST(ProfileLoadShipped, TheShippedHistoryTeachesTheProfiles)
{
    CHARAKTER_CREATOR store;
    ASSERT_TRUE(loadProfiles(store, {}, SKAT_HISTORY_SHEET));
    EXPECT_TRUE(store.loaded());
    int suitGames = 0, grands = 0;
    // Adds suit and grand games over all three profiles, so the total does not depend on which
    // seats declared.
    for (int k = 0; k < 3; ++k) {
        const CHARAKTER& p = store.profile(k);
        suitGames += p.trumps().games();
        grands += p.jacks().games();
    }
    EXPECT_GT(suitGames + grands, 10) << "most of the 36 games are learned";
}
#endif
