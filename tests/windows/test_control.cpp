/*
 * Checks the Windows control implementor against a window's client widget: ids, the edit field and
 * label it creates there, text and position passed through the control, and what happens when a
 * widget, the control or the window goes away first. SetUp builds the window from the test form
 * and takes its client; win() reaches a control's WIN_CONTROL implementor.
 */
#include "test_dialog_forms.h"

#include "vordix/Control.h"
#include "vordix/windows/WinControl.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace testforms;

namespace {

class ControlTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        window = std::make_unique<RecordingWindow<VORDIX_FENSTER>>();
        window->implementor()->createFromForm(WINDOW_FORM);
        client = dynamic_cast<WIN_FENSTER*>(window->implementor().get())->clientWidget();
    }
    void TearDown() override
    {
        window.reset();
        FormsTest::TearDown();
    }
    static WIN_CONTROL* win(VORDIX_CONTROL& control) { return dynamic_cast<WIN_CONTROL*>(control.implementor().get()); }

    std::unique_ptr<RecordingWindow<VORDIX_FENSTER>> window;
    ClientFenster* client = nullptr;
};

} // namespace

TEST_F(ControlTest, IdsCountUpAndNameTheWidgets)
{
    VORDIX_CONTROL first;
    VORDIX_CONTROL second;
    EXPECT_GT(win(first)->id(), 2000);
    // Ids start above 2000 and each new control takes the next one, so two controls made in a row
    // differ by one.
    EXPECT_EQ(win(second)->id(), win(first)->id() + 1);

    win(first)->createEditField(client, QRect(1, 2, 80, 20));
    // Widget names are edit_ or label_ followed by the control's id.
    EXPECT_EQ(win(first)->editField()->objectName(), QStringLiteral("edit_%1").arg(win(first)->id()));
    EXPECT_EQ(win(first)->editField()->geometry(), QRect(1, 2, 80, 20));
    win(second)->createLabel(client, QRect(0, 0, 50, 20));
    EXPECT_EQ(win(second)->label()->objectName(), QStringLiteral("label_%1").arg(win(second)->id()));
    EXPECT_TRUE(win(second)->label()->wordWrap());
}

TEST_F(ControlTest, TextOfEditFieldLabelAndEmptyControl)
{
    VORDIX_CONTROL control;
    // With no widget yet, getText gives an empty string, and setText and show are called with
    // nothing to act on.
    EXPECT_EQ(control.getText(), L""); // nothing to show yet
    control.setText(L"ignored");
    control.show();

    win(control)->createEditField(client, QRect(0, 0, 80, 20));
    control.setText(L"Spieler 1");
    EXPECT_EQ(control.getText(), L"Spieler 1");
    control.move(30, 40);
    EXPECT_EQ(win(control)->editField()->pos(), QPoint(30, 40));

    win(control)->createLabel(client, QRect(0, 0, 80, 20));
    // Creating a label replaces the edit field: the edit pointer turns null and text now goes to
    // the label.
    EXPECT_EQ(win(control)->editField(), nullptr);
    control.setText(L"Kreuz Bube");
    EXPECT_EQ(control.getText(), L"Kreuz Bube");
    control.hide();
    EXPECT_TRUE(win(control)->label()->isHidden());
}

TEST_F(ControlTest, ALabelReplacingAnEditFieldStopsItsReports)
{
    VORDIX_CONTROL control;
    win(control)->createEditField(client, QRect(0, 0, 80, 20));
    QPointer<QPlainTextEdit> edit = win(control)->editField();
    const int id = win(control)->id();
    ASSERT_TRUE(client->hasEditControl(id));

    win(control)->createLabel(client, QRect(0, 0, 80, 20));
    EXPECT_TRUE(edit.isNull());
    // The QPointer turning null shows the edit widget was deleted, and its id is no longer
    // registered with the client.
    EXPECT_FALSE(client->hasEditControl(id));
    client->onTextChangedInEditControl(id); // a late report finds nobody
    EXPECT_TRUE(window->messages.empty());
}

TEST_F(ControlTest, DestroyingTheControlOrItsWindowFirstIsSafe)
{
    auto control = std::make_unique<VORDIX_CONTROL>();
    win(*control)->createEditField(client, QRect(0, 0, 80, 20));
    const int id = win(*control)->id();
    control.reset();
    // Destroying the control removes its id from the client.
    EXPECT_FALSE(client->hasEditControl(id));

    VORDIX_CONTROL survivor;
    win(survivor)->createEditField(client, QRect(0, 0, 80, 20));
    window.reset(); // the window and its widgets go first
    // When the window goes first its widgets go with it; the control then has no edit field, and
    // setText leaves getText empty.
    EXPECT_EQ(win(survivor)->editField(), nullptr);
    survivor.setText(L"niemand");
    EXPECT_EQ(survivor.getText(), L"");
}
