#include "vordix/windows/QtMessageSink.h"

#include "vordix/MessageLines.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/ModalFocus.h"
#include "vordix/windows/OverOwnerWindow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>

using vordix::MessageAnswer;
using vordix::MessageButtons;
using vordix::MessageKind;

namespace {

// A box takes its size when it shows; only then can it stand centred over
// the program's window (Qt would centre a box without parent on the screen).
class BoxOverOwnerWindow : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // The box's answer. Should another program destroy its window, the box
    // comes back in a new one: what it asks still waits for the user.
    int answer()
    {
        new LostWindowWatch(*this, [this] {
            lost_ = true;
            hide(); // ends the loop, which runs again
            destroy(true, true);
        });
        int result = 0;
        do {
            lost_ = false;
            result = execGivingFocusBack(*this);
        } while (lost_);
        return result;
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous())
            keepPathsWhole();
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            placeOverOwnerWindow(*this);
    }

private:
    bool lost_ = false;
    // Qt breaks a long line at any blank, '/' or '-', a path's too (the
    // file "Aktuell 2026-12-15 03.08.skt" fell apart at its blanks): the
    // text is broken here between its words instead (vordix::messageWords)
    // and the box made wide enough for its widest path, as far as the
    // screen has room; only a path wider than that is left to Qt to break.
    void keepPathsWhole()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return;
        label->ensurePolished();
        label->setWordWrap(false); // its hint is then its widest line
        const int widest = label->minimumSizeHint().width();
        const int besideText = std::max(0, layout()->totalMinimumSize().width() - widest);
        // The widths Qt gives a box: up to half the screen (500 pixels at
        // most) before it wraps, the whole of a small screen at most.
        const int screenWidth = screen() ? screen()->availableGeometry().width() : 800;
        const int usual = std::min(screenWidth / 2, 500) - besideText;
        const int room = (screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000)) - besideText;
        if (widest <= usual || room <= 0)
            return; // Qt breaks no line
        const QFontMetricsF metrics(label->font());
        const vordix::LineWidth widthOf = [&](const std::wstring& text) {
            return metrics.horizontalAdvance(QString::fromStdWString(text));
        };
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        double lineWidth = usual;
        for (const QString& line : lines)
            for (const std::wstring& word : vordix::messageWords(line.toStdWString()))
                lineWidth = std::max(lineWidth, widthOf(word));
        lineWidth = std::min(lineWidth, static_cast<double>(room));
        QStringList laidOut;
        double laidOutWidth = 0;
        for (const QString& line : lines)
            for (const std::wstring& part : vordix::wrappedMessageLine(line.toStdWString(), lineWidth, widthOf)) {
                laidOut.append(QString::fromStdWString(part));
                laidOutWidth = std::max(laidOutWidth, widthOf(part));
            }
        label->setText(laidOut.join(QLatin1Char('\n')));
        label->setMinimumWidth(std::min(static_cast<int>(std::ceil(laidOutWidth)) + 2, room));
    }
};

} // namespace

QtMessageSink::QtMessageSink(Presenter presenter)
    : presenter_(presenter ? std::move(presenter) : Presenter(&QtMessageSink::showMessageBox))
{
}

QString QtMessageSink::displayText(const std::wstring& text)
{
    QString shown = QString::fromStdWString(text);
    shown.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return shown;
}

MessageAnswer QtMessageSink::showMessageBox(MessageKind kind, const QString& caption, const QString& text,
                                            MessageButtons buttons)
{
    QMessageBox::StandardButtons offered = QMessageBox::Ok;
    switch (buttons) {
    case MessageButtons::Ok: offered = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: offered = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: offered = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: offered = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
    }
    BoxOverOwnerWindow box(icon, caption, text, offered);
    switch (box.answer()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return refusingAnswer(buttons); // closed without a button
    }
}

MessageAnswer QtMessageSink::refusingAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

MessageAnswer QtMessageSink::show(MessageKind kind, const std::wstring& caption, const std::wstring& text,
                                  MessageButtons buttons)
{
    const QString shownCaption = QString::fromStdWString(caption);
    const QString shownText = displayText(text);
    if (vordix::windows::isGuiThread())
        return presenter_(kind, shownCaption, shownText, buttons);

    if (buttons == MessageButtons::Ok) {
        if (vordix::windows::guiCallsRefused()) {
            // No event loop will show it any more; keep the text visible.
            std::fprintf(stderr, "%s: %s\n", shownCaption.toStdString().c_str(), shownText.toStdString().c_str());
            return MessageAnswer::Ok;
        }
        // A notice: the worker goes on at once.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [presenter = presenter_, kind, shownCaption, shownText] {
                // The session may have begun to end since it was posted.
                if (vordix::sessionEnding())
                    std::fprintf(stderr, "%s: %s\n", shownCaption.toStdString().c_str(),
                                 shownText.toStdString().c_str());
                else
                    presenter(kind, shownCaption, shownText, MessageButtons::Ok);
            },
            Qt::QueuedConnection);
        return MessageAnswer::Ok;
    }
    // A question needs its answer; when the GUI no longer serves calls the
    // safe answer is the refusing one.
    MessageAnswer answer = refusingAnswer(buttons);
    vordix::windows::runOnGuiThread([&] { answer = presenter_(kind, shownCaption, shownText, buttons); });
    return answer;
}
