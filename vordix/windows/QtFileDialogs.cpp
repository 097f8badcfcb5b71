#include "vordix/windows/QtFileDialogs.h"

#include "vordix/Dialog.h"
#include "vordix/Fenster.h"
#include "vordix/File.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/ModalFocus.h"
#include "vordix/windows/OverOwnerWindow.h"
#include "vordix/windows/WinApplication.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
bool programIsEnglish()
{
    const WIN_APPLICATION* app = WIN_APPLICATION::existing();
    return app && app->isEnglish();
}

// The program's language, for the dialog's sizes, dates and kinds of file.
QLocale programLocale()
{
    return programIsEnglish() ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                              : QLocale(QLocale::German, QLocale::Germany);
}

// The list of files gives sizes and dates in the program's language: the
// file model writes them in the system's, whatever the program speaks.
class FilesInProgramLanguage : public QIdentityProxyModel {
public:
    explicit FilesInProgramLanguage(QObject* parent) : QIdentityProxyModel(parent) { }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            const QLocale language = programLocale();
            if (index.column() == 1 && !files->isDir(source))
                return language.formattedDataSize(files->size(source));
            if (index.column() == 3)
                return language.toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The kinds of file are named in the default locale's language (the
// program's while a dialog is open).
class ScopedProgramLocale {
public:
    ScopedProgramLocale() { QLocale::setDefault(programLocale()); }
    ~ScopedProgramLocale() { QLocale::setDefault(before_); }
    ScopedProgramLocale(const ScopedProgramLocale&) = delete;
    ScopedProgramLocale& operator=(const ScopedProgramLocale&) = delete;

private:
    QLocale before_;
};

// As wide as the screen allows up to a size at which size, kind and date
// show whole beside a long name; the name takes what the others leave.
void fitColumns(QFileDialog& dialog, QWidget* parent)
{
    dialog.setProxyModel(new FilesInProgramLanguage(&dialog));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    constexpr int WIDEST = 900;
    constexpr int EDGE = 20;
    const QRect work = screen->availableGeometry();
    const QSize wanted(std::min(WIDEST, work.width() - 2 * EDGE), std::min(dialog.height(), work.height() - 2 * EDGE));
    dialog.resize(wanted.expandedTo(QSize(dialog.minimumWidth(), dialog.minimumHeight())));
}

// A file dialog that asks the caller's check for a name to save under
// before it closes, and so before it asks whether to replace the file.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                      vordix::SaveNameCheck check)
        : QFileDialog(parent, caption, start, filter)
        , takes(std::move(check))
    {
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (takes && acceptMode() == AcceptSave && !files.isEmpty() && !QFileInfo(files.first()).isDir()) {
            VORDIX_FILE chosen;
            if (vordix::assignChosenPath(chosen, files.first().toStdWString()) && !takes(chosen))
                return; // refused: the user chooses another name
        }
        QFileDialog::accept();
    }

protected:
    // Qt centres it over its parent, or guesses when the parent (the score
    // sheet behind its "Öffnen") is hidden: it stands over the program's
    // window as the other dialogs do, once it has its size.
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (!event->spontaneous())
            placeOverOwnerWindow(*this);
    }

private:
    vordix::SaveNameCheck takes;
};

// The file dialogs open now (GUI thread).
std::vector<QPointer<QFileDialog>>& openDialogs()
{
    static std::vector<QPointer<QFileDialog>> dialogs;
    return dialogs;
}
} // namespace

bool showQtFileDialog(QWidget* parent, int fileKind, VORDIX_FILE& file, const std::wstring& caption, bool save)
{
    const QString filter = QString::fromStdWString(vordix::fileDialogFilter(fileKind, programIsEnglish()));
    // A save proposes the file's name in its folder.
    const QString start = QString::fromStdWString(file.folder().path() + (save ? file.name() : std::wstring()));
    // The caller's check is of its own thread; the dialog runs on the GUI thread.
    const vordix::SaveNameCheck check = save ? vordix::currentSaveNameCheck() : vordix::SaveNameCheck();
    QString chosen;
    runOnGuiThread([&] {
        const ScopedProgramLocale language;
        CheckedFileDialog dialog(parent, QString::fromStdWString(caption), start, filter, check);
        fitColumns(dialog, parent);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // A name typed bare takes the kind's extension, before the question
        // whether to replace a file of that name.
        if (save)
            dialog.setDefaultSuffix(QString::fromStdWString(vordix::fileDialogSuffix(fileKind)));
        openDialogs().emplace_back(&dialog);
        if (execGivingFocusBack(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
        auto& open = openDialogs();
        open.erase(std::remove(open.begin(), open.end(), QPointer<QFileDialog>(&dialog)), open.end());
    });
    return vordix::assignChosenPath(file, chosen.toStdWString());
}

void cancelQtFileDialogs()
{
    runOnGuiThread([] {
        for (const QPointer<QFileDialog>& dialog : openDialogs())
            if (dialog)
                dialog->reject();
    });
}

vordix::FileDialogHandler qtFileDialogHandler()
{
    return [](VORDIX_FENSTER* owner, int fileKind, VORDIX_FILE& file, const std::wstring& caption, bool save) {
        QWidget* parent = owner && owner->implementor() ? dynamic_cast<QWidget*>(owner->implementor().get()) : nullptr;
        return showQtFileDialog(parent, fileKind, file, caption, save);
    };
}
