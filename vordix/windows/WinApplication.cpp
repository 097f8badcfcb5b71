/*
 * Provides the platform application as a lazily made singleton, which registers itself in a
 * file-local pointer before its constructor's steps run. Code those steps call, such as the GUI
 * call receiver, the message object and the file dialog setup, can therefore already reach it. The
 * language is read once from a LanguageStore (by default the preference read and written in
 * preferenceStore) and decides which translators are built; setLanguage only records and stores a
 * new choice. processEvents waits in rounds of nested event loops through pumpFor on the GUI
 * thread, and only sleeps elsewhere.
 */
#include "vordix/windows/WinApplication.h"

#include "vordix/Utf8.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/MessageFenster.h"
#include "vordix/windows/MessageQueue.h"
#include "vordix/windows/ProgramCursors.h"
#include "vordix/windows/ProgramTranslators.h"
#include "vordix/windows/QtFileDialogs.h"
#include "vordix/windows/WinPreference.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

WIN_APPLICATION* singleton = nullptr;

const wchar_t* const languageGerman = L"Deutsch";
const wchar_t* const languageEnglish = L"English";

WIN_APPLICATION::LanguageStore preferenceStore();

} // namespace

// A default store is built only while no singleton exists; afterwards this just returns it.
WIN_APPLICATION* WIN_APPLICATION::instance() { return singleton ? singleton : instance(preferenceStore()); }

WIN_APPLICATION* WIN_APPLICATION::instance(LanguageStore store)
{
    // Once the singleton exists, the store given in a later call is dropped unused.
    if (!singleton)
        new WIN_APPLICATION(std::move(store)); // sets singleton first
    return singleton;
}

WIN_APPLICATION* WIN_APPLICATION::existing() { return singleton; }

void WIN_APPLICATION::destroyInstance()
{
    delete singleton;
    // Clearing again covers a delete of a null pointer, where no destructor runs.
    singleton = nullptr;
}

bool WIN_APPLICATION::libraryLoadable(const char* fileName)
{
    // RTLD_LAZY keeps unresolved symbols from failing the probe and RTLD_LOCAL keeps its symbols
    // out of the global scope; the library is closed at once, so the answer is only whether it
    // could be loaded.
    void* library = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    dlclose(library);
    return true;
}

WIN_APPLICATION::WIN_APPLICATION(LanguageStore store) : store_(std::move(store))
{
    // Code run by the steps below already finds the object.
    singleton = this;

    const QString program = QCoreApplication::applicationFilePath();
    programPath_ = program.toStdWString();
    // With no '/' the folder stays empty; otherwise it keeps the slash, so "/usr/bin/prog" gives
    // "/usr/bin/".
    const auto slash = programPath_.rfind(L'/');
    if (slash != std::wstring::npos)
        programFolder_ = programPath_.substr(0, slash + 1);

    const auto language = store_.read ? store_.read() : std::nullopt;
    // Any stored value other than "Deutsch" means English; no store or no stored value means
    // German.
    english_ = language && *language != languageGerman;
    translators_ = std::make_unique<ProgramTranslators>(english_);

    serviceDiscoveryAvailable_ = libraryLoadable("libdns_sd.so.1");

    vordix::windows::installGuiCallReceiver();
    MessageFenster::instance();

    // The common file dialogs, unless the program chose its own.
    if (auto previous = vordix::setFileDialogHandler(qtFileDialogHandler()))
        vordix::setFileDialogHandler(std::move(previous));
    else
        vordix::setFileDialogCanceller(cancelQtFileDialogs);

    eraserCursor_ = makeEraserCursor();
    panCursor_ = makePanCursor();
}

bool WIN_APPLICATION::englishChosen()
{
    // Reads the default preference directly, not the singleton's store, so it works before the
    // singleton exists.
    const auto language = preferenceStore().read();
    return language && *language != languageGerman;
}

WIN_APPLICATION::~WIN_APPLICATION()
{
    // The translators go while the singleton pointer still refers to this object.
    translators_.reset();
    if (singleton == this)
        singleton = nullptr;
}

void WIN_APPLICATION::quit()
{
    // Off the GUI thread the quit is queued to the application object; with no application object
    // nothing happens.
    if (vordix::windows::isGuiThread())
        QCoreApplication::quit();
    else if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void WIN_APPLICATION::setLanguage(bool english)
{
    // The translators stay as built in the constructor; only isEnglish and the store see the
    // change at once.
    english_ = english;
    if (store_.write)
        store_.write(english ? languageEnglish : languageGerman);
}

unsigned WIN_APPLICATION::processEvents(std::uint16_t ms, int)
{
    if (ms == 0)
        return 0;
    QElapsedTimer clock;
    clock.start();
    if (!vordix::windows::isGuiThread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return static_cast<unsigned>(clock.elapsed());
    }
    // Example: ms = 100; if a quit request ends the first loop after 30 ms, the next round gets a
    // 70 ms timer.
    return pumpFor(
        ms, [&clock] { return static_cast<std::int64_t>(clock.elapsed()); },
        [](int left) {
            QEventLoop loop;
            // A precise timer ends the loop near the time given instead of within a coarse
            // tolerance.
            QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::AllEvents);
        });
}

unsigned WIN_APPLICATION::pumpFor(std::uint16_t ms, const std::function<std::int64_t()>& elapsed,
                                  const std::function<void(int)>& round)
{
    // A timer ends each local loop; when something else ends it early (a
    // quit request), a new loop waits for the rest of the time. The clock is
    // read once per round: a thread that stalls between two readings would
    // give the timer a time already passed, which Qt refuses, and the loop
    // would have nothing to end it.
    std::int64_t passed = elapsed();
    while (passed < ms) {
        round(static_cast<int>(ms - passed));
        passed = elapsed();
    }
    // The last reading may be past ms, since it is taken after the round ended.
    return static_cast<unsigned>(passed);
}

void WIN_APPLICATION::sleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void WIN_APPLICATION::postMessage(const PostedMessage& message)
{
    // The record is queued for the hidden message object, so it is handled on the GUI thread.
    CCustomMessageQueue::instance().post(MessageFenster::instance(), message);
}

namespace {

WIN_APPLICATION::LanguageStore preferenceStore()
{
    WIN_APPLICATION::LanguageStore store;
    // A preference that cannot be read counts as no choice, which makes the program German.
    store.read = []() -> std::optional<std::wstring> {
        std::wstring value;
        if (!readPreferenceString(LANGUAGE_VALUE, value))
            return std::nullopt;
        return value;
    };
    store.write = [](const std::wstring& value) { writePreferenceString(LANGUAGE_VALUE, value); };
    return store;
}

} // namespace
