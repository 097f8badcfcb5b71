/*
 * Sends synthetic Qt key, mouse and paint events straight to a window's client widget and checks
 * the messages its owner window records. SetUp builds the window from the test form, marks it open
 * and takes its ClientFenster. Each test then uses QApplication::sendEvent or QTest on that
 * widget, so every handler runs at once and no event loop is needed. The recording window's
 * messages list is state shared by every step of a test, so tests clear it before the step they
 * check and filter it by kind. Key releases only count after their press reached the client, so
 * release cases send the press first.
 */
#include "test_dialog_forms.h"

#include "vordix/Control.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/WinControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace testforms;

namespace {

// Counts paint calls and notes whether the drawing area it was given had an implementor, so a
// paint test can tell a delivered paint from none without looking at pixels.
class PaintCountingWindow : public RecordingWindow<VORDIX_FENSTER> {
public:
    void paint(VORDIX_ZEICHENBEREICH& area) override
    {
        ++paints;
        hadImplementor = area.implementor() != nullptr;
    }
    int paints = 0;
    bool hadImplementor = false;
};

class ClientFensterTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        window = std::make_unique<PaintCountingWindow>();
        window->implementor()->createFromForm(WINDOW_FORM);
        window->markOpen();
        // The client widget is reached through the window's WIN_FENSTER implementor, and the
        // ASSERT stops the test before any event is sent to a null widget.
        client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
        ASSERT_NE(client, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, the reverse of SetUp's order, so its widgets are gone before the
        // base fixture tears down.
        window.reset();
        FormsTest::TearDown();
    }

    // Sends a key event; true when the client accepted it.
    bool key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent event(type, qtKey, modifiers, text);
        QApplication::sendEvent(client, &event);
        // sendEvent is synchronous, so isAccepted already holds the client's decision: the tests
        // expect every key that gives a message to be accepted and every other key to be left
        // unaccepted.
        return event.isAccepted();
    }

    std::unique_ptr<PaintCountingWindow> window;
    ClientFenster* client = nullptr;
};

} // namespace

TEST_F(ClientFensterTest, KeysBecomeKeyMessagesWithTheirCodes)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // A code of 0 marks a key event that must give no message; modifierBits is the modifier
        // field the single message must carry.
        int code; // 0: no message
        unsigned modifierBits;
    };
    // Left reports on both press and release, with different codes; A, F11, Enter and the umlauts
    // report only on their release; F10 reports on its press; Shift reports on neither.
    const Case cases[] = {
        {"Left press", QEvent::KeyPress, Qt::Key_Left, {}, "", 202, 0},
        {"Left release", QEvent::KeyRelease, Qt::Key_Left, {}, "", 37, 0},
        {"A press", QEvent::KeyPress, Qt::Key_A, {}, "a", 0, 0},
        {"A release", QEvent::KeyRelease, Qt::Key_A, {}, "a", 65, 0},
        {"Shift press", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "", 0, 0},
        {"Shift release", QEvent::KeyRelease, Qt::Key_Shift, {}, "", 0, 0},
        {"Alt+A release", QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier, "a", 65, 0x400},
        {"F10 press", QEvent::KeyPress, Qt::Key_F10, {}, "", 221, 0},
        {"F11 press", QEvent::KeyPress, Qt::Key_F11, {}, "", 0, 0},
        {"F11 release", QEvent::KeyRelease, Qt::Key_F11, {}, "", 122, 0},
        {"Enter release", QEvent::KeyRelease, Qt::Key_Return, {}, "\r", 13, 0},
        {"ä release", QEvent::KeyRelease, Qt::Key_Adiaeresis, {}, QString(QChar(0xe4)), 128, 0},
        {"Ö release", QEvent::KeyRelease, Qt::Key_Odiaeresis, Qt::ShiftModifier, QString(QChar(0xd6)), 132, 0},
        {"ß release", QEvent::KeyRelease, Qt::Key_ssharp, {}, QString(QChar(0xdf)), 134, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A release counts after its own press.
        if (c.type == QEvent::KeyRelease)
            key(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // Clearing after the preparatory press keeps only the checked event's output; without it,
        // Left's press would leave its own code 202 in the list next to the 37 of its release.
        window->messages.clear();
        const bool accepted = key(c.type, c.key, c.modifiers, c.text);
        if (c.code == 0) {
            EXPECT_TRUE(window->messages.empty());
            EXPECT_FALSE(accepted);
            continue;
        }
        ASSERT_EQ(window->messages.size(), 1u);
        EXPECT_EQ(window->messages[0].kind, MESSAGE_KEY);
        EXPECT_EQ(window->messages[0].keyCode, c.code);
        EXPECT_EQ(window->messages[0].modifiers, c.modifierBits);
        // The source is null because the key came to the client itself; in the edit-control test
        // below the control is the source.
        EXPECT_EQ(window->messages[0].source, nullptr);
        EXPECT_TRUE(accepted);
    }
}

TEST_F(ClientFensterTest, AutoRepeatedReleasesAreNotReported)
{
    // The last constructor argument marks the release as auto-repeated, and the test expects it to
    // give no message.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Left, {}, QString(), true);
    QApplication::sendEvent(client, &repeat);
    EXPECT_TRUE(window->messages.empty());
}

// Enter and Escape act on their release. When a dialog took the press (and
// closed on it), the release that then reaches the table is not the user's
// wish for the table: it gives no message.
TEST_F(ClientFensterTest, AReleaseCountsOnlyAfterItsPressReachedTheClient)
{
    struct Case {
        const char* name;
        int key;
        QString text;
    };
    // Each key comes with the text a keyboard delivers for it: the escape character or a carriage
    // return.
    const Case cases[] = {{"Escape", Qt::Key_Escape, "\x1b"}, {"Enter", Qt::Key_Return, "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->messages.clear();
        EXPECT_FALSE(key(QEvent::KeyRelease, c.key, {}, c.text)) << "a release alone";
        EXPECT_TRUE(window->messages.empty());

        // A dialog standing alone (the help, the bid-value calculator) that
        // Escape closes, or its button that Enter clicks, on the press.
        RecordingDialog dialog(NO_CANCEL_FORM);
        dialog.implementor()->show();
        ASSERT_TRUE(dialog.win()->isVisible());
        QWidget* target = dialog.win();
        if (c.key == Qt::Key_Return)
            target = dialog.win()->findChild<QAbstractButton*>("okButton");
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.key, {}, c.text);
        QApplication::sendEvent(target, &press);
        EXPECT_FALSE(dialog.win()->isVisible());
        // This release reaches the client although its press went to the dialog, so it must give
        // nothing.
        key(QEvent::KeyRelease, c.key, {}, c.text);
        EXPECT_TRUE(window->messages.empty()) << "the release after the dialog's press";

        // The table's own press and release still count, once.
        key(QEvent::KeyPress, c.key, {}, c.text);
        key(QEvent::KeyRelease, c.key, {}, c.text);
        // The second release has no press of its own left, so three events give exactly one key
        // message: 27 for Escape, 13 for Enter.
        key(QEvent::KeyRelease, c.key, {}, c.text);
        const auto keys = window->ofKind(MESSAGE_KEY);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].keyCode, c.key == Qt::Key_Escape ? 27 : 13);
    }
}

TEST_F(ClientFensterTest, LeftButtonPressAndDoubleClickOnly)
{
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(12, 34));
    QTest::mousePress(client, Qt::RightButton, {}, QPoint(5, 5));
    // Only the left press is reported; the right button's press and double click give nothing,
    // leaving one press at (12, 34) and no double click.
    QTest::mouseDClick(client, Qt::RightButton, {}, QPoint(5, 5));
    const auto presses = window->ofKind(MESSAGE_MOUSE_PRESS);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 12);
    EXPECT_EQ(presses[0].y, 34);
    EXPECT_TRUE(window->ofKind(MESSAGE_DOUBLE_CLICK).empty());

    // The left double click is built by hand as a MouseButtonDblClick event and is reported at its
    // local point (7, 8).
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(7, 8), client->mapToGlobal(QPointF(7, 8)), Qt::LeftButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(client, &dbl);
    const auto doubles = window->ofKind(MESSAGE_DOUBLE_CLICK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].x, 7);
    EXPECT_EQ(doubles[0].y, 8);
}

TEST_F(ClientFensterTest, TheLeftButtonsReleaseIsReportedAtItsPoint)
{
    QTest::mouseRelease(client, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->ofKind(MESSAGE_MOUSE_RELEASE).empty()) << "only the left button";
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(12, 34));
    // The release is reported where it happened, (40, 50), not at the press point (12, 34).
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(40, 50));
    const auto releases = window->ofKind(MESSAGE_MOUSE_RELEASE);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].x, 40);
    EXPECT_EQ(releases[0].y, 50);
}

TEST_F(ClientFensterTest, MovesInFullScreenAreReportedBeforeTheMoveMessage)
{
    std::vector<std::size_t> messagesAtSignal;
    std::vector<int> ys;
    // Recording the message count when the signal fires shows whether the signal comes before the
    // move message.
    QObject::connect(client, &ClientFenster::mouseMoved, [&](int y) {
        ys.push_back(y);
        messagesAtSignal.push_back(window->messages.size());
    });
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 9), client->mapToGlobal(QPointF(3, 9)), Qt::NoButton, Qt::NoButton,
                     {});
    QApplication::sendEvent(client, &move);
    EXPECT_TRUE(ys.empty()); // not in full screen
    ASSERT_EQ(window->ofKind(MESSAGE_MOUSE_MOVE).size(), 1u);

    // With full-screen following on, the signal carries 9 minus the client's own y position, while
    // the move message keeps the local point (3, 9); the count of 0 at signal time proves the
    // signal came first.
    client->setFollowsFullScreen(true);
    window->messages.clear();
    QApplication::sendEvent(client, &move);
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_EQ(ys[0], 9 - client->pos().y());
    EXPECT_EQ(messagesAtSignal[0], 0u);
    const auto moves = window->ofKind(MESSAGE_MOUSE_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 3);
    EXPECT_EQ(moves[0].y, 9);
}

TEST_F(ClientFensterTest, WithoutOwnerNothingIsDelivered)
{
    // Without an owner the key stays unaccepted, and the press and the forced synchronous repaint
    // reach nobody, so neither messages nor paint calls appear.
    client->setOwner(nullptr);
    EXPECT_FALSE(key(QEvent::KeyRelease, Qt::Key_A, {}, "a"));
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(1, 1));
    client->repaint();
    EXPECT_TRUE(window->messages.empty());
    EXPECT_EQ(window->paints, 0);
}

TEST_F(ClientFensterTest, PaintGoesToTheOwnerWithADrawingArea)
{
    client->resize(50, 40);
    // grab() renders the widget into a pixmap and so runs its paint synchronously; the owner must
    // get a drawing area that has an implementor.
    client->grab();
    EXPECT_GE(window->paints, 1);
    EXPECT_TRUE(window->hadImplementor);
}

TEST_F(ClientFensterTest, EnterInAnEditControlIsAKeyMessageFromThatControl)
{
    VORDIX_CONTROL control;
    auto* imp = dynamic_cast<WIN_CONTROL*>(control.implementor().get());
    ASSERT_NE(imp, nullptr);
    // The edit field is created inside the client, which registers it under the control's id.
    imp->createEditField(client, QRect(0, 0, 100, 30));
    ASSERT_TRUE(client->hasEditControl(imp->id()));

    imp->editField()->setPlainText("Anna");
    EXPECT_TRUE(window->messages.empty());
    // setPlainText alone gives no message; the empty appended paragraph adds a line break at the
    // end, which the client turns into one key message with code 13 and the control as its source.
    imp->editField()->appendPlainText(""); // a line break at the end
    const auto keys = window->ofKind(MESSAGE_KEY);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keyCode, 13);
    EXPECT_EQ(keys[0].source, &control);
}

TEST_F(ClientFensterTest, InputViewFillsTheClient)
{
    window->show();
    client->resize(300, 200);
    QWidget view;
    client->setInputView(&view);
    EXPECT_EQ(view.parentWidget(), client);
    // The view is reparented into the client, sized to it, given mouse tracking, and resized along
    // with the client.
    EXPECT_EQ(view.size(), QSize(300, 200));
    EXPECT_TRUE(view.hasMouseTracking());
    client->resize(320, 240);
    EXPECT_EQ(view.size(), QSize(320, 240));
    // Detaches the stack-held view from the client before the test ends.
    view.setParent(nullptr);
}
