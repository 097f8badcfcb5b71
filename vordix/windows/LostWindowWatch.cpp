#include "vordix/windows/LostWindowWatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace {

// The X protocol's DestroyNotify event as XCB hands it over (xproto.h's
// xcb_destroy_notify_event_t; its header is not needed for two fields).
constexpr std::uint8_t DESTROY_NOTIFY = 17;
struct DestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

} // namespace

DialogsKept::DialogsKept(QWidget& window)
{
    // Qt lets go with a window the native windows of the widgets below it
    // that are marked native; a window is native all the same.
    for (QWidget* below : window.findChildren<QWidget*>())
        if (below->isWindow() && below->testAttribute(Qt::WA_NativeWindow)) {
            below->setAttribute(Qt::WA_NativeWindow, false);
            kept_.emplace_back(below);
        }
}

DialogsKept::~DialogsKept()
{
    for (const QPointer<QWidget>& below : kept_)
        if (below)
            below->setAttribute(Qt::WA_NativeWindow, true);
}

LostWindowWatch::LostWindowWatch(QWidget& window, std::function<void()> lost)
    : QObject(&window)
    , window_(&window)
    , lost_(std::move(lost))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

LostWindowWatch::~LostWindowWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool LostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message || !window_)
        return false;
    const auto* destroyed = static_cast<const DestroyNotify*>(message);
    if ((destroyed->responseType & 0x7f) != DESTROY_NOTIFY)
        return false;
    // The program's own destroying forgets the id before X confirms it: an
    // id still held is one destroyed by someone else.
    const WId held = window_->internalWinId();
    if (held == 0 || destroyed->window != held)
        return false;
    windowLost();
    return false;
}

void LostWindowWatch::windowLost()
{
    // Not inside the event's handling: the callback may end a loop or show
    // the window anew.
    pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { settleLoss(); }, Qt::QueuedConnection);
}

void LostWindowWatch::settleLoss()
{
    if (!pending_)
        return;
    pending_ = false;
    if (window_ && lost_)
        lost_();
}

LostWindowWatch* LostWindowWatch::of(const QWidget& window)
{
    return window.findChild<LostWindowWatch*>(QString(), Qt::FindDirectChildrenOnly);
}
