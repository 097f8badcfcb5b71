#pragma once
// The table server as its parts see it (the start commands, the host's
// seating): the table in front and the steps that stop, host or bring back
// a table. The parts hold this, not the whole server.

#include "skat/engine/Skattisch.h"

#include <cstdint>
#include <memory>
#include <string>

class SKAT_IPC_SERVER;

class SERVER_CORE {
public:
    virtual ~SERVER_CORE() = default;

    virtual SKATTISCH* currentTable() const = 0;
    virtual SKATTISCH_SERVER* serverTable() const = 0;
    // The user's own table: the one in front, or the one set aside while a
    // hosted or joined table is there (null when there is none).
    virtual SKATTISCH_SERVER* ownTable() const = 0;
    // The id this program sends as.
    virtual std::wstring idString() const = 0;
    // A server table whose game loop runs, or a client table inside a game.
    virtual bool isBusy() const = 0;
    virtual bool isHosting() const = 0;
    // The host's network adapter; null unless hosting.
    virtual std::shared_ptr<SKAT_IPC_SERVER> ipcServer() const = 0;

    // The common prologue of a command: true when it may go on. For a
    // network table (forNetwork) the user's own running game is set aside,
    // to go on when the own table is back (resumeGameSetAside), instead of
    // ending.
    virtual bool stopRunningGame(bool forNetwork = false) = 0;
    // The own table's game set aside for a network table goes on, when the
    // own table is in front again and no game runs.
    virtual void resumeGameSetAside() = 0;
    // Ends a hosted or joined table in front and brings the user's own
    // table back; makes sure a local table exists.
    virtual void prepareLocalTable() = 0;
    // Hosting: a new table offered on the port (0: any), its slots in
    // remoteSlots (bits 1 and 2) waiting for joining programs.
    virtual bool openNetworkTable(std::uint16_t port, unsigned remoteSlots = 0b110u) = 0;
    // The last openNetworkTable failed because its port could not be opened.
    virtual bool hostingPortNotOpened() const = 0;
    // Starts the hosted game once every seat is taken.
    virtual bool startNetworkGame() = 0;
    virtual void closeNetworkTable() = 0;
};
