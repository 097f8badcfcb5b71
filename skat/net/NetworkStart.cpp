/*
 * Reads SKAT_NETWORK_START into a NetworkStart and runs it once on the GUI thread, hosting or
 * joining on gamePort() and logging the outcome. A successful host records which table it put in
 * front. Afterwards, each change of seats asks startHostedGameWhenComplete, which starts a game
 * only on that recorded table.
 */
#include "skat/net/NetworkStart.h"

#include "skat/engine/Player.h"
#include "skat/engine/TableServices.h"
#include "skat/net/SkatServer.h"
#include "vordix/Utf8.h"

#include <cstdlib>
#include <cstring>

NetworkStart NetworkStart::parse(const char* value)
{
    NetworkStart start;
    if (!value)
        return start;
    static constexpr char JOIN_PREFIX[] = "join:";
    if (std::strcmp(value, "host") == 0) {
        start.kind = HOST;
    } else if (std::strncmp(value, JOIN_PREFIX, sizeof JOIN_PREFIX - 1) == 0 && value[sizeof JOIN_PREFIX - 1]) {
        start.kind = JOIN;
        start.address = vordix::fromUtf8(value + sizeof JOIN_PREFIX - 1);
    }
    return start;
}

NetworkStart NetworkStart::fromEnvironment() { return parse(std::getenv("SKAT_NETWORK_START")); }

bool runNetworkStart(SKAT_SERVER& server, NetworkStart& start)
{
    bool done = false;
    // Nothing starts on a port the user did not mean.
    if (start.kind == NetworkStart::NONE || !gamePortSettingUsable())
        return false;
    switch (start.kind) {
    case NetworkStart::NONE: return false;
    case NetworkStart::HOST:
        done = server.commands().offerNetworkTable();
        if (done)
            start.hostedTable = server.tableInFront();
        break;
    case NetworkStart::JOIN:
        done = server.joinNetworkTable(start.address, gamePort(), PLAYER::pictureFileBytes(0));
        break;
    }
    // With the default port, a host logs "Network start: hosting on port 32333".
    tableServices()->log(
        done ? L"Network start: "
                   + std::wstring(start.kind == NetworkStart::HOST ? L"hosting on port " : L"joined on port ")
                   + std::to_wstring(gamePort())
             : L"Network start failed");
    return done;
}

bool startHostedGameWhenComplete(SKAT_SERVER& server, const NetworkStart& start)
{
    // The server starts nothing before every seat is taken, nor twice; a
    // table the user hosts later through the dialog starts from there.
    return start.kind == NetworkStart::HOST && start.hostedTable == server.tableInFront() && server.startNetworkGame();
}
