/*
 * Exercises the platform dialog implementor through RecordingDialog and the registered test forms.
 * Each test builds a dialog from a form id, drives it by clicks, keys or direct calls, then checks
 * both what reached the owner (commands, closes, inits, notes) and the widget's own state.
 * DialogTest gives every test a recording window built from WINDOW_FORM. A dialog constructed with
 * window.get() is modal over that window, and one without a parent is free. A modal show runs its
 * own event loop and returns only when the dialog ends, so any action meant to happen inside it is
 * queued beforehand with whenShown.
 */
#include "test_dialog_forms.h"

#include "vordix/Fenster.h"
#include "vordix/Preference.h"
#include "vordix/ResourceStrings.h"
#include "vordix/windows/DialogLinks.h"
#include "vordix/windows/WinCommunication.h"
#include "vordix/windows/WinPreference.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>

using namespace testforms;

namespace {

class DialogTest : public FormsTest {
protected:
    // The base setup must run first: it installs the platform factory and registers WINDOW_FORM,
    // which createFromForm looks up. Only then can the window be built and marked open, ready to
    // own the dialogs the tests put over it.
    void SetUp() override
    {
        FormsTest::SetUp();
        window = std::make_unique<RecordingWindow<VORDIX_FENSTER>>();
        window->implementor()->createFromForm(WINDOW_FORM);
        window->markOpen();
    }
    // The window is destroyed before the base teardown restores XDG_CONFIG_HOME, so it still goes
    // while the test's own settings folder is in place.
    void TearDown() override
    {
        window.reset();
        FormsTest::TearDown();
    }

    // Finds a child of the dialog's widget by object name. It returns null when no object of type
    // T has that name. Where two objects share a name (h7_pictext), T decides which of them is
    // found.
    template <class T>
    static T* child(RecordingDialog& dialog, const char* name)
    {
        return dialog.win()->findChild<T*>(QString::fromLatin1(name));
    }

    // Runs f once the modal loop of the next show has started.
    static void whenShown(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

    // Owned by the fixture and reset in TearDown. Tests pass window.get() as a dialog's parent to
    // make that dialog modal, or cast its implementor to WIN_FENSTER to reach the Qt widget.
    std::unique_ptr<RecordingWindow<VORDIX_FENSTER>> window;
};

} // namespace

// Without a parent the dialog is Free. A command button both records its id and, through the
// default onCommand, ends the dialog with that id as the result.
TEST_F(DialogTest, ModelessDialogEndsWithTheIdOfTheButton)
{
    RecordingDialog dialog(DIALOG_FORM);
    ASSERT_NE(dialog.win(), nullptr);
    EXPECT_EQ(dialog.win()->kind(), WIN_DIALOG::Kind::Free);

    dialog.implementor()->show(); // returns at once
    EXPECT_TRUE(dialog.win()->isVisible());
    // initDialog runs on the first show.
    EXPECT_EQ(dialog.inits, 1);

    // APPLY is neither OK nor cancel, yet it still ends the dialog because endOnCommand is left
    // true.
    child<QAbstractButton>(dialog, "h7_apply")->click();
    EXPECT_EQ(dialog.commands, std::vector<int>{APPLY});
    EXPECT_EQ(dialog.implementor()->resultId(), APPLY);
    EXPECT_FALSE(dialog.win()->isVisible());
    EXPECT_EQ(dialog.closed, 1);

    // Shown again: initialised once only, the done flag cleared.
    dialog.implementor()->show();
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_FALSE(dialog.implementor()->isDone());
    EXPECT_TRUE(dialog.win()->isVisible());
}

// A modeless dialog (the help) opened from a modal one stands over it and
// takes input; opened alone again it blocks nothing.
TEST_F(DialogTest, AModelessDialogOpenedFromAModalOneCanBeUsed)
{
    // Given the window as parent, this dialog is Modal; help has no parent and so is Free.
    RecordingDialog modal(window.get(), DIALOG_FORM);
    RecordingDialog help(NO_CANCEL_FORM);
    help.endOnCommand = false;
    bool helpOnTop = false;
    whenShown([&] {
        help.implementor()->show(); // returns at once
        // Read while the modal loop runs. The free dialog must be the active modal widget, lifted
        // above the modal one rather than blocked by it.
        helpOnTop = QApplication::activeModalWidget() == help.win() && help.win()->isVisible();
        help.win()->close();
        // Clicking OK ends the modal loop, letting the outer show return.
        child<QAbstractButton>(modal, "okButton")->click();
    });
    modal.implementor()->show();
    EXPECT_TRUE(helpOnTop);
    // Shown again with no modal dialog open, help is NonModal and no widget is active modal. So it
    // was modal only while the other dialog ran.
    help.implementor()->show();
    EXPECT_EQ(help.win()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    help.win()->close();
}

// A click that comes before the first show reaches neither onCommand nor onClosed.
TEST_F(DialogTest, ButtonsBeforeTheFirstShowAreIgnored)
{
    RecordingDialog dialog(DIALOG_FORM);
    child<QAbstractButton>(dialog, "h7_apply")->click();
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(dialog.closed, 0);
}

// With a parent the dialog is Modal, and show blocks in its own loop. The click is queued by
// whenShown so that it happens inside that loop.
TEST_F(DialogTest, ModalDialogOverAWindowReturnsWhenAButtonEndsIt)
{
    RecordingDialog dialog(window.get(), DIALOG_FORM);
    ASSERT_EQ(dialog.win()->kind(), WIN_DIALOG::Kind::Modal);
    bool wasVisible = false;
    whenShown([&] {
        wasVisible = dialog.win()->isVisible();
        child<QAbstractButton>(dialog, "okButton")->click();
    });
    dialog.implementor()->show(); // runs the dialog's own loop
    EXPECT_TRUE(wasVisible);
    // OK carries the shared id 1, which becomes both resultId and the QDialog result.
    EXPECT_EQ(dialog.implementor()->resultId(), 1);
    EXPECT_EQ(dialog.win()->QDialog::result(), 1);
    EXPECT_FALSE(dialog.win()->isVisible());
    EXPECT_EQ(dialog.closed, 1);
}

// A dialog without a cancel button (the bid-value calculator, the help,
// the statistics, the about box) closes on Escape as its frame's close
// button would, standing alone or over a window.
TEST_F(DialogTest, EscapeClosesADialogWithoutCancelAsItsFrameWould)
{
    {
        // Standing alone the dialog is modeless. Escape hides it and reports one close but no
        // command.
        RecordingDialog alone(NO_CANCEL_FORM);
        alone.endOnCommand = false;
        alone.implementor()->show(); // modeless: returns at once
        ASSERT_TRUE(alone.win()->isVisible());
        QTest::keyClick(alone.win(), Qt::Key_Escape);
        EXPECT_FALSE(alone.win()->isVisible());
        EXPECT_EQ(alone.closed, 1);
        EXPECT_TRUE(alone.commands.empty());
    }
    {
        // Over a window the dialog is modal. If Escape failed to close it, endDialog(77) still
        // ends the loop so the test cannot hang, and the 77 would then show up in resultId.
        RecordingDialog over(window.get(), NO_CANCEL_FORM);
        over.endOnCommand = false;
        bool stillVisible = true;
        whenShown([&] {
            QTest::keyClick(over.win(), Qt::Key_Escape);
            stillVisible = over.win()->isVisible();
            if (stillVisible)
                over.implementor()->endDialog(77);
        });
        over.implementor()->show();
        EXPECT_FALSE(stillVisible);
        EXPECT_EQ(over.implementor()->resultId(), 1) << "as the frame: the OK id";
        EXPECT_EQ(over.closed, 1);
        EXPECT_TRUE(over.commands.empty());
    }
}

// Without a window manager X leaves the focus on the root window when a
// modal dialog closes: the window it was opened over takes it back, however
// the dialog ends, so that its keys work at once.
TEST_F(DialogTest, TheWindowUnderAModalDialogHasTheFocusAgainWhenItCloses)
{
    // The dynamic_cast reaches the Qt widget behind the window's implementor, which the platform
    // factory installed by FormsTest builds.
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    ASSERT_NE(host, nullptr);
    host->show();
    // Each ending uses a fresh dialog, and the host is made active again first, so focus from one
    // case does not carry into the next.
    for (const char* ending : {"Escape", "OK"}) {
        SCOPED_TRACE(ending);
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        RecordingDialog dialog(window.get(), DIALOG_FORM);
        whenShown([&] {
            if (std::string(ending) == "Escape")
                QTest::keyClick(dialog.win(), Qt::Key_Escape);
            else
                child<QAbstractButton>(dialog, "okButton")->click();
        });
        dialog.implementor()->show();
        // Lets focus changes posted during the close be handled before the active window is read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.win()->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), host);
    }
}

// A window beside the game window (the score sheet, the history) that goes
// gives the focus back to the window that had it when it opened.
TEST_F(DialogTest, AWindowBesideGivesTheFocusBackWhenItCloses)
{
    // A plain widget acts as the game window. It is active first, then the recording window takes
    // the focus, and hiding that window must hand the focus back to the widget.
    QWidget game;
    game.resize(400, 300);
    game.show();
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    auto* beside = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    ASSERT_NE(beside, nullptr);
    window->implementor()->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(beside));
    window->implementor()->hide();
    QCoreApplication::processEvents();
    // Hiding alone, with no dialog involved, must restore the focus.
    EXPECT_EQ(QApplication::activeWindow(), &game);
}

// A free dialog (the exercise list, the help) opened over the game window
// gives it the focus back however it ends, so that Ctrl+F works at once.
TEST_F(DialogTest, AFreeDialogGivesTheFocusBackHoweverItEnds)
{
    QWidget game;
    game.resize(400, 300);
    game.show();
    // Three ways to end the same free dialog: Escape, the frame's close, and a command button that
    // ends it through the default onCommand.
    const std::vector<std::pair<const char*, std::function<void(RecordingDialog&)>>> endings = {
        {"Escape", [](RecordingDialog& d) { QTest::keyClick(d.win(), Qt::Key_Escape); }},
        {"frame", [](RecordingDialog& d) { d.win()->close(); }},
        {"button", [](RecordingDialog& d) { child<QAbstractButton>(d, "h7_apply")->click(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        game.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
        // A fresh free dialog for each ending, opened while the game widget is active, so each
        // case starts from the same focus.
        RecordingDialog free(DIALOG_FORM);
        free.implementor()->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(free.win()));
        end(free);
        QCoreApplication::processEvents();
        EXPECT_FALSE(free.win()->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &game);
    }
}

TEST_F(DialogTest, FrameCloseGivesCancelOrOkAndRespectsADisabledButton)
{
    // Each case picks a form, whether cancel (id 2) is disabled first, and whether Escape or a
    // frame close is used.
    struct Case {
        const char* name;
        int form;
        bool disableCancel;
        bool escape;
        int expected; // -100: the close is refused
    };
    // With cancel present, either way of closing gives 2. With only OK it gives 1. A disabled
    // cancel keeps the dialog open for both Escape and close.
    const Case cases[] = {
        {"close with cancel", DIALOG_FORM, false, false, 2},
        {"Escape with cancel", DIALOG_FORM, false, true, 2},
        {"close with OK only", NO_CANCEL_FORM, false, false, 1},
        {"disabled cancel refuses", DIALOG_FORM, true, false, -100},
        {"disabled cancel refuses Escape", DIALOG_FORM, true, true, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDialog dialog(window.get(), c.form);
        // Id 2 is cancelButton's shared id, so this disables the button that a close would
        // otherwise imitate.
        if (c.disableCancel)
            dialog.implementor()->setControlState(2, VORDIX_DIALOG::OB_DISABLED);
        bool stillVisible = false;
        whenShown([&] {
            if (c.escape)
                QTest::keyClick(dialog.win(), Qt::Key_Escape);
            else
                dialog.win()->close();
            stillVisible = dialog.win()->isVisible();
            // When the close was refused, endDialog(77) ends the modal loop so show returns. The
            // refused cases then expect resultId 77 and no close.
            if (stillVisible)
                dialog.implementor()->endDialog(77);
        });
        dialog.implementor()->show();
        if (c.expected == -100) {
            EXPECT_TRUE(stillVisible);
            EXPECT_EQ(dialog.implementor()->resultId(), 77);
            EXPECT_EQ(dialog.closed, 0);
        } else {
            EXPECT_FALSE(stillVisible);
            EXPECT_EQ(dialog.implementor()->resultId(), c.expected);
            EXPECT_EQ(dialog.closed, 1);
        }
        // In no case does Escape or a frame close count as a command.
        EXPECT_TRUE(dialog.commands.empty());
    }
}

// The embedded form sets isEmbedded with xPosition -2 and yPosition -3. On a 640 by 480 host these
// give a centred place flush with the bottom; a 300 by 200 dialog, for example, lands at
// ((640-300)/2, 480-200) = (170, 280).
TEST_F(DialogTest, EmbeddedDialogLiesCentredAtTheBottomOfItsWindow)
{
    RecordingDialog dialog(window.get(), EMBEDDED_FORM);
    WIN_DIALOG* win = dialog.win();
    ASSERT_EQ(win->kind(), WIN_DIALOG::Kind::Embedded);
    auto* host = dynamic_cast<WIN_FENSTER*>(window->implementor().get());
    ASSERT_NE(host, nullptr);
    // The qualified call runs QWidget's resize, even if WIN_FENSTER declares one of its own.
    host->QWidget::resize(640, 480);
    window->show();

    dialog.implementor()->show(); // no loop of its own
    EXPECT_TRUE(win->isVisible());
    // Embedded means a plain child of the host widget, not a top-level window.
    EXPECT_FALSE(win->isWindow());
    EXPECT_EQ(win->parentWidget(), host);
    EXPECT_EQ(win->pos(), QPoint((640 - win->width()) / 2, 480 - win->height()));
    EXPECT_EQ(dialog.inits, 1);

    // setPosition resolves the codes the same way.
    win->move(0, 0);
    // The dialog is first moved to the corner so the check shows that setPosition itself moved it.
    // The arguments 15 and 25 are expected to give the same centred, bottom place.
    dialog.setPosition(15, 25);
    EXPECT_EQ(win->pos(), QPoint((640 - win->width()) / 2, 480 - win->height()));

    child<QAbstractButton>(dialog, "h7_apply")->click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(dialog.closed, 1);
    // An embedded dialog is initialised at every show.
    dialog.implementor()->show();
    // A free dialog counted one init over two shows, while the embedded one counts two.
    EXPECT_EQ(dialog.inits, 2);
}

TEST_F(DialogTest, PopupEndsWhenThePointerLeaves)
{
    RecordingDialog dialog(DIALOG_FORM);
    // Shown as a popup, the dialog has no parent.
    dialog.implementor()->showAsPopup();
    ASSERT_TRUE(dialog.win()->isVisible());
    // The cursor is put 50 pixels above and left of the dialog's corner first, so the pointer
    // really lies outside when Leave arrives. The popup then ends with result -1 and one close.
    QCursor::setPos(dialog.win()->mapToGlobal(QPoint(-50, -50)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dialog.win(), &leave);
    EXPECT_FALSE(dialog.win()->isVisible());
    EXPECT_EQ(dialog.implementor()->resultId(), -1);
    EXPECT_EQ(dialog.closed, 1);
}

TEST_F(DialogTest, ControlOperationsById)
{
    RecordingDialog dialog(DIALOG_FORM);
    // Commands must not end the dialog here. Combo and table changes raise commands, and the
    // dialog has to stay open for every later step.
    dialog.endOnCommand = false;
    VORDIX_DIALOG_imp& imp = *dialog.implementor();
    imp.show();

    // Combo: items from a resource string, current text matched ignoring case.
    ResourceStrings::instance().set(9500, L"Grand|Null|Ramsch");
    // "null" matches the item "Null" ignoring case, so the current index becomes 1.
    imp.setComboItems(COMBO, 9500, L"null");
    auto* combo = child<QComboBox>(dialog, "h7_combo");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(imp.getControlText(COMBO), L"Null");
    // Cleared because filling the combo may already have raised a command, and the next check
    // wants only the one from setCurrentIndex.
    dialog.commands.clear();
    imp.setCurrentIndex(COMBO, 2);
    EXPECT_EQ(dialog.commands, std::vector<int>{COMBO}); // the change reaches the owner

    // Table: rows 1-based, 0 without a current row.
    EXPECT_EQ(imp.getCurrentRow(TABLE), 0);
    // The rows differ in length, so the column count follows the longest row (3). Filling makes
    // the first row current, reported as 1.
    imp.setTableRows(TABLE, {{L"a", L"b"}, {L"c", L"d", L"e"}});
    auto* table = child<QTableWidget>(dialog, "h7_table");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("e"));
    EXPECT_EQ(imp.getCurrentRow(TABLE), 1);
    table->setCurrentCell(1, 0);
    // setCurrentCell(1, 0) is 0-based in Qt; read back 1-based it is 2.
    EXPECT_EQ(imp.getCurrentRow(TABLE), 2);
    // An id with no control gives 0, the same as having no current row.
    EXPECT_EQ(imp.getCurrentRow(UNNAMED), 0);

    // Slider.
    imp.setSlider(SLIDER, 0, 10, 7);
    EXPECT_EQ(imp.getSliderValue(SLIDER), 7);
    // 70 lies beyond the maximum of 10, and the slider clamps it to 10.
    imp.setSlider(SLIDER, 0, 10, 70);
    EXPECT_EQ(imp.getSliderValue(SLIDER), 10);
    EXPECT_EQ(imp.getSliderValue(UNNAMED), 0);

    // Button groups.
    EXPECT_EQ(imp.getCheckedButton(GROUP), -1);
    imp.checkGroupButton(GROUP, RADIO_B);
    EXPECT_EQ(imp.getCheckedButton(GROUP), RADIO_B);
    imp.uncheckGroup(GROUP);
    EXPECT_EQ(imp.getCheckedButton(GROUP), -1);
    EXPECT_EQ(imp.getCheckedButton(UNNAMED), -1); // a missing group is "nothing checked"
    // Group buttons are addressed by the group's id together with the button's id.
    imp.setGroupButtonState(GROUP, RADIO_A, VORDIX_DIALOG::OB_DISABLED);
    EXPECT_FALSE(child<QWidget>(dialog, "h7_radio_a")->isEnabled());
    imp.setGroupButtonText(GROUP, RADIO_A, L"Kreuz");
    EXPECT_EQ(child<QAbstractButton>(dialog, "h7_radio_a")->text(), QStringLiteral("Kreuz"));
    // A state given to a group id reaches every button in that group.
    imp.setControlState(GROUP_ONLY, VORDIX_DIALOG::OB_DISABLED);
    for (QAbstractButton* b : dialog.win()->findChild<QButtonGroup*>("h7_grouponly")->buttons())
        EXPECT_FALSE(b->isEnabled());

    // Check states apply to checkable buttons only.
    imp.setControlState(APPLY, VORDIX_DIALOG::OB_CHECKED);
    EXPECT_FALSE(imp.isChecked(APPLY));
    imp.setControlState(TOGGLE, VORDIX_DIALOG::OB_CHECKED);
    EXPECT_TRUE(imp.isChecked(TOGGLE));
    imp.setControlState(LABEL, VORDIX_DIALOG::OB_HIDDEN);
    EXPECT_TRUE(child<QWidget>(dialog, "h7_label")->isHidden());
    imp.setControlState(1, VORDIX_DIALOG::OB_DISABLED); // OK found by its shared id
    EXPECT_FALSE(child<QWidget>(dialog, "okButton")->isEnabled());

    // Texts: the button wins over a label of the same name.
    imp.setControlText(PICTURE_TEXT, L"Bube");
    EXPECT_EQ(child<QPushButton>(dialog, "h7_pictext")->text(), QStringLiteral("Bube"));
    EXPECT_TRUE(child<QLabel>(dialog, "h7_pictext")->text().isEmpty());
    // Non-ASCII text survives the round trip through the label.
    imp.setControlText(LABEL, L"Gr\u00fc\u00dfe");
    EXPECT_EQ(imp.getControlText(LABEL), L"Gr\u00fc\u00dfe");
    imp.setControlText(LINE, L"Anna");
    EXPECT_EQ(imp.getControlText(LINE), L"Anna");
    // Text set on an unknown id is dropped, and reads back empty.
    imp.setControlText(UNNAMED, L"nowhere");
    EXPECT_EQ(imp.getControlText(UNNAMED), L"");
    imp.setToolTip(APPLY, L"Hilfe");
    EXPECT_EQ(child<QWidget>(dialog, "h7_apply")->toolTip(), QStringLiteral("Hilfe"));

    // hasControl finds ids through the registered names, including cancel's shared id 2. UNNAMED
    // is registered under no name, so it is never found.
    EXPECT_TRUE(imp.hasControl(APPLY));
    EXPECT_TRUE(imp.hasControl(2));
    EXPECT_FALSE(imp.hasControl(UNNAMED));
    // The dialog has a native window.
    EXPECT_TRUE(imp.hasNativeWindow());
}

TEST_F(DialogTest, TableSelectionAndDoubleClickReachTheOwner)
{
    RecordingDialog dialog(window.get(), DIALOG_FORM);
    dialog.endOnCommand = false;
    dialog.implementor()->setTableRows(TABLE, {{L"a"}, {L"b"}}); // before the show: a command too
    EXPECT_EQ(dialog.commands, std::vector<int>{TABLE});
    auto* table = child<QTableWidget>(dialog, "h7_table");
    emit table->itemDoubleClicked(table->item(0, 0)); // before the show: ignored
    EXPECT_TRUE(dialog.doubleClicks.empty());

    // With endOnCommand back on, the double click inside the loop ends the dialog, and show
    // returns with the table's id as result.
    dialog.endOnCommand = true;
    whenShown([&] { emit table->itemDoubleClicked(table->item(1, 0)); });
    dialog.implementor()->show();
    EXPECT_EQ(dialog.doubleClicks, std::vector<int>{TABLE});
    EXPECT_EQ(dialog.implementor()->resultId(), TABLE);
}

TEST(DialogLinks, WhatALinkMayDo)
{
    // A temporary tree holds Ressourcen/Hilfe with one real page, a file outside the resources, a
    // link inside that points out to that file, and a sibling folder whose name starts with the
    // same prefix.
    QTemporaryDir folder;
    const QString resources = folder.filePath("Ressourcen");
    QDir().mkpath(resources + "/Hilfe");
    // Opening a QFile for writing creates an empty file; the temporary object closes it at the end
    // of the statement.
    QFile(resources + "/Hilfe/regeln.html").open(QIODevice::WriteOnly);
    QFile(folder.filePath("geheim.txt")).open(QIODevice::WriteOnly);
    // A link inside the resources that leads out, and a sibling sharing the prefix.
    QFile::link(folder.filePath("geheim.txt"), resources + "/Hilfe/verweis.txt");
    QDir().mkpath(folder.filePath("Ressourcen2"));
    QFile(folder.filePath("Ressourcen2/fremd.html")).open(QIODevice::WriteOnly);
    using LA = vordix::windows::LinkAction;
    struct Case {
        QString link;
        LA expected;
    };
    // Only lower-case app: links become commands. http and https links open only with a host,
    // mailto links open, and other schemes are ignored. A file link opens only when it names an
    // existing file that really lies inside the resources. So a climb through "..", a missing
    // file, a link leading out, the look-alike sibling and a bare relative name are all ignored.
    const Case cases[] = {
        {"app:460", LA::Command},
        {"APP:460", LA::Ignore}, // case-sensitive
        {"https://www.example.org/skat", LA::Open},
        {"http://www.example.org", LA::Open},
        {"mailto:skat@example.org", LA::Open},
        {"http:nohost", LA::Ignore},
        {"ftp://example.org/file", LA::Ignore},
        {"javascript:alert(1)", LA::Ignore},
        {"file:///etc/passwd", LA::Ignore},
        {QUrl::fromLocalFile(resources + "/Hilfe/regeln.html").toString(), LA::Open},
        {QUrl::fromLocalFile(resources + "/Hilfe/../../geheim.txt").toString(), LA::Ignore},
        {QUrl::fromLocalFile(resources + "/Hilfe/fehlt.html").toString(), LA::Ignore},
        {QUrl::fromLocalFile(resources + "/Hilfe/verweis.txt").toString(), LA::Ignore},
        {QUrl::fromLocalFile(folder.filePath("Ressourcen2/fremd.html")).toString(), LA::Ignore},
        {"regeln.html", LA::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        EXPECT_EQ(vordix::windows::classifyLink(c.link, resources), c.expected);
    }
}

TEST_F(DialogTest, AppLinksRunTheLabelsCommandOtherLinksOpenOutside)
{
    std::vector<QUrl> opened;
    // The desktop opener is swapped for a recorder that reports success; the previous opener is
    // put back at the end.
    const auto previous = WIN_COMMUNICATION::setDesktopOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    RecordingDialog dialog(DIALOG_FORM);
    dialog.implementor()->show();
    auto* link = child<QLabel>(dialog, "h7_link");

    // An outside link goes to the opener and neither counts as a command nor closes the dialog.
    // The javascript link is ignored, so only one URL is recorded.
    emit link->linkActivated("https://www.example.org/");
    emit link->linkActivated("javascript:alert(1)");
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_TRUE(dialog.win()->isVisible());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://www.example.org/"));

    // An app: link runs the label's own id as a command, which ends the dialog by default.
    emit link->linkActivated("app:start");
    EXPECT_EQ(dialog.commands, std::vector<int>{LINK});
    EXPECT_EQ(dialog.implementor()->resultId(), LINK);
    EXPECT_FALSE(dialog.win()->isVisible());
    WIN_COMMUNICATION::setDesktopOpener(previous);
}

TEST_F(DialogTest, PostedRecordsArriveInOnNotify)
{
    RecordingDialog dialog(DIALOG_FORM);
    dialog.implementor()->postMessage(PostedMessage::local("<SNM TYP=\"1\"/>"));
    EXPECT_TRUE(dialog.notes.empty()); // posting never waits
    // The note arrives only once the event loop runs.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.notes.size(), 1u);
    EXPECT_EQ(dialog.notes[0].text(), "<SNM TYP=\"1\"/>");
}

TEST_F(DialogTest, PositionIsRememberedForTheNextRunAndKeptOnScreen)
{
    // The available geometry excludes panels, and all the expected places are measured within it.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    {
        RecordingDialog dialog(DIALOG_FORM);
        dialog.implementor()->show();
        // By the end of this scope the place must be stored, since the reload below reads it back.
        dialog.win()->move(work.x() + 60, work.y() + 70);
    }
    CWindowPosition::reloadPositions(); // as at a new start
    {
        RecordingDialog dialog(DIALOG_FORM);
        dialog.implementor()->show();
        EXPECT_EQ(dialog.win()->pos(), QPoint(work.x() + 60, work.y() + 70));
        dialog.win()->move(-5, 300);
        // The move to x -5, y 300 is expected to be stored as 300: the upper half, where x is
        // packed, is zero and y sits in the low half.
        const auto packed = CWindowPosition::rememberedPosition(DIALOG_FORM);
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(*packed, 300u);
    }

    // A place beyond the right edge (another monitor, a smaller screen now).
    WIN_PREFERENCE(DIALOG_POSITIONS_KEY).writeNumber(std::to_wstring(int(DIALOG_FORM)), (1500 << 16) + 20);
    // The value written just above packs x 1500 into the upper 16 bits and y 20 into the low half.
    // After the reload, x is pulled in until the frame's right edge meets the work area's edge,
    // and y is kept unless it lies above the work area's top.
    CWindowPosition::reloadPositions();
    RecordingDialog dialog(DIALOG_FORM);
    // The frame width is read before show, for the expected right-edge clamp.
    const int frameWidth = dialog.win()->frameGeometry().width();
    dialog.implementor()->show();
    EXPECT_EQ(dialog.win()->x(), work.x() + work.width() - frameWidth);
    EXPECT_EQ(dialog.win()->y(), std::max(20, work.y()));
}

TEST_F(DialogTest, FreeDialogWithoutAPlaceIsCentred)
{
    // The fresh settings folder holds no place for this form, so the frame is centred in the work
    // area. A 1920 by 1080 area at the origin with a 300 by 220 frame, for example, gives (810,
    // 430).
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    RecordingDialog dialog(DIALOG_FORM);
    const QSize frame = dialog.win()->frameGeometry().size();
    dialog.implementor()->show();
    EXPECT_EQ(dialog.win()->pos(),
              QPoint(work.x() + (work.width() - frame.width()) / 2, work.y() + (work.height() - frame.height()) / 2));
}

TEST_F(DialogTest, CallsFromAWorkerThreadRunOnTheGuiThread)
{
    // The worker's set and get calls block until the GUI thread has handled them. The main thread
    // therefore pumps events in 10 ms slices until done is set, and only then joins.
    RecordingDialog dialog(DIALOG_FORM);
    dialog.endOnCommand = false;
    std::wstring text;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        dialog.implementor()->setControlText(LABEL, L"vom Arbeiter");
        text = dialog.implementor()->getControlText(LABEL);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    // The value read in the worker must be the one it set, so the get ran after the set.
    EXPECT_EQ(text, L"vom Arbeiter");
}

TEST_F(DialogTest, PictureControlsAndImages)
{
    RecordingDialog dialog(DIALOG_FORM);
    VORDIX_DIALOG_imp& imp = *dialog.implementor();
    imp.show();
    auto* picture = child<PixmapWidget>(dialog, "h7_picture");
    const QPoint corner = picture->mapToGlobal(QPoint(0, 0));
    // For a picture control, getControlScreenPos gives its global top-left corner together with
    // the 60 by 30 size set in the form. For any other control it gives an empty rectangle.
    EXPECT_EQ(imp.getControlScreenPos(PICTURE), (RECTANGLE{corner.x(), corner.y(), 60, 30}));
    EXPECT_EQ(imp.getControlScreenPos(LABEL), (RECTANGLE{})); // not a picture control

    // A label shows the picture the resource string names.
    QTemporaryDir dir;
    const QString file = dir.filePath("kreuz.png");
    // An 8 by 6 image is saved, and its path is given as resource string 9502. On a label the
    // pixmap takes that size; on a button it becomes the icon.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    ResourceStrings::instance().set(9502, file.toStdWString());
    imp.setControlImage(LABEL, 9502);
    EXPECT_EQ(child<QLabel>(dialog, "h7_label")->pixmap().size(), QSize(8, 6));
    imp.setControlImage(APPLY, 9502);
    EXPECT_FALSE(child<QAbstractButton>(dialog, "h7_apply")->icon().isNull());

    // A click on the picture is a command with its id.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.commands, std::vector<int>{PICTURE});
    EXPECT_EQ(imp.resultId(), PICTURE);
}
