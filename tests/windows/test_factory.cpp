// The platform factory and the program's message sink.

#include "guithread_support.h"

#include "vordix/Dialog.h"
#include "vordix/Folder.h"
#include "vordix/Preference.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/QtMessageSink.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinImplementorFactory.h"
#include "vordix/windows/WinScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using guitest::onGuiThread;
using guitest::pumpUntil;
using vordix::MessageAnswer;
using vordix::MessageButtons;
using vordix::MessageKind;

namespace {

// Every test starts with no platform application and a freshly installed WIN_IMPLEMENTORFACTORY.
// TearDown removes both again, so tests outside this fixture find no factory left behind.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An application left by an earlier test would make the first getApplication check fail.
        WIN_APPLICATION::destroyInstance();
        VORDIX_IMPLEMENTORFACTORY::installInstance(new WIN_IMPLEMENTORFACTORY);
    }
    void TearDown() override
    {
        WIN_APPLICATION::destroyInstance();
        VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    }
};

// Folders and preferences are new objects owned by the caller. The screen is one shared object
// that every call returns. The application is never made by the factory, which only reports it
// once WIN_APPLICATION::instance has created it.
TEST_F(FactoryTest, PlainAndProcessWideImplementors)
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    EXPECT_EQ(factory->getApplication(), nullptr); // never made by the factory

    std::unique_ptr<VORDIX_FOLDER_imp> folder(factory->createFolder());
    EXPECT_NE(dynamic_cast<WIN_FILEPATH*>(folder.get()), nullptr);
    std::unique_ptr<VORDIX_PREFERENCE_imp> preference(factory->createPreference());
    EXPECT_NE(preference, nullptr);

    // No unique_ptr here: the second call must return the same pointer, so the caller does not own
    // it.
    VORDIX_SCREEN_imp* screen = factory->createScreen();
    EXPECT_NE(dynamic_cast<WIN_SCREEN*>(screen), nullptr);
    EXPECT_EQ(factory->createScreen(), screen);

    auto* platform = WIN_APPLICATION::instance(WIN_APPLICATION::LanguageStore{});
    EXPECT_EQ(factory->getApplication(), platform);
}

// installDefault leaves an existing factory in place and returns it. Only after deleteInstance,
// when instance reports null, does it install a new one, which TearDown deletes.
TEST_F(FactoryTest, InstallDefaultKeepsAnInstalledFactory)
{
    auto* installed = VORDIX_IMPLEMENTORFACTORY::instance();
    EXPECT_EQ(WIN_IMPLEMENTORFACTORY::installDefault(), installed);
    VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    EXPECT_EQ(VORDIX_IMPLEMENTORFACTORY::instance(), nullptr);
    EXPECT_NE(WIN_IMPLEMENTORFACTORY::installDefault(), nullptr);
}

// A dialog-like widget object: built and destroyed on the GUI thread only.
class ProbeDialog : public QObject {
public:
    // Shared by all three workers and checked after they finish. Atomics let the constructor and
    // destructor count from any thread.
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> wrongThread{0};
    // The flag belongs to the worker that made the dialog and must outlive it. The worker keeps it
    // on its stack until after reset.
    explicit ProbeDialog(std::atomic<bool>* destroyedFlag) : destroyed(destroyedFlag)
    {
        if (!onGuiThread())
            ++wrongThread;
        ++alive;
    }
    ~ProbeDialog() override
    {
        if (!onGuiThread())
            ++wrongThread;
        --alive;
        *destroyed = true;
    }
    std::atomic<bool>* destroyed;
};

// Three workers each have createSharedOnGuiThread build a ProbeDialog while this thread, the GUI
// thread, pumps events. The object must already live on the GUI thread when the call returns. Its
// destroyed flag must be set as soon as reset returns, so the final release has waited for
// deletion on the GUI thread.
TEST(WidgetImplementors, CreatedFromWorkerExistOnReturnAndDieOnGuiThread)
{
    constexpr int workers = 3;
    std::atomic<int> finished{0};
    std::atomic<int> existedOnReturn{0};
    std::atomic<int> goneAfterRelease{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            std::atomic<bool> destroyed{false};
            auto dialog = vordix::windows::createSharedOnGuiThread<QObject, ProbeDialog>(
                [&] { return new ProbeDialog(&destroyed); });
            if (dialog && dialog->thread() == QCoreApplication::instance()->thread())
                ++existedOnReturn;
            dialog.reset();
            if (destroyed)
                ++goneAfterRelease; // deleted before the release returned
            ++finished;
        });
    }
    // Pumping has to come before join: the workers need this thread to build and delete their
    // objects, and joining first would block it.
    ASSERT_TRUE(pumpUntil([&] { return finished == workers; }));
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(existedOnReturn, workers);
    EXPECT_EQ(goneAfterRelease, workers);
    EXPECT_EQ(ProbeDialog::alive, 0);
    EXPECT_EQ(ProbeDialog::wrongThread, 0);
}

// A dialog made on a worker thread must have its widget built on the GUI thread. Leaving the inner
// scope must also delete the widget there before the worker goes on.
TEST_F(FactoryTest, DialogMadeOnWorkerIsBuiltAndDeletedOnGuiThread)
{
    constexpr int unregisteredForm = 9990; // a dialog without form: no controls
    std::atomic<bool> done{false};
    std::atomic<bool> builtOnGui{false};
    std::atomic<bool> deleted{false};
    bool deletedBeforeReturn = false;
    std::thread worker([&] {
        {
            VORDIX_DIALOG dialog(unregisteredForm);
            auto* widget = dynamic_cast<QObject*>(dialog.implementor().get());
            builtOnGui = widget && widget->thread() == QCoreApplication::instance()->thread();
            if (widget)
                QObject::connect(
                    widget, &QObject::destroyed, widget, [&] { deleted = onGuiThread(); }, Qt::DirectConnection);
        }
        deletedBeforeReturn = deleted;
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(builtOnGui);
    EXPECT_TRUE(deletedBeforeReturn);
}

// Records one call of the presenter: what was shown and whether it ran on the GUI thread.
struct Shown {
    MessageKind kind;
    QString caption;
    QString text;
    bool onGui;
};

// Each bar becomes a line break, so three parts give three lines.
TEST(QtMessageSinkTest, BarsBecomeLines)
{
    EXPECT_EQ(QtMessageSink::displayText(L"eins|zwei|drei"), QString("eins\nzwei\ndrei"));
    EXPECT_EQ(QtMessageSink::displayText(L"eins|zwei|drei").split('\n').size(), 3);
}

// A notice with only an Ok button from a worker returns Ok at once and queues the presentation for
// the GUI thread. shown is a shared_ptr copied into the presenter, so its vector lives as long as
// the queued call.
TEST(QtMessageSinkTest, NoticeFromWorkerDoesNotWaitForGui)
{
    auto shown = std::make_shared<std::vector<Shown>>();
    QtMessageSink sink([shown](MessageKind k, const QString& c, const QString& t, MessageButtons) {
        shown->push_back({k, c, t, onGuiThread()});
        return MessageAnswer::Ok;
    });
    MessageAnswer answer = MessageAnswer::Cancel;
    std::thread worker([&] { answer = sink.show(MessageKind::Error, L"SKAT", L"a|b", MessageButtons::Ok); });
    worker.join(); // returned although the GUI thread pumped nothing
    EXPECT_EQ(answer, MessageAnswer::Ok);
    // Nothing is shown yet, because this thread has pumped no events since the call.
    EXPECT_TRUE(shown->empty());
    ASSERT_TRUE(pumpUntil([&] { return !shown->empty(); }));
    EXPECT_TRUE((*shown)[0].onGui);
    EXPECT_EQ((*shown)[0].kind, MessageKind::Error);
    EXPECT_EQ((*shown)[0].caption, QString("SKAT"));
    // The bar in "a|b" arrives as a line break.
    EXPECT_EQ((*shown)[0].text, QString("a\nb"));
}

// The presenter answers Yes only on the GUI thread, so a Yes proves the worker's question was
// presented there. done being set only after pumping shows the worker waited for it.
TEST(QtMessageSinkTest, QuestionFromWorkerWaitsForTheAnswer)
{
    QtMessageSink sink([](MessageKind, const QString&, const QString&, MessageButtons) {
        return onGuiThread() ? MessageAnswer::Yes : MessageAnswer::Cancel;
    });
    std::atomic<bool> done{false};
    MessageAnswer answer = MessageAnswer::Cancel;
    std::thread worker([&] {
        answer = sink.show(MessageKind::Question, L"SKAT", L"Weiter?", MessageButtons::YesNo);
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer, MessageAnswer::Yes);
}

// While GUI calls are refused, each question gets the refusing button of its set: No for YesNo,
// Cancel for OkCancel. A notice still gets Ok, and the presenter is never called.
TEST(QtMessageSinkTest, RefusedQuestionGetsTheRefusingAnswer)
{
    vordix::windows::refuseGuiCalls(true);
    auto presented = std::make_shared<int>(0);
    QtMessageSink sink([presented](MessageKind, const QString&, const QString&, MessageButtons) {
        ++*presented;
        return MessageAnswer::Yes;
    });
    MessageAnswer yesNo = MessageAnswer::Yes, okCancel = MessageAnswer::Ok, notice = MessageAnswer::Cancel;
    std::thread worker([&] {
        yesNo = sink.show(MessageKind::Question, L"SKAT", L"?", MessageButtons::YesNo);
        okCancel = sink.show(MessageKind::Question, L"SKAT", L"?", MessageButtons::OkCancel);
        notice = sink.show(MessageKind::Error, L"SKAT", L"Ende", MessageButtons::Ok);
    });
    worker.join();
    QCoreApplication::processEvents(); // nothing was queued for a loop that has ended
    // Restored before the checks, so later tests see GUI calls allowed even when an expectation
    // fails.
    vordix::windows::refuseGuiCalls(false);
    EXPECT_EQ(yesNo, MessageAnswer::No);
    EXPECT_EQ(okCancel, MessageAnswer::Cancel);
    EXPECT_EQ(notice, MessageAnswer::Ok);
    EXPECT_EQ(*presented, 0);
}

// A path in a message stands whole on one line of the box, its blanks and
// hyphens included, as far as the screen has room: on a line of its own
// (the program's messages put it there, the file need not exist) and
// inside a sentence (a file on the disk), German and English; the box
// breaks the other lines between words and no line is wider than the box.
// The file lies in a short folder of its own: under the temporary folder
// of a clone deep in the disk its path in the sentence would be wider than
// the screen, which has the box break it.
TEST(QtMessageSinkTest, APathStaysWholeOnOneLineOfTheBox)
{
    // A short folder of its own, with a non-ASCII name, keeps the path in the sentence narrower
    // than the screen.
    QTemporaryDir home(QStringLiteral("/tmp/skat-Jürgen-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    const std::wstring kept = L"/home/Jürgen Müller/.local/share/SKAT/Spiellisten/Aktuell 2026-12-15 03.08.skt";
    const std::wstring onDisk = (home.path() + QStringLiteral("/Meine Liste - 2.skt")).toStdWString();
    QFile file(QString::fromStdWString(onDisk));
    // An empty file is enough: the case needs only a path that exists on the disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        std::wstring text;
        std::wstring path;
    };
    const Case cases[] = {
        {"de",
         L"Die Spiele, die bisher in Aktuell.skt standen, sind in einer eigenen Spielliste aufbewahrt:|" + kept
             + L"|Du kannst sie im Menü Spiel mit Öffnen laden. Die neue Spielliste beginnt leer.",
         kept},
        {"en",
         L"The games Aktuell.skt held until now are kept in a score sheet of their own:|" + kept
             + L"|You can load it from the Game menu with Open. The new score sheet begins empty.",
         kept},
        {"in a sentence", L"Die Spielliste kann nicht gelesen werden.|Es geht mit der Liste " + onDisk + L" weiter.",
         onDisk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        int labelWidth = 0;
        int boxWidth = 0;
        QFontMetricsF metrics(QApplication::font());
        // Fires inside the box's own event loop once show has opened it. It reads the label's
        // lines, widths and font, then clicks Ok so that show returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines = label->text().split(QLatin1Char('\n'));
            labelWidth = label->contentsRect().width();
            boxWidth = box->width();
            metrics = QFontMetricsF(label->font());
            // Screenshots are saved only when the variable names a folder, and only for the cases
            // that put the path on a line of its own.
            if (const char* folder = std::getenv("SKAT_SCREENSHOT_DIR"); folder && c.path == kept)
                box->grab().save(
                    QString::fromStdString(std::string(folder) + "/message-with-a-path-" + c.name + ".png"));
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageSink sink;
        sink.show(MessageKind::Information, L"SKAT", c.text, MessageButtons::Ok);
        const QString path = QString::fromStdWString(c.path);
        // Some line must contain the path whole. If the box broke it, no line would.
        const auto holding =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(path); });
        EXPECT_NE(holding, lines.end()) << "the path broken: " << lines.join(QLatin1Char('|')).toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), labelWidth) << "broken again by the box: " << line.toStdString();
        EXPECT_LE(boxWidth, QApplication::primaryScreen()->availableGeometry().width());
    }
}

// The timer clicks No in the real box, so show must return No. The text must show the bar as a
// line break, and the title must carry the caption.
TEST(QtMessageSinkTest, RealMessageBoxShowsTextAndAnswers)
{
    QString seenText, seenTitle;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    QtMessageSink sink;
    EXPECT_EQ(sink.show(MessageKind::Question, L"SKAT", L"Neue|Liste?", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(seenText, QString("Neue\nListe?"));
    EXPECT_EQ(seenTitle, QString("SKAT"));
}

// Another program destroys the box's window (X lets any client): the box
// comes back in a new window and still waits for its answer.
TEST(QtMessageSinkTest, ABoxWhoseWindowIsDestroyedComesBackForItsAnswer)
{
    // Holds the native window id the box had each time it was seen.
    std::vector<WId> windows;
    QTimer driver;
    // Every 10 ms the driver skips any box it has already seen in the same window. The first
    // window is reported lost; the box's next window gets its answer with a click on Yes.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || (!windows.empty() && box->internalWinId() == windows.back()))
            return;
        windows.push_back(box->internalWinId());
        if (windows.size() == 1)
            box->findChild<LostWindowWatch*>()->windowLost();
        else
            box->button(QMessageBox::Yes)->click();
    });
    driver.start(10);
    QtMessageSink sink;
    EXPECT_EQ(sink.show(MessageKind::Question, L"SKAT", L"Tisch schließen?", MessageButtons::YesNo),
              MessageAnswer::Yes);
    // One id for the first window and one for the window it came back in.
    ASSERT_EQ(windows.size(), 2u) << "it came back once";
    EXPECT_NE(windows[1], 0u);
    // After the answer no modal box may be left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

namespace {

// Without a window manager nobody gives the focus back when a box closes:
// the window the box was opened over has it again, and a program that had
// no active window is not brought to the front by a notice.
TEST(QtMessageSinkTest, TheWindowUnderTheBoxHasTheFocusAgainWhenItCloses)
{
    // The window is either made active before the box opens or left with no window active at all.
    // Afterwards the same state must hold.
    for (const bool windowWasActive : {true, false}) {
        SCOPED_TRACE(windowWasActive ? "window active" : "no window active");
        QWidget window;
        window.resize(400, 300);
        window.show();
        if (windowWasActive) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        } else {
            // Clearing the active window makes the notice open over a program that has no active
            // window.
            QApplication::setActiveWindow(nullptr);
        }
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageSink sink;
        sink.show(MessageKind::Information, L"SKAT", L"Hinweis", MessageButtons::Ok);
        // Lets the activation that follows the closing box take effect before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), windowWasActive ? &window : nullptr);
    }
}

} // namespace
