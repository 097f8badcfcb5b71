// The common file dialogs on Qt: filters in the program's language, the
// chosen path split into folder and name, a bare name given the kind's
// extension, the caller's check before the question to replace a file, and
// dialogs cancelled from outside.

#include "vordix/File.h"
#include "vordix/windows/QtFileDialogs.h"
#include "vordix/windows/WinApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

namespace {

WIN_APPLICATION::LanguageStore english()
{
    WIN_APPLICATION::LanguageStore store;
    store.read = [] { return std::optional<std::wstring>(L"English"); };
    return store;
}

VORDIX_FILE fileIn(const std::wstring& folderPath, std::wstring name = {})
{
    VORDIX_FOLDER folder;
    folder.setPath(folderPath);
    return VORDIX_FILE(folder, std::move(name));
}

TEST(QtFileDialog, SaveStoresFourFolderLevelsAndName)
{
    WIN_APPLICATION::destroyInstance();
    WIN_APPLICATION::instance(english());
    QTemporaryDir root;
    const QString deep = root.filePath("eins/zwei/drei/vier");
    ASSERT_TRUE(QDir().mkpath(deep));

    QStringList filters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(deep + "/list.skt");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    VORDIX_FILE file = fileIn(root.path().toStdWString());
    ASSERT_TRUE(vordix::showFileDialog(nullptr, vordix::FILE_KIND_GAME_LISTS, file, L"Speichern", true));
    EXPECT_EQ(file.folder().path(), (deep + "/").toStdWString());
    EXPECT_EQ(file.name(), L"list.skt");
    EXPECT_EQ(filters, (QStringList{"Game lists (*.skt)", "All files (*.*)"}));
    WIN_APPLICATION::destroyInstance();
}

TEST(QtFileDialog, CancelLeavesTheFileAlone)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    VORDIX_FILE file = fileIn(L"/tmp", L"alt.krt");
    EXPECT_FALSE(showQtFileDialog(nullptr, vordix::FILE_KIND_DISTRIBUTIONS, file, L"Laden", false));
    EXPECT_EQ(file.folder().path(), L"/tmp/");
    EXPECT_EQ(file.name(), L"alt.krt");
}

// A name typed without an extension is saved under the kind's.
TEST(QtFileDialog, ABareNameTakesTheKindsExtension)
{
    QTemporaryDir root;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile("Netzwerk");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    VORDIX_FILE file = fileIn(root.path().toStdWString());
    ASSERT_TRUE(showQtFileDialog(nullptr, vordix::FILE_KIND_GAME_LISTS, file, L"Speichern", true));
    EXPECT_EQ(file.name(), L"Netzwerk.skt");
}

// The caller's check refuses a name before the dialog asks whether to
// replace that file, and the dialog stays open for another name; a name it
// takes that names a file meets the question.
TEST(QtFileDialog, TheCallersCheckComesBeforeTheQuestionToReplace)
{
    QTemporaryDir root;
    for (const char* name : {"Aktuell.skt", "Alt.skt"}) {
        QFile existing(root.filePath(name));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    std::vector<std::wstring> checked;
    bool questionBeforeCheck = false;
    const vordix::ScopedSaveNameCheck check([&](const VORDIX_FILE& chosen) {
        checked.push_back(chosen.name());
        questionBeforeCheck |= qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        return chosen.name() != L"Aktuell.skt";
    });
    bool stayedOpen = false;
    QString question;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile("Aktuell"); // bare: the check sees the extension given
        QMetaObject::invokeMethod(dialog, "accept");
        stayedOpen = dialog->isVisible();
        // The question to replace the other file comes once the check took it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        dialog->selectFile("Alt.skt");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    VORDIX_FILE file = fileIn(root.path().toStdWString());
    ASSERT_TRUE(showQtFileDialog(nullptr, vordix::FILE_KIND_GAME_LISTS, file, L"Speichern", true));
    EXPECT_EQ(checked, (std::vector<std::wstring>{L"Aktuell.skt", L"Alt.skt"}));
    EXPECT_FALSE(questionBeforeCheck);
    EXPECT_TRUE(stayedOpen) << "a refused name leaves the dialog open";
    EXPECT_TRUE(question.contains("Alt.skt")) << question.toStdString();
    EXPECT_EQ(file.name(), L"Alt.skt");
}

// The list of files in the open and the save dialog, in German and in
// English, on the smallest screen the program takes: every column (a long
// name, the size, the kind, the date) shows its text whole inside the list,
// and sizes, kinds and dates are written in the program's language.
TEST(QtFileDialog, TheListShowsEveryColumnWholeInTheProgramsLanguage)
{
    QTemporaryDir root;
    const QString longName = QStringLiteral("Spielliste vom Vereinsabend im Dezember.skt");
    const QDateTime written(QDate(2026, 5, 3), QTime(14, 5));
    for (const QString& name : {QStringLiteral("Aktuell.skt"), longName}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spielliste DokumentVersion=\"2\">\n");
        file.write(QByteArray(8200, ' '));
        file.write("\n</Spielliste>\n");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        bool english;
        QString size, kind, date;
    } languages[] = {
        {false, QStringLiteral("8,09 KiB"), QStringLiteral("XML-Dokument"), QStringLiteral("03.05.26 14:05")},
        {true, QStringLiteral("8.09 KiB"), QStringLiteral("XML document"), QStringLiteral("03/05/2026 14:05")}};
    for (const auto& language : languages)
        for (const bool save : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (language.english ? "English" : "German") << (save ? ", save" : ", open"));
            WIN_APPLICATION::destroyInstance();
            WIN_APPLICATION::LanguageStore store;
            store.read = [&] { return std::optional<std::wstring>(language.english ? L"English" : L"Deutsch"); };
            WIN_APPLICATION::instance(store);
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
                QTest::qWait(50);
                EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << "the dialog lies on the screen";
                const QHeaderView* header = list->header();
                const QFontMetrics metrics(list->font());
                for (int row = 0; row < 2; ++row)
                    for (int column = 0; column < 4; ++column) {
                        const QModelIndex cell = list->model()->index(row, column, list->rootIndex());
                        const QString text = cell.data().toString();
                        SCOPED_TRACE(text.toStdString());
                        const QString expected[] = {text, language.size, language.kind, language.date};
                        EXPECT_EQ(text.toStdString(), expected[column].toStdString());
                        const QRect shown = list->visualRect(cell);
                        EXPECT_GE(shown.left(), 0);
                        EXPECT_LE(shown.right(), list->viewport()->width()) << "the column reaches past the list";
                        // Room for the text beside the icon the name has.
                        const int icon = column == 0 ? list->iconSize().width() + 8 : 0;
                        EXPECT_LE(metrics.horizontalAdvance(text) + icon, header->sectionSize(column))
                            << "cut to " << header->sectionSize(column) << " px";
                    }
                seen = true;
                dialog->reject();
            });
            VORDIX_FILE file = fileIn(root.path().toStdWString(), L"Aktuell.skt");
            EXPECT_FALSE(showQtFileDialog(nullptr, vordix::FILE_KIND_GAME_LISTS, file, L"Spielliste", save));
            EXPECT_TRUE(seen);
        }
    WIN_APPLICATION::destroyInstance();
}

// A dialog whose purpose has gone is closed from outside as cancelled.
TEST(QtFileDialog, CancelledFromOutside)
{
    const auto previous = vordix::setFileDialogCanceller(cancelQtFileDialogs);
    bool open = false;
    QTimer::singleShot(0, [&] {
        open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        vordix::cancelFileDialogs();
    });
    VORDIX_FILE file = fileIn(L"/tmp", L"alt.skt");
    EXPECT_FALSE(showQtFileDialog(nullptr, vordix::FILE_KIND_GAME_LISTS, file, L"Speichern", true));
    EXPECT_TRUE(open);
    EXPECT_EQ(file.name(), L"alt.skt");
    vordix::setFileDialogCanceller(previous);
}

} // namespace
