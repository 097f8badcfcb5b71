#include "vordix/windows/EmbeddedPlace.h"

#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/DialogPlacement.h"
#include "vordix/windows/WinFenster.h"

#include <QMenuBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace pl = vordix::placement;

namespace {

int intProperty(const QWidget& widget, const char* name)
{
    const QVariant value = widget.property(name);
    return value.isValid() && value.typeId() == QMetaType::Int ? value.toInt() : 0;
}

} // namespace

void EmbeddedPlace::readForm(const QWidget& dialog)
{
    xPosition_ = intProperty(dialog, "xPosition");
    yPosition_ = intProperty(dialog, "yPosition");
}

bool EmbeddedPlace::formOffset(int& x, int& y) const
{
    if (xPosition_ < 0 || yPosition_ < 0)
        return false;
    x = xPosition_;
    y = yPosition_;
    return true;
}

void EmbeddedPlace::place(QWidget& dialog, int shiftX, int shiftY, bool always)
{
    QWidget* parent = dialog.parentWidget();
    const auto* window = qobject_cast<WIN_FENSTER*>(parent);
    const ClientFenster* client = window ? window->clientWidget() : nullptr;
    if (parent && clientPlace_.x() >= 0) {
        const QPoint at = clientPlace_ + (client ? client->pos() : QPoint());
        dialog.move(std::clamp(at.x(), 0, std::max(0, parent->width() - dialog.width())),
                    std::clamp(at.y(), 0, std::max(0, parent->height() - dialog.height())));
        return;
    }
    if (!always && parent && xPosition_ >= 0 && yPosition_ >= 0) {
        // No place code: the dialog stays where it first showed, and keeps
        // that place relative to its parent's middle when the parent grows
        // or shrinks (full screen, a larger window).
        const QSize now = parent->size();
        if (placedInParent_.isValid() && now != placedInParent_)
            dialog.move(
                dialog.pos()
                + QPoint((now.width() - placedInParent_.width()) / 2, (now.height() - placedInParent_.height()) / 2));
        placedInParent_ = now;
        return;
    }
    const QSize outer = parent ? parent->size() : QSize();
    const int x = xPosition_ >= 0 || !parent
                      ? xPosition_ + shiftX
                      : pl::resolveCoordinate(xPosition_, outer.width(), dialog.width(), client ? client->x() : 0);
    // In full screen the menu bar lies over the top of the client: a
    // dialog aligned with the client starts below it.
    int clientTop = client ? client->y() : 0;
    if (const auto* menu = client ? client->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        menu && !menu->isHidden())
        clientTop += menu->geometry().bottom() + 1;
    const int y = yPosition_ >= 0 || !parent
                      ? yPosition_ + shiftY
                      : pl::resolveCoordinate(yPosition_, outer.height(), dialog.height(), clientTop);
    dialog.move(x, y);
}

void EmbeddedPlace::setClientPlace(QWidget& dialog, int x, int y, bool follow)
{
    const bool given = clientPlace_.x() >= 0;
    if (x >= 0) {
        // The form's place is kept to be given back.
        if (!given) {
            formPlace_ = dialog.pos();
            formPlacedInParent_ = placedInParent_;
        }
        clientPlace_ = QPoint(x, std::max(0, y));
        if (follow)
            place(dialog, 0, 0, true);
        return;
    }
    clientPlace_ = QPoint(-1, -1);
    if (!given)
        return;
    // Back where the form had it, moved as the parent changed since.
    dialog.move(formPlace_);
    placedInParent_ = formPlacedInParent_;
    if (follow)
        place(dialog, 0, 0, false);
}
