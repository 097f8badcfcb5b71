// The game window on every screen from the smallest the program takes to a
// large one, windowed and in full screen: the window keeps inside the
// screen, and at the client size it then has (the menu bar and the frame
// taken off, or in full screen the menu bar lying over the top strip) every
// element the window draws lies inside the client area and apart from the
// others, at the moments of a game that show the most at once (the side
// seats saying their words in balloons): the bidding, the bidding with
// every hand shown, the skat lying before the choice to take it (also with
// every hand shown), the hand of twelve with the skat taken, putting the
// skat away (also with every hand shown), a whole trick, the hand of
// nine beside the defenders' pile, the last trick under the course of the
// nine taken before it, the settlement's panel with the row
// of a side with eight tricks below it, and the settlement of a game cut
// short (every seat still holding cards). What was drawn where is the
// window's own record (DrawnElements), the one scripts/layout-check.sh
// reads on a real screen.

#include "skat/app/Bilder.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Stich.h"
#include "skat/engine/TableWindows.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTexts.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeSettings.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/hand_cards_settle.h"
#include "tests/ui/table_access.h"
#include "vordix/File.h"
#include "vordix/Folder.h"
#include "vordix/Message.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImageView.h"

#include <QPolygonF>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class QuietShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE&) override { }
    void shutdown() override { }
};

// The faults of one picture, by the rules scripts/check-layout.py applies
// on a real screen: what leaves the client area, what overlaps. Pieces of
// one thing (the own hand's cards, the trick, the row of taken cards, the
// skat's places; each side hand's cards, each pile's slices) lie over one
// another as they are meant to; the own hand's cards show whole (the
// script asks only for their upper part with the corner's index); the
// side hands' cards lie on the table's felt; a speech balloon (with its
// pointer) may reach over a side hand shown face down, whose seat speaks,
// but over nothing else; the tutor stands whole beside his box, nothing
// over him; the tricks taken so far (the course of the game)
// lie behind the trick and behind one another, each card's top showing,
// below the menu bar; the icons are cut at the client's edge and under the
// menu bar, as drawn.
std::vector<std::string> layoutFaults(const std::vector<DrawnElement>& drawn, int width, int height,
                                      int fullScreenStrip = 0)
{
    // How much of a taken card's top shows at least.
    constexpr int TAKEN_STRIP = 6;
    auto text = [](const DrawnElement& e) {
        std::ostringstream out;
        out << e.kind << " " << e.name << " (" << e.rect.x << "," << e.rect.y << " " << e.rect.width << "x"
            << e.rect.height << ")";
        return out.str();
    };
    // A card turned counter-clockwise on the screen about its middle; with
    // part < 1 only its upper part.
    auto outline = [](const DrawnElement& e, double part = 1.0) {
        const QRectF r(e.rect.x, e.rect.y, e.rect.width, e.rect.height);
        QTransform turn;
        turn.translate(r.center().x(), r.center().y());
        turn.rotate(-e.angle);
        return turn.map(QPolygonF(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height() * part)));
    };
    int menuBottom = 0;
    for (const DrawnElement& e : drawn)
        if (e.kind == "menu" && e.rect.y >= 0)
            menuBottom = std::max(menuBottom, e.rect.y + e.rect.height);
    const QRectF client(0, 0, width, height);
    struct Shape {
        std::string text, group;
        QPolygonF outline;
        std::string kind, name;
        QRectF rect;
    };
    std::vector<std::string> faults;
    std::vector<Shape> shown;
    QRectF felt = client;
    for (const DrawnElement& e : drawn)
        if (e.kind == "table")
            felt = QRectF(e.rect.x, e.rect.y, e.rect.width, e.rect.height);
    for (DrawnElement e : drawn) {
        // (The glow is part of the table's picture; it falls on the felt.)
        if (e.kind == "light") {
            if (!felt.contains(QPointF(e.rect.x + e.rect.width / 2.0, e.rect.y + e.rect.height / 2.0)))
                faults.push_back(text(e) + " falls beside the table's felt");
            continue;
        }
        if (e.kind == "table")
            continue;
        if (e.kind == "button" && e.name == "icon") {
            const QRect cut = QRect(e.rect.x, e.rect.y, e.rect.width, e.rect.height)
                                  .intersected(QRect(0, menuBottom, width, height - menuBottom));
            e.rect = {cut.x(), cut.y(), cut.width(), cut.height()};
            if (cut.isEmpty())
                continue;
        }
        if (e.kind != "menu") {
            const QRectF must = outline(e).boundingRect();
            if (!client.adjusted(-0.5, -0.5, 0.5, 0.5).contains(must))
                faults.push_back(text(e) + " leaves the client area");
            else if (e.kind == "side" && !felt.adjusted(-0.5, -0.5, 0.5, 0.5).contains(must))
                faults.push_back(text(e) + " leaves the table's felt");
        } else if (e.rect.y < 0) {
            continue; // above the client, windowed
        }
        // Each taken trick (the course of the game) lies behind the ones
        // taken after it and behind the trick, its cards' tops showing.
        if (e.kind == "taken" && (e.rect.y < menuBottom || e.rect.y < fullScreenStrip))
            faults.push_back(text(e) + " lies under the menu bar");
        static const std::vector<std::string> grouped = {"hand", "trick", "row", "skat"};
        std::string group;
        if (std::find(grouped.begin(), grouped.end(), e.kind) != grouped.end())
            group = e.kind;
        else if (e.kind == "side" || e.kind == "pile")
            group = e.kind + " " + e.name;
        QPolygonF shape = outline(e);
        if (e.angle == 0.0f)
            shape = QPolygonF(shape.boundingRect().intersected(client));
        shown.push_back(
            {text(e), group, shape, e.kind, e.name, QRectF(e.rect.x, e.rect.y, e.rect.width, e.rect.height)});
    }
    auto isA = [](const Shape& s, const char* kind) { return s.text.rfind(std::string(kind) + " ", 0) == 0; };
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (!shown[i].group.empty() && shown[i].group == shown[j].group)
                continue;
            // (Over backs only: an open hand's faces stay readable.)
            auto closedSide = [&](const Shape& s) { return s.kind == "side" && !s.name.ends_with("_open"); };
            if ((isA(shown[i], "balloon") && closedSide(shown[j]))
                || (isA(shown[j], "balloon") && closedSide(shown[i])))
                continue;
            // A taken card's top, with its corner's index, shows above the
            // cards lying over it: a trick taken later, the trick on the table.
            auto age = [](const Shape& taken) { return std::stoi(taken.name); };
            auto behind = [&](const Shape& taken, const Shape& over) {
                return taken.kind == "taken"
                       && (over.kind == "trick" || (over.kind == "taken" && age(over) < age(taken)))
                       && taken.rect.top() + TAKEN_STRIP <= over.rect.top();
            };
            if ((shown[i].kind == "taken" && shown[j].kind == "taken" && age(shown[i]) == age(shown[j]))
                || behind(shown[i], shown[j]) || behind(shown[j], shown[i]))
                continue;
            const QRectF common = shown[i].outline.intersected(shown[j].outline).boundingRect();
            if (common.width() >= 1.0 && common.height() >= 1.0)
                faults.push_back(shown[i].text + " overlaps " + shown[j].text);
        }
    return faults;
}

class ScreenSizes : public FormTestSuite {
protected:
    void SetUp() override
    {
        savedSpeed = USER_PREFS::instance().settings().playDelayMs;
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
        DrawnElements::enableForTests(true);
        BILDER::instance().loadAssistantImages(); // the tutor's picture, as the program's start does
        server = std::make_shared<StagedTableAccess>();
        installTableServer(server);
        window = std::make_unique<FENSTER_SKAT>(shell);
        client = openTableWindow(*window);
        ASSERT_NE(client, nullptr);
        QTest::qWait(20);
        around = overhead();
    }

    void TearDown() override
    {
        window.reset();
        installTableServer(nullptr);
        DrawnElements::enableForTests(false);
        testsupport::changeSettings(USER_PREFS::instance(),
                                    [&](USER_PREFS::Settings& s) { s.playDelayMs = savedSpeed; });
    }

    // What the menu bar and the frame take of a window: the client is the
    // window less this.
    QSize overhead() const
    {
        const RECTANGLE frame = window->implementor()->getFrameGeometry();
        const RECTANGLE inner = window->implementor()->mapToGlobal();
        return {frame.width - inner.width, frame.height - inner.height};
    }

    void cardsSettle() { handCardsSettle(*window); }

    struct Screen {
        int width, height;
        bool full;
    };
    static constexpr Screen screens[] = {{800, 600, false},   {800, 600, true},    {1024, 768, false},
                                         {1024, 768, true},   {1280, 1024, false}, {1280, 1024, true},
                                         {1920, 1080, false}, {1920, 1080, true}};

    // The window's client on that screen: in full screen the whole screen;
    // windowed the table's size, less what the menu bar and the frame take
    // where the screen is smaller.
    QSize clientOn(const Screen& screen) const
    {
        const QSize table(landscapeLayout().designWidth(), landscapeLayout().designHeight());
        return screen.full ? QSize(screen.width, screen.height)
                           : table.boundedTo(QSize(screen.width, screen.height) - around);
    }

    // The window as it is on that screen.
    void showOn(const Screen& screen)
    {
        const QSize size = clientOn(screen);
        // On a screen lower than the table the window's smallest client
        // leaves room for the menu bar and the frame (as the window makes it
        // there).
        window->implementor()->setFixedSize(std::min(800, size.width()), std::min(600, size.height()), 3000, 2000);
        window->fullScreenChanged(screen.full);
        window->resize(size.width(), size.height());
        QTest::qWait(10);
        VORDIX_MESSAGE resized(MESSAGE_RESIZE);
        window->onMessage(resized);
    }

    // The window on that screen (with smallLayout as the window manager's
    // full screen brings the small layout) at the table's state: the seats'
    // views attached, the view up to date, the cards at rest.
    void stageOn(const Screen& screen, bool smallLayout = false)
    {
        showOn(screen);
        if (smallLayout) {
            VORDIX_MESSAGE full(MESSAGE_FULL_SCREEN);
            window->onMessage(full);
        }
        window->views().attachSeats();
        window->windowController()->updateView();
        cardsSettle();
    }

    // What the window draws at the client size as a running game shows it.
    // The stand-in table runs no game loop, so the window offers its start
    // buttons instead of the texts over the table: the texts are painted
    // into the record, and the start buttons, no part of a game's moments,
    // are left out.
    std::vector<DrawnElement> drawnAsInAGame(const QSize& size)
    {
        client->grab();
        {
            VORDIX_BITMAP target;
            VORDIX_ZEICHENBEREICH area(&target, size.width(), size.height());
            area.beginPaint();
            window->texts().paintOverlayTexts(area, TableSnapshot(server->table), SeatText{}, -1);
            area.endPaint();
        }
        std::vector<DrawnElement> drawn = DrawnElements::active()->all();
        std::erase_if(drawn, [&](const DrawnElement& e) {
            auto named = [&](int index) {
                std::string text = vordix::toUtf8(window->buttons()[index].text());
                std::replace(text.begin(), text.end(), ' ', '_');
                return e.name == text;
            };
            return e.kind == "button" && (named(BUTTON_NEW_LIST) || named(BUTTON_EXERCISES));
        });
        return drawn;
    }

    QSize around;

    int savedSpeed = 0;
    QuietShell shell;
    std::shared_ptr<StagedTableAccess> server;
    std::unique_ptr<FENSTER_SKAT> window;
    ClientFenster* client = nullptr;
};

TEST_F(ScreenSizes, EveryElementLiesInsideAndApartOnEveryScreen)
{
    enum Moment {
        BIDDING,
        OPEN_HANDS,
        SKAT_OR_HAND,
        OPEN_SKAT_OR_HAND,
        SKAT_TAKEN,
        PUT_AWAY,
        OPEN_PUT_AWAY,
        TRICK,
        FIRST_OTHER_DECLARES,
        SECOND_OTHER_DECLARES,
        DEFENDERS_PILE,
        LATE_TRICK,
        FIRST_LEAD,
        LONG_TITLE,
        ILLEGAL_CARD,
        SETTLEMENT,
        CUT_SHORT,
        NULL_SETTLEMENT,
        MOMENTS
    };
    const char* const momentNames[] = {"bidding",
                                       "bidding with the other hands shown",
                                       "skat or hand",
                                       "skat or hand with the other hands shown",
                                       "skat taken",
                                       "put away",
                                       "put away with the other hands shown",
                                       "trick",
                                       "trick of a grand the first of the others declared",
                                       "trick of a grand the second of the others declared",
                                       "led after a lost trick",
                                       "the last trick",
                                       "the user's first lead",
                                       "the user's first lead of a long game's line",
                                       "a card tried that may not be played",
                                       "settlement",
                                       "settlement of a game cut short",
                                       "settlement of a null game after its last trick"};
    // Skat and eight tricks of the declarer, two of the defenders.
    STAPEL settledPile;
    settledPile.setSkat(SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
    // The first nine of them, taken in card play by changing seats (so
    // that the course of the game fans them to every side), the user
    // leading the tenth.
    STAPEL nineTaken;
    nineTaken.setSkat(SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
    nineTaken.setVh(SEAT_1);
    const Seat takers[] = {SEAT_1, SEAT_2, SEAT_0, SEAT_1, SEAT_1, SEAT_2, SEAT_0, SEAT_0, SEAT_1};
    std::vector<CardId> cards;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 8; ++rank)
            if (const auto id = static_cast<CardId>(suit * 10 + rank);
                id != cardIdFromCode("P8") && id != cardIdFromCode("P7"))
                cards.push_back(id);
    for (std::size_t k = 0; k < 30; k += 3) {
        STICH trick;
        for (std::size_t j = 0; j < 3; ++j)
            trick.addCard(cards[k + j]);
        settledPile.addToParty(k < 24 ? 0 : 1, trick, SEAT_1, SEAT_1);
        if (const std::size_t n = k / 3; n < 9)
            nineTaken.addToParty(takers[n] == SEAT_1 ? PARTY_DECLARER : PARTY_DEFENDERS, trick,
                                 n == 0 ? SEAT_1 : takers[n - 1], takers[n]);
    }
    // The user's game of that type with nine tricks taken and the last on
    // the table, led by the user.
    auto playToTheLastTrick = [&](TableState& state, GameType type) {
        state.record.SPIELART.SPIEL_TYP = type;
        state.record.ALLEIN = SEAT_1;
        state.cards.pile = nineTaken;
        state.cards.hands[SEAT_1].setCardSet(cardMaskOfId(cards[27]));
        state.cards.hands[SEAT_2].setCardSet(cardMaskOfId(cards[28]));
        state.cards.hands[SEAT_0].setCardSet(cardMaskOfId(cards[29]));
        state.cards.AUSP = SEAT_1;
        for (std::size_t k = 27; k < 30; ++k)
            state.cards.playCard(cards[k]);
    };
    SKATTISCH_SERVER& t = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    for (const Screen& screen : screens)
        for (int step = 0; step < 2 * MOMENTS; ++step) {
            // Each moment, then each again with the suggestions' box in the
            // lower left corner.
            const auto moment = static_cast<Moment>(step % MOMENTS);
            const bool suggestions = step >= MOMENTS;
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << (screen.full ? " full screen, " : " windowed, ")
                         << momentNames[moment] << (suggestions ? ", with the suggestions" : ""));
            const QSize size = clientOn(screen);
            t.resetGame();
            t.standardSeating();
            // With the suggestions, as a learner's free game has them, the
            // piles' points under their names too.
            t.changeState([&](TableState& state) {
                table_test::dealHands(state);
                state.cards.pile.setVh(SEAT_1);
                state.modus.setFreeGame(suggestions);
            });
            window->views().pileController().setPointsLabels(suggestions);
            c.setCourseWanted(suggestions);
            TableInputState staged;
            window->texts().balloons().clearSeatTexts();
            // The others' words beside their seats, where they speak: in the
            // bidding (their last words stay while the skat is dealt with)
            // and at the settlement.
            const bool open = moment == OPEN_HANDS || moment == OPEN_SKAT_OR_HAND || moment == OPEN_PUT_AWAY;
            const bool settlement = moment == SETTLEMENT || moment == CUT_SHORT || moment == NULL_SETTLEMENT;
            if (moment == BIDDING || open || settlement)
                for (const Seat seat : {SEAT_0, SEAT_2})
                    window->texts().balloons().showSeatText(seat,
                                                            skat::text(TextKey::Sprechblase_Zahlen_schafft_Frieden));
            c.setAllHandsOpen(open);
            window->views().biddingController().refresh();
            switch (moment) {
            case BIDDING:
            case OPEN_HANDS:
                t.setCurrentIndex(STATE_REIZEN);
                staged.mode = INPUT_BID;
                window->views().biddingController().offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
                break;
            case SKAT_OR_HAND:
            case OPEN_SKAT_OR_HAND:
                t.setCurrentIndex(STATE_REIZEN);
                staged.mode = INPUT_SKAT_OR_HAND;
                break;
            case SKAT_TAKEN:
            case PUT_AWAY:
            case OPEN_PUT_AWAY:
                t.setCurrentIndex(STATE_SPIEL_ANSAGEN);
                t.changeState([](TableState& state) {
                    state.record.ALLEIN = SEAT_1;
                    state.cards.hands[SEAT_1].setCardSet(table_test::DEAL[1] | cardMaskOfId(cardIdFromCode("P8"))
                                                         | cardMaskOfId(cardIdFromCode("P7")));
                });
                staged.mode = INPUT_PUT_AWAY;
                // Both cards in the hand, or one put away already.
                staged.skatPlaces = SKAT(moment == SKAT_TAKEN ? NO_CARD : cardIdFromCode("P8"), NO_CARD);
                break;
            case TRICK:
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                t.changeState([](TableState& state) { table_test::playGrandToItsSecondTrick(state); });
                staged.mode = INPUT_CARD_PLAY;
                break;
            case FIRST_OTHER_DECLARES:
            case SECOND_OTHER_DECLARES:
                // The same trick of a side seat's grand: its role line stands
                // under its name (with the course's buttons near it).
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                t.changeState([&](TableState& state) {
                    table_test::playGrandToItsSecondTrick(state);
                    state.record.ALLEIN = moment == FIRST_OTHER_DECLARES ? SEAT_0 : SEAT_2;
                });
                staged.mode = INPUT_CARD_PLAY;
                break;
            case DEFENDERS_PILE:
                // The defenders took the first trick and lead the second:
                // their pile beside the user's hand of nine.
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                t.changeState([](TableState& state) {
                    table_test::playGrandFirstTrick(state, SEAT_0, {"PA", "P1", "P9"});
                    state.cards.playCard(cardIdFromCode("KA"));
                });
                staged.mode = INPUT_CARD_PLAY;
                break;
            case LATE_TRICK:
                // Nine tricks taken (the course of the game shows them above
                // the trick), the last whole on the table, led by the user;
                // with Kontra and Re the game line in the corner reaches over
                // the course on a narrow window.
                t.changeState([&](TableState& state) {
                    playToTheLastTrick(state, GAME_GRAND);
                    state.record.KONTRA = true;
                    state.record.KONTRA_WER = SEAT_2;
                    state.record.RE = true;
                });
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                staged.mode = INPUT_CARD_PLAY;
                break;
            case FIRST_LEAD:
            case LONG_TITLE:
                // The user leads the first card of a suit game, or of a hand
                // game with schwarz announced, with Kontra and Re: the
                // longest line of the own game under the hand of ten.
                t.changeState([&](TableState& state) {
                    state.record.SPIELART.SPIEL_TYP = GAME_CLUBS;
                    state.record.ALLEIN = SEAT_1;
                    state.cards.AUSP = SEAT_1;
                    if (moment == FIRST_LEAD)
                        return;
                    state.record.SPIELART.GEWINN_STUFE = 4;
                    state.record.KONTRA = true;
                    state.record.KONTRA_WER = SEAT_2;
                    state.record.RE = true;
                });
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                staged.mode = INPUT_CARD_PLAY;
                break;
            case ILLEGAL_CARD:
                // The left seat led the spade ace; the user, who holds the
                // spade ten, tries the heart ace (the rule then stands below
                // the hand, in the own line's place).
                t.changeState([](TableState& state) {
                    state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
                    state.record.ALLEIN = SEAT_1;
                    state.cards.AUSP = SEAT_0;
                    state.cards.playCard(cardIdFromCode("PA"));
                });
                t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                staged.mode = INPUT_CARD_PLAY;
                break;
            case SETTLEMENT: {
                // The user declared and took eight tricks; the skat comes first.
                t.changeState([](TableState& state) {
                    state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
                    state.record.ALLEIN = SEAT_1;
                    for (Seat seat = SEAT_0; seat < 3; ++seat)
                        state.cards.hands[seat].setCardSet(0);
                });
                t.setCurrentIndex(STATE_ABRECHNUNG);
                staged.mode = INPUT_GAME_RESULT;
                break;
            }
            case CUT_SHORT:
                // The user declared, took the first trick, led the second
                // and laid the cards down: cards left in every hand and one
                // in the trick.
                t.changeState([](TableState& state) {
                    table_test::playGrandFirstTrick(state, SEAT_1, {"HA", "C7", "K7"});
                    state.cards.playCard(cardIdFromCode("H1"));
                    state.cards.pile.setSkat(SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
                });
                t.setCurrentIndex(STATE_ABRECHNUNG);
                staged.mode = INPUT_GAME_RESULT;
                break;
            case NULL_SETTLEMENT:
                // The user's null game won: no row of taken cards, the
                // course (with the aids) under the panel until its end.
                t.changeState([&](TableState& state) { playToTheLastTrick(state, GAME_NULL); });
                t.setCurrentIndex(STATE_ABRECHNUNG);
                staged.mode = INPUT_GAME_RESULT;
                break;
            case MOMENTS: break;
            }
            c.stageInput(staged);
            // From the deal on the parties' piles lie on the table: the
            // declarer's takes the skat put away, then the tricks.
            window->views().pileController().setMode(PILE_TRICKS);
            // The box says what it would do now (the hands laid out with it).
            c.setAnalysisShown(suggestions);
            stageOn(screen);
            // The settlement's panel over the table, as the table's request
            // opens it, and the row of taken cards.
            DIALOG_ABRECHNUNG& panel = *window->tableDialogs()->settlement;
            if (settlement) {
                panel.setRecord(t.recordCopy());
                window->tableDialogs()->staged = TablePanel::Settlement;
                window->invalidate();
            }
            if (moment == SETTLEMENT)
                window->texts().takenCards().prepareTrickDisplay(0, settledPile);
            if (moment == ILLEGAL_CARD) {
                window->windowController()->beginCardChoice(NO_CARD);
                window->views().ownHand().playCard(cardIdFromCode("HA"), std::make_shared<const TableSnapshot>(t));
            }
            if (moment == CUT_SHORT) {
                // As the table reports the settlement, from its worker.
                std::shared_ptr<TABLE_WINDOWS> windows = tableWindows();
                std::thread([&] { windows->onSettlement(); }).join();
                QTest::qWait(10);
            }
            ASSERT_EQ(client->size(), size);
            const std::vector<DrawnElement> drawn = drawnAsInAGame(size);
            const auto count = [&](const char* kind) {
                return std::count_if(drawn.begin(), drawn.end(), [&](const DrawnElement& e) { return e.kind == kind; });
            };
            // Each moment shows what it is about.
            switch (moment) {
            case BIDDING: EXPECT_GE(count("button"), 2); break;
            case OPEN_HANDS:
                EXPECT_EQ(count("side"), 20);
                EXPECT_EQ(count("balloon"), 2) << "the others' words beside their open hands";
                break;
            case SKAT_OR_HAND: EXPECT_EQ(count("skat"), 1) << "the skat lying face down"; break;
            case OPEN_SKAT_OR_HAND:
                EXPECT_EQ(count("skat"), 1);
                EXPECT_EQ(count("side"), 20);
                EXPECT_EQ(count("balloon"), 2);
                break;
            case SKAT_TAKEN:
            case PUT_AWAY: EXPECT_EQ(count("skat"), 2); break;
            case OPEN_PUT_AWAY:
                EXPECT_EQ(count("skat"), 2);
                EXPECT_EQ(count("side"), 20);
                break;
            case TRICK:
                EXPECT_EQ(count("trick"), 3);
                EXPECT_EQ(count("pile"), 1) << "the declarer's first trick";
                break;
            case FIRST_OTHER_DECLARES:
            case SECOND_OTHER_DECLARES: EXPECT_EQ(count("trick"), 3); break;
            case DEFENDERS_PILE: EXPECT_EQ(count("pile"), 1); break;
            case LATE_TRICK:
                EXPECT_EQ(count("trick"), 3);
                // The course of the game with the aids: every trick taken,
                // but on the smallest screen, where there is room between
                // the game line and the trick for the tops of the newest six
                // only.
                EXPECT_EQ(count("taken"), suggestions ? (screen.width == 800 ? 18 : 27) : 0);
                break;
            case FIRST_LEAD: {
                // A short line stands under the hand, if aside of the middle.
                const auto line = std::find_if(drawn.begin(), drawn.end(), [](const DrawnElement& e) {
                    return e.kind == "plate" && e.name.find("spielst_aus") != std::string::npos;
                });
                ASSERT_NE(line, drawn.end());
                int left = size.width(), right = 0;
                for (const DrawnElement& e : drawn)
                    if (e.kind == "hand") {
                        left = std::min(left, e.rect.x);
                        right = std::max(right, e.rect.x + e.rect.width);
                    }
                const int middle = line->rect.x + line->rect.width / 2;
                EXPECT_TRUE(middle > left && middle < right)
                    << "the line's middle " << middle << ", the hand from " << left << " to " << right;
                break;
            }
            case LONG_TITLE:
                EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                        [](const DrawnElement& e) {
                                            return e.kind == "plate" && e.name.find("Kontra") != std::string::npos;
                                        }),
                          1)
                    << "the line of the own game";
                break;
            case ILLEGAL_CARD: {
                std::string rule = "_" + vordix::toUtf8(table_texts::illegalCardNotice(TableSnapshot(t))) + "_";
                std::replace(rule.begin(), rule.end(), ' ', '_');
                EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                        [&](const DrawnElement& e) { return e.kind == "plate" && e.name == rule; }),
                          1)
                    << "the rule under the hand";
                break;
            }
            case SETTLEMENT:
                EXPECT_EQ(count("row"), 26);
                EXPECT_EQ(count("dialog"), 1);
                break;
            case CUT_SHORT:
                EXPECT_EQ(count("row"), 5) << "the skat and the first trick";
                EXPECT_EQ(count("side"), 0) << "the hands left are not drawn";
                EXPECT_EQ(count("trick"), 0) << "nor the unfinished trick";
                break;
            case NULL_SETTLEMENT: EXPECT_EQ(count("dialog"), 1); break;
            case MOMENTS: break;
            }
            const auto statusBoxes = std::count_if(drawn.begin(), drawn.end(), [](const DrawnElement& e) {
                return e.kind == "panel" && e.name == "status";
            });
            // (It has nothing to say while the others finish the trick.)
            if (moment == BIDDING || moment == PUT_AWAY || moment == OPEN_PUT_AWAY) {
                EXPECT_EQ(statusBoxes, suggestions ? 1 : 0);
            }
            // The tutor stands beside his box wherever it shows (and where
            // the pile would be in his way, he finds room beside it), but
            // where the settlement's panel of the smallest screen leaves him
            // no room above the box.
            const bool noRoomForTheTutor = moment == NULL_SETTLEMENT && screen.width == 800;
            EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                    [](const DrawnElement& e) { return e.kind == "panel" && e.name == "tutor"; }),
                      noRoomForTheTutor ? 0 : statusBoxes);
            const int handCards[MOMENTS] = {10, 10, 10, 10, 12, 11, 11, 8, 8, 8, 9, 0, 10, 10, 10, 0, 0, 0};
            EXPECT_EQ(count("hand"), handCards[moment]);
            // (In full screen the menu bar lies over the client's top strip.)
            for (const std::string& fault : layoutFaults(drawn, size.width(), size.height(),
                                                         screen.full ? FENSTER_SKAT::FULL_SCREEN_MENU_STRIP : 0))
                ADD_FAILURE() << fault;
            if (settlement) {
                window->tableDialogs()->staged = TablePanel::None;
                window->invalidate();
            }
            // (The next input the hand gets ends the dimmed look.)
            if (moment == ILLEGAL_CARD)
                window->views().ownHand().setInputMode(HAND_INPUT_NONE);
        }
    c.setAnalysisShown(false);
    c.setAllHandsOpen(false);
    c.setCourseWanted(false);
    window->views().pileController().setPointsLabels(false);
    window->fullScreenChanged(false);
}

// What the other players say at the table stands whole inside the window
// in a balloon at each of their seats, clear of everything but the backs
// of the speaker's own hand, on every screen (and in the small layout a
// window made full screen by the window manager takes): the longest
// remarks after a game, in German and in English, and the longest game a
// seat announces before the first card.
TEST_F(ScreenSizes, TheOthersLongestWordsStandWholeInsideTheWindow)
{
    const SKAT_TEXT english(skat::resourceFile({}, L"Skat_Text.xml"), true);
    const TextKey remarks[] = {TextKey::Sprechblase_Schwarz_wie_die_Nacht,
                               TextKey::Sprechblase_Schwarz_wie_die_Fuesse,
                               TextKey::Sprechblase_Das_genuegt_sprach_Staatsanwalt,
                               TextKey::Sprechblase_Schneider_sind_auch_Leute,
                               TextKey::Sprechblase_Kurz_vor_dem_Lokus,
                               TextKey::Sprechblase_Zahlen_schafft_Frieden};
    SKATTISCH_SERVER& t = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    struct Said {
        bool settlement;
        Seat seat;
        std::wstring words;
    };
    std::vector<Said> table;
    for (const Seat seat : {SEAT_0, SEAT_2}) {
        for (const TextKey remark : remarks)
            for (const std::wstring& words : {skat::text(remark), english.text(remark)})
                table.push_back({true, seat, words});
        // The declarer's announcement, with the longest level.
        SPIELSTRUCT record;
        record.SPIELART.SPIEL_TYP = GAME_CLUBS;
        record.SPIELART.GEWINN_STUFE = 4;
        table.push_back(
            {false, seat, FENSTER_SKAT_TABLE_WINDOWS::overlayText(L"spielansage", 0, &record, L"Spieler 3", false)});
    }
    for (const Screen& screen : screens)
        for (const bool small : {false, true}) {
            if (small && !(screen.full && screen.width == 800))
                continue;
            for (const Said& said : table) {
                SCOPED_TRACE(testing::Message()
                             << screen.width << "x" << screen.height << (screen.full ? " full screen" : " windowed")
                             << (small ? ", small layout" : "") << ", seat " << said.seat << ": "
                             << vordix::toUtf8(said.words));
                const QSize size = clientOn(screen);
                t.resetGame();
                t.standardSeating();
                TableInputState staged;
                t.changeState([&](TableState& state) {
                    state.record.SPIELART.SPIEL_TYP = GAME_CLUBS;
                    state.record.ALLEIN = said.settlement ? SEAT_1 : said.seat;
                    if (!said.settlement) {
                        table_test::dealHands(state);
                        state.cards.AUSP = SEAT_1;
                    }
                });
                t.setCurrentIndex(said.settlement ? STATE_ABRECHNUNG : STATE_KARTE_AUSSPIELEN);
                staged.mode = said.settlement ? INPUT_GAME_RESULT : INPUT_CARD_PLAY;
                c.stageInput(staged);
                stageOn(screen, small);
                ASSERT_EQ(window->geometry().kind() == LayoutKind::Small, small);
                window->texts().balloons().clearSeatTexts();
                window->texts().balloons().showSeatText(said.seat, said.words);
                const std::vector<DrawnElement> drawn = drawnAsInAGame(size);
                ASSERT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                        [](const DrawnElement& e) { return e.kind == "balloon"; }),
                          1);
                for (const std::string& fault : layoutFaults(drawn, size.width(), size.height(),
                                                             screen.full ? FENSTER_SKAT::FULL_SCREEN_MENU_STRIP : 0))
                    if (fault.find("balloon ") != std::string::npos)
                        ADD_FAILURE() << fault;
                if (small) {
                    VORDIX_MESSAGE full(MESSAGE_FULL_SCREEN);
                    window->onMessage(full);
                }
            }
        }
    window->texts().balloons().clearSeatTexts();
    window->fullScreenChanged(false);
}

// The glow on the seat to act lights that seat's hand on every screen
// (also where the table's picture is stretched to a large screen), for
// each of the two other seats in turn to bid.
TEST_F(ScreenSizes, TheLightFallsOnTheHandOfTheSeatToAct)
{
    SKATTISCH_SERVER& t = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    for (const Screen& screen : screens)
        for (const int position : {0, 2}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << (screen.full ? " full screen" : " windowed") << ", "
                         << (position == 0 ? "right" : "left") << " seat to bid");
            t.resetGame();
            t.standardSeating();
            const Seat seat = static_cast<Seat>(TableSnapshot(t).seating().seatAt(position));
            t.changeState([&](TableState& state) {
                table_test::dealHands(state);
                state.record.REIZEN_DRAN = seat;
            });
            t.setCurrentIndex(STATE_REIZEN);
            TableInputState staged;
            staged.mode = INPUT_OTHERS_BID;
            c.stageInput(staged);
            stageOn(screen);
            client->grab();
            const std::vector<DrawnElement> drawn = DrawnElements::active()->all();
            const std::string side = position == 0 ? "right" : "left";
            const auto light =
                std::find_if(drawn.begin(), drawn.end(), [](const DrawnElement& e) { return e.kind == "light"; });
            ASSERT_NE(light, drawn.end());
            EXPECT_EQ(light->name, side);
            // The middle of the seat's fan.
            QRectF fan;
            for (const DrawnElement& e : drawn)
                if (e.kind == "side" && e.name == side)
                    fan |= QRectF(e.rect.x, e.rect.y, e.rect.width, e.rect.height);
            ASSERT_FALSE(fan.isEmpty());
            EXPECT_TRUE(
                QRectF(light->rect.x, light->rect.y, light->rect.width, light->rect.height).contains(fan.center()))
                << "light (" << light->rect.x << "," << light->rect.y << " " << light->rect.width << "x"
                << light->rect.height << "), the fan's middle (" << fan.center().x() << "," << fan.center().y() << ")";
        }
    window->fullScreenChanged(false);
}

// The announcement's panel, which its form places at a spot of the table
// (its bubble pointing at the own hand), stands over the middle of the
// table wherever the table lies in the window, whole inside the window and
// clear of the own hand's cards (raised where the form's spot would let it
// reach them), on every screen one after the other (as the window goes
// from one size to the next), for a hand game's panel as for the other.
TEST_F(ScreenSizes, TheAnnouncementPanelStandsOverTheTablesMiddleAboveTheOwnHand)
{
    SKATTISCH_SERVER& t = server->table;
    t.resetGame();
    t.standardSeating();
    t.changeState([](TableState& state) { table_test::dealHands(state); });
    t.setCurrentIndex(STATE_SPIEL_ANSAGEN);
    window->views().attachSeats();
    window->windowController()->updateView();
    window->tableDialogs()->announce->setHandAndSkat(table_test::DEAL[1],
                                                     SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
    for (const Screen& screen : screens)
        for (const TablePanel kind : {TablePanel::Announce, TablePanel::AnnounceHand}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << (screen.full ? " full screen" : " windowed")
                         << (kind == TablePanel::Announce ? "" : ", hand game"));
            VORDIX_DIALOG* panel = kind == TablePanel::Announce
                                       ? static_cast<VORDIX_DIALOG*>(window->tableDialogs()->announce.get())
                                       : window->tableDialogs()->announceHand.get();
            showOn(screen);
            cardsSettle();
            window->tableDialogs()->staged = kind;
            window->invalidate();
            QTest::qWait(10);
            const QSize size = clientOn(screen);
            const RECTANGLE shown = window->openPanel();
            ASSERT_GT(shown.width, 0);
            EXPECT_TRUE(
                QRect(0, 0, size.width(), size.height()).contains(QRect(shown.x, shown.y, shown.width, shown.height)));
            const TableGeometry where = window->geometry();
            const int tableMiddle = where.originX + where.layout.designWidth() / 2;
            EXPECT_NEAR(shown.x + shown.width / 2, tableMiddle, 10);
            // Where the form puts it on the table of 1024 x 768 (also where
            // the table's far rim is cut: a window lower than the table
            // keeps the own hand at its bottom edge), or higher.
            RECTANGLE form;
            ASSERT_TRUE(panel->implementor()->formPlace(form));
            EXPECT_LE(shown.y, std::max(0, where.originY + form.y));
            client->grab();
            const std::vector<DrawnElement> drawn = DrawnElements::active()->all();
            EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const DrawnElement& e) { return e.kind == "hand"; }),
                      10);
            for (const std::string& fault : layoutFaults(drawn, size.width(), size.height()))
                if (fault.find("hand ") != std::string::npos && fault.find("dialog ") != std::string::npos)
                    ADD_FAILURE() << fault;
            window->tableDialogs()->staged = TablePanel::None;
            window->invalidate();
        }
    window->fullScreenChanged(false);
}

// At the settlement the row of the cards a side took, eight tricks and the
// skat (or the defenders' eight tricks), shows every card inside the window
// with a margin at its sides and below, centred, each card's corner showing
// beside the next one, below the settlement's panel, on every screen.
TEST_F(ScreenSizes, TheSettlementsRowOfEightTricksKeepsAMarginOnEveryScreen)
{
    constexpr int MARGIN = 12;
    SKATTISCH_SERVER& t = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    std::vector<CardId> cards;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 8; ++rank)
            if (const auto id = static_cast<CardId>(suit * 10 + rank);
                id != cardIdFromCode("P8") && id != cardIdFromCode("P7"))
                cards.push_back(id);
    const struct {
        const char* side;
        int party;
        std::size_t shown;
    } sides[] = {{"the declarer's skat and eight tricks", 0, 26}, {"the defenders' eight tricks", 1, 24}};
    for (const Screen& screen : screens)
        for (const auto& side : sides) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height
                                            << (screen.full ? " full screen, " : " windowed, ") << side.side);
            STAPEL pile;
            pile.setSkat(SKAT(cardIdFromCode("P8"), cardIdFromCode("P7")));
            for (std::size_t k = 0; k < 30; k += 3) {
                STICH trick;
                for (std::size_t j = 0; j < 3; ++j)
                    trick.addCard(cards[k + j]);
                const bool eightOfTheSide = k < 24;
                pile.addToParty(eightOfTheSide ? side.party : 1 - side.party, trick, SEAT_1, SEAT_1);
            }
            t.resetGame();
            t.standardSeating();
            t.changeState([&](TableState& state) {
                table_test::dealHands(state);
                state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
                state.record.ALLEIN = side.party == 0 ? SEAT_1 : SEAT_0;
                for (Seat seat = SEAT_0; seat < 3; ++seat)
                    state.cards.hands[seat].setCardSet(0);
                state.cards.pile = pile;
            });
            t.setCurrentIndex(STATE_ABRECHNUNG);
            TableInputState staged;
            staged.mode = INPUT_GAME_RESULT;
            c.stageInput(staged);
            stageOn(screen);
            window->tableDialogs()->settlement->setRecord(t.recordCopy());
            window->tableDialogs()->staged = TablePanel::Settlement;
            window->invalidate();
            window->texts().takenCards().prepareTrickDisplay(side.party, pile);
            const QSize size = clientOn(screen);
            ASSERT_EQ(client->size(), size);
            client->grab();
            std::vector<DrawnElement> row;
            for (const DrawnElement& e : DrawnElements::active()->all())
                if (e.kind == "row")
                    row.push_back(e);
            ASSERT_EQ(row.size(), side.shown);
            int left = size.width(), right = 0, bottom = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const RECTANGLE& card = row[i].rect;
                left = std::min(left, card.x);
                right = std::max(right, card.x + card.width);
                bottom = std::max(bottom, card.y + card.height);
                if (i + 1 < row.size()) {
                    EXPECT_GE(row[i + 1].rect.x - card.x, card.width / 4) << "card " << i << "'s corner is covered";
                }
            }
            EXPECT_GE(left, MARGIN);
            EXPECT_GE(size.width() - right, MARGIN);
            EXPECT_GE(size.height() - bottom, MARGIN);
            EXPECT_LE(std::abs(left - (size.width() - right)), 10)
                << "centred: " << left << " and " << size.width() - right;
            const RECTANGLE panel = window->openPanel();
            ASSERT_GT(panel.width, 0);
            EXPECT_GE(row.front().rect.y, panel.y + panel.height) << "below the settlement's panel";
            window->tableDialogs()->staged = TablePanel::None;
            window->invalidate();
        }
    c.stageInput(TableInputState{});
    window->fullScreenChanged(false);
}

// The game line in the top left corner, in an exercise with the longest
// title of the shipped lists (and a game with Kontra and Re, which the line
// names too), ends short of the icons in the top right corner, the light
// bulb first, on every screen, in German and in English; it still starts
// with the exercise's words.
TEST_F(ScreenSizes, AnExercisesGameLineStaysClearOfTheIconsInTheCorner)
{
    constexpr int GAP = 4;
    SKATTISCH_SERVER& t = server->table;
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    for (const bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        LISTE exercises;
        VORDIX_FOLDER folder;
        folder.setPath(WIN_FILEPATH::fromFsPath(fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien"));
        ASSERT_EQ(exercises.open(VORDIX_FILE(folder, english ? L"uebungsliste.en.skt" : L"uebungsliste.de.skt")), 0);
        ASSERT_GT(exercises.rowCount(), 0);
        EIN_SPIEL longest = exercises.rowAt(0);
        for (int row = 1; row < exercises.rowCount(); ++row)
            if (exercises.rowAt(row).record.texts()[TEXT_TITEL].size() > longest.record.texts()[TEXT_TITEL].size())
                longest = exercises.rowAt(row);
        for (const Screen& screen : screens)
            for (const InputMode mode : {INPUT_BID, INPUT_CARD_PLAY}) {
                SCOPED_TRACE(testing::Message()
                             << (english ? "English, " : "German, ") << screen.width << "x" << screen.height
                             << (screen.full ? " full screen" : " windowed") << (mode == INPUT_BID ? ", bidding" : ""));
                t.resetGame();
                t.standardSeating();
                t.changeState([&](TableState& state) {
                    table_test::dealHands(state);
                    state.modus.setExercise(longest);
                });
                TableInputState staged;
                staged.mode = mode;
                if (mode == INPUT_BID) {
                    t.setCurrentIndex(STATE_REIZEN);
                    window->views().biddingController().offerBid(L"", REIZEN_CONTROLLER::MODE_NAME, 0);
                } else {
                    t.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
                    t.changeState([](TableState& state) {
                        table_test::playGrandToItsSecondTrick(state);
                        state.record.ALLEIN = SEAT_0;
                        state.record.KONTRA = true;
                        state.record.KONTRA_WER = SEAT_2;
                        state.record.RE = true;
                    });
                }
                c.stageInput(staged);
                stageOn(screen);
                const QSize size = clientOn(screen);
                ASSERT_EQ(client->size(), size);
                client->grab();
                // The stand-in table runs no game loop: the texts over the
                // table are painted as a running game shows them.
                {
                    VORDIX_BITMAP target;
                    VORDIX_ZEICHENBEREICH area(&target, size.width(), size.height());
                    area.beginPaint();
                    window->texts().paintOverlayTexts(area, TableSnapshot(t), SeatText{}, -1);
                    area.endPaint();
                }
                const std::vector<DrawnElement> drawn = DrawnElements::active()->all();
                const auto line = std::find_if(drawn.begin(), drawn.end(), [](const DrawnElement& e) {
                    return e.kind == "panel" && e.name == "info";
                });
                ASSERT_NE(line, drawn.end());
                int icons = 0;
                for (const DrawnElement& icon : drawn)
                    if (icon.kind == "button" && icon.name == "icon" && icon.rect.x > size.width() / 2
                        && icon.rect.y < line->rect.y + line->rect.height) {
                        ++icons;
                        EXPECT_LE(line->rect.x + line->rect.width + GAP, icon.rect.x)
                            << "the line reaches the icon at " << icon.rect.x;
                    }
                EXPECT_EQ(icons, 4) << "the light bulb, help, settings and the full screen switch";
                // What the line says begins with the exercise's words.
                table_texts::InfoLineContext context;
                context.inputMode = mode;
                context.biddingMode = window->views().biddingController().mode();
                context.offeredValue = window->views().biddingController().value();
                EXPECT_EQ(table_texts::gameInfoLine(TableSnapshot(t), context)
                              .rfind(skat::text(TextKey::Modus_Nachspielen) + L" "
                                         + longest.record.texts()[TEXT_TITEL].substr(0, 10),
                                     0),
                          0u);
                for (const std::string& fault : layoutFaults(drawn, size.width(), size.height(),
                                                             screen.full ? FENSTER_SKAT::FULL_SCREEN_MENU_STRIP : 0))
                    if (fault.find("panel info") != std::string::npos)
                        ADD_FAILURE() << fault;
            }
    }
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
    c.stageInput(TableInputState{});
    window->fullScreenChanged(false);
}

} // namespace

// The status box coming after the hands were laid out (an exercise's words,
// the suggestions switched on) narrows the own hand only: the side hands
// keep their fans, and so their places inside the window, on the smallest
// screen as on a large one.
TEST_F(ScreenSizes, TheSideHandsKeepTheirFansWhenTheStatusBoxComes)
{
    SKATTISCH_SERVER& t = server->table;
    t.resetGame();
    t.standardSeating();
    t.changeState([](TableState& state) { table_test::dealHands(state); });
    t.setCurrentIndex(STATE_REIZEN);
    FENSTER_SKAT_CONTROLLER& c = *window->windowController();
    for (const Screen& screen : {screens[1], screens[5]}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        c.setAnalysisShown(false);
        stageOn(screen);
        auto sideCards = [&] {
            std::vector<RECTANGLE> rects;
            for (int side = 1; side < 3; ++side) {
                window->views().handViews()[side].rebuildCardViews();
                for (const auto& view : window->views().handViews()[side].cardViews())
                    rects.push_back(view->rectangle());
            }
            return rects;
        };
        const std::vector<RECTANGLE> before = sideCards();
        ASSERT_EQ(before.size(), 20u);
        c.setAnalysisShown(true);
        EXPECT_EQ(sideCards(), before);
    }
    c.setAnalysisShown(false);
    window->fullScreenChanged(false);
}
