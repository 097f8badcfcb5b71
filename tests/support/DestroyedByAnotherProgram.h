#pragma once
// Another program destroys a window of ours as "xdotool windowclose" does
// (XDestroyWindow): X destroys the native windows lying in it first, then
// the window, and tells the program of each by a DestroyNotify, which
// reaches the native event filters as XCB hands it over. The offscreen
// platform has no X: the events are handed to the filters here, and the
// widgets hold on to their ids as Qt does under X.

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

inline void destroyedByAnotherProgram(QWidget& window)
{
    std::vector<WId> ids;
    for (QWidget* below : window.findChildren<QWidget*>())
        if (below->window() == &window && below->internalWinId() != 0)
            ids.push_back(below->internalWinId());
    std::reverse(ids.begin(), ids.end()); // the deepest first
    ids.push_back(window.internalWinId());
    for (const WId id : ids) {
        // xcb_destroy_notify_event_t in its 32 bytes: the response type 17,
        // a pad byte, the sequence number, then the event's and the
        // destroyed window's ids (the same: the window's own notice).
        std::array<std::uint8_t, 32> event{};
        event[0] = 17;
        const auto window32 = static_cast<std::uint32_t>(id);
        std::memcpy(&event[4], &window32, sizeof window32);
        std::memcpy(&event[8], &window32, sizeof window32);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), event.data(),
                                                                &result);
    }
}

} // namespace testsupport
