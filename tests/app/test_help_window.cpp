// The help window on the offscreen platform: a page opened at a section
// (the network dialogs' "?") shows that section's heading at the top of the
// browser, in both languages; a page without one starts at its top.

#include "skat/shell/ShellDialogs.h"
#include "skat/ui/HelpPages.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/app/app_forms_suite.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kHelp = std::filesystem::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Hilfe";

class HelpWindow : public AppFormsSuite {
protected:
    // The page of the help in the language, as the application opens it.
    static void open(DIALOG_HELP& help, HelpPage page, bool english)
    {
        VORDIX_FOLDER folder;
        folder.setPath(WIN_FILEPATH::fromFsPath(kHelp));
        help.showFile(VORDIX_FILE(folder, helpFileOf(page, english)), topicOf(page), helpSectionOf(page));
    }

    static QTextBrowser* browser()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                if (auto* found = window->findChild<QTextBrowser*>())
                    return found;
        return nullptr;
    }

    // The text of the first block shown at the browser's top edge.
    static QString topLine(QTextBrowser& view) { return view.cursorForPosition(QPoint(10, 5)).block().text(); }
};

TEST_F(HelpWindow, TheNetworkDialogsHelpOpensAtTheNetworkSection)
{
    struct Case {
        bool english;
        const char* heading;
    };
    for (const Case& c : {Case{false, "Netzwerkspiel"}, Case{true, "Network game"}}) {
        SCOPED_TRACE(c.heading);
        DIALOG_HELP help;
        open(help, HelpPage::Network, c.english);
        QTextBrowser* view = browser();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return topLine(*view) == QString::fromUtf8(c.heading); }))
            << topLine(*view).toStdString();
        EXPECT_GT(view->verticalScrollBar()->value(), 0);

        // The program's help from the menu starts at the page's top.
        open(help, HelpPage::Program, c.english);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->value() == 0; }));
        help.implementor()->hide();
        QCoreApplication::processEvents();
    }
}

} // namespace
