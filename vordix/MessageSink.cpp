/*
 * Routes every message to one installed sink, by default one that writes to stderr. showMessage
 * checks in turn the session-ending flag, this thread's innermost HeldMessages and then the sink;
 * holders nest per thread through outer_.
 */
#include "vordix/MessageSink.h"

#include "vordix/Utf8.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace vordix {
namespace {

class StderrSink final : public MessageSink {
public:
    MessageAnswer show(MessageKind, const std::wstring& caption, const std::wstring& text,
                       MessageButtons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
        // YesNo and YesNoCancel answer Yes; Ok and OkCancel answer Ok.
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                          : MessageAnswer::Ok;
    }
};

std::mutex sinkMutex;
std::atomic<bool> ending{false};
thread_local HeldMessages* heldMessages = nullptr;
// Function-local static: the default sink exists on first use, and setMessageSink replaces it in
// place.
std::shared_ptr<MessageSink>& current()
{
    static std::shared_ptr<MessageSink> sink = std::make_shared<StderrSink>();
    return sink;
}

} // namespace

MessageSink& messageSink()
{
    std::lock_guard lock(sinkMutex);
    return *current();
}

std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink)
{
    std::lock_guard lock(sinkMutex);
    auto previous = current();
    current() = sink ? std::move(sink) : std::make_shared<StderrSink>();
    return previous;
}

void setSessionEnding(bool on) { ending = on; }
bool sessionEnding() { return ending; }

MessageAnswer showMessage(MessageKind kind, const std::wstring& text, MessageButtons buttons)
{
    if (ending) {
        std::fprintf(stderr, "SKAT: %s\n", toUtf8(text).c_str());
        switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        default: return MessageAnswer::Cancel;
        }
    }
    if (heldMessages && buttons == MessageButtons::Ok) {
        heldMessages->notes_.push_back({kind, text});
        return MessageAnswer::Ok;
    }
    std::shared_ptr<MessageSink> sink;
    {
        std::lock_guard lock(sinkMutex);
        // Copying the pointer under the lock keeps the sink alive while show runs unlocked, even
        // if another thread replaces it meanwhile.
        sink = current();
    }
    return sink->show(kind, L"SKAT", text, buttons);
}

HeldMessages::HeldMessages() : outer_(heldMessages) { heldMessages = this; }

HeldMessages::~HeldMessages()
{
    // Restoring outer_ first sends the replayed notes to the enclosing holder, if any, rather than
    // back into this one.
    heldMessages = outer_;
    for (const Note& note : notes_)
        showMessage(note.kind, note.text);
}

} // namespace vordix
