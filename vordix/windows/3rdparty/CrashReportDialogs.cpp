/*
 * Builds the two report dialogs. The main dialog asks whether to send the report and takes the
 * user's description. Its details link opens a modal detail dialog that lists every attachment
 * with its icon, label, kind and size. Choosing a row shows that file's first bytes, as a hex dump
 * when they look binary and as text otherwise. A double click opens the file through a replaceable
 * opener, or with the desktop's default application when no opener is set. The opener is one
 * function-local static shared by every detail dialog, so a test can swap it in with setFileOpener
 * and later restore the old one it gets back.
 */
#include "vordix/windows/3rdparty/CrashReportDialogs.h"

#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/3rdparty/ReportFileView.h"

#include "ui_CrashDetails.h"
#include "ui_CrashDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// There is one opener for the whole process, created on first use; while it is empty, double
// clicks go to the desktop.
CrashDetailDialog::FileOpener& fileOpener()
{
    static CrashDetailDialog::FileOpener opener;
    return opener;
}

QIcon programIcon(const QString& programPath)
{
    // The application's own window icon wins; the icon the file system shows for the program file
    // is used only when no window icon is set.
    const QIcon own = QApplication::windowIcon();
    if (!own.isNull())
        return own;
    return QFileIconProvider().icon(QFileInfo(programPath));
}

} // namespace

CrashReportMainDialog::CrashReportMainDialog(const ReportAttachments& attachments, const QString& programPath,
                                             QWidget* parent)
    : QDialog(parent)
    , ui_(new Ui::CrashDialog)
    , attachments_(attachments)
    , programPath_(programPath)
{
    // setupUi must run first, because every ui_ widget used below is created by it.
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui_->label_1->setText(crash::tr(
        "Wir haben einen Fehler-Report erstellt, den Du uns zusenden kannst. Wir werden diesen Report vertraulich "
        "und anonym behandeln."));
    ui_->label_2->setText(
        crash::tr("Damit wir die Ursache des Fehlers verstehen und die Software verbessern können, beschreibe bitte "
                  "zusätzlich, was Du getan hast, bevor der Fehler aufgetreten ist (optional)."));
    ui_->labelShowDetails->setText(
        crash::tr("Du kannst den Inhalt des Reports <a href=\"app://details\">hier begutachten</a>."));
    ui_->buttonSenden->setText(crash::tr("&Senden"));
    ui_->buttonNichtSenden->setText(crash::tr("Nicht senden"));
    // completeBaseName drops only the last suffix, so a program path such as /opt/app/tool.bin
    // gives "tool" at the start of the sentence.
    ui_->labelAppName->setText(
        QFileInfo(programPath).completeBaseName()
        + crash::tr(" hat einen Fehler festgestellt und muss beendet werden. Bitte entschuldige diese Störung."));
    const QIcon icon = programIcon(programPath);
    ui_->labelAppIcon->setPixmap(icon.pixmap(48, 48));
    // The window icon is built from a 32-pixel pixmap rather than the whole icon, so only that one
    // size is kept.
    setWindowIcon(QIcon(icon.pixmap(32, 32)));
    connect(ui_->buttonSenden, &QPushButton::clicked, this, &CrashReportMainDialog::onSend);
    connect(ui_->buttonNichtSenden, &QPushButton::clicked, this, &CrashReportMainDialog::onCancel);
    connect(ui_->labelShowDetails, &QLabel::linkActivated, this, &CrashReportMainDialog::onShowDetails);
    // Brings the dialog to the front and puts the caret in the description field, so the user's
    // typing goes there at once.
    activateWindow();
    ui_->editDescription->setFocus();
    raise();
}

CrashReportMainDialog::~CrashReportMainDialog() { delete ui_; }

std::string CrashReportMainDialog::getDescription() const
{
    // The description is returned as UTF-8 bytes; an empty field gives an empty string.
    return ui_->editDescription->toPlainText().toUtf8().toStdString();
}

void CrashReportMainDialog::onSend() { accept(); }

void CrashReportMainDialog::onCancel() { reject(); }

void CrashReportMainDialog::onShowDetails(const QString&)
{
    // A new detail dialog is built on each click, so its table reads the files as they are at that
    // moment; exec blocks until it is closed.
    CrashDetailDialog details(attachments_, this);
    details.exec();
}

CrashDetailDialog::CrashDetailDialog(const ReportAttachments& attachments, QWidget* parent)
    : QDialog(parent)
    , ui_(new Ui::CrashReport)
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(crash::tr("Absturz Report"));
    ui_->tableFiles->setHorizontalHeaderLabels(
        {crash::tr("Dateiname"), crash::tr("Beschreibung"), crash::tr("Typ"), crash::tr("Größe")});
    ui_->label_1->setText(crash::tr("Name:"));
    ui_->label_2->setText(crash::tr("Beschreibung:"));

    const QFileIconProvider icons;
    const QMimeDatabase types;
    // The attachments are copied into rows_ so that table row numbers index stable entries for the
    // dialog's lifetime, in the container's iteration order.
    for (const auto& entry : attachments.attachments)
        rows_.push_back(entry);
    ui_->tableFiles->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const std::wstring& path = rows_[row].first;
        const QFileInfo info(QString::fromStdWString(path));
        auto* name = new QTableWidgetItem(icons.icon(info), info.fileName());
        ui_->tableFiles->setItem(row, 0, name);
        ui_->tableFiles->setItem(row, 1, new QTableWidgetItem(QString::fromStdWString(rows_[row].second.label)));
        // Minidumps share their extension with packet captures; their first
        // bytes tell them apart. The file is read by its bytes' path, the
        // kind told from its name and those bytes.
        const QByteArray start = crash::fileStart(path);
        // A start shorter than four bytes never matches, so such a file is typed by the MIME
        // database from its name and bytes.
        const bool minidump = start.startsWith("MDMP");
        ui_->tableFiles->setItem(
            row, 2,
            new QTableWidgetItem(minidump ? QStringLiteral("Minidump")
                                          : types.mimeTypeForFileNameAndData(info.fileName(), start).comment()));
        auto* size = new QTableWidgetItem(crash::sizeText(path));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui_->tableFiles->setItem(row, 3, size);
    }
    ui_->tableFiles->resizeColumnsToContents();
    connect(ui_->tableFiles, &QTableWidget::currentCellChanged, this, &CrashDetailDialog::onCurrentCellChanged);
    connect(ui_->tableFiles, &QTableWidget::cellDoubleClicked, this, &CrashDetailDialog::onCellDblClicked);
    // Fills the name, description and content panes for the first row before any selection change;
    // with no attachments they stay as setupUi left them.
    if (!rows_.empty())
        showRow(0);
}

CrashDetailDialog::~CrashDetailDialog() { delete ui_; }

CrashDetailDialog::FileOpener CrashDetailDialog::setFileOpener(FileOpener opener)
{
    // After the swap the parameter holds the previous opener, which is returned so the caller can
    // put it back.
    std::swap(fileOpener(), opener);
    return opener;
}

void CrashDetailDialog::onCurrentCellChanged(int row, int, int, int) { showRow(row); }

void CrashDetailDialog::onCellDblClicked(int row, int)
{
    // Rejects -1 and any row outside rows_, which the table's signals can report.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const QString path = QString::fromStdWString(rows_[row].first);
    if (fileOpener())
        fileOpener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CrashDetailDialog::showRow(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // The row is selected only when the table's current row differs, so a call coming from
    // currentCellChanged does not select again.
    if (ui_->tableFiles->currentRow() != row)
        ui_->tableFiles->selectRow(row);
    ui_->labelName->setText(QString::fromStdWString(rows_[row].first));
    ui_->labelDescription->setText(QString::fromStdWString(rows_[row].second.label));
    const QByteArray data = crash::fileStart(rows_[row].first);
    // Hex is used only for more than 100 bytes that look binary; shorter data, even binary, is
    // shown as UTF-8 text, where invalid bytes become replacement characters.
    if (data.size() > 100 && crash::looksBinary(data)) {
        QFont font(QStringLiteral("Courier"), 9);
        font.setStyleHint(QFont::TypeWriter);
        ui_->fileContent->setFont(font);
        ui_->fileContent->setPlainText(crash::hexDump(data));
    } else {
        ui_->fileContent->setFont(QFont(QStringLiteral("Helvetica"), 10));
        ui_->fileContent->setPlainText(QString::fromUtf8(data));
    }
}
