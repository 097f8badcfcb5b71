// The exercise games: the rows of the list (kind of game, theme, title), the
// dialog's choice, course and replay, and every exercise of the shipped
// lists played again headless to the end it had.

#include "MemoryPreferenceStore.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Liste.h"
#include "skat/shell/ShellDialogs.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/app/app_forms_suite.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/UserNames.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of shipped exercise lists in the build tree, which the German and English lists are
// read from.
const fs::path kExercises = fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien";

// The folder path is converted from the filesystem path, and the file name is converted from UTF-8
// to the wide form VORDIX_FILE takes.
VORDIX_FILE exerciseList(const char* name)
{
    VORDIX_FOLDER folder;
    folder.setPath(WIN_FILEPATH::fromFsPath(kExercises));
    return VORDIX_FILE(folder, vordix::fromUtf8(name));
}

// Builds a game with only its kind and bid set, with no players or tricks, which is all the row
// texts are computed from here.
EIN_SPIEL gameOf(GameType type, int bid, const wchar_t* theme = L"", const wchar_t* title = L"")
{
    EIN_SPIEL game;
    game.record.SPIELART = SPIELART(type, 0, 0);
    game.record.GEREIZT = bid;
    // The texts are written only when theme or title is non-empty; once one is given, the other is
    // stored too, even if empty, so the "passed in" and Ramsch cases leave the record's texts
    // untouched.
    if (*theme || *title) {
        game.record.texts()[TEXT_GRUPPE] = theme;
        game.record.texts()[TEXT_TITEL] = title;
    }
    return game;
}

TEST(ExerciseRows, NameTheKindOfGameItsThemeAndTitle)
{
    const std::wstring none = skat::text(TextKey::Uebung_Kein_Titel);
    struct Case {
        const char* what;
        EIN_SPIEL game;
        std::vector<std::wstring> cells;
    };
    // Each case expects the three cells as kind of game, theme and title. A missing theme or title
    // is expected to read as the no-title text, and Ramsch is expected to be listed under the
    // suit-game text.
    const Case cases[] = {
        {"passed in", gameOf(GAME_NONE, 0), {skat::text(TextKey::Uebung_Spielart_Kein), none, none}},
        {"Ramsch", gameOf(GAME_RAMSCH, 18), {skat::text(TextKey::Uebung_Farbspiel), none, none}},
        {"grand ouvert", gameOf(GAME_GRAND_OUVERT, 24, L"Grand", L"Der Ouvert"), {L"Grand", L"Grand", L"Der Ouvert"}},
        {"null", gameOf(GAME_NULL, 23, L"", L"Null"), {skat::text(TextKey::Uebung_Nullspiel), none, L"Null"}},
        {"hearts", gameOf(GAME_HEARTS, 20, L"Herz", L""), {skat::text(TextKey::Uebung_Farbspiel), L"Herz", none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DIALOG_UBUNGSPARTIEN::rowTexts(c.game), c.cells);
    }
}

// With the German cards the list names the German suits and cards.
TEST(ExerciseRows, SpeakTheChosenCardFamily)
{
    // The preferences are backed by memory only, so choosing the German card set touches no stored
    // settings.
    auto values = std::make_shared<PreferenceValues>();
    (*values)[PREF_CARD_SET] = skat::text(TextKey::Kartenset_Deutsch);
    USER_PREFS::installInstance(std::make_unique<USER_PREFS>(std::make_unique<MemoryPreferenceStore>(values)));
    EXPECT_EQ(DIALOG_UBUNGSPARTIEN::rowTexts(gameOf(GAME_CLUBS, 18, L"Kreuz", L"Kreuz mit 1, Pik Ass blank")),
              (std::vector<std::wstring>{skat::text(TextKey::Uebung_Farbspiel), L"Eichel",
                                         L"Eichel mit 1, Gr\u00fcn Daus blank"}));
    // The instance is removed even when the comparison fails, because EXPECT_EQ does not leave the
    // test; later tests then see no installed preferences.
    USER_PREFS::destroyInstance();
}

// Each exercise of both lists has its texts and, played again with the
// computer in every seat, ends as it ended then; the table shows its texts.
TEST(ShippedExercises, EachOnePlaysToItsEndHeadless)
{
    for (const char* name : {"uebungsliste.de.skt", "uebungsliste.en.skt"}) {
        LISTE list;
        // open returns 0 on success; a list that fails to open stops the test before its rows are
        // read.
        ASSERT_EQ(list.open(exerciseList(name)), 0) << name;
        ASSERT_GT(list.rowCount(), 0) << name;
        for (int row = 0; row < list.rowCount(); ++row) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(row));
            const EIN_SPIEL& stored = list.rowAt(row);
            // Asserted first, because the loop below indexes the texts and needs every one of them
            // present and non-empty.
            ASSERT_TRUE(stored.record.hasTexts());
            for (int text : {TEXT_TITEL, TEXT_KOMMENTAR, TEXT_GRUPPE, TEXT_REIZTEXT, TEXT_SPIELVORSCHLAGTEXT,
                             TEXT_FIRST_STICHTEXT})
                EXPECT_FALSE(stored.record.texts()[static_cast<std::size_t>(text)].empty()) << text;
            table_test::TableHarness harness;
            // One game is enough: the harness stops after it, and confirming the next game lets
            // the settlement go by without a user.
            harness.stopAfterGames = 1;
            harness.windows->confirmation = CONFIRM_NEXT_GAME;
            // The exercise is installed in the table's mode before play starts, so every seat
            // replays the stored deal.
            harness.table->changeState([&stored](TableState& state) { state.modus.setExercise(stored); });
            ASSERT_TRUE(harness.playToEnd());
            const auto records = harness.settled();
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].declarer(), stored.record.declarer());
            EXPECT_EQ(records[0].SPIELART, stored.record.SPIELART);
            EXPECT_EQ(records[0].SPIELWERT, stored.record.SPIELWERT);
            // The test expects -1 here for a replay that never left the stored play.
            EXPECT_EQ(table_test::modusOf(*harness.table).deviationIndex(), -1);
            EXPECT_EQ(records[0].texts()[TEXT_TITEL], stored.record.texts()[TEXT_TITEL]);
        }
    }
}

class ExerciseDialog : public AppFormsSuite {
protected:
    // Shows the dialog (a window of its own beside the table) and works on it.
    void run(DIALOG_UBUNGSPARTIEN& dialog, const std::function<void(QWidget&)>& steps)
    {
        // The dialog is shown through its implementor, and its top-level window is then found by
        // object name. If several visible windows share that name, the last one listed wins.
        dialog.implementor()->show();
        QWidget* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "F_ubungspartien")
                open = w;
        ASSERT_NE(open, nullptr);
        steps(*open);
        // Closing and then processing events lets the close take effect before the next run shows
        // the same dialog again.
        open->close();
        QCoreApplication::processEvents();
    }
};

TEST_F(ExerciseDialog, ListsTheGamesShowsTheChosenCommentAndReplaysIt)
{
    DIALOG_UBUNGSPARTIEN dialog;
    ASSERT_TRUE(dialog.loadGames(exerciseList("uebungsliste.de.skt")));
    std::vector<int> played, shown;
    // The first action is called by "F_ubg_nachspielen" (replay) and the second by "F_ubg_verlauf"
    // (course). Both receive the dialog's own list and the chosen row.
    dialog.setActions(
        [&](LISTE& list, int index) {
            EXPECT_EQ(&list, &dialog.list());
            played.push_back(index);
        },
        [&](LISTE& list, int index) {
            EXPECT_EQ(&list, &dialog.list());
            shown.push_back(index);
        });
    run(dialog, [&](QWidget& open) {
        auto* table = open.findChild<QTableWidget*>("F_ubg_listbox");
        auto* details = open.findChild<QLabel*>("F_ubg_details");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(open.windowTitle(), QString::fromUtf8("Übungspartien"));
        // One table row per loaded game, each cell matching rowTexts for that game.
        ASSERT_EQ(table->rowCount(), dialog.gameCount());
        EXPECT_EQ(table->columnCount(), 3);
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(table->item(row, column)->text().toStdWString(),
                          DIALOG_UBUNGSPARTIEN::rowTexts(dialog.list().rowAt(row))[static_cast<std::size_t>(column)]);
        // The first opening starts at the second game.
        EXPECT_EQ(table->currentRow(), 1);
        EXPECT_EQ(details->text().toStdWString(), dialog.commentOf(1));
        // Selecting a row is expected to update the details label to that game's comment straight
        // away.
        table->selectRow(3);
        EXPECT_EQ(details->text().toStdWString(), dialog.commentOf(3));
        // The course button is clicked first: it reports row 3 and leaves the dialog open, so the
        // replay button can still be clicked afterwards.
        open.findChild<QAbstractButton*>("F_ubg_verlauf")->click();
        open.findChild<QAbstractButton*>("F_ubg_nachspielen")->click();
        EXPECT_FALSE(open.isVisible()) << "replaying closes the dialog";
    });
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(played, std::vector<int>{3});
    // The choice is kept for the next opening.
    run(dialog, [&](QWidget& open) { EXPECT_EQ(open.findChild<QTableWidget*>("F_ubg_listbox")->currentRow(), 3); });
    // Row 3's comment is non-empty, so the earlier label checks compared real text and not two
    // empty strings.
    EXPECT_FALSE(dialog.commentOf(3).empty());
}

// Return does what the button with the keys says, and in the list of games,
// where the keys are as the dialog opens, what the default button
// "Nachspielen" says: it plays the chosen game.
TEST_F(ExerciseDialog, ReturnDoesWhatTheFocusedOrDefaultButtonSays)
{
    DIALOG_UBUNGSPARTIEN dialog;
    ASSERT_TRUE(dialog.loadGames(exerciseList("uebungsliste.de.skt")));
    // played and shown are the expected number of calls, each with row 4, to the replay and course
    // actions.
    const struct {
        const char* keysAt;
        Qt::Key key;
        int played, shown;
    } cases[] = {
        {"F_ubg_listbox", Qt::Key_Return, 1, 0},
        {"F_ubg_listbox", Qt::Key_Enter, 1, 0},
        {"F_ubg_nachspielen", Qt::Key_Return, 1, 0},
        {"F_ubg_verlauf", Qt::Key_Return, 0, 1},
    };
    // One dialog serves all cases; setActions gives each case fresh callbacks that write into that
    // case's own vectors.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keysAt) + (c.key == Qt::Key_Enter ? " Enter" : " Return"));
        std::vector<int> played, shown;
        dialog.setActions([&](LISTE&, int index) { played.push_back(index); },
                          [&](LISTE&, int index) { shown.push_back(index); });
        run(dialog, [&](QWidget& open) {
            open.findChild<QTableWidget*>("F_ubg_listbox")->selectRow(4);
            QWidget* keys = open.findChild<QWidget*>(c.keysAt);
            ASSERT_NE(keys, nullptr);
            // The key goes to the focused widget, so focus decides which button's action Return or
            // Enter triggers.
            keys->setFocus();
            QTest::keyClick(keys, c.key);
            // Only a replay closes the dialog; after the course action it stays open.
            EXPECT_EQ(open.isVisible(), c.played == 0) << "playing closes the dialog";
        });
        // For example, c.played == 1 expects the vector {4}, and 0 expects an empty one.
        EXPECT_EQ(played, std::vector<int>(static_cast<std::size_t>(c.played), 4));
        EXPECT_EQ(shown, std::vector<int>(static_cast<std::size_t>(c.shown), 4));
    }
}

// An exercise list the user keeps in a folder and under a name as users name
// them opens with all its games.
TEST_F(ExerciseDialog, AListNamedAsUsersNameItOpensWithItsGames)
{
    // The process id makes the scratch folder name distinct from that of another test run working
    // at the same time.
    const fs::path scratch = fs::temp_directory_path() / ("exercises-" + std::to_string(::getpid()));
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const std::string utf8 = vordix::toUtf8(name);
        SCOPED_TRACE(utf8);
        fs::create_directories(scratch / utf8);
        // Each list is copied into a folder named after the user name and is itself named after
        // it, so both the folder and the file name carry that name.
        fs::copy_file(kExercises / "uebungsliste.de.skt", scratch / utf8 / (utf8 + ".skt"));
        VORDIX_FOLDER folder;
        folder.setPath(vordix::wideFromPath(scratch / utf8));
        DIALOG_UBUNGSPARTIEN dialog;
        ASSERT_TRUE(dialog.loadGames(VORDIX_FILE(folder, name + L".skt")));
        // The shipped German list holds 12 games, so every copy must load all of them.
        EXPECT_EQ(dialog.gameCount(), 12);
        EXPECT_FALSE(dialog.commentOf(3).empty());
    }
    fs::remove_all(scratch);
}

// The list opens on the game chosen last, whichever it was (the first game
// too), with that game's comment.
TEST_F(ExerciseDialog, OpensOnTheGameChosenLast)
{
    DIALOG_UBUNGSPARTIEN dialog;
    ASSERT_TRUE(dialog.loadGames(exerciseList("uebungsliste.de.skt")));
    // No-op actions, so a replay click has something to call while the test checks only the choice
    // that is kept.
    dialog.setActions([](LISTE&, int) {}, [](LISTE&, int) {});
    // 0 comes twice, to check that the first game is restored after another game was chosen. The
    // last index checks the end of the list.
    for (const int chosen : {0, 5, 0, dialog.gameCount() - 1}) {
        SCOPED_TRACE(chosen);
        run(dialog, [&](QWidget& open) {
            open.findChild<QTableWidget*>("F_ubg_listbox")->selectRow(chosen);
            // Replaying stores the chosen row for the next opening and closes the dialog.
            open.findChild<QAbstractButton*>("F_ubg_nachspielen")->click();
        });
        run(dialog, [&](QWidget& open) {
            EXPECT_EQ(open.findChild<QTableWidget*>("F_ubg_listbox")->currentRow(), chosen);
            EXPECT_EQ(open.findChild<QLabel*>("F_ubg_details")->text().toStdWString(), dialog.commentOf(chosen));
        });
    }
}

} // namespace
