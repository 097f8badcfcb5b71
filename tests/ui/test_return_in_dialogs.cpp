// Return in the program's framed dialogs without a cancel button does what
// shows that it does, or nothing: as a dialog opens no push button has the
// keys unseen (the about box opened the help, the picture picker its file
// chooser), only the default button takes Return then (the form's, else the
// dialog's OK, each shown as the default); once Tab moved the keys onto a
// button, its focus shows and Return presses it.

#include "tests/ui/form_test_suite.h"
#include "vordix/Dialog.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/WinDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Notes the commands of a dialog shown over nothing, and ends on none.
class RecordingDialog : public VORDIX_DIALOG {
public:
    explicit RecordingDialog(int formId) : VORDIX_DIALOG(static_cast<VORDIX_DIALOG*>(nullptr), formId) { }
    void onCommand(int id) override { commands.push_back(id); }
    WIN_DIALOG* win() const { return dynamic_cast<WIN_DIALOG*>(implementor().get()); }
    std::vector<int> commands;
};

class ReturnInDialogs : public FormTestSuite { };

// What Return presses as each framed dialog without a cancel button opens:
// the name of its default button, the one button shown as the default, or
// nothing, and no button is shown as the default then.
const std::map<int, const char*> RETURN_AT_OPENING = {
    {16, "F_opt_ok"},           // settings: its OK
    {105, nullptr},             // about: not "Programm-Hilfe"
    {112, "F_jn_nein"},         // yes or no: "Nein", as it shows
    {141, "F_akt_ok"},          // active players: its OK
    {158, "F_ein_ok"},          // table settings: its OK
    {212, "F_abbr_abr"},        // the quit question: "Zurück", as it shows
    {215, nullptr},             // help
    {230, nullptr},             // high scores: not "Löschen"
    {282, nullptr},             // computer logic: not "Laden"
    {296, "F_lkp_ok"},          // list complete: its OK
    {304, "Sheet_jn_nein"},     // yes or no over a dialog: "Nein"
    {365, "F_ubg_nachspielen"}, // exercise games: the form's default
    {370, nullptr},             // bid-value calculator
    {391, "F_haw_schliessen"},  // heuristics: its only button
    {408, "F_ImagePicker_OK"},  // picture picker: its OK, not "Bild wählen..."
    {420, nullptr},             // game history
};

TEST_F(ReturnInDialogs, ReturnPressesWhatShowsOrNothing)
{
    for (const auto& [formId, create] : FormRegistry::dialogForms()) {
        RecordingDialog dialog(formId);
        WIN_DIALOG* win = dialog.win();
        ASSERT_NE(win, nullptr) << formId;
        if (win->kind() == WIN_DIALOG::Kind::Embedded || win->findControl<QAbstractButton>(2))
            continue;
        SCOPED_TRACE(win->objectName().toStdString() + " (" + std::to_string(formId) + ")");
        const auto row = RETURN_AT_OPENING.find(formId);
        ASSERT_NE(row, RETURN_AT_OPENING.end()) << "a framed dialog without cancel missing from the table";
        const std::vector<int> atOpening =
            row->second ? std::vector{ControlIds::idOf(QString::fromLatin1(row->second))} : std::vector<int>{};
        const auto keys = [] { return QApplication::focusWidget(); };
        // Opened twice: the second time after the keys were on a button.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening == 1 ? "first opening" : "opened again");
            dialog.commands.clear();
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(win));
                // No push button has the keys unseen, but the one shown as the default.
                if (auto* button = qobject_cast<QPushButton*>(keys())) {
                    EXPECT_TRUE(button->isDefault()) << "keys on " << button->objectName().toStdString();
                }
                // And only the button Return presses is shown as the default.
                for (const QPushButton* button : win->findChildren<QPushButton*>()) {
                    if (button->isDefault() && button->isVisible()) {
                        EXPECT_EQ(atOpening, std::vector{ControlIds::idOf(button->objectName())})
                            << button->objectName().toStdString() << " looks like the default";
                    }
                }
                QTest::keyClick(keys() ? keys() : win, Qt::Key_Return);
                EXPECT_EQ(dialog.commands, atOpening);
                // Tab shows where the keys are; on a push button Return presses
                // it, unless the form keeps Return off it (a help button).
                dialog.commands.clear();
                QTest::keyClick(keys() ? keys() : win, Qt::Key_Tab);
                EXPECT_TRUE(win->testAttribute(Qt::WA_KeyboardFocusChange));
                if (auto* button = qobject_cast<QPushButton*>(keys()); button && win->isVisible()) {
                    QTest::keyClick(button, Qt::Key_Return);
                    const std::vector<int> pressed{ControlIds::idOf(button->objectName())};
                    EXPECT_EQ(dialog.commands, button->autoDefault() ? pressed : std::vector<int>{})
                        << button->objectName().toStdString();
                }
                if (win->isVisible())
                    win->done(0);
            });
            dialog.implementor()->show();
        }
    }
}

} // namespace
