#include "skat/ui/DialogNetzSpiel.h"

#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/TableServices.h"
#include "skat/net/NetworkAdapters.h"
#include "skat/net/ServerDialogs.h"
#include "skat/net/SkatServer.h"
#include "skat/ui/HelpPages.h"
#include "vordix/MessageSink.h"

namespace {

// The seat line of a player: name and address (for a guest where its
// connection comes from and the connection's number, which say more to the
// user than the program's generated network id; the waiting text for a
// free network seat).
struct SeatLine {
    std::wstring name;
    std::wstring address;
    bool guestSeated = false;
    bool remote = false;
};

SeatLine seatLineOf(const SKAT_SERVER& server, const PLAYER* player, int slot)
{
    SeatLine line;
    if (!player)
        return line;
    if (const REMOTE_PLAYER* remote = player->isRemote()) {
        line.remote = true;
        if (remote->connection().isConnected()) {
            line.guestSeated = true;
            line.name = player->name();
            const std::uint32_t connection = remote->connection().id();
            std::wstring from = server.guestAddress(connection);
            if (from.empty())
                from = remote->connection().proxyUid();
            line.address = from + L" (" + std::to_wstring(connection) + L")";
        } else {
            line.name = skat::text(TextKey::Warte_auf_Verbindung);
            line.address = skat::text(TextKey::Netzwerkspieler);
        }
        return line;
    }
    line.name = slot == 0 ? tableServices()->seatName(0) : player->name();
    line.address = slot == 0 ? skat::text(TextKey::Lokaler_Spieler) : skat::text(TextKey::Computer);
    return line;
}

// The address field takes a host only: "host:port" and "[address]:port"
// name a port (an IPv6 address alone has more than one colon).
bool namesPort(const std::wstring& host)
{
    const std::size_t colon = host.rfind(L':');
    if (colon == std::wstring::npos || colon + 1 == host.size())
        return false;
    const bool bracketed = colon > 0 && host[colon - 1] == L']';
    if (!bracketed && host.find(L':') != colon)
        return false;
    return host.find_first_not_of(L"0123456789", colon + 1) == std::wstring::npos;
}

// Where the guests connect to: this computer's addresses and the port.
std::wstring whereToConnect(const SKAT_SERVER& server)
{
    std::wstring addresses;
    for (const std::wstring& address : server.hostAddresses())
        addresses += (addresses.empty() ? L"" : L", ") + address;
    return skat::formatText(TextKey::Status_Netzwerkspiel_Adresse, {addresses, int{server.hostingPort()}});
}

} // namespace

// ---------------------------------------------------------------- host

DIALOG_NETZ_SPIEL_EINLEITEN::DIALOG_NETZ_SPIEL_EINLEITEN(VORDIX_FENSTER* parent, SKAT_SERVER& server)
    : VORDIX_DIALOG(parent, FORM_ID)
    , server_(server)
{
}

bool DIALOG_NETZ_SPIEL_EINLEITEN::run()
{
    const auto& imp = implementor();
    if (!imp)
        return false;
    // The framework sets a modal dialog up on its first showing only: every
    // later opening starts from the new table as well.
    if (openedBefore_)
        initDialog();
    openedBefore_ = true;
    // However the dialog is left without a start (its button, Escape, Return
    // on "Abbrechen", the frame), a table where guests sit or look at the
    // seats closes only after asking: they are told it closed. A session
    // that ends closes it unasked.
    for (;;) {
        imp->setResultId(2);
        imp->show();
        if (imp->resultId() == START)
            return true;
        if (!server_.hasGuestsAtTable() || vordix::sessionEnding()
            || serverDialogs()->askLeaveGame(SERVER_DIALOGS::LEAVE_TABLE_WITH_GUESTS))
            return false;
    }
}

void DIALOG_NETZ_SPIEL_EINLEITEN::initDialog()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    imp->setControlState(START, OB_DISABLED);
    startOffered_ = false;
    imp->setControlText(STATUS, skat::text(TextKey::Status_Netzwerkspiel_Server_Laeuft_Warte_auf_Mitspieler));
    updateSeats();
}

void DIALOG_NETZ_SPIEL_EINLEITEN::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    if (controlId == 2 || controlId == START) {
        if (controlId == START && !(server_.serverTable() && server_.serverTable()->allSeatsReady()))
            return;
        imp->setResultId(controlId);
        imp->setDone(true);
        return;
    }
    if (controlId == HELP) {
        showHelp(HelpPage::Network);
        return;
    }
    for (int slot = 1; slot < 3; ++slot)
        if (controlId == POPUP[slot]) {
            const bool remote = imp->getControlText(controlId) != skat::text(TextKey::Computer);
            const PLAYER* player = server_.serverTable() ? server_.serverTable()->playerInSlot(slot) : nullptr;
            // Showing the seat's kind in its box is no choice of the user's.
            if (player && (player->isRemote() != nullptr) != remote)
                server_.seating().setHostSeatKind(slot, remote);
        }
    updateSeats();
}

void DIALOG_NETZ_SPIEL_EINLEITEN::updateSeats()
{
    const auto& imp = implementor();
    const SKATTISCH* table = server_.serverTable();
    if (!imp || !table)
        return;
    for (int slot = 0; slot < 3; ++slot) {
        const SeatLine line = seatLineOf(server_, table->playerInSlot(slot), slot);
        imp->setControlText(NAME[slot], line.name);
        imp->setControlText(ADDRESS[slot], line.address);
        if (slot > 0) {
            imp->setControlState(POPUP[slot], line.guestSeated ? OB_DISABLED : OB_ENABLED);
            // The box shows who sits there: its entries are the network
            // player, then the computer.
            imp->setCurrentIndex(POPUP[slot], line.remote ? 0 : 1);
        }
    }
    const bool ready = table->allSeatsReady();
    std::wstring status = skat::text(ready ? TextKey::Status_Netzwerkspiel_Tisch_ist_komplett
                                           : TextKey::Status_Netzwerkspiel_Server_Laeuft_Warte_auf_Mitspieler);
    if (server_.isHosting())
        status += L"\n" + whereToConnect(server_);
    imp->setControlText(STATUS, status);
    imp->setControlState(START, ready ? OB_ENABLED : OB_DISABLED);
    // The table has just become complete: Return starts the game, wherever
    // the keys were ("Abbrechen" has them as the dialog opens).
    if (ready && !startOffered_)
        imp->focusControl(START);
    startOffered_ = ready;
}

// ---------------------------------------------------------------- join

DIALOG_NETZ_SPIEL_TEILNEHMEN::DIALOG_NETZ_SPIEL_TEILNEHMEN(VORDIX_FENSTER* parent, SKAT_SERVER& server,
                                                           VORDIX_IPC::CDnsSdLibrary* library)
    : VORDIX_DIALOG(parent, FORM_ID)
    , server_(server)
    , discovery_(library)
{
}

DIALOG_NETZ_SPIEL_TEILNEHMEN::~DIALOG_NETZ_SPIEL_TEILNEHMEN() { discovery_.stop(); }

bool DIALOG_NETZ_SPIEL_TEILNEHMEN::run()
{
    const auto& imp = implementor();
    if (!imp)
        return false;
    // Every opening starts from the connection as it is now (the framework
    // sets a modal dialog up on its first showing only).
    if (openedBefore_)
        initDialog();
    openedBefore_ = true;
    imp->setResultId(2);
    running_ = true;
    imp->show();
    running_ = false;
    return imp->resultId() == STARTED;
}

bool DIALOG_NETZ_SPIEL_TEILNEHMEN::endForGame()
{
    const auto& imp = implementor();
    if (!running_ || !imp)
        return false;
    imp->postMessage(PostedMessage::local("", NOTICE_STARTED));
    return true;
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::initDialog()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // The list is rebuilt on the GUI thread whenever the discovery has news.
    discovery_.start([this] { post(NOTICE_LIST_CHANGED); });
    imp->setControlText(STATUS, skat::text(TextKey::Status_Netzwerkspiel_Nicht_verbunden));
    imp->setControlState(JOIN, OB_DISABLED);
    joinOffered_ = false;
    imp->setControlState(CONNECT, OB_ENABLED);
    imp->setControlText(HOST, L"127.0.0.1");
    rebuildServiceList();
    fillSeatLines();
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::post(std::uint32_t notice)
{
    if (const auto& imp = implementor()) {
        imp->postMessage(PostedMessage::local("", notice));
    }
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::rebuildServiceList()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    VORDIX_DIALOG_imp::TableRows rows;
    // A table shows where it is once it has been resolved.
    for (const FoundTable& table : discovery_.tables())
        rows.push_back({table.connectTo().empty() || table.port < 0
                            ? table.name
                            : table.name + L"  (" + table.connectTo() + L":" + std::to_wstring(table.port) + L")"});
    // Where nothing can be found the list says so: the typed address still works.
    if (!discoveryAvailable())
        rows.push_back({skat::text(TextKey::Status_Netzwerkspiel_Suche_nicht_verfuegbar)});
    imp->setTableRows(SERVER_LIST, rows);
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::onNotify(const PostedMessage& message)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    if (message.senderId() == NOTICE_STARTED) {
        imp->setResultId(STARTED);
        imp->endDialog(STARTED);
        return;
    }
    rebuildServiceList();
    // A resolved table's address (or host name) goes into the address field.
    if (const std::optional<FoundTable> table = selectedTable(); table && !table->connectTo().empty())
        imp->setControlText(HOST, table->connectTo());
    fillSeatLines();
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // A newly selected table is resolved to its host.
    if (discoveryAvailable()) {
        const int row = imp->getCurrentRow(SERVER_LIST) - 1;
        if (row != selected_ && row >= 0 && discovery_.resolve(static_cast<std::size_t>(row)))
            selected_ = row;
    }
    switch (controlId) {
    case 2:
        imp->setResultId(2);
        imp->setDone(true);
        return;
    case CONNECT: {
        std::wstring host = imp->getControlText(HOST);
        host = host.substr(0, 256);
        if (!gamePortSettingUsable())
            break;
        if (namesPort(host)) {
            imp->setControlText(STATUS,
                                skat::formatText(TextKey::Status_Netzwerkspiel_Adresse_Ohne_Port, {int{gamePort()}}));
            break;
        }
        // An IPv6 address (its colons): the program speaks IPv4 only.
        if (host.find(L':') != std::wstring::npos) {
            imp->setControlText(STATUS, skat::text(TextKey::Status_Netzwerkspiel_Nur_IPv4));
            break;
        }
        // The chosen table's own port when its address was not retyped.
        std::uint16_t port = gamePort();
        if (const std::optional<FoundTable> table = selectedTable();
            table && table->port > 0 && table->port < 65536 && (host == table->connectTo() || host == table->host))
            port = static_cast<std::uint16_t>(table->port);
        connected_ = !host.empty() && server_.connectToTable(host, port);
        connectedTo_ = host;
        // Connected: what answers there is a Skat table once its seating came.
        if (!connected_)
            imp->setControlText(STATUS, skat::text(TextKey::Status_Netzwerkspiel_Kein_Server_gefunden));
        break;
    }
    case JOIN:
        // The user's picture goes along (not when it is over the size a host takes).
        if (connected_ && server_.isJoined())
            server_.requestSeat(PLAYER::pictureFileBytes(0));
        break;
    case HELP: showHelp(HelpPage::Network); break;
    default: break;
    }
    fillSeatLines();
}

std::optional<FoundTable> DIALOG_NETZ_SPIEL_TEILNEHMEN::selectedTable() const
{
    const std::vector<FoundTable> tables = discovery_.tables();
    if (selected_ < 0 || selected_ >= static_cast<int>(tables.size()))
        return std::nullopt;
    return tables[static_cast<std::size_t>(selected_)];
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::onClosed()
{
    running_ = false;
    discovery_.stop();
    selected_ = -1;
}

void DIALOG_NETZ_SPIEL_TEILNEHMEN::fillSeatLines()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    const bool wasConnected = connected_;
    connected_ = server_.isJoined();
    // The host closed the table, or the connection ended; or what answered
    // there was no Skat table.
    if (wasConnected && !connected_)
        imp->setControlText(STATUS,
                            skat::text(server_.noSkatHostAnswered() ? TextKey::Status_Netzwerkspiel_Kein_Skattisch
                                                                    : TextKey::Status_Netzwerkspiel_Nicht_verbunden));
    // Connected, the host's answer (its seating) is awaited before a seat can be asked for.
    const bool answered = connected_ && server_.hasHostSeating();
    if (connected_)
        imp->setControlText(STATUS, skat::formatText(answered ? TextKey::Status_Netzwerkspiel_Verbunden_Mit
                                                              : TextKey::Status_Netzwerkspiel_Warte_auf_Gastgeber,
                                                     {connectedTo_}));
    seated_ = false;
    const SKATTISCH* table = server_.clientTable();
    for (int slot = 0; slot < 3; ++slot) {
        const PLAYER* player = table ? table->playerInSlot(slot) : nullptr;
        std::wstring type, name, address;
        // Nothing is shown of the table before the host has told its seats.
        if (player && connected_ && server_.hasHostSeating()) {
            name = player->name();
            if (player->kind() == PLAYER_KIND_NETWORK_CLIENT) {
                type = skat::text(TextKey::Lokaler_Spieler);
                address = skat::text(TextKey::Eigener_Platz_Lokal);
                seated_ = true;
            } else {
                // What sits there at the host: its computer, or a person.
                type = skat::text(server_.seatKindAtHost(slot) == PLAYER_KIND_COMPUTER ? TextKey::Computer
                                                                                       : TextKey::Netzwerkspieler);
                // A seat the host keeps for a guest who has not come yet.
                if (name.empty() && player->kind() == PLAYER_KIND_REMOTE_VIEW)
                    name = skat::text(TextKey::Warte_auf_Verbindung);
            }
        }
        imp->setControlText(TYPE[slot], type);
        imp->setControlText(NAME[slot], name);
        imp->setControlText(ADDRESS[slot], address);
    }
    const bool joinOffered = answered && !seated_;
    imp->setControlState(JOIN, joinOffered ? OB_ENABLED : OB_DISABLED);
    imp->setControlState(CONNECT, connected_ ? OB_DISABLED : OB_ENABLED);
    // The host has just answered: Return takes the seat (in the address
    // field, where the keys were, it pressed "Verbinden", now disabled).
    if (joinOffered && !joinOffered_)
        imp->focusControl(JOIN);
    joinOffered_ = joinOffered;
}
