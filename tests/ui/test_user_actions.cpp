// The views of the table report what the user did to their handler and
// never answer the table themselves: the bidding panel a bid or a pass,
// the pile an accepted cut (a refused one only shows a note), the own hand
// a legal card (an illegal one dims the others).

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/ReizenView.h"
#include "skat/ui/StapelView.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableViewHost.h"
#include "skat/ui/UserActions.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeSettings.h"
#include "tests/ui/table_access.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps every reported action in order, so a test can count the reports and check their fields.
// Each case clears the vector first, so counts never carry over from the case before.
class RecordingActions : public USER_ACTIONS {
public:
    void report(const UserAction& action) override { reported.push_back(action); }
    std::vector<UserAction> reported;
};

// A host without a window: the landscape table at the origin.
class StubHost : public TABLE_VIEW_HOST {
public:
    TableGeometry geometry() const override { return {}; }
    const TableInputState& inputState() const override { return input; }
    bool sidePanelShown() const override { return false; }
    void repaint() override { }
    void repaintNow() override { }
    void repaintOverlay() override { }
    void repaintPart(const RECTANGLE&) override { }
    // Only the latest note is kept and hideNote empties it. So an empty note after a case means no
    // note is left showing, whether none was shown or it was hidden again.
    void showNote(const std::wstring& text) override { note = text; }
    void hideNote() override { note.clear(); }
    void sleepMs(unsigned) override { }
    SKATTISCH* gameTable() const override { return nullptr; }
    const TableSnapshot* shownTable(std::optional<TableSnapshot>&) const override { return nullptr; }

    TableInputState input;
    std::wstring note;
};

class UserActions : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the default implementor factory is installed
    // before any view below is built.
    static void SetUpTestSuite() { WIN_IMPLEMENTORFACTORY::installDefault(); }
};

TEST_F(UserActions, TheBiddingPanelReportsABidOrAPass)
{
    RecordingActions actions;
    REIZEN_CONTROLLER bidding;
    REIZEN_VIEW panel;
    REIZEN_VIEW::connect(panel, nullptr, &bidding);
    bidding.setActions(&actions);
    struct Case {
        const char* name;
        bool bidPressed, passPressed;
        UserAction::Kind reported;
    };
    // The third case pins down a tie: when the panel shows both buttons pressed, decide reports a
    // pass and not a bid.
    const Case cases[] = {
        {"the bid button", true, false, UserAction::BID},
        {"the pass button", false, true, UserAction::PASS},
        {"both look pressed: no bid", true, true, UserAction::PASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actions.reported.clear();
        // Each case starts with a fresh offer because decide leaves the controller idle. Without a
        // new offer, the next decide would have no bid pending to answer.
        bidding.offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
        panel.showPressed(c.bidPressed, c.passPressed);
        bidding.decide();
        ASSERT_EQ(actions.reported.size(), 1u);
        EXPECT_EQ(actions.reported[0].kind, c.reported);
        EXPECT_EQ(bidding.mode(), REIZEN_CONTROLLER::MODE_IDLE) << "the panel is done";
    }
}

TEST_F(UserActions, ThePileReportsAnAcceptedCutOnly)
{
    // The sound setting is saved here and turned off for the cuts, then written back at the end so
    // later tests see the user's value again.
    const bool sound = USER_PREFS::instance().settings().sound;
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.sound = false; });
    RecordingActions actions;
    StubHost host;
    STAPEL_CONTROLLER pile;
    STAPEL_VIEW view;
    STAPEL_VIEW::connect(view, nullptr, &pile);
    view.setHost(&host);
    pile.setActions(&actions);
    struct Case {
        int index;
        bool reported;
        int value;
        TextKey note;
    };
    // The cases bracket the accepted range: 3 and 29 are refused, each with its own note, while 4
    // and 28 are accepted. In both accepted cases the reported value is 32 minus the index, so 4
    // gives 28 and 28 gives 4.
    const Case cases[] = {{3, false, 0, TextKey::Sprechblase_Mind_4_Karten_abheben},
                          {29, false, 0, TextKey::Sprechblase_Mind_4_Karten_liegen},
                          {4, true, 28, TextKey::Stapel_Punkte},
                          {28, true, 4, TextKey::Stapel_Punkte}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        actions.reported.clear();
        host.note.clear();
        // Every case runs the same sequence: open a cut, choose the index in the view, then
        // perform it on the controller.
        pile.beginCut();
        view.chooseCut(c.index);
        pile.performCut();
        if (c.reported) {
            ASSERT_EQ(actions.reported.size(), 1u);
            EXPECT_EQ(actions.reported[0].kind, UserAction::CUT);
            EXPECT_EQ(actions.reported[0].value, c.value);
            EXPECT_TRUE(host.note.empty());
        } else {
            EXPECT_TRUE(actions.reported.empty()) << "a refused cut answers nothing";
            EXPECT_EQ(host.note, skat::text(c.note));
        }
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.sound = sound; });
}

TEST_F(UserActions, TheOwnHandReportsALegalCardAndDimsForAnIllegalOne)
{
    // A grand: seat 0 led the spade ace, so seat 1 must follow with the spade ten.
    auto server = std::make_shared<StagedTableAccess>();
    installTableServer(server);
    table_test::dealGrandWithSpadeLead(server->table);

    RecordingActions actions;
    PLAYER_EINBLATT_CONTROLLER hand;
    hand.reportTo(&actions);
    hand.attachSeat(SEAT_1, &server->table);
    // The snapshot is taken before any card is played. The same pointer goes into each playCard
    // call and comes back in the reported action.
    const auto shown = std::make_shared<const TableSnapshot>(server->table);
    // The heart ace is refused because seat 1 must follow spades. playCard returns false, nothing
    // is reported, and the hand switches to its legal display.
    EXPECT_FALSE(hand.playCard(cardIdFromCode("HA"), shown));
    EXPECT_TRUE(actions.reported.empty());
    EXPECT_TRUE(hand.legalDisplay()) << "the other cards are dimmed";
    // The card the test's opening comment names as the one that follows suit is accepted and
    // reported exactly once.
    EXPECT_TRUE(hand.playCard(cardIdFromCode("P1"), shown));
    ASSERT_EQ(actions.reported.size(), 1u);
    EXPECT_EQ(actions.reported[0].kind, UserAction::PLAY_CARD);
    EXPECT_EQ(actions.reported[0].card, cardIdFromCode("P1"));
    EXPECT_EQ(actions.reported[0].value, SEAT_1) << "the seat that plays";
    EXPECT_NE(actions.reported[0].shown, nullptr) << "the table as the hand judged the card";
    EXPECT_EQ(hand.shownHand().cardCount(), 10) << "the hand keeps the card until the handler takes it";
    // Removes the staged server so later tests do not play against this table.
    installTableServer(nullptr);
}

} // namespace
