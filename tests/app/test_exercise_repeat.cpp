// An exercise the user led away from its stored play goes on as a free game:
// its settlement says that it is not entered in the score sheet, as a free
// game's does. "Wiederholen" there plays the exercise again from its start,
// on its stored play, with no list over it; "Weiter" ends it and the
// exercise list comes back. A game repeated by "Wiederholen" says at its
// settlement, as a free game does, that it is not entered.

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/net/ServerDialogs.h"
#include "skat/shell/MenuCommands.h"
#include "skat/ui/TableAids.h"
#include "skat/ui/TableTexts.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Folder.h"
#include "vordix/WinFilePath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace app_test;

namespace {

bool listShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == "F_ubungspartien")
            return true;
    return false;
}

std::wstring labelText(const char* name)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->objectName() == name && label->isVisible())
            return label->text().toStdWString();
    return {};
}

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// A game of the list played by the suggestions to its end: the request that
// stands then (its settlement, or all passed); REQUEST_NONE when it never came.
PlayerRequest playTheNextGameOfTheList(UserAtTheTable& user)
{
    SKAT_SERVER::instance().commands().startNewGameOfList();
    PlayerRequest step = user.nextStep();
    for (; step != REQUEST_NONE && step != REQUEST_CONFIRM_SETTLEMENT && step != REQUEST_CONFIRM_PASSED;
         step = user.nextStep())
        if (!user.answer(step))
            return REQUEST_NONE;
    return step;
}

} // namespace

TEST_F(GameAtTheTable, AnExerciseMadeFreeSaysSoAndItsRepeatStartsTheExerciseAgain)
{
    LISTE exercises;
    VORDIX_FOLDER where;
    where.setPath(WIN_FILEPATH::fromFsPath(fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien"));
    ASSERT_EQ(exercises.open(VORDIX_FILE(where, L"uebungsliste.de.skt")), 0);
    // The null game: the user bids, takes the skat and puts it away.
    int row = -1;
    for (int i = 0; i < exercises.rowCount() && row < 0; ++i)
        if (exercises.rowAt(i).record.SPIELART.SPIEL_TYP == GAME_NULL)
            row = i;
    ASSERT_GE(row, 0);
    const EIN_SPIEL& exercise = exercises.rowAt(row);
    const std::wstring title = SKAT_TEXT::instance().inCardFamily(exercise.record.texts()[TEXT_TITEL]);

    struct Case {
        const char* button;
        bool repeats;
    };
    for (const Case c : {Case{"F_abr_wiederholen", true}, Case{"F_abr_weiter", false}}) {
        SCOPED_TRACE(c.button);
        UserAtTheTable user(app);
        SKAT_SERVER::instance().commands().playExerciseGame(exercise);
        // The user puts away two other cards than the stored game did, then plays on.
        PlayerRequest step = user.nextStep();
        for (; step != REQUEST_NONE && step != REQUEST_CONFIRM_SETTLEMENT; step = user.nextStep()) {
            if (step == REQUEST_DISCARD) {
                ASSERT_TRUE(within(5000, [&] {
                    QCoreApplication::processEvents();
                    return user.controller().input().mode == INPUT_PUT_AWAY;
                }));
                const SKAT stored = user.controller().input().discardProposal;
                CardSet others = TableSnapshot(user.table()).cards().hands[user.seat()].cardSet()
                                 & ~(cardMaskOfId(stored.cardId(1)) | cardMaskOfId(stored.cardId(2)));
                ASSERT_GE(cardCount(others), 2);
                const CardId first = cardIdOfBit(lowestBit(others));
                others &= ~cardMaskOfId(first);
                user.report(UserAction::putAway(SKAT(first, cardIdOfBit(lowestBit(others)))));
                continue;
            }
            if (step == REQUEST_ANNOUNCE) {
                ASSERT_TRUE(user.announce(GAME_NULL, false));
                continue;
            }
            ASSERT_TRUE(user.answer(step)) << step;
        }
        ASSERT_EQ(step, REQUEST_CONFIRM_SETTLEMENT);
        ASSERT_GE(TableSnapshot(user.table()).modus().deviationIndex(), 0) << "the exercise left its stored play";
        EXPECT_TRUE(contains(labelText("F_abr_hinweis_verlorenes_hand"),
                             skat::text(TextKey::Hinweis_Freies_Spiel_nicht_in_Liste)))
            << vordix::toUtf8(labelText("F_abr_hinweis_verlorenes_hand"));

        ASSERT_TRUE(user.click(c.button));
        if (c.repeats) {
            ASSERT_EQ(user.nextStep(), REQUEST_BID) << "the exercise starts again";
            const TableSnapshot now(user.table());
            EXPECT_TRUE(now.modus().exerciseOnTrack()) << "on its stored play";
            EXPECT_TRUE(contains(table_texts::gameInfoLine(now, {}), title))
                << vordix::toUtf8(table_texts::gameInfoLine(now, {}));
            EXPECT_FALSE(listShown()) << "no list over the exercise played again";
        } else {
            EXPECT_TRUE(within(5000, [] {
                QCoreApplication::processEvents();
                return listShown() && !SKAT_SERVER::instance().isBusy();
            })) << "the exercise ended and the list is back";
        }
        sink->answer = vordix::MessageAnswer::Yes;
        SKAT_SERVER::instance().stopRunningGame();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "F_ubungspartien")
                widget->close();
    }
}

// A repeated game stays off the score sheet: its settlement says so, as a
// free game's does.
TEST_F(GameAtTheTable, ARepeatedGamesSettlementSaysThatItIsNotEntered)
{
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    ASSERT_TRUE(SKAT_SERVER::instance().commands().playDistribution(strongHandFor(user.seat())));
    ASSERT_TRUE(user.playOnTo(REQUEST_CONFIRM_SETTLEMENT));
    ASSERT_TRUE(user.click("F_abr_wiederholen"));
    ASSERT_TRUE(user.playOnTo(REQUEST_CONFIRM_SETTLEMENT));
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(TableSnapshot(user.table()).modus().repeatFlag());
    EXPECT_TRUE(contains(labelText("F_abr_hinweis_verlorenes_hand"),
                         skat::text(TextKey::Sprechblase_Wdh_Spiel_nicht_in_Liste_eintragen)))
        << vordix::toUtf8(labelText("F_abr_hinweis_verlorenes_hand"));
    sink->answer = vordix::MessageAnswer::Yes;
    SKAT_SERVER::instance().stopRunningGame();
}

// At the settlement of a game already on the sheet, starting a free game
// (Ctrl+F) abandons nothing: it asks nothing about "the running game".
TEST_F(GameAtTheTable, AFreeGameAtTheSettlementOfAnEnteredGameAsksNothing)
{
    class Recording : public SERVER_DIALOGS {
    public:
        bool askLeaveGame(LeaveQuestion) override
        {
            ++asked;
            return false;
        }
        int runFreeGameDialog(Seat) override { return SEAT_NONE; }
        int asked = 0;
    };
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    PlayerRequest step = playTheNextGameOfTheList(user);
    ASSERT_NE(step, REQUEST_NONE);
    ASSERT_EQ(TableSnapshot(user.table()).sheet().rowCount(), 1) << "the game is on the sheet";
    const std::shared_ptr<SERVER_DIALOGS> before = serverDialogs();
    const auto recording = std::make_shared<Recording>();
    installServerDialogs(recording);
    VORDIX_MESSAGE freeGame(MESSAGE_COMMAND);
    freeGame.commandId = menu::FREE_GAME;
    app.executeCommand(freeGame);
    installServerDialogs(before);
    EXPECT_EQ(recording->asked, 0);
}

// An aid ticked at the settlement of a game already on the sheet leaves that
// game booked (not made free, its title kept); the question says that the
// next game goes free, and the aid stays on into that game.
TEST_F(GameAtTheTable, AnAidAtTheSettlementOfAnEnteredGameIsForTheNextGame)
{
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    PlayerRequest step = playTheNextGameOfTheList(user);
    ASSERT_NE(step, REQUEST_NONE);
    ASSERT_EQ(TableSnapshot(user.table()).sheet().rowCount(), 1) << "the game is on the sheet";
    auto* window = dynamic_cast<QWidget*>(app.mainWindow().implementor().get());
    ASSERT_NE(window, nullptr);
    const QString title = window->windowTitle();
    // The player answers "Weiter" to the question that makes the game free.
    QTimer sayContinue;
    QObject::connect(&sayContinue, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* button = dynamic_cast<QAbstractButton*>(widget);
                button && button->objectName() == "F_wfs_weiter" && button->isVisible())
                button->click();
    });
    sayContinue.start(20);
    sink->clear();
    sink->answer = vordix::MessageAnswer::Ok;
    VORDIX_MESSAGE points(MESSAGE_COMMAND);
    points.commandId = menu::POINTS;
    app.executeCommand(points);
    sayContinue.stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(TableSnapshot(user.table()).modus().freeGame()) << "the booked game stays a game of the sheet";
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(TableSnapshot(user.table()).sheet().rowCount(), 1);
    EXPECT_TRUE(shownAids(app.mainWindow()).points);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->texts[0], skat::text(TextKey::Frage_Naechstes_Spiel_Frei));

    // "Weiter" on the settlement panel: the next game is dealt.
    user.report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME));
    step = user.nextStep();
    ASSERT_NE(step, REQUEST_NONE);
    EXPECT_TRUE(TableSnapshot(user.table()).modus().freeGame()) << "the next game is free";
    EXPECT_TRUE(shownAids(app.mainWindow()).points) << "the aid stays on";
    EXPECT_EQ(TableSnapshot(user.table()).sheet().rowCount(), 1);
}

// The aid ticked at a booked game's settlement and unticked before the next
// deal takes the free next game back: that game is dealt as the list's next.
TEST_F(GameAtTheTable, AnAidTakenBackAtTheSettlementLeavesTheNextGameOnTheSheet)
{
    UserAtTheTable user(app);
    sink->answer = vordix::MessageAnswer::Yes;
    PlayerRequest step = playTheNextGameOfTheList(user);
    ASSERT_NE(step, REQUEST_NONE);
    ASSERT_EQ(TableSnapshot(user.table()).sheet().rowCount(), 1);
    sink->clear();
    sink->answer = vordix::MessageAnswer::Ok;
    VORDIX_MESSAGE points(MESSAGE_COMMAND);
    points.commandId = menu::POINTS;
    app.executeCommand(points);
    ASSERT_TRUE(shownAids(app.mainWindow()).points) << "ticked: the next game would go free";
    app.executeCommand(points);
    EXPECT_FALSE(shownAids(app.mainWindow()).points);

    user.report(UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME));
    step = user.nextStep();
    ASSERT_NE(step, REQUEST_NONE);
    EXPECT_FALSE(TableSnapshot(user.table()).modus().freeGame()) << "the next game is one of the list";
}
