// Shows the game window on a table set up in one position and saves a
// picture of its client area: "fan" (the hands after the deal), "cut" (the
// deck with its cut lines), "bidding" (the bidding panel, the left player's
// pass in his balloon), "skatorhand" (the choice between the skat and a hand
// game), "putaway" (the skat taken, one card laid on its first place),
// "announcement" (the panel after putting away), "allpassed" (its panel)
// "announced" (the right player declared, no card played yet) or "trick" (a
// trick in the middle, one taken before; "lasttrick" shows that one above its
// pile) or "illegal" (a card that may not be played was tried: the hand dims
// the others). After a played game: "announcehand" (the hand-game panel with
// its suit pictures), "settlement" (a lost hand game settled),
// "eighttricks" (a won game settled, the declarer's skat and eight tricks in
// the row of taken cards below the panel), "history" (the
// history window of a game whose skat the declarer took), "sheet" (the
// score-sheet window placed on a screen of the given size) and "quit" (the
// question before quitting in the middle of a game). --english shows the
// program in English; --say puts words in the right player's balloon.
//   table_screenshot <position> <out.png> [--set <card set name>] [--english]
//                    [--size <width>x<height>] [--program-dir <dir>]
//                    [--layout small|portrait] [--theme 1..4] [--say <words>]

#include "skat/app/Bilder.h"
#include "skat/app/PrefDefaults.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/Karte.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/FensterListe.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "skat/windows/ResourceStringTable.h"
#include "vordix/Message.h"
#include "vordix/Preference.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

class Shell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE&) override { }
    void shutdown() override { }
};

// A table of this program's own that runs no game loop: it shows the game
// as set up here, without start buttons (a game state is set) and without
// the network title a joined table would show.
class PreviewTable : public SKATTISCH {
public:
    void performPlayerRequest(const PlayerRequestArrival&) override { }
    bool playerFinished(int, const PLAYER_AKTION&) override { return false; }
};

class Server : public TABLE_SERVER_ACCESS {
public:
    SKATTISCH* currentTable() override { return &table; }
    void startNewSheet() override { }
    void startNewGameOfList() override { }
    PreviewTable table;
};

CardSet cardsOf(const char* codes)
{
    CardSet set = 0;
    std::string text(codes);
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        set |= cardMaskOfId(cardIdFromCode(text.substr(i, 2).c_str()));
    return set;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The players carry the names a first start of the program gives them.
class PreviewServices : public TABLE_SERVICES {
public:
    std::wstring seatName(int playerId) const override
    {
        return playerId >= 0 && playerId < 3
                   ? USER_PREFS::instance().settings().playerNames[static_cast<std::size_t>(playerId)]
                   : TABLE_SERVICES::seatName(playerId);
    }
};

void seat(SKATTISCH& table)
{
    USER_PREFS::Settings settings = USER_PREFS::instance().settings();
    for (int i = 0; i < 3; ++i)
        settings.playerNames[static_cast<std::size_t>(i)] = skat::defaultSeatName(i);
    USER_PREFS::instance().setSettings(settings);
    installTableServices(std::make_shared<PreviewServices>());
    table.standardSeating();
}

void deal(SKATTISCH& table)
{
    seat(table);
    const CardSet hands[3] = {cardsOf("KB PB KA K1 KK KD K9 K8 K7 PA"), cardsOf("HB CB HA H1 HK HD H9 H8 H7 P1"),
                              cardsOf("CA C1 CK CD C9 C8 C7 PK PD P9")};
    table.changeState([&hands](TableState& state) {
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            state.cards.hands[seat].setCardSet(hands[seat]);
        state.cards.pile.setVh(SEAT_0);
    });
}

// The user's seat at the preview table.
Seat userSeat(SKATTISCH& table) { return table.seatOf(table.playerInSlot(0)); }

// Plays the given number of tricks, every seat the first card it may play.
void playTricks(SPIELKARTEN& cards, GameType type, Seat declarer, int tricks)
{
    for (int n = 0; n < tricks * 3; ++n) {
        const Seat seat = cards.seatToMove();
        const CardSet hand = cards.hands[seat].cardSet();
        CardSet legal = hand;
        if (cards.trick.count() > 0) {
            const CardSet follow = EINBLATT::legalCards(hand, cards.trick.card(0)->bit(), type);
            if (follow != 0)
                legal = follow;
        }
        CardBit bit = 0;
        while (!(legal & bitMask(bit)))
            ++bit;
        cards.playCard(cardIdOfBit(bit));
        if (cards.trick.count() == 3)
            cards.collectTrick(type, declarer);
    }
}

// The user plays Hearts: after the deal with the skat taken and two cards
// put away, or as a hand game.
void userPlaysHearts(SKATTISCH& table, bool hand)
{
    deal(table);
    const Seat user = userSeat(table);
    table.changeState([user, hand](TableState& state) {
        SPIELKARTEN& cards = state.cards;
        SPIELSTRUCT& record = state.record;
        if (hand) {
            // A bold hand game: the others hold three jacks and the aces.
            cards.hands[user].setCardSet(cardsOf("HB HA HK H9 H8 H7 P9 C7 K7 K8"));
            cards.hands[nextSeat(user)].setCardSet(cardsOf("KB PB CB H1 HD KA K1 KK KD K9"));
            cards.hands[previousSeat(user)].setCardSet(cardsOf("CA C1 CK CD C9 C8 PA P1 PK PD"));
        }
        cards.skat = SKAT(cardIdFromCode("P8"), cardIdFromCode("P7"));
        cards.dealtRecorded = true;
        cards.dealAsDealt.skat = cards.skat;
        cards.AUSP = SEAT_0;
        record.ALLEIN = user;
        record.GEREIZT = 18;
        record.GEREIZTBIS = {0, 18, 0};
        record.GEREIZTBIS[static_cast<std::size_t>(user)] = 20;
        record.SPIELART = SPIELART(GAME_HEARTS, hand ? WIN_LEVEL_HAND : WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        if (!hand) {
            cards.takeSkatCard(user, cardIdFromCode("P8"));
            cards.takeSkatCard(user, cardIdFromCode("P7"));
            cards.pushSkat(user, SKAT(cardIdFromCode("P1"), cardIdFromCode("P8")));
        } else {
            cards.pile.setSkat(cards.skat);
        }
    });
}

// The declarer's pile holds the skat put away and eight tricks, the
// defenders' two: the widest row of taken cards a settlement shows.
void declarerTakesEight(SPIELKARTEN& cards, Seat declarer)
{
    const SKAT skat(cardIdFromCode("P1"), cardIdFromCode("P8"));
    STAPEL pile;
    pile.setSkat(skat);
    std::vector<CardId> rest;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 8; ++rank)
            if (const auto id = static_cast<CardId>(suit * 10 + rank); id != skat.cardId(1) && id != skat.cardId(2))
                rest.push_back(id);
    for (std::size_t k = 0; k + 2 < rest.size(); k += 3) {
        STICH trick;
        for (std::size_t j = 0; j < 3; ++j)
            trick.addCard(rest[k + j]);
        pile.addToParty(k < 24 ? PARTY_DECLARER : PARTY_DEFENDERS, trick, declarer, declarer);
    }
    cards.pile = pile;
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        cards.hands[seat].setCardSet(0);
}

// The window's client with the dialogs that stand over it, as on the screen.
QImage screenOf(FENSTER_SKAT& window, std::initializer_list<QWidget*> over)
{
    auto* platform = dynamic_cast<WIN_FENSTER*>(window.implementor().get());
    QWidget* client = platform->clientWidget();
    QImage picture = client->grab().toImage();
    QPainter painter(&picture);
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    for (QWidget* widget : over)
        if (widget && widget->isVisible())
            painter.drawPixmap(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->grab());
    return picture;
}

QWidget* widgetOf(VORDIX_DIALOG& dialog) { return dynamic_cast<QWidget*>(dialog.implementor().get()); }

// A score sheet of a dozen games between the three players.
void fillSheet(LISTE& sheet)
{
    struct Row {
        GameType type;
        int winLevel, declarer, value;
    };
    const Row rows[] = {{GAME_CLUBS, 0, 0, 36},   {GAME_GRAND, 0, 1, 72},    {GAME_HEARTS, 2, 2, -80},
                        {GAME_NULL, 0, 0, 23},    {GAME_SPADES, 0, 1, 44},   {GAME_DIAMONDS, 0, 2, -54},
                        {GAME_GRAND, 2, 0, 120},  {GAME_CLUBS, 0, 2, 48},    {GAME_HEARTS, 0, 1, 30},
                        {GAME_SPADES, 0, 0, -66}, {GAME_DIAMONDS, 0, 1, 27}, {GAME_GRAND, 0, 2, 96}};
    for (const Row& r : rows) {
        auto game = std::make_unique<EIN_SPIEL>();
        game->record.GEREIZT = 18;
        game->record.ALLEIN = static_cast<Seat>(r.declarer);
        game->record.SPIELART = SPIELART(r.type, r.winLevel);
        game->record.SPIELWERT = r.value;
        sheet.insertRow(std::move(game));
    }
}

// Preferences in memory: the pictures leave the user's own settings alone.
class MemoryPreferences : public VORDIX_PREFERENCE_imp {
public:
    bool setValue(int id, const std::wstring& text) override
    {
        values_[id] = text;
        return true;
    }
    bool getValue(int id, std::wstring& text) override
    {
        const auto it = values_.find(id);
        text = it == values_.end() ? std::wstring() : it->second;
        return it != values_.end();
    }

private:
    std::map<int, std::wstring> values_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: table_screenshot <fan|cut|bidding|trick> <out.png> [--set <name>] "
                             "[--size <w>x<h>] [--program-dir <dir>] [--layout small|portrait] [--theme 1..4]\n");
        return 2;
    }
    const std::string position = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    std::wstring setName;
    int width = 1024, height = 768;
    QString programDir;
    bool english = false;
    std::string layoutName; // small: as the window manager's full screen brings it; portrait
    int theme = 0;          // the table theme 1..4 (0: the default)
    std::wstring said;      // the right player's words
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--english")
            english = true;
        else if (i + 1 >= argc)
            break;
        else if (arg == "--set")
            setName = QString::fromLocal8Bit(argv[++i]).toStdWString();
        else if (arg == "--size")
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (arg == "--program-dir")
            programDir = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--layout")
            layoutName = argv[++i];
        else if (arg == "--theme")
            theme = std::atoi(argv[++i]);
        else if (arg == "--say")
            said = QString::fromLocal8Bit(argv[++i]).toStdWString();
    }
    registerControlIds();
    registerForms();
    registerResourceStrings();
    QApplication app(argc, argv);
    if (programDir.isEmpty())
        programDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../../skat/windows");
    WIN_IMPLEMENTORFACTORY::installDefault();
    USER_PREFS::installInstance(std::make_unique<USER_PREFS>(std::make_unique<MemoryPreferences>()));
    WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(programDir.toStdString()));
    QTranslator translator;
    if (english) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), true));
        if (translator.load(programDir + QStringLiteral("/Skat.en.qm")))
            QCoreApplication::installTranslator(&translator);
    }
    USER_PREFS::Settings settings = USER_PREFS::instance().settings();
    settings.playDelayMs = 0; // every card at its place at once
    if (theme >= 1 && theme <= 4)
        settings.tableTheme = theme;
    USER_PREFS::instance().setSettings(settings);
    if (theme >= 1 && theme <= 4)
        USER_PREFS::instance().applyThemeColours();
    BILDER& images = BILDER::instance();
    images.initialize();
    if (!setName.empty() && !images.selectCardSet(images.findCardSet(setName))) {
        std::fprintf(stderr, "no card set %ls\n", setName.c_str());
        return 1;
    }
    // The panels' suit pictures follow the card-set preference.
    if (!setName.empty())
        USER_PREFS::instance().setCardSetName(setName);

    auto server = std::make_shared<Server>();
    installTableServer(server);
    Shell shell;
    FENSTER_SKAT window(shell);
    window.create();
    window.show();
    window.resize(width, height);
    wait(50);
    VORDIX_MESSAGE resized(MESSAGE_RESIZE);
    window.onMessage(resized);
    if (layoutName == "small") {
        VORDIX_MESSAGE full(MESSAGE_FULL_SCREEN);
        window.onMessage(full);
    } else if (layoutName == "portrait") {
        window.prepareImages(portraitLayout());
    }
    SKATTISCH& table = server->table;
    FENSTER_SKAT_CONTROLLER& controller = *window.windowController();

    if (position == "cut") {
        seat(table);
        table.changeState([](TableState& state) { state.cards.pile.setVh(SEAT_0); });
        table.setCurrentIndex(STATE_ABHEBEN_UND_GEBEN);
        window.views().attachSeats();
        window.views().pileController().setMode(PILE_DECK);
        controller.beginCut();
        window.views().pileView().chooseCut(12);
    } else {
        deal(table);
        window.views().pileController().setMode(PILE_TRICKS);
        if (position == "fan") {
            table.setCurrentIndex(STATE_REIZ_VORSCHLAG);
            TableInputState staged;
            staged.mode = INPUT_CUT_DONE;
            staged.skatFromCut = true;
            controller.stageInput(staged);
        } else if (position == "bidding") {
            table.setCurrentIndex(STATE_REIZEN);
            controller.setMode(INPUT_BID);
            window.views().biddingController().offerBid(L"", 1, 0);
            // The left player has passed already.
            window.texts().balloons().showSeatText(controller.seating().seatAt(2), skat::text(TextKey::Button_Passe));
        } else if (position == "trick" || position == "lasttrick") {
            window.views().pileController().setLastTrickShown(position == "lasttrick");
            table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
            table.changeState([](TableState& state) {
                state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
                state.record.ALLEIN = SEAT_1;
                state.cards.AUSP = 0;
                for (const char* code : {"KA", "H7", "C7"})
                    state.cards.playCard(cardIdFromCode(code));
                state.cards.collectTrick(GAME_GRAND, SEAT_1);
                for (const char* code : {"PA", "P1", "P9"})
                    state.cards.playCard(cardIdFromCode(code));
            });
            controller.setMode(INPUT_CARD_PLAY);
        } else if (position == "announced") {
            // The right player declared clubs hand with Schwarz announced, the
            // longest words a seat says; no card played yet.
            table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
            table.changeState([&](TableState& state) {
                state.record.SPIELART.SPIEL_TYP = GAME_CLUBS;
                state.record.SPIELART.GEWINN_STUFE = WIN_LEVEL_SCHWARZ_ANNOUNCED;
                state.record.ALLEIN = controller.seating().seatAt(0);
                state.cards.AUSP = 0;
            });
            controller.setMode(INPUT_CARD_PLAY);
        } else if (position == "skatorhand" || position == "announcehand") {
            // The user won the bidding at 18 and takes the skat or plays hand.
            table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
            table.changeState([user = userSeat(table)](TableState& state) {
                state.record.ALLEIN = user;
                state.record.GEREIZT = 18;
            });
            controller.setMode(position == "skatorhand" ? INPUT_SKAT_OR_HAND : INPUT_ANNOUNCING);
        } else if (position == "announcement") {
            // Two cards were put away; the game is to be named.
            userPlaysHearts(table, false);
            table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
            controller.setMode(INPUT_PUT_AWAY_DONE);
        } else if (position == "allpassed") {
            table.setCurrentIndex(STATE_EINGEPASST);
            controller.setMode(INPUT_GAME_RESULT);
        } else if (position == "putaway") {
            // The user took the skat and laid one card on its first place.
            table.changeState([user = userSeat(table)](TableState& state) {
                state.cards.skat = SKAT(cardIdFromCode("P8"), cardIdFromCode("P7"));
                state.cards.takeSkatCard(user, cardIdFromCode("P8"));
                state.cards.takeSkatCard(user, cardIdFromCode("P7"));
                state.record.ALLEIN = user;
                state.record.GEREIZT = 18;
            });
            table.setCurrentIndex(STATE_SPIEL_ANSAGEN);
            TableInputState staged;
            staged.mode = INPUT_PUT_AWAY;
            staged.skatPlaces = SKAT(cardIdFromCode("P8"), NO_CARD);
            controller.stageInput(staged);
        } else if (position == "eighttricks") {
            userPlaysHearts(table, false);
            table.changeState([user = userSeat(table)](TableState& state) {
                declarerTakesEight(state.cards, user);
                state.record.SPITZEN = 1;
                state.record.SPIELWERT = 10 * 3;
            });
            table.setCurrentIndex(STATE_ABRECHNUNG);
            controller.setMode(INPUT_GAME_RESULT);
        } else if (position == "settlement") {
            userPlaysHearts(table, true);
            table.changeState(
                [user = userSeat(table)](TableState& state) { playTricks(state.cards, GAME_HEARTS, user, 10); });
            table.setCurrentIndex(STATE_ABRECHNUNG);
            controller.setMode(INPUT_GAME_RESULT);
        } else if (position == "history" || position == "sheet" || position == "quit") {
            userPlaysHearts(table, false);
            table.changeState(
                [user = userSeat(table)](TableState& state) { playTricks(state.cards, GAME_HEARTS, user, 6); });
            table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
            controller.setMode(INPUT_CARD_PLAY);
        } else if (position == "illegal") {
            table.setCurrentIndex(STATE_KARTE_AUSSPIELEN);
            table.changeState([](TableState& state) {
                state.record.SPIELART.SPIEL_TYP = GAME_GRAND;
                state.record.ALLEIN = SEAT_1;
                state.cards.AUSP = 0;
                state.cards.playCard(cardIdFromCode("PA"));
            });
        } else {
            std::fprintf(stderr, "unknown position %s\n", position.c_str());
            return 2;
        }
        window.views().attachSeats();
        if (!said.empty())
            window.texts().balloons().showSeatText(controller.seating().seatAt(0), said);
    }
    controller.updateView();
    if (position == "illegal") {
        // The user tries the heart ace on a spade lead: the other cards dim.
        controller.beginCardChoice(NO_CARD);
        window.views().ownHand().playCard(cardIdFromCode("HA"), std::make_shared<const TableSnapshot>(table));
    }
    window.invalidate();
    wait(400);
    QImage picture = screenOf(window, {});
    std::unique_ptr<FENSTER_LISTE> sheetWindow;
    if (position == "announcehand") {
        DIALOG_SPIEL_HAND& panel = *window.tableDialogs()->announceHand;
        panel.setHand(table.readState(
            [user = userSeat(table)](const TableState& state) { return state.cards.hands[user].cardSet(); }));
        window.tableDialogs()->staged = TablePanel::AnnounceHand;
        window.invalidate();
        wait(300);
        picture = screenOf(window, {widgetOf(panel)});
    } else if (position == "announcement" || position == "allpassed") {
        TABLE_DIALOGS& dialogs = *window.tableDialogs();
        VORDIX_DIALOG& panel = position == "allpassed" ? static_cast<VORDIX_DIALOG&>(*dialogs.passed)
                                                       : static_cast<VORDIX_DIALOG&>(*dialogs.announce);
        if (position == "announcement") {
            const auto [hand, skat] = table.readState([user = userSeat(table)](const TableState& state) {
                return std::make_pair(state.cards.hands[user].cardSet(), state.cards.skat);
            });
            dialogs.announce->setHandAndSkat(hand, skat);
        }
        dialogs.staged = position == "allpassed" ? TablePanel::Passed : TablePanel::Announce;
        window.invalidate();
        wait(300);
        picture = screenOf(window, {widgetOf(panel)});
    } else if (position == "settlement") {
        const SPIELSTRUCT record = table.changeState([user = userSeat(table)](TableState& state) {
            const int points = state.cards.pile.recordPoints(PARTY_DECLARER);
            SPIELSTRUCT& settled = state.record;
            settled.SPITZEN = EINBLATT(state.cards.pile.startingHandOf(user).cardSet()).spitzen(SUIT_HEARTS);
            const int levels = std::abs(settled.SPITZEN) + 2 + (points <= 30 ? 1 : 0);
            settled.SPIELWERT = points > 60 ? 10 * levels : -2 * 10 * levels;
            if (points <= 30)
                settled.SPIELART.STUFE = LEVEL_SCHNEIDER;
            return settled;
        });
        DIALOG_ABRECHNUNG& panel = *window.tableDialogs()->settlement;
        panel.setRecord(record);
        window.tableDialogs()->staged = TablePanel::Settlement;
        window.invalidate();
        wait(300);
        picture = screenOf(window, {widgetOf(panel)});
    } else if (position == "eighttricks") {
        DIALOG_ABRECHNUNG& panel = *window.tableDialogs()->settlement;
        panel.setRecord(table.recordCopy());
        window.tableDialogs()->staged = TablePanel::Settlement;
        window.invalidate();
        window.texts().takenCards().prepareTrickDisplay(
            PARTY_DECLARER, table.readState([](const TableState& state) { return state.cards.pile; }));
        wait(300);
        picture = screenOf(window, {widgetOf(panel)});
    } else if (position == "history") {
        FENSTER_STICHE history;
        history.create();
        history.refresh(table);
        history.show();
        wait(300);
        picture = dynamic_cast<QWidget*>(history.implementor().get())->grab().toImage();
    } else if (position == "sheet") {
        sheetWindow = std::make_unique<FENSTER_LISTE>();
        sheetWindow->setPrinter([](const LISTE&) { return true; });
        sheetWindow->create();
        table.changeState([](TableState& state) {
            fillSheet(state.sheet);
            auto names = state.sheet.playerNames();
            for (std::size_t i = 0; i < 3; ++i)
                names[i] = USER_PREFS::instance().settings().playerNames[i];
            state.sheet.setPlayerNames(names);
        });
        sheetWindow->showSheetOf(&table);
        sheetWindow->show();
        sheetWindow->fitInto({0, 0, width, height});
        wait(300);
        // The table fills the screen; the sheet window stands at its top left.
        QImage screen(width, height, QImage::Format_RGB32);
        screen.fill(Qt::black);
        QPainter painter(&screen);
        painter.drawImage(0, 0, picture);
        painter.drawPixmap(0, 0, dynamic_cast<QWidget*>(sheetWindow->implementor().get())->grab());
        painter.end();
        picture = screen;
    } else if (position == "quit") {
        DIALOG_ABBRUCH question(&window);
        QTimer::singleShot(300, [&] {
            picture = screenOf(window, {widgetOf(question)});
            question.implementor()->endDialog(DIALOG_ABBRUCH::BACK);
        });
        question.confirm();
    }
    installTableServer(nullptr);
    if (!picture.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
