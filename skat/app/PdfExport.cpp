/*
 * Turns a LISTE into the score-sheet PDF and reports the outcome to the user. writeDocument drives
 * PdfScoreSheet in the order it needs: names and date on page 1, then every row, then save.
 * exportScoreSheetPdf runs that through saveFileByPath, so the PDF is written to a temporary path.
 * Any exception or failed save ends in one message and a false result. printScoreSheet wraps the
 * export between choosing the target and opening the finished file. printScoreSheetForUser
 * supplies the file dialog, the system's file opener and the user's preferences.
 */
#include "skat/app/PdfExport.h"

#include "skat/app/PdfError.h"
#include "skat/app/PdfScoreSheet.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatPaths.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "vordix/Communication.h"
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/Folder.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/TextHelpers.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace {

PdfSheetTexts textsFor(const PdfExportSettings& settings)
{
    return settings.language ? pdfSheetTexts(*settings.language) : pdfSheetTexts();
}

void writeDocument(const LISTE& sheet, const fs::path& file, const PdfExportSettings& settings)
{
    const fs::path fonts = settings.fontFolder.empty() ? defaultPdfFontFolder() : settings.fontFolder;
    // Any place count other than 4 is drawn as three players, since PdfScoreSheet accepts only 3
    // or 4.
    const int players = sheet.places() == 4 ? 4 : 3;
    std::string names[4];
    // All four names are converted; with three players the fourth is simply not passed on.
    for (int p = 0; p < 4; ++p)
        names[p] = vordix::toUtf8(sheet.playerNames()[p]);
    const std::string date = vordix::toUtf8(settings.date.empty() ? vordix::localDateText() : settings.date);

    PdfScoreSheet writer(players, fonts, textsFor(settings), settings.scoring, settings.tariffCents);
    // The names and the date must be drawn before writeGames, because both go onto page 1 and
    // writeGames may already have moved to a later page.
    if (players == 3)
        writer.setPlayerNames(names[0], names[1], names[2]);
    else
        writer.setPlayerNames(names[0], names[1], names[2], names[3]);
    writer.drawDate(date);
    writer.writeGames(sheet);
    writer.save(file);
}

} // namespace

fs::path defaultPdfFontFolder()
{
    return WIN_FILEPATH::toFsPath(skat::resourceFolder({SKAT_PATHS().folderPdf}).path());
}

PdfExportSettings pdfExportSettings(const USER_PREFS& prefs)
{
    PdfExportSettings settings;
    // Every scoring value other than Seeger-Fabian and Bierlachs is exported as classic scoring.
    settings.scoring = prefs.settings().scoring == SCORING_SEEGER_FABIAN ? SCORING_SEEGER_FABIAN
                       : prefs.settings().scoring == SCORING_BIERLACHS   ? SCORING_BIERLACHS
                                                                         : SCORING_CLASSIC;
    settings.tariffCents = prefs.settings().tariff;
    return settings;
}

fs::path defaultPdfTarget(std::optional<PdfLanguage> language)
{
    const std::wstring name = (language ? pdfSheetTexts(*language) : pdfSheetTexts()).fileName;
    return WIN_FILEPATH::toFsPath(WIN_FILEPATH::standardFolderPath(FOLDER_DOCUMENTS)) / WIN_FILEPATH::toFsPath(name);
}

bool exportScoreSheetPdf(const LISTE& sheet, const fs::path& target, const PdfExportSettings& settings)
{
    try {
        // The callback writes the whole document to the temporary path. An exception thrown by
        // writeDocument that reaches this function is handled by the catch below.
        const vordix::SaveOutcome saved = vordix::saveFileByPath(target, [&](const fs::path& temporary) {
            writeDocument(sheet, temporary, settings);
            return true;
        });
        if (!saved)
            throw PdfError(std::string(saved.result == vordix::SaveResult::NotCreated
                                           ? "Die Datei kann nicht angelegt werden: "
                                           : "Die Datei kann nicht geschrieben werden: ")
                           + std::strerror(saved.error));
        return true;
    } catch (const std::exception& error) {
        std::string reason = error.what();
        // Trailing newlines are stripped; PdfScoreSheet::check's messages end in one.
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        std::printf("Exception: %s\n", reason.c_str());
        std::fflush(stdout);
        // The message is built from the language's texts: the target's path and the reason.
        vordix::showMessage(vordix::MessageKind::Error,
                            skat::formatText(textsFor(settings).exportFailed,
                                             {WIN_FILEPATH::fromFsPath(target), vordix::fromUtf8(reason)}));
        return false;
    }
}

bool printScoreSheet(const LISTE& sheet, const PdfExportSettings& settings, const PdfTargetChooser& choose,
                     const std::function<bool(const fs::path&)>& open)
{
    fs::path target = defaultPdfTarget(settings.language);
    // The documents folder may not exist yet; the dialog starts there.
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    // A missing chooser counts as a cancel, and so does a chooser that answers false; nothing is
    // written in either case.
    if (!choose || !choose(target))
        return false;
    // The export has already shown its own failure message, so this only returns.
    if (!exportScoreSheetPdf(sheet, target, settings))
        return false;
    // Saved is saved: a missing viewer is worth a note with the file's path.
    if (!open || !open(target))
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::formatText(textsFor(settings).savedNotShown, {WIN_FILEPATH::fromFsPath(target)}));
    return true;
}

bool printScoreSheetForUser(const LISTE& sheet)
{
    // The dialog opens in the proposed folder with the proposed file name. On confirmation, target
    // becomes the chosen folder joined with the chosen name.
    const auto choose = [](fs::path& target) {
        VORDIX_FOLDER folder;
        folder.setPath(WIN_FILEPATH::fromFsPath(target.parent_path()));
        VORDIX_FILE file(folder, WIN_FILEPATH::fromFsPath(target.filename()));
        if (!vordix::showFileDialog(nullptr, vordix::FILE_KIND_PDF, file, skat::text(TextKey::PdfListe_Speichern),
                                    true))
            return false;
        target = WIN_FILEPATH::toFsPath(file.folder().path()) / WIN_FILEPATH::toFsPath(file.name());
        return true;
    };
    return printScoreSheet(sheet, pdfExportSettings(USER_PREFS::instance()), choose, [](const fs::path& file) {
        VORDIX_FOLDER folder;
        folder.setPath(WIN_FILEPATH::fromFsPath(file.parent_path()));
        return VORDIX_COMMUNICATION().openFile(VORDIX_FILE(folder, WIN_FILEPATH::fromFsPath(file.filename())), false);
    });
}
