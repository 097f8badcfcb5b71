// Which of the table's buttons stand at each moment of a game: the layout
// the game window draws and hit tests, from the table's state, what the
// window expects of the user and the window's own facts.

#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/Rules.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableSnapshot.h"
#include "tests/engine/test_table_support.h"
#include "tests/ui/user_may_call_kontra.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace {

// Collects the index of every shown button, so that a comparison of whole sets fails on an extra
// button as well as on a missing one.
std::set<int> shownOf(const TableControlsLayout& layout)
{
    std::set<int> shown;
    for (int index = 0; index < TABLE_BUTTON_COUNT; ++index)
        if (layout.shows(index))
            shown.insert(index);
    return shown;
}

// The icons along the edges stand at every moment.
std::set<int> iconsAnd(std::initializer_list<int> more)
{
    std::set<int> shown{BUTTON_SCORE_SHEET, BUTTON_SETTINGS, BUTTON_HELP, BUTTON_ASSISTANCE, BUTTON_FULL_SCREEN};
    shown.insert(more);
    return shown;
}

// Empties the pile first, so no trick from an earlier case carries over. When trickTaken is set,
// it puts one three-card trick into the declarer's party, and only then moves the table to the
// given state.
void stageTricksTaken(SKATTISCH_SERVER& table, int state, bool trickTaken)
{
    table.changeState([trickTaken](TableState& staged) {
        staged.cards.pile = STAPEL();
        if (!trickTaken)
            return;
        STICH trick;
        for (const char* code : {"PA", "P1", "PK"})
            trick.addCard(cardIdFromCode(code));
        staged.cards.pile.addToParty(PARTY_DECLARER, trick, SEAT_0, SEAT_1);
    });
    table.setCurrentIndex(state);
}

} // namespace

TEST(TableControls, EachMomentOfTheGameShowsItsButtons)
{
    // A single table serves every case; stageTricksTaken restages it before each one.
    SKATTISCH_SERVER table;
    table.standardSeating();
    struct Case {
        const char* name;
        int state;
        bool trickTaken;
        InputMode mode;
        int placesTaken; // cards on the skat's places while putting away
        bool course;
        LayoutKind kind;
        bool startButtons;
        bool displayActive;
        std::set<int> shown;
        bool skatLies;
    };
    const LayoutKind wide = LayoutKind::Landscape;
    // Start buttons need both startButtons and an active display. The take-back and hint buttons
    // need a finished trick, the course wanted and the wide layout.
    const Case cases[] = {
        {"no game runs", STATE_NONE, false, INPUT_NONE, 0, false, wide, true, true,
         iconsAnd({BUTTON_NEW_LIST, BUTTON_EXERCISES}), false},
        {"the table shows nothing yet: no start buttons over it", STATE_NONE, false, INPUT_NONE, 0, false, wide, true,
         false, iconsAnd({}), false},
        {"bidding", STATE_REIZEN, false, INPUT_BID, 0, true, wide, false, true, iconsAnd({}), false},
        {"skat or hand", STATE_REIZEN, false, INPUT_SKAT_OR_HAND, 0, true, wide, false, true,
         iconsAnd({BUTTON_TAKE_SKAT, BUTTON_PLAY_HAND, BUTTON_SKAT_HELP}), true},
        {"putting away, one card on its place", STATE_SPIEL_ANSAGEN, false, INPUT_PUT_AWAY, 1, true, wide, false, true,
         iconsAnd({BUTTON_PUT_AWAY}), false},
        {"putting away, both on their places", STATE_SPIEL_ANSAGEN, false, INPUT_PUT_AWAY, 2, true, wide, false, true,
         iconsAnd({BUTTON_PUT_AWAY}), false},
        {"the first trick: no course yet", STATE_KARTE_AUSSPIELEN, false, INPUT_CARD_PLAY, 0, true, wide, false, true,
         iconsAnd({BUTTON_SHORTEN}), false},
        {"a trick taken, with the course", STATE_KARTE_AUSSPIELEN, true, INPUT_CARD_PLAY, 0, true, wide, false, true,
         iconsAnd({BUTTON_SHORTEN, BUTTON_TAKE_BACK, BUTTON_HINT}), false},
        {"a trick collected, with the course", STATE_STICH_ABLEGEN, false, INPUT_CARD_PLAY, 0, true, wide, false, true,
         iconsAnd({BUTTON_SHORTEN, BUTTON_TAKE_BACK, BUTTON_HINT}), false},
        {"a trick taken, without the course", STATE_KARTE_AUSSPIELEN, true, INPUT_CARD_PLAY, 0, false, wide, false,
         true, iconsAnd({BUTTON_SHORTEN}), false},
        {"a trick taken, the small layout shows no course", STATE_KARTE_AUSSPIELEN, true, INPUT_CARD_PLAY, 0, true,
         LayoutKind::Small, false, true, iconsAnd({BUTTON_SHORTEN}), false},
        {"the settlement", STATE_ABRECHNUNG, true, INPUT_NONE, 0, true, wide, false, true, iconsAnd({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stageTricksTaken(table, c.state, c.trickTaken);
        TableInputState input;
        input.mode = c.mode;
        for (int place = 1; place <= c.placesTaken; ++place)
            input.skatPlaces.setCard(place, cardIdFromCode(place == 1 ? "K7" : "K8"));
        ControlFacts facts;
        facts.courseWanted = c.course;
        facts.kind = c.kind;
        facts.startButtons = c.startButtons;
        facts.displayActive = c.displayActive;
        // The snapshot is taken after staging, so it reflects this case's state and pile.
        const TableSnapshot shown(table);
        const TableControlsLayout layout = layOutControls(&shown, input, facts);
        // The put-away check below also expects the button to be enabled when no card lies on the
        // skat's places, as in every case outside putting away.
        EXPECT_EQ(shownOf(layout), c.shown);
        EXPECT_EQ(layout.skatLies, c.skatLies);
        // "Drücken" takes a press once both cards lie on the skat.
        EXPECT_EQ(layout.buttons[BUTTON_PUT_AWAY].enabled, c.placesTaken != 1);
    }
    // Leaves the table in STATE_NONE once the cases are done.
    table.setCurrentIndex(STATE_NONE);
}

// Without a table only the icons and the start buttons stand; the first
// start button goes on with a sheet or a game set aside.
TEST(TableControls, WithoutATableTheStartButtonsNameWhatTheyStart)
{
    for (const bool continues : {false, true}) {
        ControlFacts facts;
        facts.startButtons = true;
        facts.continues = continues;
        facts.courseWanted = true;
        TableInputState input;
        input.mode = INPUT_SKAT_OR_HAND; // left from a table that is gone
        // With no snapshot, the mode left over from a table that is gone must not bring back the
        // take-skat and hand buttons.
        const TableControlsLayout layout = layOutControls(nullptr, input, facts);
        EXPECT_EQ(shownOf(layout), iconsAnd({BUTTON_NEW_LIST, BUTTON_EXERCISES}));
        EXPECT_EQ(layout.buttons[BUTTON_NEW_LIST].label,
                  skat::text(continues ? TextKey::Button_Fortsetzen : TextKey::Button_Neues_Spiel));
        EXPECT_EQ(layout.buttons[BUTTON_EXERCISES].label, skat::text(TextKey::Button_Uebungspartien));
    }
}

// Kontra stands while the user, a defender, is asked for a card and may
// call it; not once called, not while the table waits for no one, not
// before card play.
TEST(TableControls, KontraStandsWhileTheUserMayCallIt)
{
    // The ASSERT ends the test if the helper returns false, since every case below needs the table
    // it prepares.
    table_test::TableHarness harness;
    ASSERT_TRUE(holdUserWhoMayCallKontra(harness));
    const TableSnapshot shown(*harness.table);
    // The cases rely on seat 0 declaring and on a human player being awaited.
    ASSERT_EQ(shown.record().declarer(), SEAT_0);
    ASSERT_NE(HUMAN_PLAYER::awaited(), nullptr);
    struct Case {
        const char* name;
        InputMode mode;
        bool kontraCalled;
        bool awaited;
        bool displayActive;
        bool kontra;
    };
    // The first case shows Kontra; each later case changes exactly one of its facts and hides it.
    const Case cases[] = {
        {"asked for a card", INPUT_CARD_PLAY, false, true, true, true},
        {"called already", INPUT_CARD_PLAY, true, true, true, false},
        {"no one awaited", INPUT_CARD_PLAY, false, false, true, false},
        {"still bidding", INPUT_BID, false, true, true, false},
        {"the table shows nothing yet", INPUT_CARD_PLAY, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableInputState input;
        input.mode = c.mode;
        input.kontraCalled = c.kontraCalled;
        ControlFacts facts;
        // A case that awaits no one passes a null human, even though a human is awaited at the
        // table.
        facts.awaitedHuman = c.awaited ? HUMAN_PLAYER::awaited() : nullptr;
        facts.displayActive = c.displayActive;
        const TableControlsLayout layout = layOutControls(&shown, input, facts);
        EXPECT_EQ(layout.shows(BUTTON_KONTRA), c.kontra);
        EXPECT_FALSE(layout.shows(BUTTON_RE)) << "only the declarer answers a Kontra";
        if (c.kontra) {
            EXPECT_EQ(layout.buttons[BUTTON_KONTRA].label, skat::text(TextKey::Element_Kontra));
        }
    }
    // Stops the harness's game loop and restores the default rules, so later tests do not start
    // from the state this test left.
    harness.table->stopGameLoop();
    setCurrentRules(RuleSettings{});
}
