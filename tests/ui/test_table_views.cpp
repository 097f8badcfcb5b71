// The views in the middle of the game table and the cards' movements: the
// own hand's size at different window sizes, dragging cards, cards flying to
// the trick and the trick to its winner, dealing, and the pile with its cut,
// shake, trick piles and last trick.

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeSettings.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/pointer_gesture.h"
#include "tests/ui/table_access.h"
#include "vordix/ImageView.h"
#include "vordix/Message.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImageView.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records the shell calls the window makes instead of acting on them: commands are stored by id,
// calculator requests are counted, and shutdown does nothing. Tests read these fields afterwards.
class QuietShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE& message) override { commands.push_back(message.commandId); }
    void shutdown() override { }
    void showBidCalculator() override { ++calculators; }
    std::vector<int> commands;
    int calculators = 0;
};

// Each test gets a window over a staged table server at 1024x768, with play delay 0 and sound off.
// TearDown destroys the window while the server is still installed, then restores the two saved
// settings. shell is declared before window, so it outlives it.
class TableViews : public FormTestSuite {
protected:
    void SetUp() override
    {
        // USER_PREFS is shared by all tests, so the previous values are saved before anything is
        // changed and TearDown puts them back.
        savedSpeed = USER_PREFS::instance().settings().playDelayMs;
        savedSound = USER_PREFS::instance().settings().sound;
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
            s.playDelayMs = 0;
        }); // no animation unless a test asks for one
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.sound = false; });
        server = std::make_shared<StagedTableAccess>();
        installTableServer(server);
        // The window is built after installTableServer, so it finds the staged server from the
        // start.
        window = std::make_unique<FENSTER_SKAT>(shell);
        client = openTableWindow(*window);
        ASSERT_NE(client, nullptr);
        resizeTo(1024, 768);
    }

    void TearDown() override
    {
        window.reset();
        installTableServer(nullptr);
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) {
            s.playDelayMs = savedSpeed;
            s.sound = savedSound;
        });
    }

    void resizeTo(int width, int height)
    {
        // qWait lets Qt process the new size. The explicit MESSAGE_RESIZE then makes the window
        // lay its views out for that size.
        window->resize(width, height);
        QTest::qWait(20);
        VORDIX_MESSAGE resized(MESSAGE_RESIZE);
        window->onMessage(resized);
    }

    // Card play in a grand: seat 0 has led the spade ace.
    void dealGrandWithSpadeLead()
    {
        // The engine helper changes only the table. Attaching the seats and updating the view make
        // the views show the new deal and the led ace.
        table_test::dealGrandWithSpadeLead(server->table);
        window->views().attachSeats();
        window->windowController()->updateView();
    }

    // Press on a point, then move with the button held through the points,
    // then release at the last one.
    void drag(QPoint from, const std::vector<QPoint>& path)
    {
        // With an empty path the release happens at the starting point, which makes a plain click;
        // the calculator button test uses this.
        ASSERT_TRUE(pressMoveRelease(client, from, path, path.empty() ? from : path.back()));
    }

    // Positions are 1-based, as cardRect(position) paired with cardViews()[position - 1] shows
    // elsewhere. The point lies 12 pixels right of the card's left edge, at half its height.
    QPoint onCard(int position) const
    {
        const RECTANGLE r = window->views().ownHandView().cardRect(position);
        return {r.x + 12, r.y + r.height / 2};
    }

    int savedSpeed = 0;
    bool savedSound = true;
    QuietShell shell;
    std::shared_ptr<StagedTableAccess> server;
    std::unique_ptr<FENSTER_SKAT> window;
    ClientFenster* client = nullptr;
};

// ---------------------------------------------------------------- own hand

TEST_F(TableViews, OwnHandFitsTheWindowAtEverySize)
{
    dealGrandWithSpadeLead();
    struct Case {
        int width, height;
        float maxScale; // the scale is at most this
    };
    const Case cases[] = {{1024, 768, 1.0f},
                          {800, 600, 1.0f},
                          {1100, 800, 1.2f},
                          {1280, 1024, 1.7f},
                          {1600, 1200, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        resizeTo(c.width, c.height);
        const PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
        EXPECT_LE(own.scale(), c.maxScale);
        EXPECT_GE(own.scale(), MIN_OWN_HAND_SCALE);
        ASSERT_EQ(own.cardViews().size(), 10u);
        if (c.height < 768)
            continue; // the table itself is cut at the minimum size
        for (const auto& view : own.cardViews()) {
            // The lowest corner of the turned card lies inside the window.
            const double turn = view->rotation() * 3.14159265 / 180.0;
            const RECTANGLE card = view->rectangle();
            // A rectangle turned about its centre reaches down from that centre by half its height
            // times abs(cos) plus half its width times abs(sin). For an unturned card this is
            // simply its bottom edge.
            const double bottom = card.y + card.height * 0.5 + card.height * 0.5 * std::abs(std::cos(turn))
                                  + card.width * 0.5 * std::abs(std::sin(turn));
            EXPECT_LE(bottom, c.height);
        }
    }
    // 1600x1400 must give exactly 1.2, whereas 1600x1200 was only bounded by 2.0.
    resizeTo(1600, 1400);
    EXPECT_FLOAT_EQ(window->views().ownHandView().scale(), 1.2f)
        << "a large window shows the cards as large as the trick's";
}

// ---------------------------------------------------------------- drag

TEST_F(TableViews, SidewaysDragReordersAndDragUpPlays)
{
    dealGrandWithSpadeLead();
    // Card choice is opened with no card preset, so drags act as choices.
    window->windowController()->beginCardChoice(NO_CARD);
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    // step is the fan's distance between neighbouring cards in a hand of ten, in pixels at the
    // current scale.
    const int step = static_cast<int>(own.fan().step(10) * own.scale());
    const CardId second = hand.shownHand().cardIdAt(2);
    // Sideways by four steps: the card goes four places on, to position 6,
    // and is not played.
    const QPoint start = onCard(2);
    // The intermediate points make this a drag rather than a jump; only the final offset decides
    // the new place.
    drag(start, {start + QPoint(step, 0), start + QPoint(2 * step, 0), start + QPoint(4 * step, 0)});
    EXPECT_EQ(hand.shownHand().cardCount(), 10);
    EXPECT_EQ(hand.shownHand().positionOf(second), 6);
    EXPECT_EQ(own.dragged().card, NO_CARD);
    // The view at index 5 shows position 6, the card just moved. Dropping it lays it back at its
    // fan rectangle.
    EXPECT_EQ(own.cardViews()[5]->rectangle(), own.cardRect(6)) << "back in the fan";

    // Up out of the hand: the spade ten (the one legal card) is played.
    const int ten = hand.shownHand().positionOf(cardIdFromCode("P1"));
    const QPoint tenAt = onCard(ten);
    // Lifting by 160 pixels takes the card out of the hand. The hand drops to nine, the controller
    // reports the chosen card, and trick slot 1 shows it at the trick place for seat 1.
    drag(tenAt, {tenAt + QPoint(0, -60), tenAt + QPoint(0, -160)});
    EXPECT_EQ(hand.shownHand().cardCount(), 9);
    EXPECT_EQ(hand.chosen(), cardIdFromCode("P1"));
    ASSERT_NE(window->views().trickCards().view(1), nullptr) << "the card lies on the trick";
    EXPECT_EQ(window->views().trickCards().card(1), cardIdFromCode("P1"));
    EXPECT_EQ(window->views().trickCards().view(1)->rectangle(), window->geometry().trickCard(1));
}

TEST_F(TableViews, ADragThatEndsInTheHandPlaysNothing)
{
    dealGrandWithSpadeLead();
    window->windowController()->beginCardChoice(NO_CARD);
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const int ten = hand.shownHand().positionOf(cardIdFromCode("P1"));
    const QPoint at = onCard(ten);
    // Lifted a little (less than 60 pixels above the row) and let go.
    drag(at, {at + QPoint(0, -20), at + QPoint(0, -30)});
    EXPECT_EQ(hand.shownHand().cardCount(), 10);
    EXPECT_EQ(hand.chosen(), NO_CARD);
}

// A card lifted a little straight up, the hand shaking a few pixels aside,
// and let go keeps its place.
TEST_F(TableViews, ACardLetGoWhereItWasPickedUpKeepsItsPlace)
{
    dealGrandWithSpadeLead();
    window->windowController()->beginCardChoice(NO_CARD);
    PLAYER_EINBLATT_CONTROLLER& hand = window->views().ownHand();
    const struct {
        int position, aside;
    } cases[] = {{5, 0}, {5, -1}, {5, -3}, {5, 3}, {2, -2}, {10, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " aside " + std::to_string(c.aside));
        const CardId card = hand.shownHand().cardIdAt(c.position);
        const QPoint at = onCard(c.position);
        drag(at, {at + QPoint(0, -10), at + QPoint(c.aside, -25)});
        EXPECT_EQ(hand.shownHand().positionOf(card), c.position);
        EXPECT_EQ(hand.shownHand().cardCount(), 10);
        EXPECT_EQ(hand.chosen(), NO_CARD);
    }
}

// ---------------------------------------------------------------- trick cards

TEST_F(TableViews, ComputerCardsFlyFaceUpFromTheirHandsToTheTrick)
{
    dealGrandWithSpadeLead();
    // Seat 0's hand, at index 0, holds nine cards after leading the ace. The ace lies face up in
    // trick slot 0, at the place for seat 0.
    const PLAYER_EINBLATT_VIEW& right = window->views().handAt(0);
    EXPECT_EQ(right.cardViews().size(), 9u);
    ASSERT_NE(window->views().trickCards().view(0), nullptr);
    EXPECT_EQ(window->views().trickCards().view(0)->bitmap(), &BILDER::instance().cardFace(cardIdFromCode("PA")));
    EXPECT_EQ(window->views().trickCards().view(0)->rectangle(), window->geometry().trickCard(0));

    // Seat 2 (on the left) plays while its hand still shows the card: the
    // hand's own view turns face up and goes to the trick.
    SKATTISCH_SERVER& table = server->table;
    table_test::playCards(table, {cardIdFromCode("P1")}); // seat 1, taken straight from the table
    const CardId leftCard = cardIdFromCode("P9");         // a spade of seat 2
    PLAYER_EINBLATT_VIEW& left = window->views().handAt(2);
    // The view is taken from the hand before the card is played. shownHand positions are 1-based,
    // hence the minus one.
    const VORDIX_IMAGEVIEW* leftView = left.cardViews()[left.controller()->shownHand().positionOf(leftCard) - 1].get();
    table_test::playCards(table, {leftCard});
    window->views().trickCards().layout(true);
    EXPECT_EQ(window->views().trickCards().view(2), leftView) << "the very view of the hand";
    EXPECT_EQ(leftView->bitmap(), &BILDER::instance().cardFace(leftCard));
    // After the play the hand no longer holds the card (position -1), yet its view lives on as the
    // trick's.
    EXPECT_EQ(left.controller()->shownHand().positionOf(leftCard), -1);
    EXPECT_EQ(leftView->rectangle(), window->geometry().trickCard(2));
}

TEST_F(TableViews, TheTrickFliesToItsWinnerAndStaysAway)
{
    dealGrandWithSpadeLead();
    SKATTISCH_SERVER& table = server->table;
    const CardId leftCard = cardIdFromCode("P9");
    table_test::playCards(table, {cardIdFromCode("P1"), leftCard});
    window->views().trickCards().layout(false);
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_NE(window->views().trickCards().view(slot), nullptr) << slot;
    // With play delay 0 the carry finishes at once. The views are gone right after carryToWinner,
    // and collectedCards keeps the three cards in slot order.
    window->views().trickCards().carryToWinner();
    EXPECT_EQ(window->views().trickCards().collectedCards(),
              (std::array<CardId, 3>{cardIdFromCode("PA"), cardIdFromCode("P1"), leftCard}));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(window->views().trickCards().view(slot), nullptr) << "gone after the fade";
    window->views().trickCards().layout(true);
    EXPECT_EQ(window->views().trickCards().view(0), nullptr) << "the carried trick is not laid out again";
    // The next trick's first card is shown again.
    table.changeState([](TableState& state) {
        state.cards.trick.clear();
        // Clearing the trick and setting AUSP to 1 starts the next trick. Its first card goes into
        // slot 0 but sits at the place for seat 1: the slot counts the order of play, while the
        // place follows the seat.
        state.cards.AUSP = 1;
    });
    table_test::playCards(table, {cardIdFromCode("HA")});
    window->views().trickCards().layout(false);
    ASSERT_NE(window->views().trickCards().view(0), nullptr);
    EXPECT_EQ(window->views().trickCards().view(0)->rectangle(), window->geometry().trickCard(1));
}

// A trick laid out before the window took its size (a game resumed at
// start-up, then the window going full screen) moves with the table at once,
// not only when the next card is played.
TEST_F(TableViews, TheTrickOnTheTableMovesWithTheWindowsSize)
{
    // A two-card trick is laid out at 1024x768, then the size changes five times. After each
    // change both views must sit at their trick places with no animation running.
    dealGrandWithSpadeLead();
    table_test::playCards(server->table, {cardIdFromCode("P1")});
    window->views().trickCards().layout(false);
    const int positions[2] = {0, 1}; // seat 0 led, seat 1 followed
    // For each slot, the rectangle must match the geometry for its seat, and the widget behind the
    // view, reached through its implementor, must not be animating.
    const auto trickInPlace = [&] {
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot);
            const VORDIX_IMAGEVIEW* view = window->views().trickCards().view(slot);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->rectangle(), window->geometry().trickCard(positions[slot]));
            const auto* widget = dynamic_cast<const WIN_IMAGEVIEW*>(view->implementor().get());
            ASSERT_NE(widget, nullptr);
            EXPECT_FALSE(widget->runningAnimation()) << "in its place at once";
        }
    };
    struct Case {
        const char* name;
        int width, height;
        bool fullScreen;
    };
    const Case cases[] = {
        {"1280x1024", 1280, 1024, false},
        {"1920x1080", 1920, 1080, false},
        {"back to 1024x768", 1024, 768, false},
        {"full screen at 1280x1024", 1280, 1024, true},
        {"full screen at 1920x1080", 1920, 1080, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In full screen no MESSAGE_RESIZE is sent, so fullScreenChanged(true) alone must bring
        // the trick to its new place.
        if (c.fullScreen) {
            window->resize(c.width, c.height);
            QTest::qWait(20);
            window->fullScreenChanged(true);
        } else {
            resizeTo(c.width, c.height);
        }
        trickInPlace();
        // Leaving full screen after each case makes the next case start from the windowed state.
        window->fullScreenChanged(false);
    }
}

TEST_F(TableViews, TheWinnerTargetFadesTheCardsOut)
{
    // With a 500 ms play delay the carry animates. The first view already holds its target, the
    // place for seat 0 shifted 60 right and 20 down, with an animation of CARRY_MS. Waiting
    // CARRY_MS plus 150 ms of slack lets the fade end, after which slot 0 is empty.
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 500; });
    dealGrandWithSpadeLead();
    SKATTISCH_SERVER& table = server->table;
    table_test::playCards(table, {cardIdFromCode("P1"), cardIdFromCode("P9")});
    window->views().trickCards().layout(false);
    const VORDIX_IMAGEVIEW* first = window->views().trickCards().view(0);
    window->views().trickCards().carryToWinner();
    // Seat 0's ace wins: the cards go to the right side's place, moved on
    // towards that side.
    RECTANGLE target = window->geometry().trickCard(0);
    target.x += 60;
    target.y += 20;
    EXPECT_EQ(first->rectangle(), target);
    EXPECT_EQ(first->animationMs(), TrickCardViews::CARRY_MS);
    QTest::qWait(TrickCardViews::CARRY_MS + 150);
    EXPECT_EQ(window->views().trickCards().view(0), nullptr);
}

TEST_F(TableViews, TrickCardViewsGoWithTheWindow)
{
    dealGrandWithSpadeLead();
    ASSERT_NE(window->views().trickCards().view(0), nullptr);
    // The window is destroyed while a trick view still exists; the test passes if that does not
    // crash. A new window is then made so that TearDown has one to reset.
    window.reset(); // deletes them on this (the GUI) thread
    QTest::qWait(10);
    window = std::make_unique<FENSTER_SKAT>(shell);
}

TEST_F(TableViews, ACardSetSwitchMakesEveryCardViewAnew)
{
    dealGrandWithSpadeLead();
    // The old views must be gone, with their pictures of the old set. Their
    // addresses say nothing: a new view may take the memory of an old one.
    std::vector<std::weak_ptr<VORDIX_IMAGEVIEW_imp>> before;
    for (const auto& view : window->views().ownHandView().cardViews())
        before.push_back(view->implementor());
    ASSERT_NE(window->views().trickCards().view(0), nullptr);
    before.push_back(window->views().trickCards().view(0)->implementor());
    for (const auto& view : before)
        ASSERT_FALSE(view.expired());
    const RECTANGLE place = window->views().ownHandView().cardRect(1);
    // The window registers a callback on BILDER. Calling it directly triggers what a switch of the
    // card set would.
    ASSERT_TRUE(BILDER::instance().onReloadCardImages()) << "the window listens for the switch";
    BILDER::instance().onReloadCardImages()();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].expired()) << "view " << i << " is made anew";
    // The new views take the old places: ten views in the hand, the first at the rectangle
    // recorded before, and trick slot 0 at its place.
    ASSERT_EQ(window->views().ownHandView().cardViews().size(), 10u);
    EXPECT_EQ(window->views().ownHandView().cardViews()[0]->rectangle(), place);
    ASSERT_NE(window->views().trickCards().view(0), nullptr);
    EXPECT_EQ(window->views().trickCards().view(0)->rectangle(), window->geometry().trickCard(0));
}

TEST_F(TableViews, CardsFlyBetweenTheHandAndTheSkatPlaces)
{
    server->table.standardSeating();
    window->views().attachSeats();
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    own.dealCards(table_test::DEAL[1]);
    // Beside each other in the middle, above the own hand with the skat.
    const int top = std::min(330 + 20, window->geometry().ownHandTopWithSkat - SKAT_PLACE_GAP - 216);
    EXPECT_EQ(own.skatPlace(0), (RECTANGLE{336 + 44, top, 144, 216}));
    EXPECT_EQ(own.skatPlace(1), (RECTANGLE{336 + 44 + 152, top, 144, 216}));
    // A card of the Skat comes into the hand at its sorted place.
    const CardId jack = cardIdFromCode("KB");
    // takeCardFromSkat adds the club jack where sorting puts it. The hand grows to eleven views,
    // and the view at that 1-based place shows the jack's face.
    own.takeCardFromSkat(jack, 1);
    const int place = own.controller()->shownHand().positionOf(jack);
    ASSERT_GT(place, 0);
    EXPECT_EQ(own.cardViews().size(), 11u);
    EXPECT_EQ(own.cardViews()[place - 1]->bitmap(), &BILDER::instance().cardFace(jack));
    EXPECT_EQ(own.cardViews()[place - 1]->rectangle(), own.cardRect(place));
    // Put away: the card leaves the hand and its view flies to the place.
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 500; });
    // At a 500 ms delay moveCardToSkat returns 100, the time the caller waits. The card and its
    // view leave the hand at once.
    EXPECT_EQ(own.moveCardToSkat(jack, 0), 100);
    EXPECT_EQ(own.controller()->shownHand().positionOf(jack), -1);
    EXPECT_EQ(own.cardViews().size(), 10u);
}

// ---------------------------------------------------------------- deal

TEST_F(TableViews, DealingFliesTheCardsIntoTheFan)
{
    server->table.standardSeating();
    window->views().attachSeats();
    PLAYER_EINBLATT_VIEW& own = window->views().ownHandView();
    // At speed 0 dealing takes no time. At 1000 ms each card animates for 1000 / 2 + 250 = 750 ms,
    // and the call returns 850, which is 100 more. Each view ends at its fan rectangle.
    EXPECT_EQ(own.dealCards(table_test::DEAL[1]), 0) << "no animation at speed 0";
    EXPECT_EQ(own.cardViews().size(), 10u);
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 1000; });
    EXPECT_EQ(own.dealCards(table_test::DEAL[1]), 1000 / 2 + 250 + 100);
    ASSERT_EQ(own.cardViews().size(), 10u);
    EXPECT_EQ(own.controller()->shownHand().cardSet(), table_test::DEAL[1]);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(own.cardViews()[i - 1]->rectangle(), own.cardRect(i)) << i;
        EXPECT_EQ(own.cardViews()[i - 1]->animationMs(), 750);
    }
}

// ---------------------------------------------------------------- table events

// Sleeps of the table's worker, on record instead of slept.
class SleepRecordingServices : public TABLE_SERVICES {
public:
    // The worker thread records sleeps while the test thread reads them, so both go through the
    // mutex; sleeps returns a copy.
    void sleepMs(int ms) override
    {
        std::lock_guard lock(mutex);
        slept.push_back(ms);
    }
    std::vector<int> sleeps()
    {
        std::lock_guard lock(mutex);
        return slept;
    }
    std::mutex mutex;
    std::vector<int> slept;
};

// The worker hands every animation to the GUI thread and only sleeps for
// its length; at play speed 0 it does not sleep at all.
TEST_F(TableViews, TheWorkerSleepsForTheAnimationsAndNeverWaitsForTheGuiThread)
{
    auto services = std::make_shared<SleepRecordingServices>();
    installTableServices(services);
    dealGrandWithSpadeLead();
    std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
    // The calls run on a thread of their own, as the table worker's do. join would never return if
    // one of them blocked until the GUI thread handled it, since that thread is waiting in join.
    // qWait then lets the GUI thread run the queued animations.
    auto runEvents = [&] {
        std::thread worker([&] {
            windows->showShuffle();
            windows->dealCards(22);
            windows->animateCardToTrick(SEAT_2, cardIdFromCode("P9"), 2);
            windows->showWinningCard();
        });
        worker.join(); // would hang if the worker waited for this thread
        QTest::qWait(20);
    };
    runEvents();
    EXPECT_TRUE(services->sleeps().empty()) << "speed 0 shows nothing and holds nothing";
    EXPECT_EQ(window->views().pileController().mode(), PILE_TRICKS) << "the deal ends with the trick piles";

    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 1000; });
    runEvents();
    // Shuffle (two shakes), cut, deal (+100), card flight, the pause after the trick.
    EXPECT_EQ(services->sleeps(), (std::vector<int>{1000, 566, 850, 150, 400}));
    // The services are removed again so that later tests use the default ones.
    installTableServices(nullptr);
}

// ---------------------------------------------------------------- bidding

TEST_F(TableViews, TheCalculatorButtonOpensTheCalculatorAndDecidesNothing)
{
    dealGrandWithSpadeLead();
    REIZEN_VIEW& panel = window->views().biddingView();
    // offerBid opens a bid whose panel shows the calculator button, 600 right and 474 down from
    // the table's origin. grab renders the client before the button's state is read.
    window->views().biddingController().offerBid(L"", 1, 0);
    client->grab();
    ASSERT_TRUE(panel.calculatorButton().visible());
    ASSERT_NE(panel.calculatorButton().image(), nullptr);
    EXPECT_TRUE(panel.calculatorButton().image()->isLoaded());
    EXPECT_EQ(panel.calculatorButton().x(), window->geometry().originX + 600);
    EXPECT_EQ(panel.calculatorButton().y(), window->geometry().originY + 474);
    // A click inside the button asks the shell for the calculator exactly once and leaves the bid
    // open.
    drag(QPoint(panel.calculatorButton().x() + 14, panel.calculatorButton().y() + 14), {});
    EXPECT_EQ(shell.calculators, 1);
    EXPECT_EQ(window->views().biddingController().mode(), REIZEN_CONTROLLER::MODE_NAME) << "the bid is still open";
    window->views().biddingController().refresh();
    client->grab();
    EXPECT_FALSE(panel.calculatorButton().visible());
}

TEST_F(TableViews, AtAnEarlyEndTheHandGathersAtTheBottomEdge)
{
    dealGrandWithSpadeLead();
    // Index 2's controller gathers its cards. Nothing moves at speed 0. At 1000 ms the call
    // returns 1100, and each card, unturned, heads for a card-sized rectangle centred horizontally
    // with its top at 768, the bottom edge of the 1024x768 window, animating for 1000 ms.
    PLAYER_EINBLATT_CONTROLLER& right = window->views().handControllers()[2];
    EXPECT_EQ(right.resetCardViews(), 0) << "nothing moves at speed 0";
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 1000; });
    EXPECT_EQ(right.resetCardViews(), 1100);
    const PLAYER_EINBLATT_VIEW& view = window->views().handViews()[2];
    const int width = view.fan().cardWidth();
    for (const auto& card : view.cardViews()) {
        EXPECT_EQ(card->rectangle(), (RECTANGLE{1024 / 2 - width / 2, 768, width, view.fan().cardHeight()}));
        EXPECT_EQ(card->rotation(), 0.0f);
        EXPECT_EQ(card->animationMs(), 1000);
    }
}

// ---------------------------------------------------------------- pile

TEST_F(TableViews, CutByKeysIsRefusedOutsideFourToTwentyEight)
{
    // The deck has 32 cards, and an index i gives 32 - i as the cut value, so 4 gives 28 and 28
    // gives 4. Indexes below 4 or above 28 are refused with a message, and the input stays open.
    server->table.standardSeating();
    STAPEL_CONTROLLER& pile = window->views().pileController();
    STAPEL_VIEW& view = window->views().pileView();
    pile.setMode(PILE_DECK);
    window->windowController()->beginCut();
    EXPECT_EQ(window->windowController()->input().mode, INPUT_CUT);
    EXPECT_EQ(view.cutIndex(), -1);
    // With no index chosen yet, Up starts at 16, the middle.
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_EQ(view.cutIndex(), 16) << "Up first chooses the middle";
    struct Case {
        int index;
        bool accepted;
        int value;
        TextKey refusal;
    };
    const Case cases[] = {{3, false, 0, TextKey::Sprechblase_Mind_4_Karten_abheben},
                          {29, false, 0, TextKey::Sprechblase_Mind_4_Karten_liegen},
                          {4, true, 28, TextKey::Stapel_Punkte},
                          {28, true, 4, TextKey::Stapel_Punkte}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case restarts the cut, because an accepted cut ends it with INPUT_CUT_DONE.
        window->windowController()->beginCut();
        view.chooseCut(c.index);
        // Hiding the overlay first means the shown check below depends only on this case's
        // refusal.
        window->windowController()->hideOverlayMessage();
        QTest::keyClick(client, Qt::Key_Return);
        if (c.accepted) {
            EXPECT_EQ(pile.cutValue(), c.value);
            EXPECT_EQ(view.cutIndex(), -1);
            EXPECT_EQ(window->windowController()->input().mode, INPUT_CUT_DONE);
        } else {
            EXPECT_EQ(view.cutIndex(), c.index) << "the user may choose again";
            EXPECT_EQ(window->windowController()->input().mode, INPUT_CUT);
            EXPECT_TRUE(window->windowController()->overlayMessage().shown);
            EXPECT_EQ(window->windowController()->overlayMessage().text, skat::text(c.refusal));
        }
    }
    // Up stops at 0 and Down at 32.
    window->windowController()->beginCut();
    view.chooseCut(0);
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_EQ(view.cutIndex(), 0);
    view.chooseCut(32);
    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(view.cutIndex(), 32);
}

TEST_F(TableViews, ACutByClickOnTheSideOfTheDeck)
{
    server->table.standardSeating();
    STAPEL_CONTROLLER& pile = window->views().pileController();
    STAPEL_VIEW& view = window->views().pileView();
    pile.setMode(PILE_DECK);
    window->windowController()->beginCut();
    const int h = view.pileHeight();
    // Index i lies at u = i on the side of the deck.
    const int u0 = view.y() + 28 * h / 100 + view.stackTopY() + 66;
    const int px = view.x() + view.stackX(0) + 80;
    EXPECT_FALSE(view.hitsDeck(0, px, u0 - 41));
    EXPECT_TRUE(view.hitsDeck(0, px, u0));
    EXPECT_TRUE(view.hitsDeck(0, px, u0 + 32));
    EXPECT_FALSE(view.hitsDeck(0, px, u0 + 33));
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(px, u0 + 10));
    QTest::qWait(10);
    EXPECT_EQ(pile.cutValue(), 22);
    EXPECT_EQ(window->windowController()->input().mode, INPUT_CUT_DONE);
}

TEST_F(TableViews, ShakeAndCutTimesFollowThePlaySpeed)
{
    struct Case {
        int speed, shuffle, cut;
    };
    // Cut: 2 x delay / 5, twice both phases (delay / 80 + 20, delay / 150 + 20), delay / 20.
    for (const Case& c : {Case{0, 0, 80}, Case{500, 500, 323}, Case{1000, 1000, 566}, Case{1500, 1000, 811}}) {
        SCOPED_TRACE(c.speed);
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = c.speed; });
        EXPECT_EQ(STAPEL_CONTROLLER::shuffleMs(), c.shuffle);
        EXPECT_EQ(STAPEL_CONTROLLER::cutMs(), c.cut);
    }
    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
    server->table.standardSeating();
    STAPEL_VIEW& view = window->views().pileView();
    // At speed 0 the shuffle takes no time, does not animate, and leaves the deck shown.
    EXPECT_EQ(window->views().pileController().showShuffle(), 0);
    EXPECT_FALSE(view.motion().animating) << "no shake at speed 0";
    EXPECT_EQ(window->views().pileController().mode(), PILE_DECK);

    testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 500; });
    EXPECT_EQ(window->views().pileController().showShuffle(), 500);
    EXPECT_TRUE(view.motion().animating);
    // Waits for states, not for times: a loaded machine runs the frames late.
    const auto swinging = [&view] {
        return std::any_of(view.motion().shakeOffsets.begin(), view.motion().shakeOffsets.end(),
                           [](int offset) { return offset != 0; });
    };
    EXPECT_TRUE(QTest::qWaitFor(swinging, 5000)) << "the pairs of cards swing";
    // There are 16 offsets, one per pair of the 32 cards; the first and the last never move.
    EXPECT_EQ(view.motion().shakeOffsets[0], 0) << "the bottom pair stays";
    EXPECT_EQ(view.motion().shakeOffsets[15], 0) << "the top pair stays";
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.motion().animating; }, 5000));
    for (int offset : view.motion().shakeOffsets)
        EXPECT_EQ(offset, 0);

    // A cut at 4 lifts 28 cards and ends with the deck whole at stack 1's place.
    view.moveCutStacks(4);
    EXPECT_TRUE(view.motion().cutMoving);
    EXPECT_EQ(view.motion().liftedCount, 28);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->views().pileController().mode() == PILE_TRICKS; }, 5000));
    EXPECT_FALSE(view.motion().cutMoving);
    EXPECT_EQ(view.motion().movedBottom[0], 97 - 2 * 28 + 20);
    EXPECT_EQ(view.motion().movedX[0], view.motion().movedX[1]);
}

TEST_F(TableViews, RamschShowsOnePilePerSeatWithNameAndPoints)
{
    // In Ramsch each seat that took tricks gets its own pile with two labels, its name and its
    // points. Seat 0's trick of ace, ten and king counts 11 + 10 + 4 = 25; seat 2's trick of
    // seven, ace and eight counts 11.
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    // Seat 0 takes one trick, seat 2 another; seat 1 none.
    STICH first;
    for (const char* code : {"KA", "K1", "KK"})
        first.addCard(cardIdFromCode(code));
    STICH second;
    for (const char* code : {"H7", "HA", "H8"})
        second.addCard(cardIdFromCode(code));
    table.changeState([&](TableState& state) {
        state.record.SPIELART.SPIEL_TYP = GAME_RAMSCH;
        state.cards.pile.setVh(SEAT_0);
        // The last argument to addToParty is the seat that took the trick; both tricks go to the
        // declarer's party.
        state.cards.pile.addToParty(PARTY_DECLARER, first, SEAT_0, SEAT_0);
        state.cards.pile.addToParty(PARTY_DECLARER, second, SEAT_0, SEAT_2);
    });
    window->windowController()->setMode(INPUT_CARD_PLAY);
    window->views().pileController().setMode(PILE_TRICKS);
    const std::vector<STAPEL_VIEW::Label> labels = window->views().pileView().labels();
    ASSERT_EQ(labels.size(), 4u) << "two seats with tricks: a name and the points each";
    const std::wstring points = L" " + skat::text(TextKey::Stapel_Punkte);
    EXPECT_EQ(labels[0].text, table.playerAtSeat(SEAT_0)->name());
    EXPECT_EQ(labels[1].text, L"25" + points);
    EXPECT_EQ(labels[2].text, table.playerAtSeat(SEAT_2)->name());
    EXPECT_EQ(labels[3].text, L"11" + points);
    EXPECT_NE(labels[0].x, labels[2].x) << "each pile at its own seat's side";
    // The user's own pile lies higher, above the hand.
    table.changeState([&](TableState& state) { state.cards.pile.addToParty(PARTY_DECLARER, first, SEAT_0, SEAT_1); });
    const std::vector<STAPEL_VIEW::Label> withOwn = window->views().pileView().labels();
    ASSERT_EQ(withOwn.size(), 6u);
    EXPECT_EQ(withOwn[2].text, table.playerAtSeat(SEAT_1)->name());
    EXPECT_LT(withOwn[2].y, withOwn[0].y);
}

TEST_F(TableViews, PointsAndPartyNamesUnderTheTrickPiles)
{
    SKATTISCH_SERVER& table = server->table;
    table.standardSeating();
    STICH trick;
    for (const char* code : {"KA", "K1", "KK"})
        trick.addCard(cardIdFromCode(code));
    table.changeState([&trick](TableState& state) {
        // Seat 1 declares a grand, and the defenders, seats 2 and 0, hold one trick worth 25. At
        // settlement the defenders' pile shows its points and both names joined by 'und'.
        state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
        state.record.ALLEIN = 1;
        state.cards.pile.setVh(SEAT_0);
        state.cards.pile.addToParty(PARTY_DEFENDERS, trick, SEAT_0, SEAT_0);
    });
    window->views().pileController().setMode(PILE_SETTLEMENT);
    window->windowController()->setMode(INPUT_GAME_RESULT);
    std::vector<STAPEL_VIEW::Label> labels = window->views().pileView().labels();
    ASSERT_EQ(labels.size(), 2u) << "the defenders' points and names; the declarer has no pile";
    EXPECT_EQ(labels[0].text, L"25 " + skat::text(TextKey::Stapel_Punkte));
    EXPECT_EQ(labels[1].text, table.playerAtSeat(SEAT_2)->name() + L" " + skat::text(TextKey::Element_und) + L" "
                                  + table.playerAtSeat(SEAT_0)->name());
    // During play the points show only in a free game with the labels on.
    window->windowController()->setMode(INPUT_CARD_PLAY);
    labels = window->views().pileView().labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text.find(skat::text(TextKey::Stapel_Punkte)), std::wstring::npos);
    window->views().pileController().togglePointsLabels();
    EXPECT_FALSE(window->views().pileController().pointsLabels()) << "not a free game";
    table.changeState([](TableState& state) { state.modus.setFreeGame(true); });
    window->views().pileController().togglePointsLabels();
    EXPECT_TRUE(window->views().pileController().pointsLabels());
    EXPECT_EQ(window->views().pileView().labels().size(), 2u);
    // The free-game flag is cleared so that the table's mode ends as it began.
    table.changeState([](TableState& state) { state.modus.setFreeGame(false); });
}

TEST_F(TableViews, TheLastTrickShowsAboveItsPileWithEveryCardsCorner)
{
    dealGrandWithSpadeLead();
    SKATTISCH_SERVER& table = server->table;
    STICH trick;
    for (const char* code : {"KA", "K1", "KK"})
        trick.addCard(cardIdFromCode(code));
    table.changeState([&trick](TableState& state) {
        state.record.ALLEIN = 1;
        state.cards.pile.setVh(SEAT_0);
        state.cards.pile.addToParty(PARTY_DEFENDERS, trick, SEAT_0, SEAT_0);
    });
    window->views().pileController().setMode(PILE_TRICKS);
    // The last trick shows only when asked for. A click on stack 1 in card play sends
    // COMMAND_LAST_TRICK to the shell, which only records it here, so the test calls
    // toggleLastTrick itself.
    EXPECT_TRUE(window->views().pileView().lastTrickCards().empty()) << "only on demand";
    EXPECT_EQ(window->views().pileView().stackCount(1), 3);
    // A click on a pile in card play asks for it; the application toggles it.
    const STAPEL_VIEW& view = window->views().pileView();
    const int h = view.pileHeight();
    // Same vertical offset as the cut click, ten pixels into the side of stack 1.
    const QPoint onPile(view.x() + view.stackX(1) + 80, view.y() + 28 * h / 100 + view.stackTopY() + 66 + 10);
    QTest::mouseClick(client, Qt::LeftButton, {}, onPile);
    EXPECT_EQ(shell.commands, std::vector<int>{FENSTER_SKAT::COMMAND_LAST_TRICK});
    window->views().toggleLastTrick();
    const auto cards = window->views().pileView().lastTrickCards();
    ASSERT_EQ(cards.size(), 3u);
    // Seat 2 sits on the left, the user (seat 1) in the middle, seat 0 on
    // the right; drawn in that order, each card leaves the corner of the one
    // before it (its left quarter) uncovered.
    const CardId expected[3] = {cardIdFromCode("KK"), cardIdFromCode("K1"), cardIdFromCode("KA")};
    // Each card is 108 by 162 and lies within the 1024-pixel width. Each starts at least a quarter
    // of its width, 27 pixels, to the right of the card before it.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RECTANGLE& r = cards[static_cast<std::size_t>(i)].second;
        EXPECT_EQ(cards[static_cast<std::size_t>(i)].first, expected[i]);
        EXPECT_EQ(r.width, 108) << "three quarters of the card size";
        EXPECT_EQ(r.height, 162);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 1024);
        if (i > 0) {
            EXPECT_GE(r.x - cards[static_cast<std::size_t>(i) - 1].second.x, r.width / 4);
        }
    }
    EXPECT_EQ(window->views().pileView().stackCount(1), 0) << "the shown trick is taken off its pile";
}

} // namespace
