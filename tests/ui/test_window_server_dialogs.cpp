// The table server's questions in the program before a game window exists:
// asked through the message sink with the text-table texts, answered by its
// yes or no (over the window the yes/no dialog asks them).

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/WindowServerDialogs.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::RecordingMessageSink;

// The German texts of the program's text file.
void installGermanTexts()
{
    WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), false));
}

void removeTexts()
{
    SKAT_TEXT::installInstance(nullptr);
    WIN_FILEPATH::setProgramFolder(L"");
}

class WindowServerDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        installGermanTexts();
        previous = vordix::setMessageSink(sink);
    }
    void TearDown() override
    {
        vordix::setMessageSink(previous);
        installServerDialogs(nullptr);
        removeTexts();
    }
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<vordix::MessageSink> previous;
};

TEST_F(WindowServerDialogsTest, QuestionsGoThroughTheMessageSinkWithTheirTexts)
{
    WINDOW_SERVER_DIALOGS dialogs;
    struct Case {
        const char* name;
        std::function<bool()> ask;
        std::wstring text;
    };
    const Case cases[] = {
        {"sheet with rows", [&] { return dialogs.askStartNewSheet(1); },
         skat::text(TextKey::Dialog_aktuelle_Liste_loeschen)},
        {"sheet of 35", [&] { return dialogs.askStartNewSheet(35); },
         skat::text(TextKey::Dialog_aktuelle_Liste_loeschen)},
        {"full sheet", [&] { return dialogs.askStartNewSheet(36); }, skat::text(TextKey::Dialog_48_spiel_zuende)},
        {"another list opened", [&] { return dialogs.askOpenSheet(); },
         skat::text(TextKey::Dialog_andere_Liste_oeffnen)},
        {"repeated game", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_REPEATED_GAME); },
         skat::text(TextKey::Dialog_Wiederholung_abbrechen)},
        {"game", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_GAME); },
         skat::text(TextKey::Dialog_aktuelles_Spiel_loeschen)},
        {"special game", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_SPECIAL_GAME); },
         skat::text(TextKey::Dialog_Freies_Spiel_abbrechen)},
        {"own game for a network table", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_FOR_NETWORK); },
         skat::text(TextKey::Dialog_Laufendes_Spiel_beiseitelegen)},
        {"exercise", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_EXERCISE); },
         skat::text(TextKey::Dialog_Uebungspartie_abbrechen)},
        // Leaving a network game under way ends it for everyone: said so.
        {"network game", [&] { return dialogs.askLeaveGame(SERVER_DIALOGS::LEAVE_NETWORK_GAME); },
         skat::text(TextKey::Dialog_aktuelles_Spiel_loeschen) + L" "
             + skat::text(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto answer : {vordix::MessageAnswer::Yes, vordix::MessageAnswer::No}) {
            sink->clear();
            sink->answer = answer;
            EXPECT_EQ(c.ask(), answer == vordix::MessageAnswer::Yes);
            ASSERT_EQ(sink->texts.size(), 1u);
            EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Question);
            EXPECT_EQ(sink->texts[0], c.text);
            EXPECT_FALSE(sink->texts[0].empty());
        }
    }
}

// A guest gone from the running network game is named: at the host that
// it left or that its connection was lost, at the other guest that the host
// closed the table for it. Without a name the message speaks of a guest.
TEST_F(WindowServerDialogsTest, AGuestGoneIsNamed)
{
    using N = SERVER_DIALOGS;
    struct Case {
        N::NetworkNotice notice;
        const wchar_t* named;
        TextKey unnamed;
    };
    const Case cases[] = {
        {N::NOTICE_CLIENT_LEFT, L"Bert hat das Netzwerkspiel verlassen.",
         TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Client},
        {N::NOTICE_CLIENT_CONNECTION_ENDED, L"Die Verbindung zu Bert ist abgebrochen.",
         TextKey::Alert_Netzwerkspiel_Server_NetworkShutdown},
        {N::NOTICE_OTHER_GUEST_LEFT, L"Bert hat das Netzwerkspiel verlassen.|Der Gastgeber hat den Tisch geschlossen.",
         TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Client},
        {N::NOTICE_OTHER_GUEST_LOST,
         L"Die Verbindung des Gastgebers zu Bert ist abgebrochen.|Der Gastgeber hat den Tisch geschlossen.",
         TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Client},
    };
    WINDOW_SERVER_DIALOGS dialogs;
    for (const Case& c : cases) {
        sink->clear();
        dialogs.guestGone(c.notice, L"Bert");
        dialogs.guestGone(c.notice, L"");
        ASSERT_EQ(sink->texts.size(), 2u);
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
        EXPECT_EQ(sink->texts[0], c.named);
        EXPECT_EQ(sink->texts[1], skat::text(c.unnamed));
    }
}

// A guest whose connection the host closed for room at its table is told
// so, and not that no Skat table answered at the address.
TEST_F(WindowServerDialogsTest, AGuestTheHostTurnedAwayIsToldTheTableIsFullOrBusy)
{
    WINDOW_SERVER_DIALOGS dialogs;
    dialogs.networkNotice(SERVER_DIALOGS::NOTICE_TABLE_BUSY);
    dialogs.networkProblem(SERVER_DIALOGS::NOTICE_NO_SKAT_HOST, L"127.0.0.1");
    ASSERT_EQ(sink->texts.size(), 2u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
    EXPECT_EQ(sink->texts[0], L"Der Gastgeber hat die Verbindung geschlossen: Sein Tisch ist voll, oder gerade warten "
                              L"dort zu viele auf einen Platz.|Versuche es gleich noch einmal.");
    EXPECT_EQ(sink->texts[1], L"Unter 127.0.0.1 hat kein Skattisch geantwortet. Die Verbindung wurde geschlossen.");
}

// Where a closed network table's games are kept is told with the file's
// path; a save over the running game's file, and its opening as a list, are
// refused with texts of their own.
TEST_F(WindowServerDialogsTest, TheNetworkSheetsFileIsToldAndTheRunningGamesFileRefused)
{
    WINDOW_SERVER_DIALOGS dialogs;
    const std::wstring path = L"/home/anna/.local/share/SKAT/Spiellisten/Netzwerk 2026-12-14 20.15.skt";
    dialogs.networkSheetKept(path);
    dialogs.networkNotice(SERVER_DIALOGS::NOTICE_NOT_OVER_RUNNING_GAME);
    ASSERT_EQ(sink->texts.size(), 2u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Information);
    EXPECT_EQ(sink->texts[0], L"Die Spiele des Netzwerkspiels sind in einer eigenen Spielliste gespeichert:|" + path
                                  + L"|Du kannst sie im Men\u00fc Spiel mit \u00d6ffnen laden.");
    EXPECT_EQ(sink->kinds[1], vordix::MessageKind::Error);
    EXPECT_EQ(sink->texts[1], skat::text(TextKey::Alert_Liste_Nicht_ueber_laufendes_Spiel));
    EXPECT_NE(sink->texts[1].find(L"laufende Spiel"), std::wstring::npos);
    // Nor is that file opened as a list.
    dialogs.networkNotice(SERVER_DIALOGS::NOTICE_NOT_OPENED_RUNNING_GAME);
    ASSERT_EQ(sink->texts.size(), 3u);
    EXPECT_EQ(sink->kinds[2], vordix::MessageKind::Error);
    EXPECT_EQ(sink->texts[2], L"In dieser Datei h\u00e4lt das Programm das laufende Spiel fest:|Die Datei wird nicht "
                              L"als Spielliste ge\u00f6ffnet. W\u00e4hle bitte eine andere Datei.");
}

TEST_F(WindowServerDialogsTest, FreeGameDialogOrANoteThatItIsNotAvailable)
{
    {
        const auto installed = installWindowServerDialogs();
        ASSERT_NE(windowServerDialogs(), nullptr);
        EXPECT_EQ(serverDialogs()->runFreeGameDialog(SEAT_2), -1);
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->texts[0], skat::text(TextKey::Alert_Noch_nicht_verfuegbar));
    }
    // Dropping the installation restores the defaults.
    EXPECT_EQ(windowServerDialogs(), nullptr);

    Seat proposed = SEAT_NONE;
    SERVER_WINDOWS windows;
    windows.freeGameDialog = [&](Seat seat) {
        proposed = seat;
        return 0;
    };
    const auto installed = installWindowServerDialogs(windows);
    EXPECT_EQ(serverDialogs()->runFreeGameDialog(SEAT_1), 0);
    EXPECT_EQ(proposed, 1);
    EXPECT_EQ(sink->texts.size(), 1u);
}

} // namespace

namespace {

// Every phrase the table says has its text; a bid shows its value, the
// announcement the declarer and the game.
TEST(TableTalkTexts, EveryPhraseOfTheTableHasItsText)
{
    installGermanTexts();
    for (const wchar_t* phrase : {L"kontra",
                                  L"doerfer",
                                  L"kleingross",
                                  L"fetterstich",
                                  L"sattebeute",
                                  L"dersackistzu",
                                  L"staatsanwalt",
                                  L"vatermutter",
                                  L"schneidersindauchleute",
                                  L"schwarzwiediefuesse",
                                  L"schwarzwiedienacht",
                                  L"lokus",
                                  L"badengegangen",
                                  L"derofenistaus",
                                  L"zahlenschafftfrieden",
                                  L"dasziehtblasen",
                                  L"passe",
                                  L"wiederholt",
                                  L"wiederholtnichtinliste",
                                  L"ramsch",
                                  L"weg",
                                  L"ichbinweg",
                                  L"nichtmitmir",
                                  L"ja",
                                  L"klar",
                                  L"logo",
                                  L"immer",
                                  L"zwo",
                                  L"drei",
                                  L"vier",
                                  L"deinspiel",
                                  L"istdasalles",
                                  L"mehr",
                                  L"klardoch",
                                  L"aberimmer"})
        EXPECT_FALSE(FENSTER_SKAT_TABLE_WINDOWS::overlayText(phrase, 0, nullptr, L"").empty()) << phrase;
    // The two remarks with a second wording.
    for (const wchar_t* phrase : {L"doerfer", L"kleingross"}) {
        const std::wstring second = FENSTER_SKAT_TABLE_WINDOWS::overlayText(phrase, 1, nullptr, L"");
        EXPECT_FALSE(second.empty()) << phrase;
        EXPECT_NE(second, FENSTER_SKAT_TABLE_WINDOWS::overlayText(phrase, 0, nullptr, L"")) << phrase;
    }
    EXPECT_EQ(FENSTER_SKAT_TABLE_WINDOWS::overlayText(L"20", 20, nullptr, L""), L"20!");
    EXPECT_TRUE(FENSTER_SKAT_TABLE_WINDOWS::overlayText(L"unknown", 0, nullptr, L"").empty());
    SPIELSTRUCT record;
    record.SPIELART = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    const std::wstring announced = FENSTER_SKAT_TABLE_WINDOWS::overlayText(L"spielansage", 0, &record, L"Kazzle");
    EXPECT_NE(announced.find(L"Kazzle"), std::wstring::npos);
    EXPECT_NE(announced.find(SKAT_TEXT::instance().gameTypeName(GAME_GRAND)), std::wstring::npos);
    // The declarer's balloon wraps at blanks: a "|" would be shown as it is.
    EXPECT_EQ(announced.find(L'|'), std::wstring::npos);
    removeTexts();
}

// The declarer's announcement in either language: the user's own says
// "you play", another player's names the player; the game is named with
// its hand, ouvert and announced levels, in the words of the title line.
TEST(AnnouncementBalloon, SaysWhoPlaysInTheProgramsLanguage)
{
    WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
    const struct {
        bool english;
        const wchar_t* name;
        bool user;
        SPIELART game;
        std::wstring said;
    } cases[] = {
        {false, L"Du", true, SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT), L"Du spielst Grand"},
        {false, L"Kazzle", false, SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT), L"Kazzle spielt Grand"},
        {true, L"You", true, SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT), L"You play Grand"},
        {true, L"Kazzle", false, SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT), L"Kazzle plays Grand"},
        {false, L"Torvo (3)", false, SPIELART(GAME_CLUBS, WIN_LEVEL_HAND), L"Torvo (3) spielt Kreuz Hand"},
        {false, L"Kazzle", false, SPIELART(GAME_HEARTS, WIN_LEVEL_SCHNEIDER_ANNOUNCED),
         L"Kazzle spielt Herz Hand Schneider ang"},
        {true, L"You", true, SPIELART(GAME_SPADES, WIN_LEVEL_SCHWARZ_ANNOUNCED), L"You play Spades Hand Schwarz ann."},
        {false, L"Du", true, SPIELART(GAME_NULL, WIN_LEVEL_OUVERT), L"Du spielst Null ouvert"},
        {true, L"Kazzle", false, SPIELART(GAME_NULL, WIN_LEVEL_OUVERT_HAND), L"Kazzle plays Null Hand ouvert"},
        {false, L"Kazzle", false, SPIELART(GAME_GRAND_OUVERT, WIN_LEVEL_OUVERT_HAND),
         L"Kazzle spielt Grand Hand ouvert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vordix::toUtf8(c.said));
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), c.english));
        SPIELSTRUCT record;
        record.SPIELART = c.game;
        EXPECT_EQ(vordix::toUtf8(FENSTER_SKAT_TABLE_WINDOWS::overlayText(L"spielansage", 0, &record, c.name, c.user)),
                  vordix::toUtf8(c.said));
    }
    removeTexts();
}

} // namespace
