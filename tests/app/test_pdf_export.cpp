// Exporting a sheet as a PDF file: the file, its fonts, and failures that
// leave nothing behind.

#include "../support/RecordingMessageSink.h"
#include "pdf_test_sheets.h"
#include "skat/app/PdfExport.h"
#include "tests/support/UserNames.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the command through the shell and collects its standard output in 4096-byte chunks until
// fread returns 0. If popen fails the result is empty. The unique_ptr's deleter is pclose, so the
// pipe is closed on every return.
std::string run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

// `command -v` exits with 0 only when the tool is on the PATH. Each check below that needs a
// poppler tool is skipped when the tool is absent, so on such machines the test checks only the
// file itself.
bool haveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Reads the whole file as bytes. A missing file yields an empty string, so a check for the "%PDF-"
// header fails instead of throwing.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a temporary folder, a recording message sink in place of the current one, and
// settings with the build's font folder, a fixed date and German.
class PdfExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id, so test processes running at the same time do
        // not share it. TearDown deletes it after each test.
        dir_ = fs::temp_directory_path() / ("pdf-export-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        sink_ = std::make_shared<testsupport::RecordingMessageSink>();
        // setMessageSink hands back the sink it replaced, and TearDown puts that sink back.
        previous_ = vordix::setMessageSink(sink_);
        settings_.fontFolder = SKAT_PDF_FONT_DIR;
        settings_.date = L"10.12.2026";
        settings_.language = PdfLanguage::German;
    }
    void TearDown() override
    {
        vordix::setMessageSink(previous_);
        // The owner's rights are added back before remove_all. This lets the removal succeed after
        // a test that left the folder without write permission.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Lists one level only, with no recursion. A count of 1 after an export shows that no
    // temporary or partial file was left beside the target.
    std::vector<fs::path> filesIn(const fs::path& folder) const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    }

    fs::path dir_;
    std::shared_ptr<testsupport::RecordingMessageSink> sink_;
    std::shared_ptr<vordix::MessageSink> previous_;
    PdfExportSettings settings_;
};

} // namespace

TEST_F(PdfExportTest, WritesAPdfWithTheFourFontsEmbedded)
{
    // pages is the page count pdfinfo must report. Here 36 rows for three players fit on one page,
    // and 43 rows for four players need two.
    struct Case {
        int places, rows, pages;
        PdfLanguage language;
        Scoring scoring;
    };
    const Case cases[] = {
        {3, 36, 1, PdfLanguage::German, SCORING_SEEGER_FABIAN},
        {4, 43, 2, PdfLanguage::English, SCORING_CLASSIC},
        {3, 1, 1, PdfLanguage::English, SCORING_BIERLACHS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.places << " players, " << c.rows << " rows");
        LISTE sheet;
        pdftest::fillSheet(sheet, c.places, c.rows, 5);
        settings_.language = c.language;
        settings_.scoring = c.scoring;
        const fs::path target = dir_ / "Skatliste.pdf";
        ASSERT_TRUE(exportScoreSheetPdf(sheet, target, settings_));
        EXPECT_TRUE(sink_->texts.empty());
        EXPECT_EQ(contentOf(target).rfind("%PDF-", 0), 0u);
        EXPECT_EQ(filesIn(dir_).size(), 1u); // no temporary file left
        if (haveTool("pdfinfo")) {
            const std::string info = run("pdfinfo '" + target.string() + "' 2>/dev/null");
            std::istringstream lines(info);
            std::string line;
            int pages = 0;
            // pdfinfo prints a line such as "Pages:          2". substr(6) drops "Pages:", and
            // stoi skips the leading blanks, which gives 2.
            while (std::getline(lines, line))
                if (line.rfind("Pages:", 0) == 0)
                    pages = std::stoi(line.substr(6));
            EXPECT_EQ(pages, c.pages) << info;
            // 595.276 x 841.89 points is the A4 page size.
            EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
        }
        if (haveTool("pdffonts")) {
            const std::string fonts = run("pdffonts '" + target.string() + "' 2>/dev/null");
            // Only fonts that something is drawn in are written; the bold
            // typewriter carries the Seeger-Fabian final scores.
            for (const char* family : {"CMUSansSerif,", "CMUSansSerif-Bold", "CMUTypewriter-Regular"})
                EXPECT_NE(fonts.find(family), std::string::npos) << family << "\n" << fonts;
            // The bold typewriter font must appear exactly when the scoring is Seeger-Fabian, and
            // never for the classic or Bierlachs cases.
            EXPECT_EQ(fonts.find("CMUTypewriter-Bold") != std::string::npos, c.scoring == SCORING_SEEGER_FABIAN)
                << fonts;
            // Every font is embedded ("yes" under "emb").
            std::istringstream lines(fonts);
            std::string line;
            while (std::getline(lines, line))
                if (line.find("CMU") != std::string::npos) {
                    // Each pdffonts row that names a CMU font must contain " yes ". That is the
                    // spelling of the embedded column.
                    EXPECT_NE(line.find(" yes "), std::string::npos) << line;
                }
        }
        if (haveTool("pdftotext")) {
            // The fonts' text maps are valid, so the text reads back whole
            // and without a complaint, umlauts included.
            const std::string text = run("pdftotext '" + target.string() + "' - 2>&1");
            // Standard error is merged into the captured text (2>&1), so any warning or error from
            // pdftotext shows up in this search.
            EXPECT_EQ(text.find("Warning"), std::string::npos) << text.substr(0, 400);
            EXPECT_EQ(text.find("Error"), std::string::npos) << text.substr(0, 400);
            EXPECT_NE(text.find(c.language == PdfLanguage::German ? "Skat-Spielliste" : "Skat score sheet"),
                      std::string::npos)
                << text.substr(0, 400);
            // Only the four-player sheet is checked for these names. The escaped UTF-8 byte
            // sequences must come back whole in the extracted text.
            if (c.places == 4) {
                EXPECT_NE(text.find("J\xC3\xB6rg"), std::string::npos) << text.substr(0, 400);
                EXPECT_NE(text.find("\xC3\x9C"
                                    "berall"),
                          std::string::npos)
                    << text.substr(0, 400);
            }
        }
    }
}

TEST_F(PdfExportTest, ReadOnlyFolderGivesOneMessageAndLeavesNoFile)
{
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 5, 1);
    // Root may write into any folder whose mode forbids it; sysfs refuses
    // new files even to root.
    const bool root = ::geteuid() == 0;
    // Root is not stopped by a folder's mode bits, so for root the test writes into /sys instead.
    // There it records the entries present beforehand, and the final check compares against that
    // list. For other users the folder is new, so the expected list is empty.
    const fs::path folder = root ? fs::path("/sys") : dir_ / "read-only";
    const auto before = root ? filesIn(folder) : std::vector<fs::path>{};
    if (!root) {
        fs::create_directories(folder);
        // Read and search rights only: the folder can be listed but no file can be created in it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    }
    // The failing export prints a line starting with "Exception: " to standard output. The capture
    // keeps that line out of the test log and lets the test check it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(exportScoreSheetPdf(sheet, folder / "Skatliste.pdf", settings_));
    const std::string out = testing::internal::GetCapturedStdout();
    // Write permission is restored before the assertions. An ASSERT that returns early then still
    // leaves a folder that TearDown can delete.
    if (!root)
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(out.rfind("Exception: ", 0), 0u) << out;
    ASSERT_EQ(sink_->texts.size(), 1u);
    EXPECT_EQ(sink_->kinds[0], vordix::MessageKind::Error);
    // The error message must name the full target path, not just the file name.
    EXPECT_NE(sink_->texts[0].find(vordix::wideFromPath(folder / "Skatliste.pdf")), std::wstring::npos);
    EXPECT_EQ(filesIn(folder), before);
}

TEST_F(PdfExportTest, FailedExportKeepsTheOldFileAndRemovesThePartialOne)
{
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 5, 1);
    const fs::path target = dir_ / "Skatliste.pdf";
    {
        // The inner scope closes the stream, so the old content is on disk before the failing
        // exports run.
        std::ofstream(target) << "the previous sheet";
    }
    struct Case {
        const char* what;
        int places;
        bool badFonts;
    };
    const Case cases[] = {
        {"missing fonts", 3, true},
        {"a row whose declarer is no seat", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink_->clear();
        // The settings are copied, so the bad font folder stays out of the next case and out of
        // the final good export.
        PdfExportSettings settings = settings_;
        LISTE broken;
        pdftest::fillSheet(broken, c.places, 3, 1);
        if (c.badFonts)
            settings.fontFolder = dir_ / "no-fonts";
        else
            broken.changeLastRow([&](EIN_SPIEL& row) { row.record.ALLEIN = 7; }); // no seat: "Ungueltiger Spieler!"
        testing::internal::CaptureStdout();
        EXPECT_FALSE(exportScoreSheetPdf(broken, target, settings));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("Exception: ", 0), 0u);
        // Only the bad-declarer case pins the exact text. For missing fonts the test checks only
        // the "Exception: " prefix.
        if (!c.badFonts) {
            EXPECT_EQ(out, "Exception: Ungueltiger Spieler!\n");
        }
        EXPECT_EQ(sink_->texts.size(), 1u);
        // The old file keeps its content, and a single entry in the folder shows that the partial
        // output was removed.
        EXPECT_EQ(contentOf(target), "the previous sheet");
        EXPECT_EQ(filesIn(dir_).size(), 1u);
    }
    // A good export replaces it.
    EXPECT_TRUE(exportScoreSheetPdf(sheet, target, settings_));
    // Once the failures are over, a successful export overwrites "the previous sheet" with a real
    // PDF.
    EXPECT_EQ(contentOf(target).rfind("%PDF-", 0), 0u);
}

TEST_F(PdfExportTest, SampleSheetsForTheScreenshots)
{
    // With SKAT_PDF_SAMPLE_DIR set the samples stay there (see
    // scripts/pdf-screenshots.sh); otherwise they only have to export.
    const char* keep = std::getenv("SKAT_PDF_SAMPLE_DIR");
    // An unset or empty variable falls back to the fixture's folder, which TearDown removes.
    const fs::path out = keep && *keep ? fs::path(keep) : dir_;
    fs::create_directories(out);
    struct Sample {
        const char* name;
        int places, rows;
        PdfLanguage language;
        Scoring scoring;
    };
    const Sample samples[] = {
        {"pdf-3p-36-seeger-fabian-de", 3, 36, PdfLanguage::German, SCORING_SEEGER_FABIAN},
        {"pdf-4p-36-classic-en", 4, 36, PdfLanguage::English, SCORING_CLASSIC},
        {"pdf-3p-1-bierlachs-en", 3, 1, PdfLanguage::English, SCORING_BIERLACHS},
        {"pdf-3p-42-classic-de", 3, 42, PdfLanguage::German, SCORING_CLASSIC},
        {"pdf-4p-43-seeger-fabian-de", 4, 43, PdfLanguage::German, SCORING_SEEGER_FABIAN},
    };
    for (const Sample& s : samples) {
        LISTE sheet;
        pdftest::fillSheet(sheet, s.places, s.rows, 2026);
        settings_.language = s.language;
        settings_.scoring = s.scoring;
        // settings_ is changed in place and carries over between samples. Every sample sets
        // language, scoring and tariff itself, so the order of the samples does not matter.
        settings_.tariffCents = 0.5;
        EXPECT_TRUE(exportScoreSheetPdf(sheet, out / (std::string(s.name) + ".pdf"), settings_)) << s.name;
    }
}

TEST_F(PdfExportTest, FontsAreFoundBesideTheProgram)
{
    // The build copies the fonts into "Ressourcen/PdfListe" beside Skat.
    const fs::path programFolder = fs::path(SKAT_PDF_FONT_DIR).parent_path().parent_path();
    WIN_FILEPATH::setProgramFolder(vordix::wideFromPath(programFolder));
    // Both sides are normalized, so differences in spelling or trailing separators do not make the
    // comparison fail.
    EXPECT_EQ(defaultPdfFontFolder().lexically_normal(),
              (programFolder / "Ressourcen" / "PdfListe/").lexically_normal());
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 3, 9);
    // An empty font folder makes the export fall back to the default folder found beside the
    // program folder set above.
    settings_.fontFolder.clear();
    EXPECT_TRUE(exportScoreSheetPdf(sheet, dir_ / "Skatliste.pdf", settings_));
    // The program folder is reset, so later tests do not find fonts through this test's setting.
    WIN_FILEPATH::setProgramFolder(L"");
}

// Printing asks where to save, proposing "Skatliste.pdf" ("ScoreSheet.pdf"
// in English) in the documents folder the desktop names; the file the user chose is opened once complete.
TEST_F(PdfExportTest, PrintAsksWhereToSaveInTheDocumentsFolderAndOpensOnlyACompleteFile)
{
    // An unset variable is saved as an empty string and is unset again at the end.
    std::vector<std::pair<const char*, std::string>> savedEnv;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        savedEnv.emplace_back(name, value ? value : "");
    }
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    fs::create_directories(dir_ / "config");
    // The documents entry refers to $HOME. defaultPdfTarget must expand it to the HOME set just
    // above.
    std::ofstream(dir_ / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(defaultPdfTarget(PdfLanguage::German), dir_ / "Dokumente" / "Skatliste.pdf");
    EXPECT_EQ(defaultPdfTarget(PdfLanguage::English), dir_ / "Dokumente" / "ScoreSheet.pdf");

    LISTE sheet;
    pdftest::fillSheet(sheet, 4, 8, 4);
    std::vector<fs::path> proposed, opened;
    fs::path answer; // empty: the user cancels
    // Stands in for the save dialog. It records the proposed path, reports a cancel while answer
    // is empty, and otherwise puts the chosen path in place of the proposal.
    auto choose = [&](fs::path& target) {
        proposed.push_back(target);
        if (answer.empty())
            return false;
        target = answer;
        return true;
    };
    // Stands in for the viewer. It records each file it is asked to show and reports success.
    auto open = [&](const fs::path& file) {
        opened.push_back(file);
        return true;
    };

    answer = dir_ / "Abend.pdf";
    EXPECT_TRUE(printScoreSheet(sheet, settings_, choose, open));
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], dir_ / "Dokumente" / "Skatliste.pdf");
    // Dokumente did not exist before printing, so printScoreSheet must have created it to start
    // the dialog there.
    EXPECT_TRUE(fs::is_directory(dir_ / "Dokumente")) << "the dialog starts in an existing folder";
    ASSERT_EQ(opened, std::vector<fs::path>{answer});
    EXPECT_EQ(contentOf(answer).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(sink_->texts.empty()) << "the viewer shows the sheet; nothing to say";

    // The English program proposes an English name.
    answer.clear();
    PdfExportSettings english = settings_;
    english.language = PdfLanguage::English;
    // The user cancels this time, so the result is false, but the English proposal is still
    // recorded for the check.
    EXPECT_FALSE(printScoreSheet(sheet, english, choose, open));
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[1], dir_ / "Dokumente" / "ScoreSheet.pdf");

    // Cancelled: nothing written, opened or said.
    EXPECT_FALSE(printScoreSheet(sheet, settings_, choose, open));
    // The opened list is still the single file from the first print.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(fs::exists(dir_ / "Dokumente" / "Skatliste.pdf"));
    EXPECT_TRUE(sink_->texts.empty());

    // A failed export opens nothing, and the message names the whole path.
    answer = dir_ / "Dokumente" / "Skatliste.pdf";
    PdfExportSettings broken = settings_;
    broken.fontFolder = dir_ / "no-fonts";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(printScoreSheet(sheet, broken, choose, open));
    // The captured output is thrown away; the capture only keeps the exception line out of the
    // log.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(sink_->texts.size(), 1u);
    EXPECT_NE(sink_->texts[0].find(vordix::wideFromPath(answer)), std::wstring::npos);
    EXPECT_FALSE(fs::exists(answer));

    for (const auto& [name, value] : savedEnv) {
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
}

// A home, a documents folder and a file named as users name them: the sheet
// is saved there, shown, and a failure names the whole path.
TEST_F(PdfExportTest, AHomeAndAFileNamedAsUsersNameThem)
{
    // optional tells an unset variable apart from one set to an empty string, so each is restored
    // as it was.
    std::vector<std::pair<const char*, std::optional<std::string>>> savedEnv;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("XDG_CONFIG_HOME");
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 6, 2);
    // Each user name becomes a folder under the test folder, spelled in UTF-8, and serves as HOME
    // for that round.
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const std::string utf8 = vordix::toUtf8(name);
        SCOPED_TRACE(utf8);
        sink_->clear();
        ::setenv("HOME", (dir_ / utf8).c_str(), 1);
        const fs::path documents = dir_ / utf8 / "Documents";
        EXPECT_EQ(defaultPdfTarget(PdfLanguage::German), documents / "Skatliste.pdf");
        fs::path answer = documents / (utf8 + ".pdf");
        std::vector<fs::path> proposed, opened;
        auto choose = [&](fs::path& target) {
            proposed.push_back(target);
            target = answer;
            return true;
        };
        auto open = [&](const fs::path& file) {
            opened.push_back(file);
            return true;
        };
        EXPECT_TRUE(printScoreSheet(sheet, settings_, choose, open));
        EXPECT_EQ(proposed, std::vector<fs::path>{documents / "Skatliste.pdf"});
        EXPECT_EQ(opened, std::vector<fs::path>{answer});
        EXPECT_EQ(contentOf(answer).rfind("%PDF-", 0), 0u);
        EXPECT_TRUE(sink_->texts.empty());

        answer = documents / (utf8 + " 2.pdf");
        PdfExportSettings broken = settings_;
        broken.fontFolder = dir_ / utf8 / "no-fonts";
        testing::internal::CaptureStdout();
        EXPECT_FALSE(printScoreSheet(sheet, broken, choose, open));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(sink_->texts.size(), 1u);
        // Even with a non-ASCII home, the failure message must contain the whole chosen path.
        EXPECT_NE(sink_->texts[0].find(vordix::wideFromPath(answer)), std::wstring::npos) << "the whole path";
    }
    for (const auto& [name, value] : savedEnv) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

// A sheet that was saved but that no program could show is reported as
// saved, with its whole path, as a note and not as an error.
TEST_F(PdfExportTest, SavedSheetWithoutAViewerIsReportedAsSavedWithItsPath)
{
    LISTE sheet;
    pdftest::fillSheet(sheet, 3, 6, 2);
    const fs::path target = dir_ / "Abend.pdf";
    auto choose = [&](fs::path& chosen) {
        chosen = target;
        return true;
    };
    for (const PdfLanguage language : {PdfLanguage::German, PdfLanguage::English}) {
        sink_->clear();
        PdfExportSettings settings = settings_;
        settings.language = language;
        // The viewer reports failure, but the sheet was written, so printing still returns true.
        EXPECT_TRUE(printScoreSheet(sheet, settings, choose, [](const fs::path&) { return false; }));
        EXPECT_EQ(contentOf(target).rfind("%PDF-", 0), 0u);
        ASSERT_EQ(sink_->texts.size(), 1u);
        EXPECT_EQ(sink_->kinds[0], vordix::MessageKind::Information);
        // The path must appear between "|" characters in the note, and the note must say in the
        // sheet's language that the file was saved.
        EXPECT_NE(sink_->texts[0].find(L"|" + vordix::wideFromPath(target) + L"|"), std::wstring::npos)
            << sink_->texts[0];
        EXPECT_NE(sink_->texts[0].find(language == PdfLanguage::German ? L"gespeichert" : L"saved"), std::wstring::npos)
            << sink_->texts[0];
    }
}
