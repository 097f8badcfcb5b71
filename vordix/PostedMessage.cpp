/*
 * Builds posted records whose text and extra parts sit behind shared pointers to const data, so
 * copies of a record share one payload; accessors return static empties when a pointer is null.
 */
#include "vordix/PostedMessage.h"

PostedMessage PostedMessage::local(std::string xml, std::uint32_t senderId)
{
    PostedMessage m;
    m.senderId_ = senderId;
    m.kind_ = PostedPayloadKind::Local;
    m.payload_ = std::make_shared<const std::string>(std::move(xml));
    return m;
}

PostedMessage PostedMessage::received(std::uint32_t connectionId, std::string xml, std::vector<std::string> extraParts)
{
    PostedMessage m;
    // An empty part list keeps extraParts_ null; extraParts() then returns the shared empty
    // vector.
    if (!extraParts.empty())
        m.extraParts_ = std::make_shared<const std::vector<std::string>>(std::move(extraParts));
    m.senderId_ = connectionId;
    m.kind_ = PostedPayloadKind::Received;
    m.payload_ = std::make_shared<const std::string>(std::move(xml));
    return m;
}

const std::string& PostedMessage::text() const
{
    static const std::string empty;
    return payload_ ? *payload_ : empty;
}

std::uint32_t PostedMessage::payloadLength() const
{
    // The +1 counts the terminating zero: "<a/>" gives 5.
    return payload_ ? static_cast<std::uint32_t>(payload_->size() + 1) : 0;
}

const std::vector<std::string>& PostedMessage::extraParts() const
{
    static const std::vector<std::string> none;
    return extraParts_ ? *extraParts_ : none;
}
