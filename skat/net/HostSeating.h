#pragma once
// The host's seating of the programs that join its table (GUI thread, the
// message queue's handler): a join request gets a free seat or a refusal,
// every joined guest and every program waiting in the join dialog is sent
// the seating whenever it changes (a waiting one without the pictures), a
// hello is answered once with what the join dialog shows, and before the
// game the host chooses for each other seat a guest or a computer player.

#include "skat/net/NetworkAdapters.h"
#include "skat/net/ServerCore.h"
#include "skat/net/SkatNetworkMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class HOST_SEATING {
public:
    explicit HOST_SEATING(SERVER_CORE& server) : server_(server) { }
    HOST_SEATING(const HOST_SEATING&) = delete;
    HOST_SEATING& operator=(const HOST_SEATING&) = delete;

    // A new hosted table: no connection has joined it yet.
    void reset() { observedConnections_.clear(); }
    void handleJoinRequest(const SKAT_NETWORKMESSAGE& message, std::uint32_t connectionId,
                           const std::vector<std::string>& pictures);
    void answerHello(std::uint32_t connectionId);
    void sendSeating();
    // The host's choice for slot 1 or 2 before the game: a seat waiting for
    // a guest or a computer player. False while a guest sits there.
    bool setHostSeatKind(int slot, bool remote);
    // The slot of the guest on the connection; -1 for none.
    int slotOfConnection(std::uint32_t connectionId) const;

private:
    // The seating as the connection is told it.
    GameFrame seatingFrame(std::uint32_t connectionId) const;
    void sendSetupReply(int code, std::uint32_t connectionId);
    // A join request answered without a seat (code 2 or 3).
    void refuseJoin(int code, std::uint32_t connectionId);

    SERVER_CORE& server_;
    std::vector<std::uint32_t> observedConnections_;
};

// The longest name a player goes by at a network table: as long as the
// settings' name fields take, so that a name arrives as it was typed.
constexpr std::size_t MAX_NAME_LENGTH = 50;
// A peer's text cut to the limit, its control characters made blanks.
std::wstring cleanText(const std::wstring& text, std::size_t limit);
