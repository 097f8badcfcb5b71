/*
 * Implements the seat players. The common base reads and writes its description and copies state
 * from its table. The local base turns each table request into one action and hands it back. The
 * computer player fills that action at once from its logic. The human player opens a window and
 * waits. Human answers come through static functions that take the awaited player from one shared
 * atomic pointer, so only the latest awaiting player can be answered, and only once. Remote
 * players forward requests over their connection, and PlayerDescription carries kind, id, name and
 * connection state to and from players.
 */
#include "skat/engine/Player.h"

#include "skat/engine/AnswerCheck.h"
#include "skat/engine/BidTable.h"
#include "skat/engine/EinSpiel.h"
#include "skat/engine/GameRules.h"
#include "skat/engine/Karte.h"
#include "skat/engine/PlayerTable.h"
#include "skat/engine/TableMessenger.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"
#include "vordix/Bitmap.h"
#include "vordix/Timer.h"
#include "vordix/Utf8.h"
#include "vordix/XmlHelpers.h"

#include <cassert>
#include <tinyxml2.h>

using namespace vordix::xml;

// ---------------------------------------------------------------- CONNECTABLE

CONNECTABLE::~CONNECTABLE() = default;

// CONNECTED defaults to off and PROXY_UID to empty; only a null element fails.
bool CONNECTABLE::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    if (!element)
        return false;
    connected = intAttribute(element, "CONNECTED", 0) != 0;
    proxyUid_ = textAttribute(element, "PROXY_UID").value_or(std::wstring());
    return true;
}

void CONNECTABLE::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const
{
    setIntAttribute(element, "CONNECTED", connected ? 1 : 0);
    setTextAttribute(element, "PROXY_UID", proxyUid_);
}

// createPlayer below calls this with id 0 and disconnects straight away when the description was
// offline.
void CONNECTABLE::connect(std::uint32_t id, const std::wstring& uid)
{
    connectionId = id;
    proxyUid_ = uid;
    connected = true;
}

// ---------------------------------------------------------------- PLAYER

PLAYER_TABLE::~PLAYER_TABLE() = default;

// Every player, human ones too, gets computer logic: it also gives the human the hints and
// proposals.
PLAYER::PLAYER(int id) : id_(id), logic_(createComputerLogic()) { loadPicture(); }

PLAYER::~PLAYER() = default;

// The checks of PlayerDescription::read apply here; on refusal nothing of the player changes.
bool PLAYER::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    PlayerDescription description;
    if (!element || !description.read(*element))
        return false;
    heldName_ = description.name;
    kind_ = description.kind;
    id_ = description.id;
    return true;
}

void PLAYER::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const
{
    PlayerDescription::of(*this).write(element);
}

bool PlayerDescription::read(const tinyxml2::XMLElement& element)
{
    // Ids are the seats' slots and kinds those of PlayerKind: anything else
    // from a peer is refused before a name is made from it.
    const int readKind = intAttribute(&element, "TYP", 0);
    const int readId = intAttribute(&element, "ID", 0);
    if (readKind < PLAYER_KIND_NONE || readKind > PLAYER_KIND_NETWORK_CLIENT || !isValidSeat(readId))
        return false;
    // A missing name reads as empty.
    name = textAttribute(&element, "NAME").value_or(std::wstring());
    kind = readKind;
    id = readId;
    return true;
}

void PlayerDescription::write(tinyxml2::XMLElement& element) const
{
    setTextAttribute(element, "NAME", name);
    setIntAttribute(element, "TYP", kind);
    setIntAttribute(element, "ID", id);
}

// The name comes from the services' name for slot id_, not from the held name;
// NETWORKCLIENT_PLAYER overrides this.
std::wstring PLAYER::name() const { return tableServices()->seatName(id_); }

// The downcast is chosen by kind_ alone: either of the two remote kinds gives this, any other kind
// gives null.
REMOTE_PLAYER* PLAYER::isRemote()
{
    return kind_ == PLAYER_KIND_REMOTE || kind_ == PLAYER_KIND_REMOTE_VIEW ? static_cast<REMOTE_PLAYER*>(this)
                                                                           : nullptr;
}

const REMOTE_PLAYER* PLAYER::isRemote() const
{
    return kind_ == PLAYER_KIND_REMOTE || kind_ == PLAYER_KIND_REMOTE_VIEW ? static_cast<const REMOTE_PLAYER*>(this)
                                                                           : nullptr;
}

// The slot becomes the player's id.
void PLAYER::attachTable(PLAYER_TABLE* table, int slot)
{
    table_ = table;
    id_ = slot;
}

// Without a table the seat is SEAT_NONE, and the calls below then return 0 or empty values.
Seat PLAYER::seat() const { return table_ ? table_->seatOf(this) : SEAT_NONE; }

int PLAYER::currentBid() const
{
    const Seat own = seat();
    if (!table_ || !isValidSeat(own))
        return 0;
    return table_->bidOfSeat(own);
}

void PLAYER::refreshSituation()
{
    if (!table_)
        return;
    const Seat own = seat();
    table_->takeSnapshot(situation_, own);
}

SPIELSTRUCT PLAYER::tableRecord() const
{
    if (!table_)
        return {};
    return table_->recordCopy();
}

SKAT PLAYER::tableSkat() const
{
    if (!table_)
        return {};
    return table_->skatCopy();
}

namespace {

// The card the seat played at this point of the stored exercise game.
CardId storedExerciseCard(const PLAYER_TABLE& table, const GameSnapshot& situation)
{
    const STAPEL& stored = table.storedExerciseGame().pile;
    // A full hand gives trick 1, and each card played moves one trick on; with 3 cards left it is
    // trick CARDS_IN_HAND - 2.
    const int trickNumber = CARDS_IN_HAND + 1 - cardCount(situation.hand());
    const Seat leader = stored.leaderOfTrick(trickNumber);
    // A trick the stored game has no leader for gives NO_CARD, and the caller then plays the
    // lowest legal card.
    if (!isValidSeat(leader))
        return NO_CARD;
    // placeInTrick counts the seat's place from that trick's leader.
    return stored.trick(trickNumber).card(placeInTrick(situation.seat, leader))->id();
}

// The card the seat would play: in an exercise on track the stored one, else
// the logic's choice (NO_CARD when it has none); for the user the hint.
CardId proposedCard(const PLAYER_TABLE& table, PLAYER_LOGIK& logic, const GameSnapshot& situation, bool forUser = false)
{
    if (table.exerciseOnTrack())
        return storedExerciseCard(table, situation);
    return forUser ? hintCard(logic, situation) : logic.chooseCard(situation);
}

// The cards the declarer would lay away: in an exercise on track the stored
// skat, else the logic's pair for its proposed game (none without one).
SKAT proposedDiscard(const PLAYER_TABLE& table, PLAYER_LOGIK& logic, const GameSnapshot& situation,
                     const GameProposal& proposal)
{
    if (table.exerciseOnTrack())
        return table.storedExerciseGame().pile.skat();
    const DiscardPair pair = logic.chooseDiscard(situation, proposal);
    return SKAT(pair.first, pair.second);
}

// The value the seat is asked to name (bidding mode 1) or to hold.
int valueAsked(const SPIELSTRUCT_CORE& record) { return bidValueAsked(record.REIZ_INDEX, record.REIZEN_MODUS); }

// The value the seat has said so far.
int valueSaid(const GameSnapshot& situation)
{
    // An invalid seat counts as having said 0.
    return isValidSeat(situation.seat) ? situation.record.GEREIZTBIS[static_cast<std::size_t>(situation.seat)] : 0;
}
} // namespace

void PLAYER::initProposal()
{
    if (!table_)
        return;
    // In an exercise on track the proposal copies the stored game, so the seat replays it without
    // asking the logic.
    if (table_->exerciseOnTrack()) {
        const SPIELSTRUCT& stored = table_->storedExerciseGame().record;
        const Seat own = seat();
        proposal_.bidLimit = isValidSeat(own) ? stored.GEREIZTBIS[static_cast<std::size_t>(own)] : 0;
        proposal_.type = stored.SPIELART.SPIEL_TYP;
        proposal_.winLevel = stored.SPIELART.GEWINN_STUFE;
        // The stored level is the one the game reached; an announced
        // Schneider or Schwarz lies in the win level.
        proposal_.level = LEVEL_NONE;
        return;
    }
    refreshSituation();
    proposedAway_ = 0;
    const Seat own = seat();
    const SKAT taken = table_->takenSkatCopy();
    // A seat that is not the declarer, or one whose taken skat is not complete, gets a plain
    // proposal on the current snapshot.
    if (!isValidSeat(own) || own != situation_.record.declarer() || !taken.isComplete()) {
        proposal_ = logic_->proposeGame(situation_);
        return;
    }
    // A declarer read back after taking up the skat: the proposal is made
    // as it was, on the hand as dealt, and once two cards lie away again it
    // is judged on the twelve cards as the put-away judged it (no request
    // to put away comes again to do that).
    const CardSet laidAway = table_->skatCopy().cardSet();
    // The twelve cards are the hand and the two laid away; removing the taken skat's cards gives
    // back the ten dealt.
    const CardSet twelve = situation_.hand() | laidAway;
    GameSnapshot judged = situation_;
    judged.laidAway = 0;
    judged.cards.hands[own].setCardSet(twelve & ~taken.cardSet());
    proposal_ = logic_->proposeGame(judged);
    // With nothing laid away yet, the proposal on the dealt hand stands and proposedAway_ stays 0.
    if (laidAway == 0)
        return;
    judged.cards.hands[own].setCardSet(twelve);
    const DiscardPair pair = logic_->chooseDiscard(judged, proposal_);
    // proposedAway_ keeps the logic's pair so announceGame can later tell whether the user put
    // away another one.
    proposedAway_ = cardMaskOfId(pair.first) | cardMaskOfId(pair.second);
    proposal_ = logic_->proposalAfterDiscard(judged, proposal_);
}

SKAT PLAYER::discardWithSkat()
{
    // table_ and logic_ are dereferenced directly, so a table must be attached.
    const SKAT pair = proposedDiscard(*table_, *logic_, situation_, proposal_);
    proposedAway_ = pair.cardSet();
    // In an exercise the stored proposal stays unchanged.
    if (!table_->exerciseOnTrack())
        proposal_ = logic_->proposalAfterDiscard(situation_, proposal_);
    return pair;
}

bool mayCallKontra(const PLAYER& player)
{
    // Without a table neither call is allowed.
    const PLAYER_TABLE* table = player.table();
    return table && table->mayCallKontra(player.seat());
}

bool mayCallRe(const PLAYER& player)
{
    const PLAYER_TABLE* table = player.table();
    return table && table->mayCallRe(player.seat());
}

// ---------------------------------------------------------------- LOCAL_PLAYER

bool LOCAL_PLAYER::deliverRequest(PlayerRequest kind)
{
    if (!table_)
        return false;
    // Local players get requests through the table's local queue; without a table the request is
    // refused.
    return table_->postLocalRequest(id_, kind);
}

void LOCAL_PLAYER::dispatchRequest(int kind)
{
    if (!table_ || !isPlayerRequest(kind))
        return;
    // Serial 0 means no open request of this kind; a client table still handles it, with serial 0.
    const std::uint32_t serial = table_->openRequestSerial(id_, kind);
    if (serial == 0 && !table_->isClientTable())
        return; // nobody waits for this request any more
    // The snapshot is only refreshed for kinds that look at the situation.
    if (looksAtSituation(kind))
        refreshSituation();
    // The action starts empty each time and carries kind and serial, so the table can match the
    // answer to its request.
    action_.reset();
    action_.requestKind = kind;
    action_.serial = serial;
    switch (kind) {
    case REQUEST_BID: bid(); break;
    case REQUEST_CUT: cut(); break;
    case REQUEST_SKAT_OR_HAND: chooseSkatOrHand(); break;
    case REQUEST_DISCARD: discard(); break;
    case REQUEST_ANNOUNCE: announceGame(); break;
    case REQUEST_ANNOUNCE_HAND: announceHandGame(); break;
    case REQUEST_PLAY_CARD: playCard(); break;
    case REQUEST_CONFIRM_TRICK: confirmTrick(); break;
    case REQUEST_CONFIRM_SETTLEMENT: confirmSettlement(); break;
    case REQUEST_CONFIRM_PASSED: confirmPassedGame(); break;
    case REQUEST_CONFIRM_LIST_END: confirmListEnd(); break;
    default: assert(false && "a request kind outside 1..11 passed the check"); break;
    }
}

void LOCAL_PLAYER::finishAction() { finishAction(*tableServices()); }

void LOCAL_PLAYER::finishAction(const TABLE_SERVICES& services)
{
    // While the application closes, nothing is handed back to the table.
    if (!table_ || services.applicationClosing())
        return;
    table_->playerFinished(id_, action_);
}

// ---------------------------------------------------------------- COMPI_PLAYER

COMPI_PLAYER::COMPI_PLAYER(int id) : LOCAL_PLAYER(id) { kind_ = PLAYER_KIND_COMPUTER; }

void COMPI_PLAYER::cut()
{
    // The cut position is the drawn value plus 5, the same draw the human uses when cutting is not
    // manual.
    action_.cutPosition = tableServices()->drawApplicationRandom(23) + 5;
    finishAction();
}

int COMPI_PLAYER::bidAnswer(int limit, int bidIndex, int biddingMode, int currentBid)
{
    return computerBidAnswer(limit, bidIndex, biddingMode, currentBid);
}

void COMPI_PLAYER::bid()
{
    const SPIELSTRUCT_CORE& record = situation_.record;
    // The seat's value said so far goes in as the current bid, next to the proposal's limit and
    // the bidding's index and mode.
    action_.bidValue = bidAnswer(proposal_.bidLimit, record.REIZ_INDEX, record.REIZEN_MODUS, valueSaid(situation_));
    finishAction();
}

void COMPI_PLAYER::chooseSkatOrHand()
{
    // Hand is taken when the proposed win level is a hand level.
    action_.handFlag = proposal_.winLevel >= WIN_LEVEL_HAND ? 1 : 0;
    finishAction();
}

void COMPI_PLAYER::discard()
{
    action_.discard = discardWithSkat();
    finishAction();
}

void COMPI_PLAYER::announceGame()
{
    const GameType type = proposal_.type;
    // Only Null keeps the proposed win level here; every other type is announced with the skat and
    // no announced level.
    action_.spielart = ::SPIELART(type, type == GAME_NULL ? proposal_.winLevel : WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    finishAction();
}

void COMPI_PLAYER::announceHandGame()
{
    action_.handFlag = 1;
    action_.spielart = ::SPIELART(proposal_.type, proposal_.winLevel, proposal_.level);
    finishAction();
}

void COMPI_PLAYER::playCard()
{
    auto services = tableServices();
    // The pause is counted from the start, so the logic's time counts toward it: an 800 ms play
    // delay gives at least 200 ms before the card goes.
    const int minimumMs = services->playDelayMs() / 4;
    // The clock is read only when the card may have to wait for the pause.
    const std::int64_t startMs = minimumMs > 0 ? VORDIX_TIMER::nowMs() : 0;
    const CardSet legal = situation_.legalCards();

    CardId card = proposedCard(*table_, *logic_, situation_);
    // When the logic gives no card, the lowest legal card is played.
    if (card == NO_CARD)
        card = lowestCardOf(legal);
    if ((legal & cardMaskOfId(card)) == 0) {
        services->log(L"Computer Wahl: Nicht bedient (" + vordix::fromUtf8(cardById(card)->code()) + L"); "
                      + L"the lowest legal card is played instead");
        card = lowestCardOf(legal);
    }
    if (minimumMs > 0) {
        const auto elapsed = static_cast<int>(VORDIX_TIMER::nowMs() - startMs);
        if (elapsed < minimumMs)
            services->sleepMs(minimumMs - elapsed);
    }
    // Kontra is called only when it is allowed and the logic's evaluation exceeds 75.
    if (mayCallKontra(*this) && logic_->evaluation(situation_) > 75)
        action_.kontra = 1;
    tableWindows()->announceComputerCard(table_->windowsTable(), situation_.cards.trick.count());
    action_.card = card;
    finishAction(*services);
}

void COMPI_PLAYER::confirmGameEnd()
{
    action_.confirmation = CONFIRM_NEXT_GAME;
    finishAction();
}

// ---------------------------------------------------------------- HUMAN_PLAYER

namespace {
// The one human player awaiting an answer. It is shared by all human players and the answer
// functions, and held atomically so they can test and take it without a lock.
std::atomic<HUMAN_PLAYER*> awaitedHuman{nullptr};
}

HUMAN_PLAYER::HUMAN_PLAYER(int id) : LOCAL_PLAYER(id) { kind_ = PLAYER_KIND_HUMAN; }

HUMAN_PLAYER::~HUMAN_PLAYER()
{
    HUMAN_PLAYER* self = this;
    // It is cleared only while it still points to this player, so a destroyed player can no longer
    // be answered.
    awaitedHuman.compare_exchange_strong(self, nullptr);
}

HUMAN_PLAYER* HUMAN_PLAYER::awaited() { return awaitedHuman.load(); }

void HUMAN_PLAYER::awaitAnswer() { awaitedHuman.store(this); }

template <typename Fill>
bool HUMAN_PLAYER::answer(Fill fill)
{
    // exchange takes the player and clears the slot in one step, so of two answers to one request
    // the second returns false.
    HUMAN_PLAYER* player = awaitedHuman.exchange(nullptr);
    if (!player)
        return false;
    fill(*player);
    player->finishAction();
    return true;
}

void HUMAN_PLAYER::cut()
{
    auto services = tableServices();
    // Cutting by hand only happens outside network games and with manual cut set; otherwise the
    // cut is drawn.
    if (!table_->isNetworkGame() && services->manualCut()) {
        awaitAnswer();
        tableWindows()->beginCut(table_->windowsTable());
        return;
    }
    action_.cutPosition = services->drawApplicationRandom(23) + 5;
    finishAction();
}

void HUMAN_PLAYER::bid()
{
    awaitAnswer();
    const auto windows = tableWindows();
    windows->setInputMode(INPUT_BID);
    windows->offerBid(table_->windowsTable(), valueAsked(situation_.record), name());
    windows->updateInfoText();
}

void HUMAN_PLAYER::chooseSkatOrHand()
{
    awaitAnswer();
    const auto windows = tableWindows();
    windows->beginSkatOrHand(table_->windowsTable());
    windows->updateInfoText();
}

void HUMAN_PLAYER::discard()
{
    // The logic's pair is worked out before waiting, so the window can offer it.
    const SKAT proposal = discardWithSkat();
    awaitAnswer();
    const auto windows = tableWindows();
    windows->beginDiscard(table_->windowsTable(), proposal);
    windows->updateInfoText();
}

void HUMAN_PLAYER::announceGame()
{
    // The advice from now on is for the cards the user kept: another pair
    // than the one the proposal was made with is judged anew.
    GameSnapshot held = situation_;
    // Before the laid-away cards reach the snapshot, the table's skat stands for them.
    if (held.laidAway == 0)
        held.laidAway = tableSkat().cardSet();
    // Only a pair other than proposedAway_ makes the logic judge the proposal again, and never in
    // an exercise on track.
    if (!table_->exerciseOnTrack() && held.laidAway != proposedAway_)
        proposal_ = logic_->proposalAfterPutAway(held, proposal_);
    awaitAnswer();
    const auto windows = tableWindows();
    windows->openAnnounceDialog(table_->windowsTable(), situation_.hand(), tableSkat());
    windows->updateInfoText();
}

void HUMAN_PLAYER::announceHandGame()
{
    awaitAnswer();
    const auto windows = tableWindows();
    windows->openHandGameDialog(table_->windowsTable(), situation_.hand());
    windows->updateInfoText();
}

void HUMAN_PLAYER::playCard()
{
    const CardSet legal = situation_.legalCards();
    // With play-the-rest the lowest legal card is played without asking, and with end of card play
    // the action carries NO_CARD; either way pending kontra and re calls are taken along.
    if (table_->requests().playTheRestRequested()) {
        action_.card = lowestCardOf(legal);
        takePlayOutCalls();
        finishAction();
        return;
    }
    if (table_->requests().endCardPlayRequested()) {
        action_.card = NO_CARD;
        takePlayOutCalls();
        finishAction();
        return;
    }
    // The hint is found before waiting, so the window can show it.
    const CardId hint = proposedCard(*table_, *logic_, situation_, true);
    awaitAnswer();
    const auto windows = tableWindows();
    windows->setInputMode(INPUT_CARD_PLAY);
    windows->beginCardChoice(table_->windowsTable(), hint);
    windows->updateInfoText();
}

void HUMAN_PLAYER::confirmTrick()
{
    auto services = tableServices();
    // While the rest is played out or card play ends, tricks are confirmed without asking.
    if (table_->requests().playTheRestRequested() || table_->requests().endCardPlayRequested()) {
        finishAction();
        return;
    }
    if (!table_->isNetworkGame() && services->confirmTricksByClick()) {
        awaitAnswer();
        tableWindows()->beginTrickConfirmation(table_->windowsTable());
        return;
    }
    // Network games never hold a trick. Without a hold the trick waits the play delay plus 50 ms,
    // e.g. 400 gives 450 ms.
    const int hold = table_->isNetworkGame() ? 0 : services->trickHoldMs();
    if (hold <= 0) {
        const int delay = services->playDelayMs();
        if (delay > 0)
            services->sleepMs(delay + 50);
        finishAction();
        return;
    }
    // The trick stays on the table until the user takes it away or the hold
    // has passed; the wait ends as soon as the user answered.
    constexpr int SLICE_MS = 20;
    awaitAnswer();
    tableWindows()->beginTrickConfirmation(table_->windowsTable());
    // It ends too when the table stops asking (a stopped game loop).
    const std::uint32_t serial = action_.serial;
    auto waiting = [&] {
        // The wait ends when the user answered (the awaited pointer changed), when the table's
        // open serial changed, or when the application closes.
        return awaitedHuman.load() == this && table_->openRequestSerial(id_, REQUEST_CONFIRM_TRICK) == serial
               && !services->applicationClosing();
    };
    // In 20 ms slices: a 1000 ms hold checks at most 50 times.
    for (int waited = 0; waited < hold && waiting(); waited += SLICE_MS)
        services->sleepMs(SLICE_MS);
    HUMAN_PLAYER* self = this;
    // Only a player still awaited finishes itself; if the user answered, answer() already
    // finished, so the action is not handed back twice.
    if (awaitedHuman.compare_exchange_strong(self, nullptr))
        finishAction();
}

void HUMAN_PLAYER::confirmListEnd()
{
    // The table goes on once the user has closed the list-complete notice.
    awaitAnswer();
    tableWindows()->showListComplete(table_->windowsTable());
}

void HUMAN_PLAYER::confirmSettlement()
{
    awaitAnswer();
    tableWindows()->showSettlement(table_->windowsTable(), tableRecord());
}

void HUMAN_PLAYER::confirmPassedGame()
{
    awaitAnswer();
    tableWindows()->showPassedGame(table_->windowsTable());
}

bool HUMAN_PLAYER::answerCut(int position)
{
    return answer([&](HUMAN_PLAYER& p) { p.action_.cutPosition = position; });
}

bool HUMAN_PLAYER::answerBid(bool hold)
{
    return answer([&](HUMAN_PLAYER& p) {
        // Holding answers the asked value; otherwise the answer is the value said so far.
        p.action_.bidValue = hold ? valueAsked(p.situation_.record) : valueSaid(p.situation_);
    });
}

bool HUMAN_PLAYER::answerSkatOrHand(bool hand)
{
    return answer([&](HUMAN_PLAYER& p) { p.action_.handFlag = hand ? 1 : 0; });
}

bool HUMAN_PLAYER::answerDiscard(CardId first, CardId second)
{
    return answer([&](HUMAN_PLAYER& p) { p.action_.discard = SKAT(first, second); });
}

bool HUMAN_PLAYER::answerAnnounce(GameType type, int winLevel, int level, bool redoDiscard)
{
    return answer([&](HUMAN_PLAYER& p) {
        p.action_.spielart = ::SPIELART(type, winLevel, level);
        p.action_.announceFlag = redoDiscard ? 1 : 0;
    });
}

bool HUMAN_PLAYER::answerAnnounceHand(GameType type, int winLevel, int level, bool takeSkat)
{
    return answer([&](HUMAN_PLAYER& p) {
        p.action_.spielart = ::SPIELART(type, winLevel, level);
        // Taking the skat clears the hand flag.
        p.action_.handFlag = takeSkat ? 0 : 1;
    });
}

void HUMAN_PLAYER::takePlayOutCalls()
{
    // Bit 1 is kontra and bit 2 is re; the calls are cleared in the same step, so each is used
    // once.
    const unsigned calls = playOutCalls_.exchange(0);
    action_.kontra = (calls & 1u) != 0 ? 1 : 0;
    action_.re = (calls & 2u) != 0 ? 1 : 0;
}

bool HUMAN_PLAYER::answerCard(CardId card, bool kontra, bool re)
{
    return answer([&](HUMAN_PLAYER& p) {
        p.action_.card = card;
        p.action_.kontra = kontra ? 1 : 0;
        p.action_.re = re ? 1 : 0;
    });
}

bool HUMAN_PLAYER::answerConfirm(int value, bool kontra)
{
    return answer([&](HUMAN_PLAYER& p) {
        p.action_.confirmation = value;
        p.action_.kontra = kontra ? 1 : 0;
    });
}

// ---------------------------------------------------------------- others

NETWORKCLIENT_PLAYER::NETWORKCLIENT_PLAYER(int id) : HUMAN_PLAYER(id) { kind_ = PLAYER_KIND_NETWORK_CLIENT; }

std::wstring NETWORKCLIENT_PLAYER::name() const
{
    // The host may have told two equal names apart.
    return heldName().empty() ? tableServices()->seatName(0) : heldName();
}

REMOTE_PLAYER::REMOTE_PLAYER(int id) : PLAYER(id)
{
    kind_ = PLAYER_KIND_REMOTE;
    // A player at another program shows the picture that program sends, never
    // the one stored here for the slot.
    setPictureData({});
}

bool REMOTE_PLAYER::deliverRequest(PlayerRequest kind)
{
    // Without a connection nothing is sent and the request is refused.
    if (!table_ || !connection_.isConnected())
        return false;
    return tableMessenger()->sendRequest(table_->windowsTable(), id_, kind, connection_.id());
}

REMOTE_PLAYER_VIEW::REMOTE_PLAYER_VIEW(int id) : REMOTE_PLAYER(id) { kind_ = PLAYER_KIND_REMOTE_VIEW; }

// Unknown kinds, PLAYER_KIND_NONE among them, give null.
std::unique_ptr<PLAYER> createPlayer(int kind, int id)
{
    switch (kind) {
    case PLAYER_KIND_HUMAN: return std::make_unique<HUMAN_PLAYER>(id);
    case PLAYER_KIND_COMPUTER: return std::make_unique<COMPI_PLAYER>(id);
    case PLAYER_KIND_REMOTE: return std::make_unique<REMOTE_PLAYER>(id);
    case PLAYER_KIND_REMOTE_VIEW: return std::make_unique<REMOTE_PLAYER_VIEW>(id);
    case PLAYER_KIND_NETWORK_CLIENT: return std::make_unique<NETWORKCLIENT_PLAYER>(id);
    default: return nullptr;
    }
}

PlayerDescription PlayerDescription::of(const PLAYER& player)
{
    PlayerDescription description;
    description.kind = player.kind();
    description.id = player.id();
    // Remote players keep the name they were sent; every other kind is named by its slot.
    const bool remote = description.kind == PLAYER_KIND_REMOTE || description.kind == PLAYER_KIND_REMOTE_VIEW;
    description.name = remote ? player.heldName() : tableServices()->seatName(player.id());
    if (const REMOTE_PLAYER* remote = player.isRemote()) {
        description.connected = remote->connection().isConnected();
        description.proxyUid = remote->connection().proxyUid();
    }
    return description;
}

std::unique_ptr<PLAYER> PlayerDescription::createPlayer() const
{
    std::unique_ptr<PLAYER> player = ::createPlayer(kind, id);
    if (!player)
        return nullptr;
    player->setHeldName(name);
    if (REMOTE_PLAYER* remote = player->isRemote()) {
        // connect stores the proxy uid with connection id 0; a description marked offline is
        // disconnected right after.
        remote->connection().connect(0, proxyUid);
        if (!connected)
            remote->connection().disconnect();
    }
    return player;
}
