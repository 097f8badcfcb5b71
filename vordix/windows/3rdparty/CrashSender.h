#pragma once
// The report mode: shows the report dialog, zips the report files and mails
// the archive, or offers to save it when no mail can go out. Report files
// are deleted afterwards when the report was sent or saved, or when the
// user chose not to send; when neither sending nor saving worked they stay
// and the user is told where.

#include "vordix/SafeSave.h"
#include "vordix/windows/3rdparty/ReportAttachments.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <string>
#include <utility>

class MailSender;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

class CCrashSender : public QObject {
    Q_OBJECT
public:
    explicit CCrashSender(QObject* parent = nullptr);
    ~CCrashSender() override;

    // Set by main before the report runs. An empty recipient: the archive
    // is only offered for saving. The report address is kept for a web
    // report; the mail report does not use it.
    void setRecipient(std::string address) { recipient_ = std::move(address); }
    void setReportAddress(std::string address) { reportAddress_ = std::move(address); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }

    // Runs the dialogs and the report; true when it was sent or saved.
    // When nothing went out the list is told to keep its settings export.
    bool runReport(ReportAttachments& attachments);
    // Mails the archive, or asks where to save it; a name that a file has
    // already is refused with a message and the question asked again.
    bool sendReport(const std::wstring& archivePath);

    // Replaceable for tests: the mail sender, the save dialog (returns the
    // chosen path, empty when cancelled) and the program's path.
    void setMailSender(MailSender* sender) { mailSender_ = sender; }
    using SaveDialog = std::function<QString()>;
    static SaveDialog setSaveDialog(SaveDialog dialog);
    static QString programPath();

public slots:
    void replyFinished(QNetworkReply* reply);

private:
    std::string recipient_;
    std::string reportAddress_;
    std::string description_ = "-"; // the user's text, also the mail's body
    std::string subject_ = "-";
    QNetworkAccessManager* network_;
    QNetworkRequest* pendingRequest_ = nullptr;
    QByteArray replyData_;
    MailSender* mailSender_ = nullptr;
};

// The save dialog for zip archives; the chosen path or an empty one. It
// does not offer to replace a file: saving never does.
QString askZipFileName();
// Copies a file to a name that no file has yet, complete or not at all; an
// existing file of that name stays as it is (the outcome's error is EEXIST).
vordix::SaveOutcome copyToNewFile(const std::wstring& from, const std::filesystem::path& to);
