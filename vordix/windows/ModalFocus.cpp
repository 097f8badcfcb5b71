#include "vordix/windows/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

void giveFocusBack(QWidget* before, const QWidget& closing)
{
    const QWidget* now = QApplication::activeWindow();
    const bool focusLeftTheProgram = !now || now == &closing || !now->isVisible();
    if (before && before != &closing && before->isVisible() && focusLeftTheProgram)
        before->activateWindow();
}

int execGivingFocusBack(QDialog& dialog)
{
    QPointer<QWidget> before = QApplication::activeWindow();
    const int result = dialog.exec();
    giveFocusBack(before, dialog);
    return result;
}
