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
#include <QPointer>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
bool programIsEnglish()
{
    const WIN_APPLICATION* app = WIN_APPLICATION::existing();
    return app && app->isEnglish();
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
        CheckedFileDialog dialog(parent, QString::fromStdWString(caption), start, filter, check);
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
