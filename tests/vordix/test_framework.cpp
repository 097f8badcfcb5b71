// The platform-neutral framework classes against a fake implementor
// factory: forwarding rules, the open-window and open-dialog registries,
// the event record and the posted-message record.

#include "tests/support/CountingApplication.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/Application.h"
#include "vordix/Bitmap.h"
#include "vordix/Dialog.h"
#include "vordix/Fenster.h"
#include "vordix/Folder.h"
#include "vordix/Hauptfenster.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/Message.h"
#include "vordix/MessageBox.h"
#include "vordix/MessageSink.h"
#include "vordix/PostedMessage.h"
#include "vordix/Screen.h"
#include "vordix/Sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::CountingApplication;

// Records what reaches the implementors.
struct Journal {
    // Records calls in the order the fakes saw them. The tests compare the whole list, so calls a
    // fake does not record never appear in it.
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
};

// Records only close, show, move, resize, control geometry, repaint and update. visible feeds
// isVisible, so a test can make an open window report that it is hidden.
class FakeWindow : public virtual VORDIX_FENSTER_imp {
public:
    explicit FakeWindow(Journal& j) : journal(j) { }
    void createFromForm(int) override { }
    void close() override { journal.add("close"); }
    void show() override { journal.add("show"); }
    void hide() override { }
    void move(int x, int y) override { journal.add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void resize(int w, int h) override { journal.add("resize " + std::to_string(w) + "," + std::to_string(h)); }
    void setTitle(const std::wstring&) override { }
    void embedInScrollArea(VORDIX_VIEW*, int, int, int, int) override { }
    void setSizingHandler(SizingHandler) override { }
    void enableAction(int, bool) override { }
    void setFixedSize(int, int, int, int) override { }
    void setFocus(VORDIX_VIEW*) override { }
    void showControl(int) override { }
    void hideControl(int) override { }
    void setControlGeometry(int id, int, int, int, int) override { journal.add("geometry " + std::to_string(id)); }
    void setControlText(int, const std::wstring&) override { }
    void bringToFront() override { }
    // Records whether the owner's repainting flag is set during the forwarded call. getOwner must
    // not be null here.
    void repaintRect(int, int, int, int) override
    {
        journal.add(std::string("repaint ") + (getOwner()->isRepainting() ? "flagged" : "unflagged"));
    }
    void updateRectNow(int, int, int, int) override { }
    // Records the rectangle as passed. updateAllWindows sends 0,0,-1,-1.
    void updateRect(int x, int y, int w, int h) override
    {
        journal.add("update " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + ","
                    + std::to_string(h));
    }
    bool isVisible() override { return visible; }
    // Returns a non-zero rectangle, so it differs from the empty RECTANGLE that a window without
    // an implementor is expected to give.
    RECTANGLE mapToGlobal() override { return {1, 2, 3, 4}; }
    RECTANGLE getFrameGeometry() override { return {}; }
    int getSystemMetric() override { return 0; }
    RECTANGLE getVisibleRect(VORDIX_VIEW*) override { return {}; }

    Journal& journal;
    bool visible = true;
};

// Adds recording of menu calls to the window fake. Menu states are recorded as integers, so
// MENU_OFF and MENU_ON show up as 0 and 1.
class FakeMainWindow : public FakeWindow, public VORDIX_HAUPTFENSTER_imp {
public:
    using FakeWindow::FakeWindow;
    void createMenuBar(int) override { }
    void enableMenuItem(int id, int state) override
    {
        journal.add("enable " + std::to_string(id) + "=" + std::to_string(state));
    }
    void checkMenuItem(int id, int state) override
    {
        journal.add("check " + std::to_string(id) + "=" + std::to_string(state));
    }
    void setMenuItemText(int, const std::wstring&) override { }
    bool eventsEnabled() override { return true; }
};

// Keeps only the first two arguments of setPosition; every other call does nothing.
class FakeDialog : public VORDIX_DIALOG_imp {
public:
    void show() override { }
    void endDialog(int) override { }
    void reopen() override { }
    void showAsPopup() override { }
    void hide() override { }
    void syncWithGuiThread(int) override { }
    void setSlider(int, int, int, int) override { }
    void setPosition(int dx, int dy, int, int, int, int, int, int) override { moved = {dx, dy}; }
    void updateControl(int) override { }
    void setControlCursor(int, int) override { }
    void showHtmlFile(int, const VORDIX_FILE&, const std::wstring&) override { }
    void setControlState(int, OBSTATE) override { }
    void checkGroupButton(int, int) override { }
    void uncheckGroup(int) override { }
    void setGroupButtonState(int, int, OBSTATE) override { }
    void setControlText(int, const std::wstring&) override { }
    void setControlImage(int, int) override { }
    void setGroupButtonText(int, int, const std::wstring&) override { }
    void setToolTip(int, const std::wstring&) override { }
    void setControlIcon(int, int) override { }
    void setComboItems(int, int, const std::wstring&) override { }
    void setCurrentIndex(int, int) override { }
    void setTableRows(int, const TableRows&) override { }
    void postMessage(const PostedMessage&) override { }
    bool hasNativeWindow() override { return true; }
    bool hasControl(int) override { return false; }
    bool isChecked(int) override { return false; }
    std::wstring getControlText(int) override { return {}; }
    int getCheckedButton(int) override { return -1; }
    int getCurrentRow(int) override { return 0; }
    int getSliderValue(int) override { return 0; }
    RECTANGLE getControlScreenPos(int) override { return {}; }

    std::pair<int, int> moved{0, 0};
};

// Reports a fixed size of 40 by 60. The load calls record themselves and set loaded, and unload
// records and clears it, so the journal shows whether VORDIX_BITMAP unloaded first.
class FakeBitmap : public VORDIX_BITMAP_imp {
public:
    explicit FakeBitmap(Journal& j) : journal(j) { }
    bool load(const VORDIX_FILE&) override { return take("load"); }
    bool loadFromData(const unsigned char*, std::size_t) override { return take("loadFromData"); }
    // Records the source rectangle and the size of the target canvas, then counts as loaded.
    bool createTransformed(const VORDIX_BITMAP&, int x, int y, int w, int h, int cw, int ch) override
    {
        journal.add("transform " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + ","
                    + std::to_string(h) + " on " + std::to_string(cw) + "x" + std::to_string(ch));
        loaded = true;
        return true;
    }
    bool save(const VORDIX_FILE&) override { return true; }
    void unload() override
    {
        journal.add("unload");
        loaded = false;
    }
    void draw(VORDIX_ZEICHENBEREICH&, int, int) override { }
    void drawRotated(VORDIX_ZEICHENBEREICH&, int, int, int, int, float) override { }
    void drawWithTransparency(VORDIX_ZEICHENBEREICH&, int, int, int, int, float, float) override { }
    void drawWithoutRotation(VORDIX_ZEICHENBEREICH&, int, int, int, int) override { }
    bool isLoaded() const override { return loaded; }
    int getWidth() const override { return 40; }
    int getHeight() const override { return 60; }

    // Shared by the two loaders: records the call and marks the bitmap as loaded.
    bool take(const char* what)
    {
        journal.add(what);
        loaded = true;
        return true;
    }
    Journal& journal;
    bool loaded = false;
};

// Keeps each sound as name@seat, so one string checks both the name and the seat.
class FakeSound : public VORDIX_SOUND_imp {
public:
    void play(const std::wstring& name, const VORDIX_FOLDER&, bool, int seat) override
    {
        played.push_back(name + L"@" + std::to_wstring(seat));
    }
    std::vector<std::wstring> played;
};

// Keeps the size asked for in the last enterFullScreen call.
class FakeScreen : public VORDIX_SCREEN_imp {
public:
    void leaveFullScreen(VORDIX_FENSTER*) override { }
    void enterFullScreen(VORDIX_FENSTER*, int w, int h) override { requested = {w, h}; }
    void showArrowCursor() override { }
    void showWaitCursor() override { }
    RECTANGLE getScreenSize() override { return {}; }
    RECTANGLE getWorkArea() override { return {}; }
    bool listDisplayModes(int, int) override { return true; }
    bool trackMouseCapture() override { return true; }
    ModalLoopResult runModalLoop() override { return {}; }
    std::pair<int, int> requested{0, 0};
};

// Keeps the owner link and every posted message, so tests can check that the application sets and
// clears its link and passes messages on.
class FakePlatformApplication : public VORDIX_APPLICATION_imp {
public:
    void quit() override { }
    void setLanguage(bool) override { }
    unsigned processEvents(std::uint16_t, int) override { return 0; }
    void sleep(unsigned) override { }
    void postMessage(const PostedMessage& m) override { posted.push_back(m); }
    void setOwner(VORDIX_APPLICATION* o) override { owner = o; }
    bool isEnglish() const override { return false; }
    bool isServiceDiscoveryAvailable() const override { return false; }
    VORDIX_APPLICATION* getOwner() const override { return owner; }

    VORDIX_APPLICATION* owner = nullptr;
    std::vector<PostedMessage> posted;
};

// Windows, main windows and bitmaps are new fakes sharing the journal. The application, screen and
// sound are members returned by address, so tests can inspect them through the factory pointer.
// Every other creator returns null or an empty pointer.
class FakeFactory : public VORDIX_IMPLEMENTORFACTORY {
public:
    explicit FakeFactory(Journal& j) : journal(j) { }
    VORDIX_APPLICATION_imp* getApplication() override { return &application; }
    VORDIX_AREA_imp* createArea(VORDIX_AREA*) override { return nullptr; }
    VORDIX_BITMAP_imp* createBitmap() override { return new FakeBitmap(journal); }
    VORDIX_COMMUNICATION_imp* createCommunication() override { return nullptr; }
    VORDIX_FOLDER_imp* createFolder() override { return nullptr; }
    VORDIX_LINE_imp* createLine(VORDIX_LINE*) override { return nullptr; }
    VORDIX_SCREEN_imp* createScreen() override { return &screen; }
    VORDIX_SOUND_imp* createSound() override { return &sound; }
    VORDIX_PREFERENCE_imp* createPreference() override { return nullptr; }
    VORDIX_TEXT_imp* createText(VORDIX_TEXT*) override { return nullptr; }
    VORDIX_ZEICHENBEREICH_imp* createDrawingArea(VORDIX_ZEICHENBEREICH*) override { return nullptr; }
    // All three dialog creators ignore the parent and id and build the same fake, owned by the
    // dialog.
    std::shared_ptr<VORDIX_DIALOG_imp> createDialog(VORDIX_DIALOG* owner, int) override { return dialog(owner); }
    std::shared_ptr<VORDIX_DIALOG_imp> createDialogOverDialog(VORDIX_DIALOG*, VORDIX_DIALOG* owner, int) override
    {
        return dialog(owner);
    }
    std::shared_ptr<VORDIX_DIALOG_imp> createDialogOverWindow(VORDIX_FENSTER*, VORDIX_DIALOG* owner, int) override
    {
        return dialog(owner);
    }
    std::shared_ptr<VORDIX_VIEW_imp> createView(VORDIX_VIEW*) override { return {}; }
    std::shared_ptr<VORDIX_IMAGEVIEW_imp> createImageView(VORDIX_IMAGEVIEW*) override { return {}; }
    // The owner is set so the fake can read its owner's state in repaintRect.
    std::shared_ptr<VORDIX_FENSTER_imp> createWindow(VORDIX_FENSTER* owner) override
    {
        auto window = std::make_shared<FakeWindow>(journal);
        window->setOwner(owner);
        return window;
    }
    std::shared_ptr<VORDIX_HAUPTFENSTER_imp> createMainWindow(VORDIX_HAUPTFENSTER* owner) override
    {
        auto window = std::make_shared<FakeMainWindow>(journal);
        window->setOwner(owner);
        return window;
    }
    std::shared_ptr<VORDIX_CONTROL_imp> createControl(VORDIX_CONTROL*) override { return {}; }

    std::shared_ptr<VORDIX_DIALOG_imp> dialog(VORDIX_DIALOG* owner)
    {
        auto d = std::make_shared<FakeDialog>();
        d->setOwner(owner);
        return d;
    }

    Journal& journal;
    FakePlatformApplication application;
    FakeScreen screen;
    FakeSound sound;
};

using RecordingSink = testsupport::RecordingMessageSink;

class FrameworkTest : public ::testing::Test {
protected:
    // The factory is installed before any framework object exists, and the message sink is swapped
    // for a recording one. The previous sink is kept for TearDown.
    void SetUp() override
    {
        // TearDown releases the factory through deleteInstance, not through this pointer.
        factory = new FakeFactory(journal);
        VORDIX_IMPLEMENTORFACTORY::installInstance(factory);
        sink = std::make_shared<RecordingSink>();
        previousSink = vordix::setMessageSink(sink);
    }
    void TearDown() override
    {
        // The screen singleton is removed first, while the factory whose screen member
        // createScreen returned still exists.
        VORDIX_SCREEN::destroyInstance();
        VORDIX_IMPLEMENTORFACTORY::deleteInstance();
        vordix::setMessageSink(previousSink);
    }
    // Fails with std::bad_cast if the implementor is not a FakeWindow.
    FakeWindow& windowImp(VORDIX_FENSTER& w) { return dynamic_cast<FakeWindow&>(*w.implementor()); }

    Journal journal;
    FakeFactory* factory = nullptr;
    std::shared_ptr<RecordingSink> sink;
    std::shared_ptr<vordix::MessageSink> previousSink;
};

// Keeps the kind of each message that reaches onMessage.
class CountingWindow : public VORDIX_FENSTER {
public:
    void onMessage(VORDIX_MESSAGE& m) override { received.push_back(m.kind); }
    std::vector<int> received;
};

// closed is never marked open, and hidden is open but reports itself invisible, so only open gets
// the update.
TEST_F(FrameworkTest, UpdateAllWindowsReachesOnlyOpenVisibleWindows)
{
    VORDIX_FENSTER open, closed, hidden;
    open.markOpen();
    hidden.markOpen();
    windowImp(hidden).visible = false;
    // Drops any calls made while the windows were set up, so only the update remains.
    journal.calls.clear();

    VORDIX_FENSTER::updateAllWindows();

    EXPECT_EQ(journal.calls, std::vector<std::string>{"update 0,0,-1,-1"});
}

// Calls before markOpen and after close are dropped. The repaint happens with the repainting flag
// set, and the flag is clear again afterwards.
TEST_F(FrameworkTest, ClosedWindowDropsForwardedCalls)
{
    VORDIX_FENSTER window;
    window.resize(10, 20);
    window.move(1, 2);
    window.updateRect(0, 0, 5, 5);
    window.repaintRect({0, 0, 5, 5});
    EXPECT_TRUE(journal.calls.empty());

    window.markOpen();
    window.resize(10, 20);
    window.move(1, 2);
    window.repaintRect({0, 0, 5, 5});
    window.close();
    window.resize(30, 40);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"resize 10,20", "move 1,2", "repaint flagged", "close"}));
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.isRepainting());
}

// show on an open, visible window reports nothing. A window that is not open, or stays invisible
// after show, reports one error with a fixed caption and text.
TEST_F(FrameworkTest, WindowThatStaysHiddenReportsCriticalMessage)
{
    struct Case {
        bool open;
        bool visible;
        bool reported;
    };
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
        sink->clear();
        VORDIX_FENSTER window;
        if (c.open)
            window.markOpen();
        windowImp(window).visible = c.visible;
        window.show();
        ASSERT_EQ(sink->texts.size(), c.reported ? 1u : 0u) << c.open << c.visible;
        if (c.reported) {
            EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
            EXPECT_EQ(sink->captions[0], L"SKAT");
            EXPECT_EQ(sink->texts[0], L"Das Fenster kann nicht geoeffnet werden.");
        }
    }
}

// The four geometry arguments reach the fake with control id 9, which the window adds itself.
TEST_F(FrameworkTest, ControlGeometryAddressesDrawingControl)
{
    VORDIX_FENSTER window;
    window.setControlGeometry(1, 2, 3, 4);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"geometry 9"});
}

// Windows and main windows join the registry when built and leave it when destroyed.
TEST_F(FrameworkTest, WindowRegistryFollowsLifetime)
{
    auto& registry = VORDIX_FENSTER::openWindows();
    const std::size_t before = registry.size();
    {
        VORDIX_FENSTER first;
        VORDIX_HAUPTFENSTER second;
        EXPECT_EQ(registry.size(), before + 2);
        EXPECT_TRUE(registry.contains(&first));
        EXPECT_TRUE(registry.contains(&second));
    }
    EXPECT_EQ(registry.size(), before);
}

TEST_F(FrameworkTest, DialogRegisteredTwiceLeavesNoEntryBehind)
{
    auto& registry = VORDIX_DIALOG::openDialogs();
    const std::size_t before = registry.size();
    // On the heap: the address is compared after the dialog is gone.
    auto dialog = std::make_unique<VORDIX_DIALOG>(7);
    const VORDIX_DIALOG* address = dialog.get();
    // The constructor has already registered the dialog, so this second add gives a count of 2.
    registry.add(dialog.get());
    EXPECT_EQ(registry.count(address), 2u);
    // Destruction removes every entry for the address, not just one.
    dialog.reset();
    EXPECT_EQ(registry.count(address), 0u);
    EXPECT_EQ(registry.size(), before);
}

// The pointer was never registered and points at no dialog. The lookups and removeAll must leave
// the size unchanged.
TEST_F(FrameworkTest, RegistryLookupNeverInserts)
{
    auto& registry = VORDIX_DIALOG::openDialogs();
    const std::size_t before = registry.size();
    int stranger = 0;
    auto* unknown = reinterpret_cast<VORDIX_DIALOG*>(&stranger);
    EXPECT_FALSE(registry.contains(unknown));
    EXPECT_EQ(registry.count(unknown), 0u);
    registry.removeAll(unknown);
    EXPECT_EQ(registry.size(), before);
}

// Four threads each use their own 100 objects. Each object is added twice, a snapshot is taken,
// and then both entries are removed, so the registry must end empty.
TEST(OpenRegistry, ConcurrentAddAndRemoveKeepsListConsistent)
{
    OpenRegistry<int> registry;
    std::vector<int> objects(400);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value so each thread keeps its own range. Capturing it by reference
        // would let the loop change it under the threads.
        threads.emplace_back([&, t] {
            for (int i = t * 100; i < (t + 1) * 100; ++i) {
                registry.add(&objects[i]);
                registry.add(&objects[i]);
                (void)registry.snapshot();
                registry.removeAll(&objects[i]);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(registry.size(), 0u);
}

// A dialog built over a window records that window as its parent and has no parent dialog.
TEST_F(FrameworkTest, DialogDefaultsEndOnAnyCommandAndForwardPosition)
{
    VORDIX_FENSTER parent;
    VORDIX_DIALOG dialog(&parent, 12);
    EXPECT_EQ(dialog.parentWindow(), &parent);
    EXPECT_EQ(dialog.parentDialog(), nullptr);
    ASSERT_TRUE(dialog.implementor());
    EXPECT_FALSE(dialog.implementor()->isDone());
    // The default onCommand ends the dialog for any command id, here 5.
    dialog.onCommand(5);
    EXPECT_TRUE(dialog.implementor()->isDone());
    dialog.setPosition(-3, 4);
    // setPosition passes its two offsets through unchanged, negatives included.
    EXPECT_EQ(static_cast<FakeDialog&>(*dialog.implementor()).moved, std::make_pair(-3, 4));
}

TEST_F(FrameworkTest, ObjectsWithoutFactoryAreInert)
{
    // Objects are built with no factory. TearDown later calls deleteInstance again with none
    // installed.
    VORDIX_IMPLEMENTORFACTORY::deleteInstance();
    VORDIX_FENSTER window;
    window.markOpen();
    window.resize(1, 1);
    EXPECT_EQ(window.mapToGlobal(), RECTANGLE{});
    VORDIX_BITMAP bitmap;
    EXPECT_FALSE(bitmap.loadFromData(nullptr, 0));
    EXPECT_EQ(bitmap.getWidth(), 0);
    VORDIX_DIALOG dialog(3);
    dialog.onCommand(1);
    EXPECT_FALSE(dialog.implementor());
}

// Unload is forwarded only when an image is loaded, so the first load shows no unload. The quarter
// turn swaps the canvas size: 40 by 60 becomes 60x40.
TEST_F(FrameworkTest, BitmapLoadersDropLoadedImageFirst)
{
    VORDIX_BITMAP bitmap;
    bitmap.unload(); // nothing loaded: not forwarded
    bitmap.loadFromData(nullptr, 0);
    bitmap.load(VORDIX_FILE{}); // loaded: unload first
    VORDIX_BITMAP turned;
    turned.createQuarterTurnOf(bitmap); // source 40 x 60
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"loadFromData", "unload", "load", "transform 0,0,40,60 on 60x40"}));
}

// The call with an empty name and the call with no folder are both dropped. Only the third reaches
// the fake, with its seat 2.
TEST_F(FrameworkTest, SoundPlaysOnlyWithNameAndFolder)
{
    VORDIX_SOUND sound;
    VORDIX_FOLDER folder;
    sound.play(L"", &folder, false, 0);
    sound.play(L"reizen", nullptr, false, 0);
    sound.play(L"reizen", &folder, true, 2);
    EXPECT_EQ(factory->sound.played, std::vector<std::wstring>{L"reizen@2"});
}

// The full-screen size is fixed at 1024 by 768. instance returns the same object each time.
TEST_F(FrameworkTest, ScreenEntersFullScreenAt1024x768)
{
    VORDIX_HAUPTFENSTER window;
    VORDIX_SCREEN::instance().enterFullScreen(&window);
    EXPECT_EQ(factory->screen.requested, std::make_pair(1024, 768));
    EXPECT_EQ(&VORDIX_SCREEN::instance(), &VORDIX_SCREEN::instance());
}

// Menu calls go through the main implementor. Off and on arrive as 0 and 1.
TEST_F(FrameworkTest, MainWindowMenuItemsReachMainImplementor)
{
    VORDIX_HAUPTFENSTER window;
    ASSERT_TRUE(window.mainImplementor());
    window.enableMenuItem(460, VORDIX_HAUPTFENSTER::MENU_OFF);
    window.checkMenuItem(461, VORDIX_HAUPTFENSTER::MENU_ON);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"enable 460=0", "check 461=1"}));
}

// Building the application sets it as the platform link's owner, and destroying it clears the
// owner again.
TEST_F(FrameworkTest, ApplicationOwnsPlatformLinkForItsLifetime)
{
    {
        CountingApplication app;
        EXPECT_EQ(factory->application.owner, &app);
        app.postMessage(PostedMessage::local("<SNM/>"));
        ASSERT_EQ(factory->application.posted.size(), 1u);
        EXPECT_EQ(factory->application.posted[0].text(), "<SNM/>");
    }
    // After the application is gone, the platform link holds no owner pointer.
    EXPECT_EQ(factory->application.owner, nullptr);
}

// A message delivered to the implementor reaches the window's onMessage once, and the
// application's after-message count goes up by one.
TEST_F(FrameworkTest, DeliveredMessageReachesWindowThenApplication)
{
    CountingApplication app;
    CountingWindow window;
    VORDIX_MESSAGE message(MESSAGE_COMMAND);
    message.commandId = 460;
    window.implementor()->deliverMessage(message);
    EXPECT_EQ(window.received, std::vector<int>{MESSAGE_COMMAND});
    EXPECT_EQ(app.afterMessages, 1);
}

// The implementor outlives its window through the shared pointer. Destroying the window clears the
// owner, so delivering a message later reaches no one.
TEST_F(FrameworkTest, DestroyedWindowIsNoLongerCalledBack)
{
    std::shared_ptr<VORDIX_FENSTER_imp> survivor;
    {
        CountingWindow window;
        survivor = window.implementor();
    }
    VORDIX_MESSAGE message(MESSAGE_CLOSE);
    survivor->deliverMessage(message); // must not reach the destroyed window
    EXPECT_EQ(survivor->getOwner(), nullptr);
}

// A default message has kind MESSAGE_NONE and zeros everywhere. OR-ing the integer fields checks
// them all at once.
TEST(FrameworkMessage, ConstructionZeroesEveryWord)
{
    const VORDIX_MESSAGE m;
    EXPECT_EQ(m.kind, MESSAGE_NONE);
    EXPECT_EQ(m.x | m.y | m.keyCode | m.commandId | m.value | m.extra | m.reserved, 0);
    EXPECT_EQ(m.modifiers, 0u);
    EXPECT_EQ(m.source, nullptr);
    EXPECT_TRUE(m.file.name().empty());
}

// Only the four single values 256, 512, 1024 and 2048 set a bit. Zero, 1, the combination 0x300
// and 4096 leave the modifiers at 0.
TEST(FrameworkMessage, ModifierBitsOnlyForKnownValues)
{
    struct Case {
        std::uint32_t given;
        std::uint32_t mask;
    };
    for (const Case c : {Case{256, 0x100}, Case{512, 0x200}, Case{1024, 0x400}, Case{2048, 0x800}, Case{0, 0},
                         Case{1, 0}, Case{0x300, 0}, Case{4096, 0}}) {
        VORDIX_MESSAGE m;
        m.addModifier(c.given);
        EXPECT_EQ(m.modifiers, c.mask) << c.given;
    }
    // Known modifiers add up bit by bit across calls, so two calls give 0x500.
    VORDIX_MESSAGE m;
    m.addModifier(MODIFIER_ALT);
    m.addModifier(MODIFIER_SHIFT);
    EXPECT_EQ(m.modifiers, 0x500u);
}

// makeOpenFile replaces the kind, even after MESSAGE_KEY. It sets value to 1 for batch mode and 0
// otherwise, and stores the file with its folder.
TEST(FrameworkMessage, OpenFileCarriesModeAndFile)
{
    VORDIX_FOLDER folder;
    folder.setPath(L"/home/spieler/listen");
    const VORDIX_FILE file(folder, L"b.skt");
    for (const bool batch : {false, true}) {
        VORDIX_MESSAGE m(MESSAGE_KEY);
        m.keyCode = 13;
        m.makeOpenFile(file, batch);
        EXPECT_EQ(m.kind, MESSAGE_OPEN_FILE);
        EXPECT_EQ(m.value, batch ? 1 : 0);
        EXPECT_EQ(m.file.name(), L"b.skt");
        EXPECT_EQ(m.file.folder().path(), L"/home/spieler/listen/");
    }
}

// The payload kind is stored explicitly. An empty record has kind None, length 0 and no text.
TEST(PostedRecord, PayloadIsTypedNeverGuessedFromLength)
{
    const PostedMessage empty;
    EXPECT_FALSE(empty.hasPayload());
    EXPECT_EQ(empty.kind(), PostedPayloadKind::None);
    EXPECT_EQ(empty.payloadLength(), 0u);
    EXPECT_TRUE(empty.text().empty());

    // A three-character text has the length four that once meant "parts holder".
    const PostedMessage shortText = PostedMessage::local("abc");
    EXPECT_EQ(shortText.kind(), PostedPayloadKind::Local);
    EXPECT_EQ(shortText.payloadLength(), 4u);
    EXPECT_EQ(shortText.text(), "abc");
    EXPECT_EQ(shortText.senderId(), 0u);

    // A received message carries the id of its sender next to the text.
    const PostedMessage received = PostedMessage::received(17, "<SNM TYP=\"8\"/>");
    EXPECT_EQ(received.kind(), PostedPayloadKind::Received);
    EXPECT_EQ(received.senderId(), 17u);
    EXPECT_EQ(received.text(), "<SNM TYP=\"8\"/>");

    // Copies share the text and keep it after the original is gone.
    PostedMessage copy;
    {
        // The original is destroyed before the copy is read, so the copy must hold the text on its
        // own.
        const PostedMessage original = PostedMessage::local("<X/>");
        copy = original;
    }
    EXPECT_EQ(copy.text(), "<X/>");
}

// The message sink is swapped for a recording one so the boxes are recorded.
TEST(MessageBoxes, KindsTitlesAndParagraphs)
{
    auto sink = std::make_shared<RecordingSink>();
    auto previous = vordix::setMessageSink(sink);
    vordix::showMessageBox(vordix::MESSAGEBOX_WARNING, L"eins|zwei|drei");
    vordix::showMessageBoxWithTitle(L"Schluss", vordix::MESSAGEBOX_INFORMATION, L"Text");
    vordix::showMessageBoxWithTitle(L"", vordix::MESSAGEBOX_CRITICAL, L"Fehler");
    // 7 is not a box kind, so nothing reaches the sink, and three records remain.
    vordix::showMessageBox(7, L"nie");
    vordix::setMessageSink(previous);

    ASSERT_EQ(sink->texts.size(), 3u);
    EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
    EXPECT_EQ(sink->texts[0], L"eins|zwei|drei");
    EXPECT_EQ(sink->kinds[1], vordix::MessageKind::Information);
    // A title is appended to the text after "||". An empty title adds nothing, and a critical box
    // is recorded as an error.
    EXPECT_EQ(sink->texts[1], L"Text||Schluss");
    EXPECT_EQ(sink->kinds[2], vordix::MessageKind::Error);
    EXPECT_EQ(sink->texts[2], L"Fehler");
}

} // namespace

// Notes shown while a lock is held come after it; questions are asked at once.
TEST_F(FrameworkTest, HeldMessagesComeWhenTheHolderEndsQuestionsAtOnce)
{
    {
        // Notes shown on this thread are held until the outermost holder ends. A nested holder
        // releases nothing when it ends.
        vordix::HeldMessages outer;
        vordix::showMessage(vordix::MessageKind::Warning, L"first");
        {
            vordix::HeldMessages inner;
            vordix::showMessage(vordix::MessageKind::Information, L"second");
            // The recording sink gives this answer to the question, and the question passes
            // through at once even while notes are held.
            sink->answer = vordix::MessageAnswer::No;
            EXPECT_EQ(vordix::showMessage(vordix::MessageKind::Question, L"asked", vordix::MessageButtons::YesNo),
                      vordix::MessageAnswer::No);
        }
        // Another thread's notes are not held by this one.
        std::thread([] { vordix::showMessage(vordix::MessageKind::Error, L"other thread"); }).join();
        // Only the question and the other thread's note have arrived. The two held notes are still
        // waiting.
        EXPECT_EQ(sink->texts, (std::vector<std::wstring>{L"asked", L"other thread"}));
    }
    // When the outer holder ends, the held notes follow in the order shown, each keeping its kind.
    EXPECT_EQ(sink->texts, (std::vector<std::wstring>{L"asked", L"other thread", L"first", L"second"}));
    EXPECT_EQ(sink->kinds[2], vordix::MessageKind::Warning);
}
