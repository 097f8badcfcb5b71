/*
 * Collects a description typed by the user, turns the game to report (or, without one, a document)
 * into score-sheet XML, and on "Senden" mails description and XML to the configured recipient or
 * saves both to a file the user picks. onCommand reads the typed text and closes the form, and
 * onClosed then calls send only when the form was closed by the send button. The flag unsent_
 * outlives a closing, so prepare can put back a description that reached neither a mail nor a
 * file. The recipient is a mutex-guarded static that any thread can read or replace.
 */
#include "skat/ui/DialogBugreport.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/Liste.h"
#include "vordix/Communication.h"
#include "vordix/File.h"
#include "vordix/FileDialog.h"
#include "vordix/Folder.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/SaveWhereAsked.h"
#include "vordix/Stream.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"

#include <QLabel>
#include <QString>

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace {
constexpr const wchar_t* ATTACHMENT_NAME = L"Verlauf.skt";

// Guards the function-local static below, so a read in address() never overlaps a swap in
// setAddress().
std::mutex addressMutex;
std::string& configuredAddress()
{
    // Initialised once, on the first call, from the build's macro; later changes come only through
    // setAddress().
    static std::string address = SKAT_BUG_REPORT_ADDRESS;
    return address;
}
} // namespace

std::string DIALOG_BUGREPORT::address()
{
    std::lock_guard lock(addressMutex);
    return configuredAddress();
}

std::string DIALOG_BUGREPORT::setAddress(std::string address)
{
    std::lock_guard lock(addressMutex);
    // The swap leaves the old recipient in the parameter, which is returned, so feeding the result
    // back to setAddress() restores the earlier recipient.
    std::swap(configuredAddress(), address);
    return address;
}

DIALOG_BUGREPORT::DIALOG_BUGREPORT(VORDIX_FENSTER* parent) : VORDIX_DIALOG(parent, FORM_ID) { }

DIALOG_BUGREPORT::~DIALOG_BUGREPORT() = default;

void DIALOG_BUGREPORT::prepare(const EIN_SPIEL* game)
{
    game_ = game;
    // game_ is stored first, so a report sent later still uses this game even when the form is not
    // there yet.
    if (!implementor())
        return;
    // The field gets the old description back only while it went nowhere; after a sent, saved or
    // cancelled report it is emptied.
    implementor()->setControlText(DESCRIPTION_ID, unsent_ ? description_ : std::wstring());
    // The form's explanation has no control id; it says what "Senden" does
    // in this build on this machine.
    if (auto* form = dynamic_cast<QWidget*>(implementor().get()))
        if (auto* label = form->findChild<QLabel*>(QStringLiteral("labelBeschreibung")))
            label->setText(QString::fromStdWString(explanation()).replace(QLatin1Char('|'), QLatin1Char('\n')));
}

bool DIALOG_BUGREPORT::mailsReport()
{
    VORDIX_COMMUNICATION communication;
    // Asked on each call rather than cached, so a mail program installed or removed meanwhile
    // counts; an empty address decides without asking the mail side.
    return !address().empty() && communication.canSendMail();
}

std::wstring DIALOG_BUGREPORT::explanation()
{
    return skat::text(mailsReport() ? TextKey::Dialog_Fehlerbericht_Erklaerung_Mail
                                    : TextKey::Dialog_Fehlerbericht_Erklaerung_Datei);
}

void DIALOG_BUGREPORT::onCommand(int controlId)
{
    if (!implementor())
        return;
    // The text is taken from the control here, and send() works only from description_.
    if (controlId == SEND_ID)
        description_ = implementor()->getControlText(DESCRIPTION_ID);
    if (controlId == CANCEL_ID)
        unsent_ = false; // the user threw the text away
    // Only these two buttons close the form; any other control id changes nothing.
    if (controlId == SEND_ID || controlId == CANCEL_ID)
        implementor()->setDone(true);
}

void DIALOG_BUGREPORT::onClosed()
{
    // A closing by any other result, such as the cancel button, sends nothing.
    if (implementor() && implementor()->resultId() == SEND_ID)
        send();
}

std::string DIALOG_BUGREPORT::body() const { return vordix::toUtf8(description_) + "\n\n"; }

std::string DIALOG_BUGREPORT::reportXml() const
{
    if (game_) {
        LISTE sheet;
        sheet.setPlayerNames(USER_PREFS::instance().settings().playerNames);
        // A copy, so the game shown elsewhere is not changed by the repair below; the sheet takes
        // ownership of the copy.
        auto row = std::make_unique<EIN_SPIEL>(*game_);
        // A game whose own deal is incomplete is sent with the deal its
        // tricks show.
        if (!row->deal.isValid())
            row->deal.assignFromGame(row->pile, game_->deal.skat, static_cast<Seat>(row->record.declarer()));
        sheet.insertRow(std::move(row));
        return streamToXml(sheet);
    }
    return document_ ? streamToXml(*document_) : std::string();
}

void DIALOG_BUGREPORT::send()
{
    // Built once before the way is chosen, so a failed mail saves exactly the XML it would have
    // attached.
    const std::string xml = reportXml();
    if (mailsReport()) {
        try {
            VORDIX_COMMUNICATION communication;
            communication.sendMail(vordix::fromUtf8(address()), skat::text(TextKey::Dialog_Fehlerbericht_Betreff),
                                   body(), reinterpret_cast<const unsigned char*>(xml.data()),
                                   static_cast<int>(xml.size()), ATTACHMENT_NAME);
            // A sent report clears the flag, so the next prepare empties the field.
            unsent_ = false;
            return;
        } catch (const std::exception&) {
            // The mail client refused the mail: the report is saved instead.
        }
    }
    // A cancelled save leaves unsent_ true, so the description is offered again next time, and the
    // user is warned.
    unsent_ = !save(xml);
    if (unsent_)
        vordix::showMessage(vordix::MessageKind::Warning, skat::text(TextKey::Alert_Fehlerbericht_nicht_gespeichert));
}

bool DIALOG_BUGREPORT::save(const std::string& xml)
{
    const std::wstring documents = WIN_FILEPATH::standardFolderPath(FOLDER_DOCUMENTS);
    std::error_code ignored;
    // Created if missing so the file dialog can open there; a failure is ignored, since the user
    // may still choose another folder.
    std::filesystem::create_directories(WIN_FILEPATH::toFsPath(documents), ignored);
    VORDIX_FOLDER folder;
    folder.setPath(documents);
    // The proposed name in the program's language; after a failed save the
    // place that failed, for the user to change.
    VORDIX_FILE file(folder, skat::text(TextKey::Datei_Fehlerbericht));
    // The saved file holds the same text as the mail: description, two line feeds, then the XML.
    const std::string content = body() + xml;
    // Three callbacks: ask for a place (nullopt on cancel), write there, and word the failure; the
    // result is the place written to, or nullopt when the user gave up.
    const std::optional<std::filesystem::path> target = vordix::saveWhereAsked(
        [&]() -> std::optional<std::filesystem::path> {
            if (!vordix::showFileDialog(nullptr, vordix::FILE_KIND_TEXT, file,
                                        skat::text(TextKey::Dialog_Fehlerbericht_Speichern), true))
                return std::nullopt;
            return WIN_FILEPATH::toFsPath(file.folder().path() + file.name());
        },
        [&](const std::filesystem::path& place) { return vordix::saveFile(place, content); },
        [](const std::filesystem::path& place, const vordix::SaveOutcome& failed) {
            return skat::formatText(TextKey::Alert_Fehlerbericht_nicht_speicherbar,
                                    {WIN_FILEPATH::fromFsPath(place), skat::saveCauseText(failed.error)});
        });
    if (!target)
        return false;
    // The message names the place actually written to, which may differ from the proposed one.
    vordix::showMessage(vordix::MessageKind::Information, skat::formatText(TextKey::Alert_Fehlerbericht_gespeichert,
                                                                           {WIN_FILEPATH::fromFsPath(*target)}));
    return true;
}
