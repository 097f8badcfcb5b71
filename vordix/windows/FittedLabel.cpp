/*
 * Shrinks a marked label's font one point at a time, starting from the form's font, until its text
 * fits. If the text still does not fit at the least size, it is shortened before its last word
 * when the label is marked to keep it. Otherwise a one-line text is elided on the right, with the
 * whole text in the tooltip. Dynamic properties on the label hold the marks, the saved form font
 * and whether the shown text was shortened.
 */
#include "vordix/windows/FittedLabel.h"

#include <QFont>
#include <QLabel>
#include <QVariant>

namespace vordix::windows {

namespace {

constexpr const char* MARK = "fitsText";
constexpr const char* KEEPS_LAST_WORD = "fitsTextKeepsLastWord";
constexpr const char* FORM_FONT = "fitsTextFormFont";
// The label's tooltip is the whole of a text it shortened.
constexpr const char* SHORTENED = "fitsTextShortened";

} // namespace

bool labelTextFits(const QLabel& label)
{
    if (label.text().isEmpty())
        return true;
    if (!label.wordWrap()) {
        const QSize need = label.sizeHint();
        return need.width() <= label.width() && need.height() <= label.height();
    }
    // A wrapping label fits when its widest unbreakable part fits the width and the wrapped height
    // at that width fits the height.
    return label.minimumSizeHint().width() <= label.width() && label.heightForWidth(label.width()) <= label.height();
}

void fitLabelText(QLabel& label)
{
    if (!label.property(MARK).toBool())
        return;
    // The form's font is kept on the first fitting: each new text starts from it.
    if (!label.property(FORM_FONT).isValid())
        label.setProperty(FORM_FONT, label.font());
    QFont font = label.property(FORM_FONT).value<QFont>();
    label.setFont(font);
    label.ensurePolished();
    while (!labelTextFits(label) && font.pointSize() > FITTED_LABEL_MIN_POINTS) {
        font.setPointSize(font.pointSize() - 1);
        label.setFont(font);
    }
    // A tooltip left by an earlier shortening is cleared first, since the new text may fit whole.
    if (label.property(SHORTENED).toBool()) {
        label.setToolTip(QString());
        label.setProperty(SHORTENED, false);
    }
    if (labelTextFits(label))
        return;
    const QString whole = label.text();
    if (label.property(KEEPS_LAST_WORD).toBool()) {
        const qsizetype blank = whole.lastIndexOf(QLatin1Char(' '));
        // No space, or only a leading one, leaves no head to cut, so the text stays unshortened.
        if (blank <= 0)
            return;
        const QString last = whole.mid(blank);
        QString head = whole.left(blank);
        // Chops one character from the head per round and rebuilds it as head, ellipsis, last word
        // until it fits. For example, "Anna Maria spielte:" becomes "Anna Mari… spielte:". No
        // tooltip is set on this path.
        while (!head.isEmpty() && !labelTextFits(label)) {
            head.chop(1);
            label.setText(head.trimmed() + QChar(0x2026) + last);
        }
        return;
    }
    if (label.wordWrap())
        return;
    const int room = label.contentsRect().width();
    label.setText(label.fontMetrics().elidedText(whole, Qt::ElideRight, room));
    label.setToolTip(whole);
    label.setProperty(SHORTENED, true);
}

} // namespace vordix::windows
