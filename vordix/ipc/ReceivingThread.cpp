/*
 * Runs one connection's receive loop on its own thread. It reads the socket into a frame
 * assembler, dispatches each complete frame by kind, and asks the manager to remove the connection
 * on end of stream, a socket error or a protocol break. One-way messages and requests go to the
 * recipient registered for the frame's channel tag. Replies and refusals wake the matching entry
 * of the waiting table, which the sending thread fills with addWaiting and empties with
 * removeWaiting. Separate mutexes guard the recipients map and the waiting table, and closeWaiting
 * shuts the table once the connection has ended.
 */
#include "vordix/ipc/ReceivingThread.h"

#include "vordix/ipc/AsyncMessage.h"
#include "vordix/ipc/HeartbeatMessage.h"
#include "vordix/ipc/IPCServer_imp.h"
#include "vordix/ipc/SocketInfo.h"
#include "vordix/ipc/SyncMessage.h"

#include <cerrno>
#include <sys/socket.h>
#include <vector>

namespace VORDIX_IPC {

CReceivingThread::CReceivingThread(CIPCServer_imp& manager, CSocketInfo& connection)
    : m_manager(manager)
    , m_connection(connection)
    , m_socket(connection.getSocket())
    , m_connectionId(connection.getId())
{
}

CReceivingThread::~CReceivingThread()
{
    // The manager joins the thread before the record goes; a record whose
    // thread removed its own connection is joined from the manager's list
    // of finished connections.
    if (m_thread.joinable())
        m_thread.detach();
}

void CReceivingThread::start()
{
    // The lambda captures this, so the record must stay alive until the thread has been joined.
    m_thread = std::thread([this] { run(); });
}

void CReceivingThread::join()
{
    // A thread cannot join itself. When the receiving thread ends its own connection, the join is
    // skipped here and left to reapFinished.
    if (m_thread.joinable() && !isCurrentThread())
        m_thread.join();
}

bool CReceivingThread::isCurrentThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

void CReceivingThread::addRecipient(IRecipient* recipient)
{
    std::lock_guard<std::mutex> lock(m_recipientsMutex);
    // One recipient per channel tag; a later one for the same tag replaces the earlier.
    m_recipients[recipient->getChannelTag()] = recipient;
}

IRecipient* CReceivingThread::recipientFor(uint8_t channelTag)
{
    std::lock_guard<std::mutex> lock(m_recipientsMutex);
    auto it = m_recipients.find(channelTag);
    return it == m_recipients.end() ? nullptr : it->second;
}

bool CReceivingThread::addWaiting(ISyncMessage& request)
{
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    // After closeWaiting a new request is turned away at once, instead of waiting for an answer
    // that cannot come.
    if (m_waitingClosed)
        return false;
    // Keyed by message id; a request with an id already present replaces that entry.
    m_waiting[request.getMessageId()] = t_SendSyncData{&request, false, {}};
    return true;
}

void CReceivingThread::removeWaiting(ISyncMessage& request)
{
    t_SendSyncData entry;
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        auto it = m_waiting.find(request.getMessageId());
        // The pointer check keeps a request from taking out another request's entry that reuses
        // its id.
        if (it == m_waiting.end() || it->second.request != &request)
            return;
        // The reply is moved out under the lock and given to the request outside it, so setData
        // never holds up the receiving thread.
        entry = std::move(it->second);
        m_waiting.erase(it);
    }
    if (entry.answered)
        request.setData(entry.reply.data(), uint32_t(entry.reply.size()));
}

void CReceivingThread::closeWaiting(int code)
{
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    m_waitingClosed = true;
    // Entries stay in the table; each sender still takes out its own with removeWaiting.
    for (auto& [id, entry] : m_waiting)
        entry.request->resume(code);
}

void CReceivingThread::notifyRecipientsEnded()
{
    std::map<uint8_t, IRecipient*> recipients;
    {
        std::lock_guard<std::mutex> lock(m_recipientsMutex);
        // Copied under the lock, so the connectionEnded callbacks run without m_recipientsMutex
        // held.
        recipients = m_recipients;
    }
    for (auto& [tag, recipient] : recipients)
        recipient->connectionEnded(m_connectionId);
}

namespace {
// Per-thread flag set only by run, telling receiving threads apart from all others.
thread_local bool t_receiving = false;
} // namespace

bool CReceivingThread::onAnyReceivingThread() { return t_receiving; }

void CReceivingThread::run()
{
    t_receiving = true;
    CFrameAssembler assembler;
    for (;;) {
        size_t room = 0;
        uint8_t* space = assembler.freeSpace(room);
        // Blocks until bytes arrive. It returns 0 when the peer closes, and also when
        // removeConnection shuts the socket down.
        const ssize_t got = ::recv(m_socket->fd(), space, room, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is an orderly close and a negative value is a socket error; either ends the loop.
        if (got <= 0)
            break;
        const auto status = assembler.received(size_t(got));
        // A length the assembler rejects leaves the stream out of step, so the connection ends.
        if (status == CFrameAssembler::Status::BadLength)
            break;
        // A frame under way shows its sender alive while it holds up the
        // heartbeat answers behind it.
        if (status == CFrameAssembler::Status::NeedMore)
            m_connection.noteFrameUnderWay();
        if (status == CFrameAssembler::Status::FrameReady) {
            const bool keep = dispatch(assembler.frame(), assembler.frameLength());
            // Drops the handled frame, so dispatch must be done with the frame pointer first.
            assembler.next();
            if (!keep)
                break;
        }
    }
    // Nothing of this record is touched after the removal: the manager may
    // drop it meanwhile (it keeps it alive until this thread is joined).
    m_manager.removeConnection(m_connectionId, true);
}

bool CReceivingThread::dispatch(const uint8_t* frame, uint32_t length)
{
    const FrameHeader header = readFrameHeader(frame);
    if (!isKnownFrame(header))
        return true; // skipped, the stream stays in step
    const uint8_t* body = frame + FRAME_HEADER_SIZE;
    const uint32_t bodyLength = length - FRAME_HEADER_SIZE;

    switch (header.frameKind) {
    case FRAME_ONE_WAY: {
        std::vector<PartView> parts;
        // A body that cannot be split breaks the protocol. It ends the connection even when no
        // recipient listens on the tag.
        if (!splitParts(body, bodyLength, parts))
            return false;
        IRecipient* recipient = recipientFor(header.channelTag);
        // With no recipient the message is dropped and the connection goes on.
        if (!recipient)
            return true;
        CAsyncMessage message(m_connectionId, header.channelTag);
        message.setServer(&m_manager);
        for (const PartView& part : parts)
            message.addData(part.data, part.length);
        recipient->receive(message);
        return true;
    }
    case FRAME_REQUEST: {
        IRecipient* recipient = recipientFor(header.channelTag);
        // A registered recipient takes even heartbeat requests. Unclaimed heartbeats are answered
        // here, and any other unclaimed request is refused so its sender stops waiting.
        if (recipient) {
            // The recipient gets the body as it came and may answer with sendReply.
            CSyncMessage request(header.messageId, m_connectionId, header.channelTag, &m_manager);
            request.setData(body, bodyLength);
            recipient->receive(request);
        } else if (header.channelTag == HEARTBEAT_CHANNEL_TAG) {
            CHeartbeatMessage reply(header.messageId, m_connectionId, &m_manager);
            reply.sendReply();
        } else {
            m_manager.sendRefusal(m_connectionId, header.messageId);
        }
        return true;
    }
    case FRAME_REPLY: {
        // The lock is held while resuming, so removeWaiting cannot take the entry out between
        // lookup and resume.
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        auto it = m_waiting.find(header.messageId);
        // A second reply for an id, or one for an id no longer waiting, is ignored. The body stays
        // in the entry until removeWaiting hands it over.
        if (it != m_waiting.end() && !it->second.answered) {
            it->second.answered = true;
            it->second.reply.assign(body, body + bodyLength);
            it->second.request->resume(RESUME_ANSWERED);
        }
        return true;
    }
    case FRAME_REFUSAL: {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        auto it = m_waiting.find(header.messageId);
        // A refusal leaves answered false, so removeWaiting keeps the request's own data.
        if (it != m_waiting.end() && !it->second.answered)
            it->second.request->resume(RESUME_REFUSED);
        return true;
    }
    }
    // Any other frame kind is ignored and the connection goes on.
    return true;
}

} // namespace VORDIX_IPC
