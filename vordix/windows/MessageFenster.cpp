/*
 * Receives, on the GUI thread, the message queue's record announcements and open-file requests
 * posted from any thread, and hands them to the application object reached through the implementor
 * factory. instance() makes the single object under a mutex and moves it to the application's
 * thread. postOpenFile wraps a mode and path in an event. event() either takes the announced
 * record out of the queue by id, or turns an open-file event into an open-file message.
 */
#include "vordix/windows/MessageFenster.h"

#include "vordix/Application.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/Message.h"
#include "vordix/Utf8Path.h"
#include "vordix/windows/EventHandoff.h"
#include "vordix/windows/MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <mutex>

namespace {

// Guards the creation in instance(), so two threads calling it at once do not both make an object.
std::mutex instanceMutex;
MessageFenster* messageWindow = nullptr;

class OpenFileEvent : public QEvent {
public:
    static QEvent::Type type()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    OpenFileEvent(int m, std::wstring p) : QEvent(type()), mode_(m), path_(std::move(p)) { }
    int mode() const { return mode_; }
    const std::wstring& path() const { return path_; }

private:
    int mode_;
    std::wstring path_;
};

// Made absolute against the current folder; an empty path, or one that std::filesystem fails to
// resolve, comes back unchanged.
std::wstring absolutePath(const std::wstring& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(vordix::pathFromWide(path), error);
    return error ? path : vordix::wideFromPath(absolute);
}

} // namespace

MessageFenster::MessageFenster()
{
    // Create the queue now, so that its event type exists before any post.
    CCustomMessageQueue::instance();
}

MessageFenster* MessageFenster::instance()
{
    std::lock_guard lock(instanceMutex);
    if (!messageWindow) {
        messageWindow = new MessageFenster;
        // Without an application object the instance stays on the thread that made it.
        if (auto* app = QCoreApplication::instance())
            messageWindow->moveToThread(app->thread());
    }
    return messageWindow;
}

VORDIX_APPLICATION* MessageFenster::application()
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    auto* platform = factory ? factory->getApplication() : nullptr;
    return platform ? platform->getOwner() : nullptr;
}

void MessageFenster::postOpenFile(int mode, const std::wstring& path)
{
    auto* event = new OpenFileEvent(mode, path);
    vordix::windows::eventHandedOver(event);
    QCoreApplication::postEvent(this, event);
}

int MessageFenster::openFileMessage(int mode, const std::wstring& path)
{
    if (mode != OPEN_FILE && mode != BATCH_FILE)
        return 0;
    const std::wstring full = absolutePath(path);
    // Splits at the last '/': "/home/a/x.pgn" gives folder "/home/a" and name "x.pgn", while
    // "/x.pgn" gives an empty folder, taken as "/". A path with no '/' leaves the file
    // default-constructed.
    const auto cut = full.rfind(L'/');
    VORDIX_FILE file;
    if (cut != std::wstring::npos) {
        const std::wstring folder = full.substr(0, cut);
        VORDIX_FOLDER location;
        location.setPath(folder.empty() ? L"/" : folder);
        file = VORDIX_FILE(location, full.substr(cut + 1));
    }
    const VORDIX_MESSAGE message = VORDIX_MESSAGE::openFile(file, mode == BATCH_FILE);
    // Without a platform application the message is dropped, yet 1 is still returned.
    if (auto* app = application())
        app->executeCommand(message);
    return 1;
}

bool MessageFenster::event(QEvent* e)
{
    vordix::windows::eventTakenOver(e);
    if (e->type() == CCustomMessageQueue::instance().registeredMessage()) {
        // The record leaves the queue whether or not it is dispatched; only one with a payload
        // reaches the application.
        const PostedMessage record = CCustomMessageQueue::instance().take(static_cast<PostedRecordEvent*>(e)->id());
        if (record.hasPayload()) {
            if (auto* app = application())
                app->dispatchMessage(record);
        }
        return true;
    }
    if (e->type() == OpenFileEvent::type()) {
        auto* request = static_cast<OpenFileEvent*>(e);
        openFileMessage(request->mode(), request->path());
        return true;
    }
    return QObject::event(e);
}
