// The words the main window writes on the table: balloon lines, the game
// information line, the title line and the seat roles, composed from a
// table whose state each case sets; a guest names every seat's role as the
// host does.

#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/net/GameMessages.h"
#include "skat/net/SkatNetworkMessage.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableTexts.h"
#include "tests/support/ChangeMode.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_texts::balloonLines;
using table_texts::gameInfoLine;
using table_texts::gameTitle;
using table_texts::illegalCardNotice;
using table_texts::InfoLineContext;
using table_texts::seatRoleText;

namespace {

using Lines = std::vector<std::wstring>;

// With false as the second argument the text is split at every bar. Runs of bars and bars at
// either end give no empty line, so a text of bars only yields no lines at all.
TEST(BalloonLines, BarsSeparateTheOverlayMessageAndEmptyRunsAreDropped)
{
    // Each case pairs an input with the exact lines expected, in order.
    const struct {
        const wchar_t* text;
        Lines lines;
    } cases[] = {
        {L"Kontra|von|Torvo", {L"Kontra", L"von", L"Torvo"}},
        {L"Kontra||von||Torvo", {L"Kontra", L"von", L"Torvo"}},
        {L"|Kontra|von|Torvo|", {L"Kontra", L"von", L"Torvo"}},
        {L"ohne Trenner", {L"ohne Trenner"}},
        {L"||", {}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE takes a narrow string, so each wchar_t is copied into a char; these case
        // texts are plain letters, bars and blanks.
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(balloonLines(c.text, false), c.lines);
    }
}

// With true the text is wrapped instead. Its 61 characters break after 'Buben' (24 characters; the
// blank at index 24 ends the line), then after 'jetzt' (20 characters, since adding 'sofort' would
// reach 27). That leaves 'sofort aus, ha!' for the third line.
TEST(BalloonLines, SeatTextsWrapAtTheLastBlankWithinTwentyFiveCharacters)
{
    const std::wstring text = L"Ich habe den Kreuz Buben und spiele ihn jetzt sofort aus, ha!";
    // At 60 or more characters the text cannot fit into two lines of 25, so at least three lines
    // must come out.
    ASSERT_GE(text.size(), 60u);
    const Lines lines = balloonLines(text, true);
    ASSERT_GE(lines.size(), 3u);
    std::wstring joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LE(lines[k].size(), 25u);
        EXPECT_FALSE(lines[k].empty());
        // Rejoining with one blank per break gives back the original only if each break took
        // exactly one blank and no other character was lost or added.
        joined += (k ? L" " : L"") + lines[k];
        // The line ends where a blank stood (or at the end).
        if (k + 1 < lines.size()) {
            EXPECT_EQ(text[joined.size()], L' ');
        }
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines[0], L"Ich habe den Kreuz Buben");
}

// A word with no blank inside 25 characters is cut hard at 25: 30 characters give 25 plus 5.
// Exactly 25 still fit on one line, so the limit is inclusive.
TEST(BalloonLines, AWordLongerThanALineIsCutWithoutLosingACharacter)
{
    const std::wstring word(30, L'x');
    EXPECT_EQ(balloonLines(word, true), (Lines{std::wstring(25, L'x'), std::wstring(5, L'x')}));
    EXPECT_EQ(balloonLines(std::wstring(25, L'y'), true), Lines{std::wstring(25, L'y')});
    EXPECT_EQ(balloonLines(L"kurz", true), Lines{L"kurz"});
    // A blank at a line's first place does not end the line.
    EXPECT_EQ(balloonLines(L" " + std::wstring(29, L'z'), true),
              (Lines{L" " + std::wstring(24, L'z'), std::wstring(5, L'z')}));
}

// Every test starts from a server table with standard seating in the card-play state. Each test
// changes the state it needs through changeState.
class TableTexts : public ::testing::Test {
protected:
    // Points the program folder once for the whole suite at skat/windows under the build
    // directory. The teardown clears it again so no later suite inherits it.
    static void SetUpTestSuite()
    {
        WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
    }
    static void TearDownTestSuite() { WIN_FILEPATH::setProgramFolder(L""); }

    void SetUp() override
    {
        table.standardSeating();
        table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    }

    // Appends n default game rows to the sheet. The round number in the info line is derived from
    // this row count: with 2 rows it reads 'Runde 3' while a game runs.
    void addRows(int n)
    {
        table.changeState([n](TableState& state) {
            for (int i = 0; i < n; ++i)
                state.sheet.addGame(SPIELSTRUCT(), SPIELKARTEN(), true);
        });
    }
    // Names come from the table's own players and texts from skat::text, so the expectations do
    // not depend on the wording of either.
    std::wstring name(Seat seat) { return table.playerAtSeat(seat)->name(); }
    static std::wstring t(TextKey key) { return skat::text(key); }

    // gtest builds a fresh fixture for each test, so every test gets a table of its own.
    SKATTISCH_SERVER table;
};

// Walks the info line through the table's modes in sequence. Each step changes only a few
// settings, so later steps inherit earlier ones unless they reset them.
TEST_F(TableTexts, TheInfoLineNamesTheKindOfGame)
{
    addRows(2);
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), L"Runde 3") << "one more than the rows while the game runs";
    table.setCurrentIndex(STATE_ABRECHNUNG);
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), L"Runde 2") << "the row count once it is booked";
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    // Made free on its way, it is no round of the sheet any longer.
    table.changeState([](TableState& state) { state.modus.setFreeGame(true); });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), t(TextKey::Modus_Freies_Spiel));
    // The free-game flag is cleared again so that the mode settings below decide the line alone.
    table.changeState([](TableState& state) { state.modus.setFreeGame(false); });

    // changeMode applies the lambda to the mode's settings inside the state change. The repeat
    // flag together with MODE_REPEAT gives the repeat text followed by the last-game text.
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
            mode.repeatFlag = true;
            mode.mode = MODE_REPEAT;
        });
    });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}),
              t(TextKey::Modus_Wiederholung) + L" " + t(TextKey::Modus_Wdh_Des_Letzten_Spieles));
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
            mode.repeatFlag = false;
            mode.mode = MODE_FREE_GAME;
        });
    });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), t(TextKey::Modus_Freies_Spiel));

    // A stored game in exercise mode with deviationIndex -1 appends the first text of the stored
    // record to the replay word. Setting deviationIndex to 3 next replaces that title with the
    // as-free-game text.
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) {
            mode.mode = MODE_STORED_GAME;
            mode.exerciseFlag = true;
            mode.storedGame.record.texts()[0] = L"Übung 7";
            mode.deviationIndex = -1;
        });
    });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), t(TextKey::Modus_Nachspielen) + L" Übung 7");
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.deviationIndex = 3; });
    });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}),
              t(TextKey::Modus_Nachspielen) + L" " + t(TextKey::Modus_als_Freies_Spiel));

    // Leaving exercise mode with sheet row 1's deal as the stored game turns the line back into a
    // repeat. rfind at position 0 only checks that the line starts with the repeat word.
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [&state](SPIELMODUS::Settings& mode) {
            mode.exerciseFlag = false;
            mode.storedGameFlag = true;
            mode.storedGame.deal = state.sheet.rowAt(1).deal;
        });
    });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}).rfind(t(TextKey::Modus_Wiederholung), 0), 0u);
}

// Four rows make the running game 'Runde 5'. BOCKRUNDE_NR counts the Bock rounds still left, and
// the shown number counts up as that value falls: 3 left shows Bockrunde 1, 1 left shows Bockrunde
// 3, and 0 shows no Bock part. The short form writes 'Bock' instead.
TEST_F(TableTexts, BockRoundsCountUpAndVanishPastTheListEnd)
{
    addRows(4);
    const struct {
        int left;
        bool shortForm;
        const wchar_t* line;
    } cases[] = {
        {3, false, L"Runde 5 (Bockrunde 1)"},
        {2, false, L"Runde 5 (Bockrunde 2)"},
        {1, false, L"Runde 5 (Bockrunde 3)"},
        {1, true, L"Runde 5 (Bock 3)"},
        {0, false, L"Runde 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        table.changeState([&c](TableState& state) { state.record.BOCKRUNDE_NR = c.left; });
        InfoLineContext context;
        context.shortForm = c.shortForm;
        EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), c.line);
    }
    // 33 more rows make 37, past the 36 that the check names. With Bock rounds still pending, the
    // whole line is then empty.
    addRows(33);
    table.changeState([](TableState& state) { state.record.BOCKRUNDE_NR = 2; });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), {}), L"") << "a sheet of more than 36 rows";
}

// One row, so every line here starts with 'Runde 2'. The context supplies what the window is
// asking of the user; the record supplies what the game holds.
TEST_F(TableTexts, TheInfoLineSaysWhatTheTableIsDoing)
{
    addRows(1);
    InfoLineContext context;
    // In bidding mode 2 the offered value follows the offered-value text. Mode 1 leaves it out
    // because the user names the value.
    context.inputMode = INPUT_BID;
    context.biddingMode = 2;
    context.offeredValue = 18;
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2 - " + t(TextKey::Status_Geboten_Wert) + L" 18");
    context.biddingMode = 1;
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2") << "the user names a value: nothing offered";
    // While the declarer chooses between Skat and hand, the value reached comes from the record's
    // GEREIZT, not from the context.
    context.inputMode = INPUT_SKAT_OR_HAND;
    table.changeState([](TableState& state) { state.record.GEREIZT = 23; });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2 - " + t(TextKey::Status_Gereiz_Wert) + L" 23");

    context.inputMode = INPUT_CARD_PLAY;
    // With ALLEIN 1 the expected line uses the you-play text. KONTRA_WER 0 puts seat 0's name
    // after 'von', and Re follows Kontra.
    table.changeState([](TableState& state) {
        state.record.ALLEIN = 1;
        state.record.SPIELART = SPIELART(GAME_CLUBS, 2);
        state.record.KONTRA = true;
        state.record.KONTRA_WER = 0;
        state.record.RE = true;
    });
    // Game names come from SKAT_TEXT, the same source the window uses, so the expectations stay
    // independent of the language file.
    const std::wstring clubs = SKAT_TEXT::instance().gameTypeName(GAME_CLUBS);
    // Kontra stands apart from the game ("Kazzle spielt Herz, Kontra von
    // Torvo"), not run on after its name.
    const std::wstring kontra = L", " + t(TextKey::Element_Kontra);
    const std::wstring re = L", " + t(TextKey::Element_Re);
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2 - " + t(TextKey::Status_Du_spielst) + L" " + clubs
                                                               + L" " + t(TextKey::Element_Hand) + kontra + L" "
                                                               + t(TextKey::Element_von) + L" " + name(SEAT_0) + re);
    context.shortForm = true;
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2 - " + t(TextKey::Status_Du_spielst) + L" " + clubs
                                                               + L" " + t(TextKey::Element_Hand) + kontra + re)
        << "the short form leaves out who said Kontra";

    context.shortForm = false;
    // Another declarer, seat 2, is named before 'spielt'. A grand ouvert is written with the
    // grand's type name, then Hand, then the ouvert text.
    table.changeState([](TableState& state) {
        state.record.ALLEIN = 2;
        state.record.KONTRA = false;
        state.record.RE = false;
        state.record.SPIELART = SPIELART(GAME_GRAND_OUVERT, 5);
    });
    const std::wstring grand = SKAT_TEXT::instance().gameTypeName(GAME_GRAND);
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context),
              L"Runde 2 - " + name(SEAT_2) + L" " + t(TextKey::Status_spielt) + L" " + grand + L" "
                  + t(TextKey::Element_Hand) + L" " + t(TextKey::Element_ouvert));
    // A Ramsch line names only the game type and no declarer. At the result input the line holds
    // only the round.
    table.changeState([](TableState& state) { state.record.SPIELART = SPIELART(GAME_RAMSCH, 0); });
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context),
              L"Runde 2 - " + SKAT_TEXT::instance().gameTypeName(GAME_RAMSCH));
    context.inputMode = INPUT_GAME_RESULT;
    EXPECT_EQ(gameInfoLine(TableSnapshot(table), context), L"Runde 2");
}

// gameTitle takes the input mode, whether the declarer is local, whether this is the first lead,
// and the theme. Only card play gives a title. Kontra, with its caller, and Re appear only in the
// local declarer's title.
TEST_F(TableTexts, TheTitleLineFollowsTheDeclarerAndTheMoment)
{
    table.changeState([](TableState& state) {
        state.record.SPIELART = SPIELART(GAME_SPADES, 3);
        state.record.KONTRA = true;
        state.record.KONTRA_WER = 2;
        state.record.RE = true;
    });
    // With 3 as the second SPIELART value, the expected game part carries both the Hand text and
    // the announced-schneider text.
    const std::wstring game = SKAT_TEXT::instance().gameTypeName(GAME_SPADES) + L" " + t(TextKey::Element_Hand);
    const std::wstring level = L" " + t(TextKey::Element_schneider_ang);
    const std::wstring kontra = L", " + t(TextKey::Element_Kontra) + L" " + t(TextKey::Element_von) + L" "
                                + name(SEAT_2) + L", " + t(TextKey::Element_Re);
    const std::wstring lead = L" - " + t(TextKey::Status_Du_spielst_Aus);
    const std::wstring own = t(TextKey::Status_Du_spielst) + L" " + game + level + kontra;
    // The table stays the same across cases; only gameTitle's arguments change. Theme 4 drops
    // 'spielt' for another declarer, while theme 3 keeps it.
    const struct {
        const char* name;
        InputMode mode;
        bool local;
        bool firstLead;
        int theme;
        std::wstring title;
    } cases[] = {
        {"local declarer", INPUT_CARD_PLAY, true, false, 3, own},
        {"local declarer at the first lead", INPUT_CARD_PLAY, true, true, 3, own + lead},
        {"another declarer", INPUT_OTHERS_PLAY, false, false, 3, t(TextKey::Status_spielt) + L" " + game},
        {"another declarer, mono theme", INPUT_OTHERS_PLAY, false, false, 4, game},
        {"before card play", INPUT_PUT_AWAY_DONE, true, false, 3, L""},
        {"settlement", INPUT_GAME_RESULT, true, false, 3, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gameTitle(TableSnapshot(table), c.mode, c.local, c.firstLead, c.theme), c.title);
    }
    // With KONTRA_WER -1 the whole Kontra part is dropped, Re included, even though RE is still
    // set.
    table.changeState([](TableState& state) { state.record.KONTRA_WER = -1; });
    EXPECT_EQ(gameTitle(TableSnapshot(table), INPUT_CARD_PLAY, true, false, 3),
              t(TextKey::Status_Du_spielst) + L" " + game + level)
        << "no Kontra nor Re without a known Kontra player";
    // Ramsch has no declarer, so there is no title, even for the local user in card play.
    table.changeState([](TableState& state) { state.record.SPIELART = SPIELART(GAME_RAMSCH, 0); });
    EXPECT_EQ(gameTitle(TableSnapshot(table), INPUT_CARD_PLAY, true, false, 3), L"");
}

// The notice depends on the game type and the first card of the trick. It asks for trump when that
// card is trump in the game, so a jack counts as trump in suit and grand games but as a suit card
// in null and Ramsch.
TEST_F(TableTexts, ATriedCardThatMayNotBePlayedNamesTrumpOrSuit)
{
    const std::wstring trump = t(TextKey::Sprechblase_Wenn_Trumpf_gefordert);
    const std::wstring suit = t(TextKey::Sprechblase_Wenn_Farbe_gefordert);
    const struct {
        const char* name;
        GameType type;
        CardId led;
        std::wstring notice;
    } cases[] = {
        {"trump suit led", GAME_HEARTS, makeCardId(SUIT_HEARTS, RANK_SEVEN), trump},
        {"a jack led in a suit game", GAME_HEARTS, makeCardId(SUIT_CLUBS, RANK_JACK), trump},
        {"another suit led", GAME_HEARTS, makeCardId(SUIT_SPADES, RANK_ACE), suit},
        {"a jack led in grand", GAME_GRAND, makeCardId(SUIT_DIAMONDS, RANK_JACK), trump},
        {"a suit led in grand ouvert", GAME_GRAND_OUVERT, makeCardId(SUIT_CLUBS, RANK_TEN), suit},
        {"a jack led in null", GAME_NULL, makeCardId(SUIT_CLUBS, RANK_JACK), suit},
        {"a jack led in Ramsch", GAME_RAMSCH, makeCardId(SUIT_CLUBS, RANK_JACK), suit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.changeState([&c](TableState& state) {
            state.record.SPIELART = SPIELART(c.type, 0);
            // The trick is emptied first so that the case's card is the one led.
            state.cards.trick.clear();
            state.cards.trick.addCard(c.led);
        });
        EXPECT_EQ(illegalCardNotice(TableSnapshot(table)), c.notice);
    }
    // The two texts must differ, or the cases above could not tell trump from suit.
    EXPECT_NE(trump, suit);
}

// Roles follow the forehand seat. With seat 0 leading, screen positions 0, 1 and 2 hold seats 0, 1
// and 2, so position 0 is forehand, 1 is middlehand and 2 is rearhand.
TEST_F(TableTexts, RolesNameForehandMiddlehandRearhandAndWhoCutsAndDeals)
{
    // Seat 0 leads; the user sits at screen position 1, which is seat 1.
    table.changeState([](TableState& state) {
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.forehand = SEAT_0; });
    });
    // Seat 1 must be a human or a computer, so the two branches of the cut check below cover every
    // kind this test accepts.
    ASSERT_EQ(table.playerAtSeat(SEAT_1)->kind() == PLAYER_KIND_HUMAN
                  || table.playerAtSeat(SEAT_1)->kind() == PLAYER_KIND_COMPUTER,
              true);
    // During INPUT_CUT the rearhand deals and the forehand has no role. Bidding names all three
    // seats. The other modes listed give no seat a role.
    const struct {
        const char* name;
        InputMode mode;
        int position;
        std::wstring role;
    } cases[] = {
        {"forehand while dealing", INPUT_CUT, 0, L""},
        {"rearhand deals", INPUT_CUT, 2, t(TextKey::Status_gibt)},
        {"forehand in bidding", INPUT_BID, 0, t(TextKey::Vorhand)},
        {"middlehand in bidding", INPUT_BID, 1, t(TextKey::Mittelhand)},
        {"rearhand in bidding", INPUT_BID, 2, t(TextKey::Hinterhand)},
        {"middlehand before the cut", INPUT_CUTTING, 1, L""},
        {"nothing in card play", INPUT_CARD_PLAY, 0, L""},
        {"nothing before the deal", INPUT_NEW_GAME, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seatRoleText(TableSnapshot(table), c.mode, c.position), c.role);
    }
    // The middlehand cuts: a computer's status, a human's request.
    const bool humanMiddle = table.playerAtSeat(SEAT_1)->kind() == PLAYER_KIND_HUMAN;
    EXPECT_EQ(seatRoleText(TableSnapshot(table), INPUT_CUT, 1),
              humanMiddle ? name(SEAT_1) + L", " + t(TextKey::Status_Hebe_ab) : t(TextKey::Status_hebt_ab));
    // The user deals when the rearhand sits at position 1.
    table.changeState([](TableState& state) {
        // With seat 2 leading, seat 0 becomes middlehand and seat 1 rearhand, so the user at
        // position 1 deals and is addressed by name.
        testsupport::changeMode(state.modus, [](SPIELMODUS::Settings& mode) { mode.forehand = SEAT_2; });
    });
    EXPECT_EQ(seatRoleText(TableSnapshot(table), INPUT_CUT, 1), name(SEAT_1) + L", " + t(TextKey::Status_Du_gibst));
    EXPECT_EQ(seatRoleText(TableSnapshot(table), INPUT_CUT, 2), L"")
        << "the forehand has no role while cards are dealt";
}

// A guest's table follows the host's from its messages: whoever the host
// names forehand, middlehand and rearhand, every guest names so too,
// wherever the seat sits on its screen.
TEST_F(TableTexts, AGuestNamesEverySeatsRoleAsTheHostDoes)
{
    // Both other seats are remote on the host, so each guest table is built from a message alone.
    // The loops try each seat as forehand with each guest slot: three by two cases.
    table.setPlayer(1, PLAYER_KIND_REMOTE);
    table.setPlayer(2, PLAYER_KIND_REMOTE);
    for (const Seat forehand : {SEAT_0, SEAT_1, SEAT_2}) {
        // The cards are reset and the pile's forehand is set to match the mode, so the host's role
        // texts agree with the view it sends.
        table.changeState([forehand](TableState& state) {
            testsupport::changeMode(state.modus, [forehand](SPIELMODUS::Settings& mode) { mode.forehand = forehand; });
            state.cards.reset();
            state.cards.pile.setVh(forehand);
        });
        table.setCurrentIndex(STATE_REIZEN);
        for (const int ownSlot : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "forehand " << forehand << ", guest at slot " << ownSlot);
            // The host fills the view as seen from the guest's seat. The message then goes to XML
            // and back, so the guest reads only what survives serialization.
            SKAT_NETWORKMESSAGE sent(TABLE_NOTIFICATION, L"host");
            sent.event = NEW_GAME;
            sent.fillViewFromTable(table, seatOfSlot(ownSlot));
            SKAT_NETWORKMESSAGE arrived;
            ASSERT_EQ(streamFromXml(streamToXml(sent), arrived), STREAM_READ_OK);
            // A fresh guest for each case: its own slot is the network client and the other two
            // slots are remote views. The arrived event then sets up its table.
            SKATTISCH_CLIENT guest;
            for (int slot = 0; slot < 3; ++slot)
                guest.setPlayer(slot, slot == ownSlot ? PLAYER_KIND_NETWORK_CLIENT : PLAYER_KIND_REMOTE_VIEW);
            applyTableEvent(guest, arrived);
            // The guest, like the host's user, must see itself at screen position 1, or the
            // positions compared below would not line up.
            ASSERT_EQ(Seating(&guest, -1).screenPositionOf(seatOfSlot(ownSlot)), 1);
            // For cutting only emptiness is compared. The cut texts depend on which seat is local
            // and on player kinds, and both differ between host and guest. Whether a seat has a
            // role at all must still agree.
            for (const Seat seat : {SEAT_0, SEAT_1, SEAT_2})
                for (const InputMode mode : {INPUT_CUT, INPUT_BID})
                    EXPECT_EQ(
                        seatRoleText(TableSnapshot(guest), mode, Seating(&guest, -1).screenPositionOf(seat)).empty(),
                        seatRoleText(TableSnapshot(table), mode, Seating(&table, -1).screenPositionOf(seat)).empty())
                        << "seat " << seat << ", mode " << mode;
            // Bidding roles must match word for word, with each seat taken at its own screen
            // position on either table.
            for (const Seat seat : {SEAT_0, SEAT_1, SEAT_2})
                EXPECT_EQ(seatRoleText(TableSnapshot(guest), INPUT_BID, Seating(&guest, -1).screenPositionOf(seat)),
                          seatRoleText(TableSnapshot(table), INPUT_BID, Seating(&table, -1).screenPositionOf(seat)))
                    << "seat " << seat;
        }
    }
}

} // namespace
