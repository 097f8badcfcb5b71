#include "vordix/windows/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int execGivingFocusBack(QDialog& dialog)
{
    QPointer<QWidget> before = QApplication::activeWindow();
    if (before == &dialog)
        before = nullptr;
    const int result = dialog.exec();
    const QWidget* now = QApplication::activeWindow();
    const bool focusLeftTheProgram = !now || now == &dialog || !now->isVisible();
    if (before && before->isVisible() && focusLeftTheProgram)
        before->activateWindow();
    return result;
}
