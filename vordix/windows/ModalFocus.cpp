#include "vordix/windows/ModalFocus.h"

#include "vordix/windows/FullScreenWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

int ancestors(const QWidget& widget)
{
    int count = 0;
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        ++count;
    return count;
}

} // namespace

bool bringOtherWindowsOver(const QWidget& window)
{
    std::vector<QWidget*> others;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other != &window && other->isVisible() && (type == Qt::Window || type == Qt::Dialog)
            && !dynamic_cast<FullScreenWindow*>(other))
            others.push_back(other);
    }
    QWidget* user = QApplication::activeModalWidget();
    if (!user && std::find(others.begin(), others.end(), QApplication::activeWindow()) != others.end())
        user = QApplication::activeWindow();
    // Modal ones over the others, each opened from another over that one,
    // and the one the user was in on top.
    const auto rank = [user](const QWidget* w) {
        return std::tuple(w == user, w->windowModality() != Qt::NonModal, ancestors(*w));
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    for (QWidget* other : others)
        other->raise();
    if (!user || user == &window)
        return false;
    // Asked of its native window: QWidget::activateWindow asks nothing where
    // the window a dialog belongs to has the keys (Qt counts the dialog as
    // active then), as after that window showed anew.
    if (QWindow* native = user->windowHandle())
        native->requestActivate();
    else
        user->activateWindow();
    return true;
}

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
