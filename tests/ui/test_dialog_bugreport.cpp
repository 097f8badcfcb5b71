// The game's bug report: the dialog on its form, and the mail that a fake
// xdg-email on PATH receives.

#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/Liste.h"
#include "skat/ui/DialogBugreport.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/support/NulSeparated.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/Stream.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/3rdparty/MailSender.h"
#include "vordix/windows/MailService.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so comparisons see its bytes as written, line feeds
// included; a file that cannot be opened gives an empty string, because streaming its empty buffer
// copies nothing.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A clubs game of seat 1, played out from the unshuffled deal; its own deal
// holds no hands, so the report must rebuild them from the tricks.
EIN_SPIEL playedGame()
{
    EIN_SPIEL game;
    game.record.ALLEIN = 1;
    game.record.GEREIZT = 18;
    game.record.SPIELART = SPIELART(GAME_CLUBS, WIN_LEVEL_WITH_SKAT);
    game.record.SPIELWERT = 24;
    game.pile.setVh(SEAT_0);
    game.pile.setSkat(SKAT(41, 42));
    // Thirty card ids in ten tricks of three; with the skat cards 41 and 42 they cover 11–18,
    // 21–28, 31–38 and 41–48, so each of those 32 ids occurs exactly once.
    const CardId tricks[10][3] = {{11, 12, 13}, {14, 15, 16}, {17, 18, 21}, {22, 23, 24}, {25, 26, 27},
                                  {28, 31, 32}, {33, 34, 35}, {36, 37, 38}, {43, 44, 45}, {46, 47, 48}};
    Seat leader = SEAT_0;
    for (int t = 0; t < 10; ++t) {
        STICH trick;
        for (CardId id : tricks[t])
            trick.addCard(id);
        // Even tricks go to seat 1 and odd ones to seat 2, so the declarer takes tricks 0, 2, 4, 6
        // and 8, five in all, and the first trick {11, 12, 13} is his.
        const Seat taker = t % 2 == 0 ? SEAT_1 : SEAT_2;
        game.pile.addToParty(taker == 1 ? PARTY_DECLARER : PARTY_DEFENDERS, trick, leader, taker);
        // The taker of a trick leads the next one, starting from seat 0, which the pile also names
        // as the opening seat.
        leader = taker;
    }
    // Only the skat is put into the deal; the hands stay empty, which the send test relies on when
    // it expects a valid deal on the attached sheet.
    game.deal.skat = SKAT(41, 42);
    return game;
}

// Each test runs inside its own temporary folder with the environment, the mail address, the file
// dialog, the mail service and the message sink redirected, and TearDown puts all of them back.
class BugReport : public ::testing::Test {
protected:
    // Runs once for the whole suite: the control ids and forms are registered before any dialog is
    // built.
    static void SetUpTestSuite()
    {
        registerControlIds();
        registerForms();
        WIN_IMPLEMENTORFACTORY::installDefault();
        // The texts come from the text file the build puts beside the program.
        WIN_FILEPATH::setProgramFolder(WIN_FILEPATH::fromFsPath(SKAT_BINARY_DIR "/skat/windows"));
    }
    void SetUp() override
    {
        // Keeps all five variables, including those that were unset, so TearDown can restore each
        // one or unset it again.
        for (const char* name : {"PATH", "DISPLAY", "XDG_CACHE_HOME", "HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        fs::create_directory(dir("bin"));
        // The fake bin folder comes first on PATH, so the fake xdg-email is found before any real
        // one in /usr/bin or /bin.
        setenv("PATH", (dir("bin") + ":/usr/bin:/bin").c_str(), 1);
        // A display is present by default; the cases below unset DISPLAY to stand for a machine
        // without a mail program.
        setenv("DISPLAY", ":99", 1);
        setenv("XDG_CACHE_HOME", dir("cache").c_str(), 1);
        // The documents folder as the desktop names it.
        setenv("HOME", dir("home").c_str(), 1);
        // With XDG_CONFIG_HOME unset, the user's folder settings are looked up under HOME/.config,
        // which is where the next lines write user-dirs.dirs.
        unsetenv("XDG_CONFIG_HOME");
        fs::create_directories(dir("home/.config"));
        // Names $HOME/Dokumente as the documents folder; the save tests expect it to be proposed
        // and created.
        std::ofstream(dir("home/.config/user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
        previousAddress = DIALOG_BUGREPORT::setAddress("fehler@skat.example");
        // The file dialog is replaced by a handler that records the proposed path, checks the
        // kind, caption and save flag, and answers with the member chosen.
        previousDialogs = vordix::setFileDialogHandler(
            [this](VORDIX_FENSTER*, int kind, VORDIX_FILE& file, const std::wstring& caption, bool save) {
                offered.push_back(vordix::toUtf8(file.folder().path() + file.name()));
                EXPECT_EQ(kind, vordix::FILE_KIND_TEXT);
                EXPECT_EQ(caption, skat::text(TextKey::Dialog_Fehlerbericht_Speichern));
                EXPECT_TRUE(save);
                return vordix::assignChosenPath(file, vordix::fromUtf8(chosen));
            });
        // Starts each test with a composer that succeeds; single tests rewrite the script with
        // another exit code.
        fakeXdgEmail(0);
        previousService = MailService::installed();
        installMailService();
        // Messages go to the recording sink, where the tests read their kinds and texts, instead
        // of opening message boxes.
        vordix::setMessageSink(sink);
    }
    void TearDown() override
    {
        // Undoes SetUp in roughly reverse order, with the environment restored last.
        vordix::setMessageSink(nullptr);
        vordix::setFileDialogHandler(previousDialogs);
        DIALOG_BUGREPORT::setAddress(previousAddress);
        MailService::install(previousService);
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    std::string dir(const std::string& name) const { return temp.path().toStdString() + "/" + name; }
    // Writes a shell script that dumps all of its arguments, each followed by a NUL, into args,
    // copies the file after --attach to attached, and exits with the given code; fakeXdgEmail(3)
    // ends the script with "exit 3".
    void fakeXdgEmail(int exitCode)
    {
        std::ofstream(dir("bin/xdg-email"))
            << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << dir("args") << "'\n"
            << "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" '" << dir("attached") << "'; shift; done\n"
            << "exit " << exitCode << "\n";
        // The default option replaces the permissions with owner read, write and execute, so the
        // shell can run the script.
        fs::permissions(dir("bin/xdg-email"), fs::perms::owner_all);
    }
    std::vector<std::string> arguments() const { return testsupport::nulSeparated(contentOf(dir("args"))); }
    // Shows the dialog; once it stands, types the text and presses a button.
    void run(DIALOG_BUGREPORT& dialog, const QString& text, const char* button, const QString& shownText = {})
    {
        // The zero-delay timer fires inside the event loop that show() starts, so by then the
        // dialog stands as the active modal widget and can be filled in and closed.
        QTimer::singleShot(0, [=] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            // Checks what the text field already holds before typing; by default it must be empty.
            EXPECT_EQ(shown->findChild<QTextEdit*>("F_bug_edittext")->toPlainText(), shownText);
            shown->findChild<QTextEdit*>("F_bug_edittext")->setPlainText(text);
            shown->findChild<QPushButton*>(button)->click();
        });
        dialog.implementor()->show();
    }

    // Removed with all of its content when the fixture is destroyed, as QTemporaryDir does by
    // default.
    QTemporaryDir temp;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::shared_ptr<MailService> previousService;
    std::string previousAddress;
    vordix::FileDialogHandler previousDialogs;
    std::vector<std::string> offered; // the paths the save dialog proposed
    std::string chosen;               // the user's answer; empty: cancelled
    std::shared_ptr<testsupport::RecordingMessageSink> sink = std::make_shared<testsupport::RecordingMessageSink>();
};

TEST_F(BugReport, SendMailsTheDescriptionAndTheGameAsAnAttachedSheet)
{
    // Sends once with a description and once with none, checking both mails.
    for (const QString& description : {QStringLiteral("Der Kreuz-Bube wurde übersehen."), QString()}) {
        // Removes the previous dump so that one pass cannot pass on the arguments of the other.
        fs::remove(dir("args"));
        const EIN_SPIEL game = playedGame();
        DIALOG_BUGREPORT dialog(nullptr);
        dialog.prepare(&game);
        run(dialog, description, "F_bug_senden");
        const std::vector<std::string> args = arguments();
        // The composer must get exactly eight arguments; indexes 2, 4, 6 and 7 hold the subject,
        // the body, the attached file and the address.
        ASSERT_EQ(args.size(), 8u) << description.toStdString();
        EXPECT_EQ(args[2], "Fehler melden");
        EXPECT_EQ(args[4], description.toStdString() + "\n\n"); // empty: still the two line feeds
        EXPECT_EQ(fs::path(args[6]).filename(), "Verlauf.skt");
        EXPECT_EQ(args[7], "fehler@skat.example");
        // The attached sheet holds the game, its deal rebuilt from the tricks.
        LISTE sheet;
        ASSERT_EQ(streamFromXml(contentOf(dir("attached")), sheet), STREAM_READ_OK);
        ASSERT_EQ(sheet.rowCount(), 1);
        EXPECT_TRUE(sheet.rowAt(0).deal.isValid());
        EXPECT_EQ(sheet.rowAt(0).record.SPIELWERT, 24);
        // The attached file must match the dialog's report XML byte for byte.
        EXPECT_EQ(contentOf(dir("attached")), dialog.reportXml());
        // A mail that went out leaves no message for the user.
        EXPECT_TRUE(sink->texts.empty());
    }
}

TEST_F(BugReport, CancelSendsNothingAndTheNextReportStartsEmpty)
{
    const EIN_SPIEL game = playedGame();
    DIALOG_BUGREPORT dialog(nullptr);
    dialog.prepare(&game);
    run(dialog, QStringLiteral("verworfen"), "F_bug_abbr");
    EXPECT_FALSE(fs::exists(dir("args")));
    // The cancel button ends the dialog with result id 2, and the composer never runs.
    EXPECT_EQ(dialog.implementor()->resultId(), 2);
    dialog.prepare(&game); // run() checks that the field is empty again
    run(dialog, QStringLiteral("neu"), "F_bug_abbr");
}

// Without an address, a mail client or a composer that works, the report is
// saved where the user says and the user is told where it went; cancelled,
// the typed text comes back with the next report.
TEST_F(BugReport, WithoutMailTheReportIsSavedAndTypedTextIsNeverLost)
{
    struct Case {
        const char* name;
        std::string address;
        bool display;
        int composerExit;
    };
    // Three ways in which no mail goes out: no build address, no display, or a composer that exits
    // with 3.
    const Case cases[] = {
        {"no address in the build", "", true, 0},
        {"no mail client", "fehler@skat.example", false, 0},
        {"the composer fails", "fehler@skat.example", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->clear();
        offered.clear();
        // Clears the stale dump so that the check below sees only this pass.
        fs::remove(dir("args"));
        DIALOG_BUGREPORT::setAddress(c.address);
        if (c.display)
            setenv("DISPLAY", ":99", 1);
        else
            unsetenv("DISPLAY");
        fakeXdgEmail(c.composerExit);
        chosen = dir("gespeichert.txt");
        fs::remove(chosen);

        const EIN_SPIEL game = playedGame();
        DIALOG_BUGREPORT dialog(nullptr);
        dialog.prepare(&game);
        run(dialog, QStringLiteral("Der Kreuz-Bube fehlt."), "F_bug_senden");
        // The dump exists only in the third case: the composer ran there and exited with 3, while
        // in the other two it was never started.
        EXPECT_EQ(fs::exists(dir("args")), c.composerExit != 0) << "no mail went out";
        ASSERT_EQ(offered.size(), 1u);
        // The proposal is the German name Fehlerbericht.txt inside the documents folder taken from
        // user-dirs.dirs.
        EXPECT_EQ(offered[0], dir("home/Dokumente/Fehlerbericht.txt"));
        EXPECT_TRUE(fs::is_directory(dir("home/Dokumente")));
        // The saved file holds the typed text, two line feeds and then the same report XML that a
        // mail would attach.
        EXPECT_EQ(contentOf(chosen), "Der Kreuz-Bube fehlt.\n\n" + dialog.reportXml());
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Information);
        // The information message contains the chosen path, so the user learns where the report
        // went.
        EXPECT_NE(sink->texts[0].find(vordix::fromUtf8(chosen)), std::wstring::npos);
        dialog.prepare(&game); // a saved report leaves an empty field
        run(dialog, QString(), "F_bug_abbr");
    }

    // Cancelled saving: the user is told and the text waits in the dialog.
    sink->clear();
    // An empty answer makes the fixture's file dialog report a cancel.
    chosen.clear();
    DIALOG_BUGREPORT::setAddress("");
    const EIN_SPIEL game = playedGame();
    DIALOG_BUGREPORT dialog(nullptr);
    dialog.prepare(&game);
    run(dialog, QStringLiteral("Lang getippt."), "F_bug_senden");
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
    dialog.prepare(&game);
    // After a cancelled save, the next prepare puts the typed text back into the field, as the
    // fourth argument checks.
    run(dialog, QStringLiteral("Lang getippt."), "F_bug_abbr", QStringLiteral("Lang getippt."));
    // Cancelling the dialog itself discards the text, so the next report starts empty.
    dialog.prepare(&game); // thrown away by cancelling
    run(dialog, QString(), "F_bug_abbr");
}

// A place where the report cannot be saved is told as a warning with its
// whole path and its cause, and another place is asked for; the report then
// goes there. In the program's language.
TEST_F(BugReport, AFailedSaveIsToldWithItsPathAndCauseAndAnotherPlaceIsAsked)
{
    DIALOG_BUGREPORT::setAddress("");
    fs::create_directories(dir("zu"));
    // The temporary folder is handed over with giveToUser, and the sending below runs in an
    // AsOtherUser scope, so the read-only folder is tried under that user's rights.
    testsupport::giveToUser(dir(""));
    // Owner read and execute only, replacing all other bits, so no file can be created in zu.
    fs::permissions(dir("zu"), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // A plain file named Datei, so Datei/Fehlerbericht.txt has a file where its folder should be;
    // the expected cause is the same as for a missing folder.
    std::ofstream(dir("Datei")) << "a file, not a folder";
    const struct {
        const char* what;
        std::string place;
        const wchar_t* german;
        const wchar_t* english;
    } places[] = {
        {"a folder the user may not write in", dir("zu/Fehlerbericht.txt"),
         L"Der Ordner ist schreibgeschützt, oder Du hast kein Recht, darin zu schreiben.",
         L"its folder is read-only, or you have no right to write in it."},
        {"a folder that is gone", dir("weg/Fehlerbericht.txt"), L"Den Ordner gibt es nicht.",
         L"its folder does not exist."},
        {"a file for a folder", dir("Datei/Fehlerbericht.txt"), L"Den Ordner gibt es nicht.",
         L"its folder does not exist."},
    };
    for (const bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(place.what) + (english ? ", English" : ", German"));
            sink->clear();
            const std::string other = dir("Bericht Jürgen.txt");
            fs::remove(other);
            // The first answer is the place that must fail, the second a writable path whose name
            // holds a space and a non-ASCII letter.
            std::vector<std::string> answers{place.place, other};
            size_t asked = 0;
            // Replaces the fixture's dialog handler: each call hands out the next answer, and once
            // both are used it returns false, which acts as a cancel.
            vordix::setFileDialogHandler([&](VORDIX_FENSTER*, int, VORDIX_FILE& file, const std::wstring&, bool) {
                return asked < answers.size() && vordix::assignChosenPath(file, vordix::fromUtf8(answers[asked++]));
            });
            const EIN_SPIEL game = playedGame();
            DIALOG_BUGREPORT dialog(nullptr);
            dialog.prepare(&game);
            {
                // The other user applies only while the dialog runs; the checks below run as the
                // test process again.
                const testsupport::AsOtherUser user;
                run(dialog, QStringLiteral("Der Kreuz-Bube fehlt."), "F_bug_senden");
            }
            EXPECT_EQ(asked, 2u) << "asked again after the failure";
            EXPECT_FALSE(fs::exists(place.place));
            EXPECT_EQ(contentOf(other), "Der Kreuz-Bube fehlt.\n\n" + dialog.reportXml());
            // Exactly two messages: the warning about the failed place, then the notice of where
            // the report was saved.
            ASSERT_EQ(sink->texts.size(), 2u);
            const std::wstring path = vordix::fromUtf8(place.place);
            // '|' separates the lines of a message; in German the text reads "Der Fehlerbericht
            // kann nicht als|<path>|gespeichert werden: " followed by the cause and the request to
            // choose another place.
            EXPECT_EQ(sink->texts[0], english ? L"The bug report cannot be saved as|" + path + L"|because "
                                                    + place.english + L"|Please choose another place."
                                              : L"Der Fehlerbericht kann nicht als|" + path + L"|gespeichert werden: "
                                                    + place.german + L"|Bitte wähle einen anderen Ort.");
            EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
            EXPECT_NE(sink->texts[1].find(vordix::fromUtf8(other)), std::wstring::npos) << "saved there";
            dialog.prepare(&game); // a saved report leaves an empty field
            run(dialog, QString(), "F_bug_abbr");
        }
    }
    // Drops the installed texts and gives zu full owner rights again before the temporary folder
    // is removed.
    SKAT_TEXT::installInstance(nullptr);
    fs::permissions(dir("zu"), fs::perms::owner_all, fs::perm_options::replace);
}

// The English program proposes an English name for the saved report.
TEST_F(BugReport, TheSavedReportIsProposedUnderANameInTheProgramsLanguage)
{
    // With no address, every press of Senden takes the saving path and opens the file dialog.
    DIALOG_BUGREPORT::setAddress("");
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        offered.clear();
        chosen = dir(english ? "saved-en.txt" : "saved-de.txt");
        const EIN_SPIEL game = playedGame();
        DIALOG_BUGREPORT dialog(nullptr);
        dialog.prepare(&game);
        run(dialog, QStringLiteral("The jack of clubs is missing."), "F_bug_senden");
        ASSERT_EQ(offered.size(), 1u);
        // Only the file name follows the language; the folder stays Dokumente, as named in
        // user-dirs.dirs.
        EXPECT_EQ(offered[0], dir(english ? "home/Dokumente/Bug report.txt" : "home/Dokumente/Fehlerbericht.txt"));
        dialog.prepare(&game);
        run(dialog, QString(), "F_bug_abbr");
    }
    SKAT_TEXT::installInstance(nullptr);
}

// The dialog says what "Senden" does on this machine: it makes a mail only
// with an address in the build and a mail program, else it saves a file;
// the user is addressed as everywhere in the program ("Du").
TEST_F(BugReport, TheDialogSaysWhatSendDoesHere)
{
    struct Case {
        const char* name;
        std::string address;
        bool display;
        TextKey said;
    };
    // Both the missing address and the missing display lead to the file text; only both together
    // lead to the mail text.
    const Case cases[] = {
        {"no address in the build", "", true, TextKey::Dialog_Fehlerbericht_Erklaerung_Datei},
        {"no mail program", "fehler@skat.example", false, TextKey::Dialog_Fehlerbericht_Erklaerung_Datei},
        {"an address and a mail program", "fehler@skat.example", true, TextKey::Dialog_Fehlerbericht_Erklaerung_Mail},
    };
    for (const bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        // Installed only for English; for German the form keeps its own texts, and removing a
        // translator that was never installed does no harm.
        QTranslator forms; // the form's own texts in the program's language
        if (english) {
            ASSERT_TRUE(forms.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&forms);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? ", English" : ", German"));
            DIALOG_BUGREPORT::setAddress(c.address);
            if (c.display)
                setenv("DISPLAY", ":99", 1);
            else
                unsetenv("DISPLAY");
            // '|' marks a line break in the program's texts; the label shows it as '\n'.
            const QString expected = QString::fromStdWString(skat::text(c.said)).replace('|', '\n');
            const EIN_SPIEL game = playedGame();
            DIALOG_BUGREPORT dialog(nullptr);
            dialog.prepare(&game);
            // Capturing by reference is enough here, because show() returns only after this lambda
            // has clicked cancel.
            QTimer::singleShot(0, [&] {
                QWidget* shown = QApplication::activeModalWidget();
                ASSERT_NE(shown, nullptr);
                auto* label = shown->findChild<QLabel*>("labelBeschreibung");
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), expected);
                // The label must be at least as tall as its text needs at its width, or lines
                // would be cut off.
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "cut off";
                if (!english) {
                    // The German text must use none of these forms, in keeping with addressing the
                    // user as "Du".
                    for (const char* formal : {"Ihr", "Sie ", "Email"})
                        EXPECT_FALSE(label->text().contains(QLatin1String(formal))) << formal;
                }
                // Screenshots are taken only when SKAT_SCREENSHOT_DIR is set, and only for the
                // file text on a machine with a display, one per language.
                const char* folder = std::getenv("SKAT_SCREENSHOT_DIR");
                if (folder && c.said == TextKey::Dialog_Fehlerbericht_Erklaerung_Datei && c.display)
                    shown->grab().save(QString::fromStdString(std::string(folder) + "/bug-report-"
                                                              + (english ? "en" : "de") + ".png"));
                shown->findChild<QPushButton*>("F_bug_abbr")->click();
            });
            dialog.implementor()->show();
        }
        QCoreApplication::removeTranslator(&forms);
    }
    SKAT_TEXT::installInstance(nullptr);
}

} // namespace
