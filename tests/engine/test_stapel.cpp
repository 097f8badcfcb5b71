// The trick pile: records, tricks in play order, points, XML forms.

#include "skat/engine/Stapel.h"

#include <gtest/gtest.h>
#include <string>
#include <tinyxml2.h>

namespace {

// Parses space-separated card codes, given in play order, into a trick.
STICH trickOf(const std::string& codes)
{
    STICH trick;
    trick.parseCodes(codes);
    return trick;
}

CardId id(const char* code) { return cardIdFromCode(code); }

// A pile of three tricks: VH 1, declarer seat 0 laid away KA and P1.
//  1: seat 1 leads H7, seat 2 H8, seat 0 HA -> declarer (seat 0) takes
//  2: seat 0 leads K7, seat 1 KD, seat 2 K1  -> seat 2 takes (defenders)
//  3: seat 2 leads C7, seat 0 C8, seat 1 CA  -> seat 1 takes (defenders)
STAPEL samplePile()
{
    STAPEL pile;
    pile.setVh(SEAT_1);
    pile.setSkat(SKAT(id("KA"), id("P1")));
    // addToParty takes party, trick, leader and taker in that order, matching the tricks listed
    // above.
    pile.addToParty(PARTY_DECLARER, trickOf("H7 H8 HA"), SEAT_1, SEAT_0);
    pile.addToParty(PARTY_DEFENDERS, trickOf("K7 KD K1"), SEAT_0, SEAT_2);
    pile.addToParty(PARTY_DEFENDERS, trickOf("C7 C8 CA"), SEAT_2, SEAT_1);
    return pile;
}

// Writes the pile, reads it back into back and returns the text. A failed read is reported, but
// the test goes on.
std::string roundTrip(const STAPEL& pile, STAPEL& back)
{
    const std::string xml = streamToXml(pile);
    EXPECT_EQ(streamFromXml(xml, back), STREAM_READ_OK) << xml;
    return xml;
}

} // namespace

TEST(Stapel, RecordsKeepSeatOrderAndTricksComeBackInPlayOrder)
{
    const STAPEL pile = samplePile();
    EXPECT_EQ(pile.trickCount(), 3);
    // Declarer record: skat, then trick 1 as seats 0, 1, 2.
    EXPECT_EQ(pile.recordCount(PARTY_DECLARER), 5);
    // Record places 3 to 5 follow seats 0, 1 and 2, not play order: seat 0's HA comes first
    // although seat 1 led.
    EXPECT_EQ(pile.recordCard(PARTY_DECLARER, 3), id("HA"));
    EXPECT_EQ(pile.recordCard(PARTY_DECLARER, 4), id("H7"));
    EXPECT_EQ(pile.recordCard(PARTY_DECLARER, 5), id("H8"));
    // trick(n) is 1-based and gives back play order, starting with the leader.
    EXPECT_EQ(pile.trick(1).codesText(), "H7 H8 HA");
    EXPECT_EQ(pile.trick(2).codesText(), "K7 KD K1");
    EXPECT_EQ(pile.trick(3).codesText(), "C7 C8 CA");
    // Numbers outside 1..trickCount give an empty trick.
    EXPECT_TRUE(pile.trick(0).isEmpty());
    EXPECT_TRUE(pile.trick(4).isEmpty());
    EXPECT_EQ(pile.leaderOfTrick(3), 2);

    EXPECT_EQ(pile.skat(), SKAT(id("KA"), id("P1")));
    // Trick 1 is worth 11. The declarer record's 32 adds 21 for the skat, which
    // declarerTrickPoints leaves out.
    EXPECT_EQ(pile.declarerTrickPoints(), 11);
    EXPECT_EQ(pile.recordPoints(PARTY_DECLARER), 32);
    // 24 is 13 for trick 2 plus 11 for trick 3.
    EXPECT_EQ(pile.recordPoints(PARTY_DEFENDERS), 24);
    // A seat's points count only the tricks it took, so seat 0 gets 11 without the skat.
    EXPECT_EQ(pile.pointsWonBy(SEAT_0), 11);
    EXPECT_EQ(pile.pointsWonBy(SEAT_2), 13);
    EXPECT_EQ(pile.pointsWonBy(SEAT_1), 11);
    // Seat 1 took one trick of three cards; SEAT_NONE took none.
    EXPECT_EQ(pile.cardsWonBy(SEAT_1), 3);
    EXPECT_EQ(pile.cardsWonBy(SEAT_NONE), 0);

    // Seat 0 played HA, K7 and C8 in tricks 1 to 3.
    EXPECT_EQ(pile.startingHandOf(SEAT_0).cardSet(),
              cardMaskOfId(id("HA")) | cardMaskOfId(id("K7")) | cardMaskOfId(id("C8")));
    EXPECT_EQ(pile.startingHandOf(SEAT_2).cardIdAt(1), id("H8"));
    // A seat number out of range gives an empty hand.
    EXPECT_EQ(pile.startingHandOf(static_cast<Seat>(5)).cardCount(), 0);

    // The skat counts as contained as long as it is not hidden.
    EXPECT_TRUE(pile.containsCard(id("KA")));
    EXPECT_TRUE(pile.containsCard(id("CA")));
    EXPECT_FALSE(pile.containsCard(id("PA")));
    EXPECT_FALSE(pile.containsCard(0));
}

TEST(Stapel, DeclarerTrickPointsLeaveTheSkatOut)
{
    STAPEL pile;
    pile.setVh(SEAT_0);
    pile.setSkat(SKAT(id("KA"), id("P1")));
    pile.addToParty(PARTY_DECLARER, trickOf("HA HK C7"), SEAT_0, SEAT_0);
    // HA, HK and C7 are worth 15 together, and the skat adds nothing to declarerTrickPoints.
    EXPECT_EQ(pile.declarerTrickPoints(), 15);
    // Replacing the skat takes the old points off.
    pile.setSkat(SKAT(id("K7"), id("P7")));
    // Points stay at 15 and the record still has five cards, so setSkat replaces the two skat
    // places instead of adding two more.
    EXPECT_EQ(pile.recordPoints(PARTY_DECLARER), 15);
    EXPECT_EQ(pile.recordCount(PARTY_DECLARER), 5);
}

TEST(Stapel, HiddenSkatIsNeitherShownNorContained)
{
    STAPEL pile = samplePile();
    // A hidden skat is neither returned nor found, while trick cards still are; the written form
    // shows both places as LL.
    pile.setSkatHidden(true);
    EXPECT_TRUE(pile.skat().isEmpty());
    EXPECT_FALSE(pile.containsCard(id("KA")));
    EXPECT_TRUE(pile.containsCard(id("HA")));
    STAPEL back;
    EXPECT_NE(roundTrip(pile, back).find("SKAT=\"LL LL\""), std::string::npos);
}

// A view that does not know the laid-away skat still sees it lie in the
// declarer's pile (two cards, face down): its places travel without its
// cards, before any trick and after some.
TEST(Stapel, AHiddenSkatKeepsItsPlacesWithoutItsCards)
{
    STAPEL skatOnly;
    skatOnly.setVh(SEAT_1);
    skatOnly.setSkat(SKAT(id("KA"), id("P1")));
    // pile is a copy, so hiding its skat leaves skatOnly and samplePile unchanged.
    for (STAPEL pile : {skatOnly, samplePile()}) {
        SCOPED_TRACE(pile.trickCount());
        pile.setSkatHidden(true);
        STAPEL back;
        const std::string xml = roundTrip(pile, back);
        EXPECT_NE(xml.find("SKAT=\"LL LL\""), std::string::npos) << "no card of the skat: " << xml;
        // The record counts survive the round trip, so the two hidden places still travel.
        EXPECT_EQ(back.recordCount(PARTY_DECLARER), pile.recordCount(PARTY_DECLARER));
        EXPECT_EQ(back.recordCount(PARTY_DEFENDERS), pile.recordCount(PARTY_DEFENDERS));
        EXPECT_TRUE(back.skatHidden());
        EXPECT_TRUE(back.skat().isEmpty());
        EXPECT_EQ(back.cardSet(), pile.cardSet());
        for (int n = 1; n <= pile.trickCount(); ++n)
            EXPECT_EQ(back.trick(n), pile.trick(n));
    }
    // Nothing laid away yet: no places.
    STAPEL none;
    // Without setSkat nothing was laid away, so even a hidden skat reads back with no declarer
    // record.
    none.setSkatHidden(true);
    STAPEL back;
    roundTrip(none, back);
    EXPECT_EQ(back.recordCount(PARTY_DECLARER), 0);
}

TEST(Stapel, RemoveLastTrickReopensIt)
{
    STAPEL pile = samplePile();
    // Only the party that took the last trick gives it back; asking the other party returns an
    // empty trick and leaves the pile as it was.
    EXPECT_TRUE(pile.removeLastTrick(PARTY_DECLARER).isEmpty()); // the last trick is the defenders'
    const STICH last = pile.removeLastTrick(PARTY_DEFENDERS);
    EXPECT_EQ(last.codesText(), "C7 C8 CA");
    EXPECT_EQ(pile.trickCount(), 2);
    // The defenders keep 13 from trick 2, and trick 3 no longer has a taker.
    EXPECT_EQ(pile.recordPoints(PARTY_DEFENDERS), 13);
    EXPECT_EQ(pile.takerOfTrick(3), -1);
    EXPECT_EQ(pile.removeLastTrick(PARTY_DEFENDERS).codesText(), "K7 KD K1");
    EXPECT_EQ(pile.removeLastTrick(PARTY_DECLARER).codesText(), "H7 H8 HA");
    // Taking back every trick leaves the two skat cards in the declarer record, and a further call
    // returns an empty trick.
    EXPECT_EQ(pile.recordCount(PARTY_DECLARER), 2); // the skat stays
    EXPECT_TRUE(pile.removeLastTrick(PARTY_DECLARER).isEmpty());
}

TEST(Stapel, RotateSeatsMovesEveryCardWithItsSeat)
{
    STAPEL pile = samplePile();
    // Every seat moves on by one: forehand 1 becomes 2, trick 1's taker 0 becomes 1 and trick 3's
    // taker 1 becomes 2.
    pile.rotateSeats(1);
    EXPECT_EQ(pile.vh(), 2);
    EXPECT_EQ(pile.takerOfTrick(1), 1);
    EXPECT_EQ(pile.takerOfTrick(3), 2);
    // Same play order, every seat moved on by one.
    EXPECT_EQ(pile.trick(1).codesText(), "H7 H8 HA");
    EXPECT_EQ(pile.trick(3).codesText(), "C7 C8 CA");
    // Seat 1 now holds what seat 0 held before the rotation.
    EXPECT_EQ(pile.startingHandOf(SEAT_1).cardSet(), samplePile().startingHandOf(SEAT_0).cardSet());
    // Rotating back by one gives a pile equal to the original.
    pile.rotateSeats(-1);
    EXPECT_EQ(pile, samplePile());
}

TEST(Stapel, WritesTheCurrentFormAndReadsItBack)
{
    STAPEL pile;
    pile.setVh(SEAT_0);
    pile.addToParty(PARTY_DEFENDERS, trickOf("K7 KD K1"), SEAT_0, SEAT_2);
    pile.addToParty(PARTY_DEFENDERS, trickOf("C7 C8 CA"), SEAT_2, SEAT_0);
    STAPEL back;
    // PARTEI holds one party digit per trick (here 1, the defenders) and STICHT holds the taker
    // seats, each padded with slashes to ten places; an empty skat is written LL LL.
    const std::string xml = roundTrip(pile, back);
    EXPECT_EQ(xml, "<STAPEL VH=\"0\" SKAT=\"LL LL\" PARTEI=\"11////////\" STICHT=\"20////////\" "
                   "STICHE=\"K7 KD K1,C7 C8 CA\"/>");
    EXPECT_EQ(back, pile);

    const STAPEL sample = samplePile();
    // In the sample, trick 1 goes to party 0, the declarer, taken by seat 0.
    EXPECT_EQ(roundTrip(sample, back), "<STAPEL VH=\"1\" SKAT=\"KA P1\" PARTEI=\"011///////\" "
                                       "STICHT=\"021///////\" STICHE=\"H7 H8 HA,K7 KD K1,C7 C8 CA\"/>");
    EXPECT_EQ(back, sample);

    // An empty pile writes forehand -1 and no trick attributes.
    EXPECT_EQ(streamToXml(STAPEL()), "<STAPEL VH=\"-1\" SKAT=\"LL LL\"/>");
}

TEST(Stapel, CompactFormReadsPartiesFromTheDeclarer)
{
    const STAPEL sample = samplePile();
    tinyxml2::XMLDocument doc;
    auto* row = doc.NewElement("SPIEL");
    doc.InsertEndChild(row);
    // With a declarer given, writeCompact leaves PARTEI out, because the parties follow from
    // takers and declarer.
    sample.writeCompact(*row, SEAT_0);
    EXPECT_EQ(row->Attribute("PARTEI"), nullptr);

    STAPEL back;
    // With seat 0 as declarer, trick 1 (taken by seat 0) goes to the declarer and tricks 2 and 3
    // to the defenders.
    ASSERT_TRUE(back.readContent(*row, GAME_HEARTS, SEAT_0));
    EXPECT_EQ(back, sample);

    // In Ramsch every trick goes to the first record.
    ASSERT_TRUE(back.readContent(*row, GAME_RAMSCH, SEAT_0));
    EXPECT_EQ(back.partyOfTrick(2), PARTY_DECLARER);
    EXPECT_EQ(back.trick(3).codesText(), "C7 C8 CA");

    // A row without a declarer keeps its parties: nothing else gives them.
    auto* declarerless = doc.NewElement("SPIEL");
    sample.writeCompact(*declarerless, SEAT_NONE);
    ASSERT_NE(declarerless->Attribute("PARTEI"), nullptr);
    ASSERT_TRUE(back.readContent(*declarerless, GAME_HEARTS, SEAT_NONE));
    EXPECT_EQ(back, sample);
}

TEST(Stapel, ReadsOlderForms)
{
    struct Case {
        const char* what;
        const char* xml;
    };
    const STAPEL sample = samplePile();
    // Each older form must read into a pile equal to the sample; the last case shows that
    // characters after a code are ignored, so KAx reads as KA.
    const Case cases[] = {
        {"VH_POS and a SKAT child", "<STAPEL VH_POS=\"1\" PARTEI=\"011///////\" STICHT=\"021///////\" "
                                    "STICHE=\"H7 H8 HA,K7 KD K1,C7 C8 CA\"><SKAT s0=\"KA\" s1=\"P1\"/></STAPEL>"},
        {"owner children and trick elements",
         "<STAPEL VH=\"1\" SKAT=\"KA P1\"><PARTEI_PTR i1=\"0\" i2=\"1\" i3=\"1\" i4=\"255\"/>"
         "<SIEG_PTR i1=\"0\" i2=\"2\" i3=\"1\"/><STICHE><STICH S=\"H7 H8 HA\"/>"
         "<STICH AUSP=\"K7\" ZWEI=\"KD\" DREI=\"K1\"/><STICH><KARTE CODE=\"C7\"/><KARTE CODE=\"C8\"/>"
         "<KARTE CODE=\"CA\"/></STICH></STICHE></STAPEL>"},
        {"records as card lists",
         "<STAPEL VH=\"1\"><PARTEI_PTR i1=\"0\" i2=\"1\" i3=\"1\"/><SIEG_PTR i1=\"0\" i2=\"2\" i3=\"1\"/>"
         "<ALSP><KARTE CODE=\"KA\"/><KARTE CODE=\"P1\"/><KARTE CODE=\"HA\"/><KARTE CODE=\"H7\"/>"
         "<KARTE CODE=\"H8\"/></ALSP><GEGNER><KARTE CODE=\"K7\"/><KARTE CODE=\"KD\"/><KARTE CODE=\"K1\"/>"
         "<KARTE CODE=\"C8\"/><KARTE CODE=\"CA\"/><KARTE CODE=\"C7\"/></GEGNER></STAPEL>"},
        {"codes with trailing characters", "<STAPEL VH=\"1\" SKAT=\"KAx P1y\" PARTEI=\"011///////\" "
                                           "STICHT=\"021///////\" STICHE=\"H7a H8 HA,K7 KD K1,C7 C8 CA\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        STAPEL read;
        ASSERT_EQ(streamFromXml(c.xml, read), STREAM_READ_OK);
        EXPECT_EQ(read, sample);
    }
    // A bare element reads as forehand 1, unlike the -1 an empty pile writes.
    STAPEL bare;
    ASSERT_EQ(streamFromXml("<STAPEL/>", bare), STREAM_READ_OK);
    EXPECT_EQ(bare.vh(), 1);
    EXPECT_EQ(bare.trickCount(), 0);
}

TEST(Stapel, OutOfRangeSeatsAndDamagedTricksAreRefused)
{
    // Forehands outside 0..2, a taker seat of 3, a party of 2, a trick without a party, eleven
    // tricks against ten places and a taker pointer of 9.
    const char* bad[] = {
        "<STAPEL VH=\"3\"/>",
        "<STAPEL VH=\"-2\"/>",
        "<STAPEL VH_POS=\"7\"/>",
        "<STAPEL VH=\"0\" PARTEI=\"1/////////\" STICHT=\"3/////////\" STICHE=\"K7 KD K1\"/>",
        "<STAPEL VH=\"0\" PARTEI=\"2/////////\" STICHT=\"0/////////\" STICHE=\"K7 KD K1\"/>",
        "<STAPEL VH=\"0\" STICHE=\"K7 KD K1\"/>", // a trick without a party
        "<STAPEL VH=\"0\" PARTEI=\"1111111111\" STICHT=\"0000000000\" "
        "STICHE=\"K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,K7 KD K1,"
        "K7 KD K1\"/>", // eleven tricks
        "<STAPEL VH=\"0\"><SIEG_PTR i1=\"9\"/></STAPEL>",
    };
    for (const char* xml : bad) {
        // Starting from the filled sample shows that a refused read clears the pile rather than
        // leaving it as it was.
        STAPEL read = samplePile();
        EXPECT_EQ(streamFromXml(xml, read), STREAM_READ_FAILED) << xml;
        EXPECT_EQ(read.trickCount(), 0) << xml;
    }
    tinyxml2::XMLDocument doc;
    // readContent refuses a taker of 9, and a declarer seat of 4.
    doc.Parse("<SPIEL VH=\"0\" STICHT=\"9/////////\"/>");
    STAPEL read;
    EXPECT_FALSE(read.readContent(*doc.RootElement(), GAME_GRAND, SEAT_0));
    doc.Parse("<SPIEL VH=\"0\" STICHT=\"0/////////\"/>");
    EXPECT_FALSE(read.readContent(*doc.RootElement(), GAME_GRAND, static_cast<Seat>(4)));
}

TEST(Stapel, FullPileAndRecordLimits)
{
    STAPEL pile;
    pile.setVh(SEAT_0);
    pile.setSkat(SKAT(id("K7"), id("K8")));
    // Ten tricks fill the pile; the eleventh is refused, and so is party 5.
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(pile.addToParty(PARTY_DECLARER, trickOf("H7 H8 H9"), SEAT_0, SEAT_0));
    EXPECT_FALSE(pile.addToParty(PARTY_DECLARER, trickOf("H7 H8 H9"), SEAT_0, SEAT_0));
    EXPECT_FALSE(pile.addToParty(5, trickOf("H7 H8 H9"), SEAT_0, SEAT_0));
    EXPECT_EQ(pile.trickCount(), 10);
    // 32 is the two skat cards plus ten tricks of three.
    EXPECT_EQ(pile.recordCount(PARTY_DECLARER), 32);
}
