#pragma once
// Whether a control shows its whole text: the forms' tests measure the texts
// a form is built with, the dialogs' tests those they fill in at run time.

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>
#include <string>

// Why a control's text would be cut off on screen, or nothing when it is
// whole: a label that wraps needs no more height than it has and no word
// wider than it is, one that does not wrap no more of either; a button, check
// box or radio button needs its text (and icon) inside the rectangle its
// style draws the text in.
inline std::string cutOff(QWidget* control)
{
    control->ensurePolished();
    auto tooBig = [](QSize need, QSize have) {
        if (need.width() <= have.width() && need.height() <= have.height())
            return std::string();
        return std::to_string(need.width()) + "x" + std::to_string(need.height()) + " in "
               + std::to_string(have.width()) + "x" + std::to_string(have.height());
    };
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty() || label->text() == QLatin1String("<<dummy>>"))
            return {};
        if (!label->wordWrap())
            return tooBig(label->sizeHint(), label->size());
        return tooBig({label->minimumSizeHint().width(), label->heightForWidth(label->width())}, label->size());
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return {};
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const QSize icon = button->icon().isNull() ? QSize() : button->icon().actualSize(button->iconSize());
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        // The label lies inside the button's frame, the text beside or under its icon.
        QStyleOptionToolButton option;
        option.initFrom(tool);
        const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
        const QSize have = tool->size() - QSize(2 * frame, 2 * frame);
        switch (tool->toolButtonStyle()) {
        case Qt::ToolButtonIconOnly: return {};
        case Qt::ToolButtonTextBesideIcon:
            return tooBig({icon.width() + 4 + text.width(), std::max(icon.height(), text.height())}, have);
        case Qt::ToolButtonTextUnderIcon:
            return tooBig({std::max(icon.width(), text.width()), icon.height() + text.height()}, have);
        default: return tooBig(text, have);
        }
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    } else {
        contents = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    }
    QSize need = text;
    if (icon.isValid())
        need = {icon.width() + 4 + text.width(), std::max(icon.height(), text.height())};
    return tooBig(need, button->style()->subElementRect(contents, &option, button).size());
}
