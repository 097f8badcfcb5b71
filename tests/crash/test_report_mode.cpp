// The report mode's dialogs, offscreen: the detail table and file view, and
// what sending, saving and not sending do with the report files.

#include "CrashTestSupport.h"
#include "OtherUser.h"
#include "RecordingMessageSink.h"

#include "vordix/MessageSink.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/3rdparty/CrashReportDialogs.h"
#include "vordix/windows/3rdparty/CrashSender.h"
#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/3rdparty/MailSender.h"
#include "vordix/windows/3rdparty/ReportFileView.h"
#include "vordix/windows/ProgramRun.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace crashtest;
namespace fs = std::filesystem;

namespace {

// Drives the crash report's Qt dialogs offscreen and checks what comes out of them. The first
// tests cover the helpers behind the detail dialog's file view: size text, text-or-binary
// detection and the hex dump. The ReportMode fixture wires a CCrashSender to a MailSender that
// holds one RecordingStrategy and to a RecordingMessageSink, and fills a ReportAttachments with
// three report files and two of the player's own files. Each test arranges its reaction to the
// modal main dialog with whenShown before calling runReport, because runReport does not return
// until that dialog closes. The save dialog hook, the message sink and the text language outlive a
// single test, so the fixture resets them.
std::wstring wide(const std::string& path) { return vordix::wideFromPath(path); }

// As the cases show, counts below 1024 are given in bytes and larger ones as whole thousands, cut
// off rather than rounded: 1024 gives 1 KB and 1999999 gives 1999 KB. A file that cannot be found
// gives "?".
TEST(ReportFileView, SizesInBytesAndThousands)
{
    ScratchFolder folder;
    const struct {
        size_t size;
        const char* text;
    } cases[] = {{0, "0 Byte"}, {1023, "1023 Byte"}, {1024, "1 KB"}, {2000, "2 KB"}, {1999999, "1999 KB"}};
    for (const auto& c : cases) {
        writeFile(folder.file("f"), std::string(c.size, 'a'));
        EXPECT_EQ(crash::sizeText(wide(folder.file("f"))).toStdString(), c.text) << c.size;
    }
    EXPECT_EQ(crash::sizeText(wide(folder.file("missing"))).toStdString(), "?");
}

TEST(ReportFileView, TextOrBinary)
{
    // Tabs, CR, LF, form feed and vertical tab count as text, and so do well-formed UTF-8 umlauts.
    // The two short cases set the boundary between four zero bytes (text) and five (binary). In
    // the last case the ten zero bytes come after the first 10000 bytes, which are all that is
    // looked at.
    const struct {
        std::string data;
        bool binary;
    } cases[] = {
        {"plain text\twith tabs\r\nand lines\f\v", false},
        {std::string("four\0\0\0\0 odd bytes", 18), false},
        {std::string("five\0\0\0\0\0 odd bytes", 19), true},
        {"Spielliste für Jürgen, Björn, Sören, Käthe und Müller", false}, // UTF-8 umlauts are text
        {"\xff\xfe\x80\x81\x82", true},
        {std::string(10000, 'a') + std::string(10, '\0'), false}, // only the first 10000 bytes count
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(crash::looksBinary(QByteArray::fromStdString(cases[i].data)), cases[i].binary) << "case " << i;
}

TEST(ReportFileView, HexDumpLines)
{
    // Twenty bytes 0..19, with byte 16 replaced by 'A', fill one whole line of sixteen and part of
    // a second.
    QByteArray data;
    for (int i = 0; i < 20; ++i)
        data.append(static_cast<char>(i == 16 ? 'A' : i));
    // Each group prints four bytes as one little-endian word: bytes 00 01 02 03 read as 03020100.
    // On the second line, bytes 41 11 12 13 read as 13121141, and the missing bytes are padded
    // with zeros. The column on the right shows printable bytes and a dot for every other byte,
    // padding included, and each line ends in CRLF.
    EXPECT_EQ(crash::hexDump(data).toStdString(),
              "0x00000000: 03020100 07060504 0B0A0908 0F0E0D0C ................\r\n"
              "0x00000010: 13121141 00000000 00000000 00000000 A...............\r\n");
}

// Runs f on the next modal dialog of type D once it shows.
template <class D>
void whenShown(std::function<void(D&)> f)
{
    // The timer polls every 5 ms for the active modal widget. It stops and schedules its own
    // deletion before calling f, so f may close the dialog or arm another whenShown, as the
    // English-texts test does, without firing twice.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(*dialog);
        }
    });
    timer->start(5);
}

// A way of sending that keeps what it was given.
struct RecordingStrategy : SendingStrategy {
    // With available false, MailSender sees no usable way of sending; with fail true, send throws,
    // which stands for a failed send.
    bool available = true;
    bool fail = false;
    std::vector<MailMessage> sent;
    std::string archiveListing;
    bool isAvailable() override { return available; }
    void send(const MailMessage& message) override
    {
        if (fail)
            throw std::domain_error("MAPISendMail has failed");
        sent.push_back(message);
        // The archive is listed here while it still exists, because a successful report leaves no
        // archive behind. The listing uses the first attachment only, since the report mails a
        // single zip.
        archiveListing = commandOutput("unzip -Z1 '" + message.attachments.begin()->first + "'");
    }
};

class ReportMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from the German texts, which most expected strings use.
        crash::setEnglishTexts(false);
        sink = std::make_shared<testsupport::RecordingMessageSink>();
        vordix::setMessageSink(sink);
        auto strategy = std::make_unique<RecordingStrategy>();
        // The raw pointer stays valid because MailSender takes ownership of the strategy and lives
        // in mail until the next SetUp or the fixture's end.
        recorder = strategy.get();
        std::vector<std::unique_ptr<SendingStrategy>> list;
        list.push_back(std::move(strategy));
        mail = std::make_unique<MailSender>(std::move(list));
        sender.setRecipient("bugs@example.org");
        sender.setSubject("Absturzbericht Skat 1.0.0");
        sender.setMailSender(mail.get());

        // The report files live in their own run folder, so filesInRun can count what is left of
        // them. Aktuell.skt sits outside that folder, as one of the player's files.
        attachments.folder = wide(scratch.file("run"));
        fs::create_directory(scratch.file("run"));
        attachments.logPath = wide(scratch.file("run/Skat.log"));
        attachments.dumpPath = wide(scratch.file("run/Skat.dmp"));
        attachments.settingsPath = wide(scratch.file("run/Preferences.reg"));
        writeFile(scratch.file("run/Skat.log"), "========== begin report ==========\n");
        writeFile(scratch.file("run/Skat.dmp"), std::string("MDMP\x93\xa7", 6) + std::string(2000, '\0'));
        writeFile(scratch.file("run/Preferences.reg"), "Windows Registry Editor Version 4.00\n");
        writeFile(scratch.file("Aktuell.skt"), "<LISTE/>");
        // The flag marks files that belong to the report and are removed once it has gone out.
        // Aktuell.skt, flagged false, must survive every test.
        attachments.attachments[attachments.logPath] = {L"Absturz Log", true};
        attachments.attachments[attachments.dumpPath] = {L"Absturz Dump", true};
        attachments.attachments[attachments.settingsPath] = {L"Einstellungen", true};
        attachments.attachments[wide(scratch.file("Aktuell.skt"))] = {L"Spielliste", false};
        // gone.skt is never written, so the report always lists one missing file. It shows "?" as
        // its size and is left out of the archive.
        attachments.attachments[wide(scratch.file("run/gone.skt"))] = {L"Aktuelles Spiel", false};
    }
    void TearDown() override
    {
        // The save dialog hook and the message sink are static and global, so leaving them set
        // would carry one test's answers into the next.
        CCrashSender::setSaveDialog(nullptr);
        vordix::setMessageSink(nullptr);
        attachments.settingsPath.clear();
        attachments.folder.clear();
    }
    bool reportFilesLeft() const
    {
        return fs::exists(scratch.file("run/Skat.log")) || fs::exists(scratch.file("run/Skat.dmp"))
               || fs::exists(scratch.file("run/Preferences.reg"));
    }
    // The run's folder holds only the three report files (no archive left).
    size_t filesInRun() const
    {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(scratch.file("run")), fs::directory_iterator()));
    }

    // The save dialog hooks that the tests set return paths under scratch, which is also where the
    // report files are rebuilt on every SetUp.
    ScratchFolder scratch;
    ReportAttachments attachments;
    std::shared_ptr<testsupport::RecordingMessageSink> sink;
    RecordingStrategy* recorder = nullptr;
    // mail is declared before sender, so sender is destroyed first and never holds a pointer to a
    // MailSender that is already gone.
    std::unique_ptr<MailSender> mail;
    CCrashSender sender;
};

TEST_F(ReportMode, SendingMailsTheZippedReportWithTheDescriptionAndCleansUp)
{
    whenShown<CrashReportMainDialog>([](CrashReportMainDialog& dialog) {
        EXPECT_EQ(
            dialog.findChild<QLabel*>("labelAppName")->text().toStdString(),
            "test_crash hat einen Fehler festgestellt und muss beendet werden. Bitte entschuldige diese Störung.");
        // Besides the application name taken from the running test program, the main dialog has a
        // fixed width of 450.
        EXPECT_EQ(dialog.width(), 450);
        dialog.findChild<QPlainTextEdit*>("editDescription")->setPlainText("Ich habe gereizt.");
        dialog.findChild<QPushButton*>("buttonSenden")->click();
    });
    EXPECT_TRUE(sender.runReport(attachments));
    ASSERT_EQ(recorder->sent.size(), 1u);
    const MailMessage& message = recorder->sent[0];
    EXPECT_EQ(message.recipients, std::vector<std::string>{"bugs@example.org"});
    EXPECT_EQ(message.subject, "Absturzbericht Skat 1.0.0");
    EXPECT_EQ(message.body, "Ich habe gereizt.");
    ASSERT_EQ(message.attachments.size(), 1u);
    EXPECT_EQ(message.attachments.begin()->second.name, "test_crash.zip");
    // The archive on disk is named after the program, while the name given in the mail is
    // test_crash.zip.
    EXPECT_EQ(fs::path(message.attachments.begin()->first).filename().string().substr(0, 3), "tes");
    // Existing files only, in the order of their paths.
    EXPECT_EQ(recorder->archiveListing, "Aktuell.skt\nPreferences.reg\nSkat.dmp\nSkat.log\nBeschreibung.txt\n");
    EXPECT_FALSE(reportFilesLeft());
    EXPECT_EQ(filesInRun(), 0u);
    EXPECT_TRUE(fs::exists(scratch.file("Aktuell.skt"))); // the player's own files stay
    // A successful send tells the user nothing, so the sink stays empty.
    EXPECT_TRUE(sink->texts.empty());
}

TEST_F(ReportMode, NotSendingDeletesTheReportFilesAndSendsNothing)
{
    whenShown<CrashReportMainDialog>(
        [](CrashReportMainDialog& dialog) { dialog.findChild<QPushButton*>("buttonNichtSenden")->click(); });
    bool asked = false;
    // The hook records whether it was asked, to prove that not sending never offers to save.
    CCrashSender::setSaveDialog([&] {
        asked = true;
        return QString();
    });
    // Not sending returns false, yet it still deletes the report files.
    EXPECT_FALSE(sender.runReport(attachments));
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(reportFilesLeft());
    EXPECT_EQ(filesInRun(), 0u);
    EXPECT_TRUE(fs::exists(scratch.file("Aktuell.skt")));
}

TEST_F(ReportMode, WithoutMailTheArchiveIsSavedWhereTheUserSays)
{
    const struct {
        const char* name;
        std::string recipient;
        bool available, fail;
    } cases[] = {
        {"empty recipient", "", true, false},
        {"no mail client", "bugs@example.org", false, false},
        {"sending fails", "bugs@example.org", true, true},
    };
    for (const auto& c : cases) {
        // Calling SetUp again rebuilds the sink, the recording strategy and the report files that
        // the previous round deleted. It also undoes the recipient and the strategy flags of the
        // previous case.
        SetUp();
        sender.setRecipient(c.recipient);
        recorder->available = c.available;
        recorder->fail = c.fail;
        const std::string target = scratch.file("saved.zip");
        fs::remove(target);
        // The hook captures target by reference. It is set again in each round, so it always
        // answers with this round's path.
        CCrashSender::setSaveDialog([&] { return QString::fromStdString(target); });
        whenShown<CrashReportMainDialog>([](CrashReportMainDialog& dialog) {
            dialog.findChild<QPlainTextEdit*>("editDescription")->setPlainText("Beim Reizen auf 23 abgestürzt.");
            dialog.findChild<QPushButton*>("buttonSenden")->click();
        });
        // runReport reports true whenever the archive was saved, even though no mail went out.
        EXPECT_TRUE(sender.runReport(attachments)) << c.name;
        EXPECT_TRUE(recorder->sent.empty()) << c.name;
        EXPECT_EQ(commandOutput("unzip -Z1 '" + target + "'"),
                  "Aktuell.skt\nPreferences.reg\nSkat.dmp\nSkat.log\nBeschreibung.txt\n")
            << c.name;
        // The saved report holds the user's description, and the user is told where it went.
        EXPECT_EQ(commandOutput("unzip -p '" + target + "' Beschreibung.txt"), "Beim Reizen auf 23 abgestürzt.")
            << c.name;
        ASSERT_EQ(sink->texts.size(), 1u) << c.name;
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Information) << c.name;
        // The sink stores wide strings, so the path is widened the same way before it is searched
        // for.
        EXPECT_NE(sink->texts[0].find(QString::fromStdString(target).toStdWString()), std::wstring::npos) << c.name;
        EXPECT_FALSE(reportFilesLeft()) << c.name;
        EXPECT_EQ(filesInRun(), 0u) << c.name;
    }
}

TEST_F(ReportMode, AnExistingFileIsNeverReplacedAndTheUserChoosesAgain)
{
    sender.setRecipient({});
    const std::string taken = scratch.file("Fehlerbericht.zip");
    const std::string other = scratch.file("Fehlerbericht-2.zip");
    writeFile(taken, "the report of last week");
    // The user first picks the existing file, then (told why) another name;
    // a third answer would cancel.
    std::vector<std::string> answers{taken, other, ""};
    size_t asked = 0;
    CCrashSender::setSaveDialog([&] { return QString::fromStdString(answers.at(asked++)); });
    whenShown<CrashReportMainDialog>(
        [](CrashReportMainDialog& dialog) { dialog.findChild<QPushButton*>("buttonSenden")->click(); });
    EXPECT_TRUE(sender.runReport(attachments));
    // Asked twice: the existing file is refused, and the second name is then used without a
    // further question.
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(readFile(taken), "the report of last week");
    EXPECT_EQ(commandOutput("unzip -Z1 '" + other + "'"),
              "Aktuell.skt\nPreferences.reg\nSkat.dmp\nSkat.log\nBeschreibung.txt\n");
    // One warning names the refused file, and one message names the file that was saved.
    ASSERT_EQ(sink->texts.size(), 2u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
    EXPECT_NE(sink->texts[0].find(L"gibt es schon und wird nicht ersetzt"), std::wstring::npos);
    EXPECT_NE(sink->texts[0].find(wide(taken)), std::wstring::npos);
    EXPECT_NE(sink->texts[1].find(wide(other)), std::wstring::npos);
    EXPECT_FALSE(reportFilesLeft());

    // Cancelled after the refusal: nothing is replaced and the files stay.
    SetUp();
    sender.setRecipient({});
    answers = {taken, ""};
    asked = 0;
    whenShown<CrashReportMainDialog>(
        [](CrashReportMainDialog& dialog) { dialog.findChild<QPushButton*>("buttonSenden")->click(); });
    // The user cancels after the refusal, so nothing is saved, runReport returns false, and the
    // old file keeps its contents.
    EXPECT_FALSE(sender.runReport(attachments));
    EXPECT_EQ(readFile(taken), "the report of last week");
    EXPECT_TRUE(reportFilesLeft());
}

// A place where the archive cannot be saved is told with its cause and its
// whole path, and another place is asked for; the note at the end speaks of
// the user's description only when there is one.
TEST_F(ReportMode, AFailedSaveToldWithItsCauseAsksForAnotherPlace)
{
    // A 300-character file name is longer than common file systems allow, so the cause comes from
    // the system rather than from a check of the folder.
    const std::string nameTooLong = scratch.file(std::string(300, 'x') + ".zip");
    // Datei is a plain file, so a path inside it has no folder, just like the missing weg folder.
    writeFile(scratch.file("Datei"), "a file, not a folder");
    const struct {
        const char* what;
        std::string place;
        std::wstring told;
    } places[] = {
        {"a folder that is gone", scratch.file("weg/Fehlerbericht.zip"), L"Den Ordner gibt es nicht."},
        {"a file for a folder", scratch.file("Datei/Fehlerbericht.zip"), L"Den Ordner gibt es nicht."},
        {"a name too long", nameTooLong, L"Das System meldet: "},
    };
    const struct {
        const char* what;
        QString description;
        std::wstring told;
    } descriptions[] = {
        {"described", QStringLiteral("Beim Reizen abgestürzt."),
         L"Der Fehlerbericht wurde mit Deiner Beschreibung gespeichert als|"},
        {"not described", QStringLiteral("  \n"), L"Der Fehlerbericht wurde gespeichert als|"},
    };
    for (const auto& place : places)
        for (const auto& description : descriptions) {
            SCOPED_TRACE(std::string(place.what) + ", " + description.what);
            // SetUp restores the report files and a fresh sink before each combination of place
            // and description.
            SetUp();
            sender.setRecipient({});
            const std::string other = scratch.file("Fehlerbericht.zip");
            fs::remove(other);
            std::vector<std::string> answers{place.place, other, ""};
            size_t asked = 0;
            CCrashSender::setSaveDialog([&] { return QString::fromStdString(answers.at(asked++)); });
            const QString text = description.description;
            whenShown<CrashReportMainDialog>([text](CrashReportMainDialog& dialog) {
                dialog.findChild<QPlainTextEdit*>("editDescription")->setPlainText(text);
                dialog.findChild<QPushButton*>("buttonSenden")->click();
            });
            EXPECT_TRUE(sender.runReport(attachments));
            EXPECT_EQ(asked, 2u) << "asked again after the failure";
            EXPECT_EQ(commandOutput("unzip -Z1 '" + other + "'"),
                      "Aktuell.skt\nPreferences.reg\nSkat.dmp\nSkat.log\nBeschreibung.txt\n");
            ASSERT_EQ(sink->texts.size(), 2u);
            EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
            // rfind with a start of 0 checks that the warning begins with this text, which leaves
            // room for the system's own wording after "Das System meldet: ".
            EXPECT_EQ(sink->texts[0].rfind(L"Der Fehlerbericht kann nicht als|" + wide(place.place)
                                               + L"|gespeichert werden: " + place.told,
                                           0),
                      0u)
                << QString::fromStdWString(sink->texts[0]).toStdString();
            EXPECT_NE(sink->texts[0].find(L"|Bitte wähle einen anderen Ort."), std::wstring::npos);
            // The closing note must be exactly the expected wording, with the saved path appended.
            EXPECT_EQ(sink->texts[1], description.told + wide(other));
        }
}

// Run as another user than the folder's owner: a folder that may not be
// written in is told as such.
TEST_F(ReportMode, AFolderTheUserMayNotWriteInIsToldAsSuch)
{
    sender.setRecipient({});
    fs::create_directories(scratch.file("offen"));
    fs::create_directories(scratch.file("zu"));
    writeFile(scratch.file("offen/Bericht.zip"), "PK archive");
    // offen, with the existing archive, is handed to the other user. The scratch folder gains
    // execute for others, so that user can reach both subfolders.
    testsupport::giveToUser(scratch.file("offen"));
    fs::permissions(scratch.path(), fs::perms::others_exec, fs::perm_options::add);
    // zu keeps read and execute for its owner and only execute for others, so the other user may
    // enter it but not create the archive there.
    fs::permissions(scratch.file("zu"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec,
                    fs::perm_options::replace);
    std::vector<std::string> answers{scratch.file("zu/Fehlerbericht.zip"), ""};
    size_t asked = 0;
    CCrashSender::setSaveDialog([&] { return QString::fromStdString(answers.at(asked++)); });
    bool saved = true;
    {
        const testsupport::AsOtherUser user;
        // sendReport is called on an archive that already exists, bypassing the main dialog. The
        // AsOtherUser scope ends right after, before the results are checked.
        saved = sender.sendReport(wide(scratch.file("offen/Bericht.zip")));
    }
    // The only place offered cannot be written and the second answer cancels, so nothing is saved
    // and a single warning is told.
    EXPECT_FALSE(saved);
    EXPECT_EQ(asked, 2u);
    EXPECT_FALSE(fs::exists(scratch.file("zu/Fehlerbericht.zip")));
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->texts[0], L"Der Fehlerbericht kann nicht als|" + wide(scratch.file("zu/Fehlerbericht.zip"))
                                  + L"|gespeichert werden: Der Ordner ist schreibgeschützt, oder Du hast kein Recht, "
                                    L"darin zu schreiben.|Bitte wähle einen anderen Ort.");
    // Gives the owner full rights on zu again, so the scratch folder can be cleaned up.
    fs::permissions(scratch.file("zu"), fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(ReportMode, WhenNothingWentOutTheFilesStayAndTheUserLearnsWhere)
{
    sender.setRecipient({});
    CCrashSender::setSaveDialog([] { return QString(); }); // cancelled
    whenShown<CrashReportMainDialog>(
        [](CrashReportMainDialog& dialog) { dialog.findChild<QPushButton*>("buttonSenden")->click(); });
    EXPECT_FALSE(sender.runReport(attachments));
    EXPECT_TRUE(reportFilesLeft());
    // Three entries means only the report files remain, and the temporary archive was removed as
    // well.
    EXPECT_EQ(filesInRun(), 3u);                   // no archive left behind
    EXPECT_TRUE(attachments.settingsPath.empty()); // the list no longer deletes the export
    ASSERT_EQ(sink->texts.size(), 1u);
    // When nothing went out, the one message names the run folder, where the files were kept.
    EXPECT_NE(sink->texts[0].find(wide(scratch.file("run"))), std::wstring::npos);
}

TEST_F(ReportMode, DetailDialogListsEveryFileAndShowsItsContent)
{
    // 1023 bytes is the largest size still shown in bytes.
    writeFile(scratch.file("run/Skat.log"), std::string(1023, 'x'));
    CrashDetailDialog details(attachments);
    QTableWidget& table = *details.findChild<QTableWidget*>("tableFiles");
    // All five attachments appear as rows, the missing gone.skt included, sorted by path as in the
    // archive.
    ASSERT_EQ(table.rowCount(), 5);
    std::vector<std::string> rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows.push_back(table.item(row, 0)->text().toStdString() + " | " + table.item(row, 1)->text().toStdString()
                       + " | " + table.item(row, 3)->text().toStdString());
    const std::vector<std::string> expected{
        "Aktuell.skt | Spielliste | 8 Byte", "Preferences.reg | Einstellungen | 37 Byte",
        "Skat.dmp | Absturz Dump | 2 KB",    "Skat.log | Absturz Log | 1023 Byte",
        "gone.skt | Aktuelles Spiel | ?",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(table.item(0, 3)->textAlignment() & Qt::AlignRight);
    // Row 0 is shown at once; the dump as hex, the log as text.
    auto* content = details.findChild<QPlainTextEdit*>("fileContent");
    EXPECT_EQ(content->toPlainText().toStdString(), "<LISTE/>");
    EXPECT_EQ(details.findChild<QLabel*>("labelDescription")->text().toStdString(), "Spielliste");
    table.setCurrentCell(2, 1);
    EXPECT_EQ(details.findChild<QLabel*>("labelName")->text().toStdString(), scratch.file("run/Skat.dmp"));
    // The dump's first bytes, MDMP, appear as one reversed word, as in the hex dump test, in the
    // dialog's fixed-width font.
    EXPECT_EQ(content->toPlainText().left(54).toStdString(), "0x00000000: 504D444D 0000A793 00000000 00000000 MDMP..");
    EXPECT_EQ(content->font().styleHint(), QFont::TypeWriter);
    table.setCurrentCell(4, 0);
    // Selecting the missing file empties the view instead of keeping the previous content.
    EXPECT_EQ(content->toPlainText().toStdString(), "");
    // A double click opens the file in the desktop's program.
    QString opened;
    CrashDetailDialog::setFileOpener([&](const QString& path) {
        opened = path;
        return true;
    });
    // The signal is emitted directly, so the hook receives the full path of row 3, the log. The
    // hook is cleared again before the check.
    emit table.cellDoubleClicked(3, 0);
    CrashDetailDialog::setFileOpener(nullptr);
    EXPECT_EQ(opened.toStdString(), scratch.file("run/Skat.log"));
}

// A home whose name is not UTF-8 (a Latin-1 "ö", as an older system made
// it): the report's files there are listed with their sizes, shown, and the
// archive is saved where the user says.
TEST_F(ReportMode, InAHomeWhoseNameIsNotUtf8TheReportIsShownAndSaved)
{
    // "\xf6" is a single Latin-1 byte, so home is not valid UTF-8. Every path below is widened
    // with wideFromPath, as in the rest of the file.
    const std::string home = scratch.file("j\xf6rg");
    fs::create_directories(home + "/run");
    ReportAttachments report;
    report.folder = wide(home + "/run");
    report.logPath = wide(home + "/run/Skat.log");
    report.dumpPath = wide(home + "/run/Skat.dmp");
    writeFile(home + "/run/Skat.log", "========== begin report ==========\n");
    writeFile(home + "/run/Skat.dmp", std::string("MDMP\x93\xa7", 6) + std::string(2000, '\0'));
    writeFile(home + "/Aktuell.skt", "<LISTE/>");
    report.attachments[report.logPath] = {L"Absturz Log", true};
    report.attachments[report.dumpPath] = {L"Absturz Dump", true};
    report.attachments[wide(home + "/Aktuell.skt")] = {L"Spielliste", false};
    {
        CrashDetailDialog details(report);
        QTableWidget& table = *details.findChild<QTableWidget*>("tableFiles");
        ASSERT_EQ(table.rowCount(), 3);
        std::vector<std::string> sizes;
        for (int row = 0; row < table.rowCount(); ++row)
            sizes.push_back(table.item(row, 3)->text().toStdString());
        // The sizes are in path order, Aktuell.skt, the dump and then the 35-byte log, which shows
        // that every file under the odd name could be measured.
        EXPECT_EQ(sizes, (std::vector<std::string>{"8 Byte", "2 KB", "35 Byte"}));
        auto* content = details.findChild<QPlainTextEdit*>("fileContent");
        EXPECT_EQ(content->toPlainText().toStdString(), "<LISTE/>");
        table.setCurrentCell(1, 0);
        EXPECT_EQ(content->toPlainText().left(20).toStdString(), "0x00000000: 504D444D");
    }
    sender.setRecipient({});
    const std::string target = scratch.file("Fehlerbericht.zip");
    CCrashSender::setSaveDialog([&] { return QString::fromStdString(target); });
    whenShown<CrashReportMainDialog>(
        [](CrashReportMainDialog& dialog) { dialog.findChild<QPushButton*>("buttonSenden")->click(); });
    EXPECT_TRUE(sender.runReport(report));
    // This report has no settings file, so the archive holds one entry fewer than in the other
    // tests.
    EXPECT_EQ(commandOutput("unzip -Z1 '" + target + "'"), "Aktuell.skt\nSkat.dmp\nSkat.log\nBeschreibung.txt\n");
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Information);
    EXPECT_FALSE(fs::exists(home + "/run/Skat.log"));
    EXPECT_TRUE(fs::exists(home + "/Aktuell.skt"));
}

TEST_F(ReportMode, TheDetailsLinkOpensTheDetailDialogAndEnglishTexts)
{
    crash::setEnglishTexts(true);
    bool detailsShown = false;
    whenShown<CrashReportMainDialog>([&](CrashReportMainDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QPushButton*>("buttonSenden")->text().toStdString(), "&Send");
        // The detail dialog opens modally on top of the main dialog, so the second whenShown is
        // armed from inside the first callback, before the link is activated.
        whenShown<CrashDetailDialog>([&](CrashDetailDialog& details) {
            detailsShown = true;
            EXPECT_EQ(details.windowTitle().toStdString(), "Crash report");
            details.reject();
            // Rejecting the details returns to the main dialog, and declining there ends runReport
            // with false.
            dialog.findChild<QPushButton*>("buttonNichtSenden")->click();
        });
        emit dialog.findChild<QLabel*>("labelShowDetails")->linkActivated("app://details");
    });
    EXPECT_FALSE(sender.runReport(attachments));
    EXPECT_TRUE(detailsShown);
    // Restores the German texts, since the language setting is global.
    crash::setEnglishTexts(false);
}

} // namespace

namespace {

// Report mode runs without the platform application (which installs the
// translators of a normal run): its dialogs, Qt's save dialog among them,
// speak the language the user chose all the same.
TEST(ReportModeLanguage, QtsOwnDialogsSpeakTheChosenLanguage)
{
    ScratchFolder folder;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    // Points the configuration lookup at the scratch folder, where the language setting is written
    // for each round.
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    std::filesystem::create_directories(folder.file("Quorvenel"));
    for (const char* language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        writeFile(folder.file("Quorvenel/SKAT.ini"),
                  std::string("[Software]\nQuorvenel\\SKAT\\Preferences\\Sprache=") + language + "\n");
        QString lookIn;
        vordix::windows::ProgramServices services;
        // The hook runs while report mode is active, so the translation it samples is the one
        // installed for the chosen language.
        services.runReportMode = [&] { lookIn = QCoreApplication::translate("QFileDialog", "Look in:"); };
        vordix::windows::runReportMode(services);
        EXPECT_EQ(lookIn,
                  std::string(language) == "Deutsch" ? QStringLiteral("Suchen in:") : QStringLiteral("Look in:"));
    }
    // Once runReportMode returns, the translator is removed and the untranslated text comes back.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:")) << "removed again";
    // Restores the environment as found, unsetting the variable if it was not set before.
    if (before)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
