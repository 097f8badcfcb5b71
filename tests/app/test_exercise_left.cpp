// An exercise the user leads away from its stored play goes on as a free
// game: from the note that says so on, the box beside the table no longer
// shows the exercise's commentary (which speaks of the stored game). It is
// empty, or with the suggestions asked for, the free game's advice.

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "tests/app/user_at_the_table.h"
#include "vordix/Folder.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <functional>

using namespace app_test;

namespace {

// Two cards of the hand other than the stored pair.
SKAT anotherPair(CardSet hand, const SKAT& stored)
{
    CardSet others = hand & ~(cardMaskOfId(stored.cardId(1)) | cardMaskOfId(stored.cardId(2)));
    const CardId first = cardIdOfBit(lowestBit(others));
    others &= ~cardMaskOfId(first);
    return SKAT(first, cardIdOfBit(lowestBit(others)));
}

} // namespace

TEST_F(GameAtTheTable, AnExerciseThatLeftItsStoredPlayShowsNoCommentary)
{
    LISTE exercises;
    VORDIX_FOLDER where;
    where.setPath(WIN_FILEPATH::fromFsPath(fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien"));
    ASSERT_EQ(exercises.open(VORDIX_FILE(where, L"uebungsliste.de.skt")), 0);
    int nullRow = -1;
    for (int i = 0; i < exercises.rowCount() && nullRow < 0; ++i)
        if (exercises.rowAt(i).record.SPIELART.SPIEL_TYP == GAME_NULL)
            nullRow = i;
    ASSERT_GE(nullRow, 0);
    VORDIX_MESSAGE suggestions(MESSAGE_COMMAND);
    suggestions.commandId = menu::ANALYSIS;

    const struct {
        const char* name;
        int row;
        // The user leaves the stored play here: another pair put away, or
        // another card than the stored one.
        PlayerRequest leaveAt;
        // Suggestions asked for once the exercise went its own way.
        bool suggestionsAfter;
    } cases[] = {
        {"another pair put away", nullRow, REQUEST_DISCARD, false},
        {"another card played", 0, REQUEST_PLAY_CARD, false},
        {"another card played, then suggestions", 0, REQUEST_PLAY_CARD, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserAtTheTable user(app);
        const EIN_SPIEL& exercise = exercises.rowAt(c.row);
        const RecordTexts& texts = exercise.record.texts();
        const SKAT_TEXT& words = SKAT_TEXT::instance();
        const std::function<bool(const std::wstring&)> isCommentary = [&](const std::wstring& shown) {
            for (std::size_t entry = TEXT_REIZTEXT; entry < texts.size(); ++entry)
                if (!texts[entry].empty() && shown.find(words.inCardFamily(texts[entry])) != std::wstring::npos)
                    return true;
            return false;
        };
        if (user.controller().isAnalysisShown())
            app.executeCommand(suggestions);
        SKAT_SERVER::instance().commands().playExerciseGame(exercise);

        // What the box shows while the table says that the exercise goes on as a free game.
        const std::wstring note = skat::text(TextKey::Hinweis_Uebung_als_freies_Spiel);
        bool noteSeen = false;
        std::wstring besideTheNote;
        user.meanwhile = [&] {
            const SeatText& shown = app.mainWindow().windowController()->overlayMessage();
            if (!noteSeen && shown.shown && shown.text == note) {
                noteSeen = true;
                besideTheNote = user.shown();
            }
        };
        bool left = false;
        int stepsAfter = 0;
        PlayerRequest step = user.nextStep();
        for (; step != REQUEST_NONE && step != REQUEST_CONFIRM_SETTLEMENT && stepsAfter < 6; step = user.nextStep()) {
            if (left) {
                ++stepsAfter;
                const std::wstring shown = user.shown();
                EXPECT_FALSE(isCommentary(shown)) << "step " << step << ": " << vordix::toUtf8(shown);
                EXPECT_EQ(shown.empty(), !c.suggestionsAfter) << "step " << step << ": " << vordix::toUtf8(shown);
                user.expectTheBoxSaysWhatHappensNow("step " + std::to_string(step));
            }
            if (!left && step == c.leaveAt && step == REQUEST_DISCARD) {
                ASSERT_TRUE(within(5000, [&] {
                    QCoreApplication::processEvents();
                    return user.controller().input().mode == INPUT_PUT_AWAY;
                }));
                const CardSet hand = TableSnapshot(user.table()).cards().hands[user.seat()].cardSet();
                user.report(UserAction::putAway(anotherPair(hand, user.controller().input().discardProposal)));
                left = true;
            }
            if (!left && step == c.leaveAt && step == REQUEST_PLAY_CARD) {
                const CardSet others =
                    user.player().situation().legalCards() & ~cardMaskOfId(user.controller().input().suggestedCard);
                if (others != 0) {
                    user.playCard(cardIdOfBit(lowestBit(others)));
                    left = true;
                }
            }
            if (left && stepsAfter == 0) {
                if (c.suggestionsAfter) {
                    sink->answer = vordix::MessageAnswer::Yes;
                    app.executeCommand(suggestions);
                }
                continue;
            }
            if (step == REQUEST_ANNOUNCE && !TableSnapshot(user.table()).modus().exerciseOnTrack()) {
                ASSERT_TRUE(user.announce(exercise.record.SPIELART.SPIEL_TYP, false));
                continue;
            }
            ASSERT_TRUE(user.answer(step)) << step;
        }
        user.meanwhile = nullptr;
        ASSERT_TRUE(left) << "the user left the stored play";
        EXPECT_GE(TableSnapshot(user.table()).modus().deviationIndex(), 0);
        EXPECT_TRUE(noteSeen) << "the table said that the exercise goes on as a free game";
        EXPECT_FALSE(isCommentary(besideTheNote)) << "beside the note: " << vordix::toUtf8(besideTheNote);
        EXPECT_GT(stepsAfter, 0);
        sink->answer = vordix::MessageAnswer::Yes;
        SKAT_SERVER::instance().stopRunningGame();
    }
}
