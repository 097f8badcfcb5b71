// The button that comes to lie under the resting pointer takes no press
// until the pointer moved: a click meant for what lay there before does not
// act on it. A dialog that comes back as a dialog of its own closes by a
// press at that very place (the settings after their picture picker's
// "OK", where their "Schließen" lies) takes the next press all the same.
#include "vordix/windows/ClickThroughGuard.h"

#include <QCursor>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

std::int64_t now = 0;

struct FixedClock {
    FixedClock()
    {
        ClickThroughGuard::setClock([] { return now; });
    }
    ~FixedClock() { ClickThroughGuard::setClock(nullptr); }
};

// A dialog whose one button lies at the same place of the screen as the
// other dialogs' buttons.
struct OneButtonDialog {
    explicit OneButtonDialog(QWidget* parent) : dialog(parent)
    {
        dialog.setGeometry(200, 200, 300, 200);
        button = new QPushButton(QStringLiteral("Schließen"), &dialog);
        button->setGeometry(100, 150, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        guard = new ClickThroughGuard(dialog);
    }
    void show()
    {
        dialog.show();
        guard->dialogShown(); // as the dialog's show event tells it
    }
    void click() { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    QDialog dialog;
    QPushButton* button = nullptr;
    ClickThroughGuard* guard = nullptr;
    int clicks = 0;
};

} // namespace

TEST(ClickThroughGuard, ADialogBackFromADialogOfItsOwnTakesThePressWhereThatOneClosed)
{
    struct Row {
        const char* name;
        bool childOfTheFirst; // the closing dialog is the first one's own
        int clicks;           // the first dialog's button takes them
    };
    const Row rows[] = {
        {"back from its own dialog", true, 1},
        {"shown where another window was pressed", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FixedClock clock;
        now = 1000;
        OneButtonDialog first(nullptr);
        OneButtonDialog closing(row.childOfTheFirst ? &first.dialog : nullptr);
        closing.show();
        now += 2000;
        QCursor::setPos(closing.button->mapToGlobal(closing.button->rect().center()));
        closing.click();
        ASSERT_EQ(closing.clicks, 1);
        closing.dialog.hide();
        // The first dialog shows with its button under the pointer that rests there.
        first.show();
        ASSERT_EQ(first.button->mapToGlobal(first.button->rect().center()), QCursor::pos());
        now += 2000; // long enough to see it: not too soon
        first.click();
        EXPECT_EQ(first.clicks, row.clicks);
        // Once the pointer moved, its button takes the press either way.
        QTest::mouseMove(first.button, first.button->rect().topLeft() + QPoint(3, 3));
        QCursor::setPos(first.button->mapToGlobal(first.button->rect().topLeft() + QPoint(3, 3)));
        QTest::mouseClick(first.button, Qt::LeftButton, {}, first.button->rect().topLeft() + QPoint(3, 3));
        EXPECT_EQ(first.clicks, row.clicks + 1);
    }
}
