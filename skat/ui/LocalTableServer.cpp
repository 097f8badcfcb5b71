/*
 * Forwards the local table's commands to one SKAT_SERVER, either the given one or the shared
 * instance. Construction prepares the server's local table, destruction shuts the server down, and
 * the sheet and game commands go through the server's command object.
 */
#include "skat/ui/LocalTableServer.h"

#include "skat/net/SkatServer.h"

LOCAL_TABLE_SERVER::LOCAL_TABLE_SERVER(SKAT_SERVER& server) : server_(server) { server_.prepareLocalTable(); }

LOCAL_TABLE_SERVER::LOCAL_TABLE_SERVER() : LOCAL_TABLE_SERVER(SKAT_SERVER::instance()) { }

LOCAL_TABLE_SERVER::~LOCAL_TABLE_SERVER() { stop(); }

SKATTISCH* LOCAL_TABLE_SERVER::currentTable() { return server_.currentTable(); }

void LOCAL_TABLE_SERVER::startNewSheet() { server_.commands().startNewSheet(); }

void LOCAL_TABLE_SERVER::startNewGameOfList() { server_.commands().startNewGameOfList(); }

void LOCAL_TABLE_SERVER::loadRunningGame() { server_.commands().loadRunningGame(); }

void LOCAL_TABLE_SERVER::stop() { server_.shutdown(); }

SKATTISCH_SERVER& LOCAL_TABLE_SERVER::table() { return *server_.serverTable(); }
