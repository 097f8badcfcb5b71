/*
 * Runs the report mode. The main dialog asks the user first; the attachments and a description
 * file are then packed into an archive reserved in the report folder. sendReport mails that
 * archive, or asks where to save a copy when no recipient is set, the sender cannot send, or
 * sending throws. Afterwards runReport removes the temporary archive. If the report went out or
 * was declined, it also deletes the attachments marked for deletion; otherwise it keeps them and
 * warns with the folder's path. The save dialog and the mail sender can be replaced so that tests
 * run without user input.
 */
#include "vordix/windows/3rdparty/CrashSender.h"

#include "vordix/File.h"
#include "vordix/Folder.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/SaveWhereAsked.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/3rdparty/CrashReportDialogs.h"
#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/3rdparty/MailSender.h"
#include "vordix/windows/3rdparty/Zipper.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextStream>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

// There is one save dialog for the process, created on first use; while it is empty,
// askZipFileName is shown.
CCrashSender::SaveDialog& saveDialog()
{
    static CCrashSender::SaveDialog dialog;
    return dialog;
}

std::string nativePath(const std::wstring& path) { return vordix::pathFromWide(path).native(); }

// An empty file of a unique name beginning with the program's first three
// letters, in the report folder.
std::wstring reserveArchive(const ReportAttachments& attachments)
{
    // Takes the first three letters of the program's base name, so /usr/bin/editor gives the
    // pattern prefix "edi".
    const QString base = QFileInfo(CCrashSender::programPath()).completeBaseName().left(3);
    const std::string folder = attachments.folder.empty() ? std::string("/tmp") : nativePath(attachments.folder);
    std::string pattern = folder + "/" + base.toStdString() + "XXXXXX";
    // mkstemp rewrites the six X characters in place, which is why pattern is mutable; it creates
    // the file, so the name is taken, and the descriptor is closed at once because the zipper
    // opens the archive by its path.
    const int fd = ::mkstemp(pattern.data());
    // On failure the path is empty, which runReport treats as having no archive.
    if (fd < 0)
        return {};
    ::close(fd);
    return vordix::wideFromPath(pattern);
}

void removeFile(const std::wstring& path)
{
    // An empty path stands for a file that was never created; the result of unlink is ignored.
    if (!path.empty())
        ::unlink(nativePath(path).c_str());
}

// The user's description as "Beschreibung.txt" in the report folder, so that
// the archive holds it wherever it goes; empty when it cannot be written.
std::wstring writeDescription(const ReportAttachments& attachments, const std::string& description)
{
    const std::string folder = attachments.folder.empty() ? std::string("/tmp") : nativePath(attachments.folder);
    // The name is fixed; runReport deletes the file right after zipping it.
    const std::string path = folder + "/Beschreibung.txt";
    return vordix::saveFile(path, description) ? vordix::wideFromPath(path) : std::wstring();
}

} // namespace

QString askZipFileName()
{
    // Proposed: the user's documents folder.
    const QString start = QString::fromStdWString(WIN_FILEPATH::standardFolderPath(FOLDER_DOCUMENTS)) + QLatin1Char('/')
                          + crash::tr("Fehlerbericht.zip");
    return QFileDialog::getSaveFileName(nullptr, QString(), start, crash::tr("Zip Dateien (*.zip)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

vordix::SaveOutcome copyToNewFile(const std::wstring& from, const std::filesystem::path& to)
{
    // The archive lies in the report folder, whose path may hold bytes that
    // are not UTF-8: it is read by its bytes, not through the toolkit.
    const std::optional<std::string> archive = vordix::readFileBytes(vordix::pathFromWide(from));
    // A source that cannot be read is reported as not created with EIO, so the save loop shows
    // that cause.
    if (!archive)
        return {vordix::SaveResult::NotCreated, EIO};
    return vordix::saveFile(to, *archive, {.replaceExisting = false});
}

CCrashSender::CCrashSender(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) { }

CCrashSender::~CCrashSender() { delete pendingRequest_; }

CCrashSender::SaveDialog CCrashSender::setSaveDialog(SaveDialog dialog)
{
    std::swap(saveDialog(), dialog);
    return dialog;
}

// Resolves the /proc link to the running executable; if the path is not a link, the result is an
// empty string.
QString CCrashSender::programPath() { return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(); }

void CCrashSender::replyFinished(QNetworkReply* reply)
{
    QTextStream stream(reply);
    // Keeps the whole reply as UTF-8, then stops listening to finished so that later replies of
    // the manager no longer reach this slot.
    replyData_ = stream.readAll().toUtf8();
    disconnect(network_, &QNetworkAccessManager::finished, this, &CCrashSender::replyFinished);
    reply->deleteLater();
    delete pendingRequest_;
    // Once pendingRequest_ is null again, runReport can start a new report.
    pendingRequest_ = nullptr;
}

bool CCrashSender::runReport(ReportAttachments& attachments)
{
    // No new report starts while a request is pending.
    if (pendingRequest_)
        return false;
    // The archive is reserved before the dialog runs and is removed below whether or not the user
    // accepts.
    const std::wstring archive = reserveArchive(attachments);
    bool accepted = false;
    bool result = false;
    {
        CrashReportMainDialog dialog(attachments, programPath());
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            description_ = dialog.getDescription();
            CZipper zipper;
            // zipped tracks the whole archive: after any step fails, no further files are added,
            // but close still runs.
            bool zipped = !archive.empty() && zipper.open(archive);
            for (const auto& [path, entry] : attachments.attachments)
                if (zipped && !reportFileMissing(path))
                    zipped = zipper.addFile(path);
            const std::wstring described = writeDescription(attachments, description_);
            zipped = zipped && !described.empty() && zipper.addFile(described);
            // close is called first so that the zipper is closed even after an earlier failure.
            zipped = zipper.close() && zipped;
            removeFile(described);
            // Sending is tried only with a complete archive.
            result = zipped && sendReport(archive);
        }
    }
    removeFile(archive);
    // A declined report is treated like a successful one here: the files marked for deletion are
    // removed.
    if (result || !accepted) {
        for (const auto& [path, entry] : attachments.attachments)
            if (entry.deleteAfterwards)
                removeFile(path);
    } else {
        // Nothing went out: the files stay where they are, the settings
        // export too, and the user learns where that is.
        attachments.settingsPath.clear();
        QString text = crash::tr("Der Fehlerbericht konnte weder verschickt noch gespeichert werden.|Die Dateien "
                                 "bleiben im Ordner|%1");
        vordix::showMessage(vordix::MessageKind::Warning,
                            text.arg(QString::fromStdWString(attachments.folder)).toStdWString());
    }
    return result;
}

bool CCrashSender::sendReport(const std::wstring& archivePath)
{
    // A sender set for tests replaces the shared instance.
    MailSender& sender = mailSender_ ? *mailSender_ : MailSender::instance();
    // With no recipient or no way to send mail, the archive goes straight to saving.
    if (!recipient_.empty() && sender.canSend()) {
        try {
            MailMessage message;
            message.addRecipient(recipient_);
            message.subject = subject_;
            message.body = description_;
            message.addAttachmentFile(nativePath(archivePath),
                                      QFileInfo(programPath()).completeBaseName().toStdString() + ".zip");
            sender.send(message);
            // Success is assumed once send returns; only an exception falls through to saving.
            return true;
        } catch (const std::exception&) {
            // Saving is offered instead.
        }
    }
    // A name that is taken, or a place where the archive cannot be
    // written, is told with its cause, and another is asked for until the
    // user cancels.
    const std::optional<std::filesystem::path> target = vordix::saveWhereAsked(
        []() -> std::optional<std::filesystem::path> {
            // The first function picks a place, the second writes there, and the third turns a
            // failure into the message shown before the question is asked again; an empty choice
            // ends the loop with no target.
            const QString chosen = saveDialog() ? saveDialog()() : askZipFileName();
            if (chosen.isEmpty())
                return std::nullopt;
            return vordix::pathFromWide(chosen.toStdWString());
        },
        [&](const std::filesystem::path& place) { return copyToNewFile(archivePath, place); },
        [](const std::filesystem::path& place, const vordix::SaveOutcome& failed) {
            const QString shown = QString::fromStdWString(vordix::wideFromPath(place));
            // EEXIST asks for another name; any other error asks for another place and gives its
            // cause.
            return (failed.error == EEXIST
                        ? crash::tr("Die Datei|%1|gibt es schon und wird nicht ersetzt.|Bitte wähle einen anderen "
                                    "Namen.")
                              .arg(shown)
                        : crash::tr("Der Fehlerbericht kann nicht als|%1|gespeichert werden: %2|Bitte wähle einen "
                                    "anderen Ort.")
                              .arg(shown, crash::causeText(failed.error)))
                .toStdWString();
        });
    // Cancelled saving counts as not sent, so runReport keeps the files.
    if (!target)
        return false;
    // A description made only of whitespace counts as none for the choice of message.
    const bool described = !QString::fromStdString(description_).trimmed().isEmpty();
    const QString saved = described ? crash::tr("Der Fehlerbericht wurde mit Deiner Beschreibung gespeichert als|%1")
                                    : crash::tr("Der Fehlerbericht wurde gespeichert als|%1");
    vordix::showMessage(vordix::MessageKind::Information,
                        saved.arg(QString::fromStdWString(vordix::wideFromPath(*target))).toStdWString());
    return true;
}
