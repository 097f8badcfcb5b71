#pragma once
// The process-wide hub of the game side: it owns the current table and,
// while a hosted or joined table is in front, the user's own table set
// aside, and is the network side of the tables it owns. Its parts, each a
// class of its own: the queue that runs the table's events and its local
// players' requests in arrival order (SERVER_QUEUE), the history sheet of
// every finished game (HISTORY_SHEET) and the start commands, start-up's
// loading of the running game among them (SERVER_COMMANDS) and the host's
// seating of the programs that join its table (HOST_SEATING). The parts see
// the server through SERVER_CORE.

#include "skat/engine/Skattisch.h"
#include "skat/net/HistorySheet.h"
#include "skat/net/HostSeating.h"
#include "skat/net/NetworkAdapters.h"
#include "skat/net/ServerCommands.h"
#include "skat/net/ServerCore.h"
#include "skat/net/ServerQueue.h"
#include "skat/net/SkatNetworkMessage.h"
#include "skat/net/TableNetworkSide.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class EIN_SPIEL;
class KARTENVERTEILUNG;

class SKAT_SERVER : public TABLE_NETWORK_SIDE, public SERVER_CORE {
public:
    // The one server of the process, created on first use (during start-up,
    // on the GUI thread) and kept to the end of the process.
    static SKAT_SERVER& instance();

    // Tests make servers of their own; the program uses instance().
    SKAT_SERVER();
    ~SKAT_SERVER() override;
    SKAT_SERVER(const SKAT_SERVER&) = delete;
    SKAT_SERVER& operator=(const SKAT_SERVER&) = delete;

    SKATTISCH* currentTable() const override { return tablePtr_.load(); }
    SKATTISCH_SERVER* serverTable() const override;
    SKATTISCH_SERVER* ownTable() const override;
    SKATTISCH_CLIENT* clientTable() const;
    std::wstring idString() const override { return serverId_; }
    // Which table is in front: a number that changes with every table put
    // there (GUI thread).
    std::uint64_t tableInFront() const { return tableChanges_; }
    // A server table whose game loop runs, or a client table inside a game.
    bool isBusy() const override;
    // The queue of the table's events and requests and of the network's
    // messages, run in arrival order by its worker.
    SERVER_QUEUE& queue() { return queue_; }

    // Called for every local table the server creates (default seating and
    // observer already in place): tests and batch play add observers or
    // turn off saving here.
    void setTableSetup(std::function<void(SKATTISCH_SERVER&)> setup);

    // The history sheet of every finished game and its loading at start-up.
    HISTORY_SHEET& history() { return history_; }

    // The start commands and the start-up's loading of the running game.
    SERVER_COMMANDS& commands() { return commands_; }

    // The sheet in front, saved to a file the user chooses: never over the
    // running game's file, and a network table's sheet never over the
    // user's own list.
    void saveSheetWithDialog();
    // --- network play (ServerNetwork.cpp) ---
    // The connection manager (the process-wide one unless a test gives
    // each of its servers one of their own) and where received messages
    // go: the application's message queue, whose handler passes them to
    // handlePosted on the GUI thread.
    void setConnectionManager(VORDIX_IPC::CIPCServer_imp* manager);
    void setMessagePosting(MessagePosting post);
    // Hosting: a new table whose slots in remoteSlots (bits 1 and 2) wait for
    // joining programs, the others computer players beside the user in slot
    // 0, offered on the port (0: any) and over DNS-SD. False when nothing
    // listens; a failed advertisement is only a warning.
    bool openNetworkTable(std::uint16_t port, unsigned remoteSlots = 0b110u) override;
    bool hostingPortNotOpened() const override { return portNotOpened_; }
    bool isHosting() const override { return hosting_; }
    std::shared_ptr<SKAT_IPC_SERVER> ipcServer() const override;
    std::uint16_t hostingPort() const;
    // Where guests reach this computer: its IPv4 addresses (the loopback
    // address only when it has no other).
    std::vector<std::wstring> hostAddresses() const;
    // Where the addresses come from: the computer's network interfaces,
    // unless a test gives a list of its own.
    void setLocalAddresses(std::function<std::vector<std::string>()> source) { localAddresses_ = std::move(source); }
    bool isAdvertised() const { return advertised_; }
    // Where a guest's connection comes from (dotted IPv4); empty when unknown.
    std::wstring guestAddress(std::uint32_t connectionId) const;
    // The host's seating of the programs that join its table.
    HOST_SEATING& seating() { return seating_; }
    // Starts the hosted game once every seat is taken.
    bool startNetworkGame() override;
    // Someone sees the hosted table: a guest seated, or one whose join
    // dialog shows its seats.
    bool hasGuestsAtTable() const;
    // Tells the clients (reply code 4), stops offering and closes every
    // connection, without "connection ended" notices.
    void closeNetworkTable() override;
    // Joining: a client table, the connection to the host and the join
    // request with the user's name and picture bytes.
    bool joinNetworkTable(const std::wstring& host, std::uint16_t port, const std::string& picture = {});
    // The two steps of joining: a client table connected to the host (which
    // answers with its seating), then the request for a seat with the bytes
    // of the user's picture (left out when over MAX_PICTURE_BYTES).
    bool connectToTable(const std::wstring& host, std::uint16_t port);
    bool requestSeat(const std::string& picture = {});
    bool isJoined() const;
    // At a joined table (GUI thread): the host has sent its seating since
    // the connection was made; before that no seat is known.
    bool hasHostSeating() const { return hostSeatingArrived_; }
    // The last connection to a host ended before anything answered there
    // as a Skat table (until the next connection). Its client's own note,
    // made before the end is seen anywhere: once isJoined() is false, this
    // is true for such a connection, also before its end was handled.
    bool noSkatHostAnswered() const;
    int ownSlot() const { return ownSlot_; }
    // At a joined table (GUI thread): the kind of player the host's last
    // seating put in the slot (its user, its computer, a guest).
    int seatKindAtHost(int slot) const
    {
        return slot >= 0 && slot < 3 ? seatKindsAtHost_[static_cast<std::size_t>(slot)] : PLAYER_KIND_NONE;
    }
    // Leaves the host's table: tells it and closes the connection.
    void leaveNetworkTable();
    // A record of the message queue (GUI thread): a message from the wire
    // is acted on only when this side takes its kind from that connection
    // and its numbers fit; anything else is dropped and logged. False when
    // dropped. Shows nothing itself: a chat line that passed is for the
    // caller to show. A table event or request is moved on into the queue:
    // of it, message keeps only its kind.
    bool handlePosted(const PostedMessage& posted, SKAT_NETWORKMESSAGE& message);
    // A game message's text to one client or to the host, sent as this
    // server's id: the way out of the tables it owns.
    std::wstring senderId() const override { return serverId_; }
    bool sendToConnection(std::uint32_t connectionId, const std::string& xml) override;
    bool sendToHost(const std::string& xml) override;
    // Tests shorten the time a connection has to join, and the time a host
    // has to answer.
    void setJoinTimeout(std::chrono::milliseconds timeout);
    void setAnswerTimeout(std::chrono::milliseconds timeout) { answerTimeout_ = timeout; }

    // The common prologue: true when the command may go on.
    bool stopRunningGame(bool forNetwork = false) override;
    void resumeGameSetAside() override;
    // Ends a hosted or joined table in front and brings the user's own table
    // back (its sheet and running game as they were before), with the
    // windows showing it without a game; makes sure a local table exists.
    void prepareLocalTable() override;
    // Program end: stops the game loop (the running game stays saved) and
    // drains the queue.
    void shutdown();

private:
    void handle(const SKAT_NETWORKMESSAGE& message);
    void handleLocal(const LocalTableCall& call);
    // Puts the table in front; the one it replaces comes back with its
    // loop stopped, its worker's work done and off the network side, for the
    // caller to let go.
    std::unique_ptr<SKATTISCH> replaceTable(std::unique_ptr<SKATTISCH> table);
    SKATTISCH_SERVER& newLocalTable();
    // Before a hosted or joined table comes to the front: the user's own
    // table goes aside as it is (its game stopped).
    void setOwnTableAside();
    void bringBackOwnTable();
    // Where the network table that closed keeps its games is told once
    // what ended it has been told: a TableEndTold lives while that is shown
    // (a message box lets further messages in, such as the end of the
    // connection that brings the own table back).
    class TableEndTold {
    public:
        explicit TableEndTold(SKAT_SERVER& server) : server_(server) { ++server_.tableEndsTold_; }
        ~TableEndTold()
        {
            --server_.tableEndsTold_;
            server_.tellWhereSheetIsKept();
        }
        TableEndTold(const TableEndTold&) = delete;
        TableEndTold& operator=(const TableEndTold&) = delete;

    private:
        SKAT_SERVER& server_;
    };
    void tellWhereSheetIsKept();
    VORDIX_IPC::CIPCServer_imp& manager() const;
    std::shared_ptr<SKAT_IPC_CLIENT> ipcClient() const;
    void logDropped(std::uint32_t connectionId, const std::wstring& what);
    void logDropped(std::uint32_t connectionId, const SKAT_NETWORKMESSAGE& message, const std::wstring& why);
    bool acceptFromWire(const PostedMessage& posted, SKAT_NETWORKMESSAGE& message);
    void handleSeating(const SKAT_NETWORKMESSAGE& message, const std::vector<std::string>& pictures);
    void handleConnectionEnded(int kind, std::uint32_t connectionId);
    // Closes the hosted table with the closing reply the clients are sent.
    void closeNetworkTable(const SKAT_NETWORKMESSAGE& closing);
    void relayChat(SKAT_NETWORKMESSAGE& message, std::uint32_t connectionId);
    void endNetworkSide();

    std::unique_ptr<SKATTISCH> table_;
    std::atomic<SKATTISCH*> tablePtr_{nullptr};
    // The user's own table while a network table is in front (GUI thread).
    // A network table writes no running game's file, and its sheet only to
    // a file of its own (TableSheet::keepNetworkSheet).
    std::unique_ptr<SKATTISCH> ownTable_;
    bool networkTableInFront_ = false;
    // The file the network table that closed keeps its games in, until the
    // user is told (GUI thread), and how many notices of a table's end are
    // being shown.
    std::optional<std::wstring> sheetKeptAt_;
    int tableEndsTold_ = 0;
    // Counts the tables put in front (GUI thread): a dialog's answer is for
    // the table it was opened for only.
    std::uint64_t tableChanges_ = 0;
    std::wstring serverId_;

    std::function<void(SKATTISCH_SERVER&)> tableSetup_;

    HISTORY_SHEET history_;
    SERVER_COMMANDS commands_{*this};
    HOST_SEATING seating_{*this};

    VORDIX_IPC::CIPCServer_imp* manager_ = nullptr;
    std::function<std::vector<std::string>()> localAddresses_;
    MessagePosting post_;
    mutable std::mutex networkMutex_;
    std::shared_ptr<SKAT_IPC_SERVER> ipcServer_;
    std::shared_ptr<SKAT_IPC_CLIENT> ipcClient_;
    bool hosting_ = false;
    // The hosted game began: a guest who leaves now ends the table.
    bool hostedGameStarted_ = false;
    bool advertised_ = false;
    bool hostClosedTable_ = false;
    bool portNotOpened_ = false;
    bool hostSeatingArrived_ = false;
    // Where the last connection to a host went, as the user gave it.
    std::wstring joinedHost_;
    int ownSlot_ = -1;
    std::array<int, 3> seatKindsAtHost_{};
    std::chrono::milliseconds joinTimeout_{SKAT_IPC_SERVER::DEFAULT_JOIN_TIMEOUT};
    std::chrono::milliseconds answerTimeout_{SKAT_IPC_CLIENT::DEFAULT_ANSWER_TIMEOUT};

    // Last, so that the worker is joined before anything it may use goes.
    SERVER_QUEUE queue_;
};
