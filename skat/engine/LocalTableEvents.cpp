// How table events are shown on this program's windows: input modes,
// views, overlay texts, speech and pauses. These steps run on the table
// server's worker while the game loop waits in the hand-off, so every pause
// holds the game but never the GUI.

#include "skat/engine/LocalTischBeobachter.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/TableServices.h"
#include "skat/engine/TableWindows.h"

#include "vordix/Random.h"

#include <initializer_list>
#include <optional>

namespace {

constexpr int TALK_PAUSE_MS = 1500;
// The remarks said in more than one wording, and how many.
constexpr int TEXT_VARIANTS = 2;
constexpr int PLAIN_TABLE_THEME = 4;

// The window's input mode an event begins; none for the other events.
std::optional<InputMode> inputModeOf(int event)
{
    switch (event) {
    case GAME_LOOP_ENDED: return INPUT_NONE;
    case GAME_FINISHED: return INPUT_GAME_FINISHED;
    case GAME_RESUMED:
    case NEW_GAME: return INPUT_NEW_GAME;
    case CUTTING: return INPUT_CUTTING;
    case BIDDING_RESTORED:
    case BIDDING_STARTED: return INPUT_BID;
    case ANNOUNCEMENT_RESTORED:
    case ANNOUNCING_STARTED:
    case RAMSCH_ANNOUNCED: return INPUT_ANNOUNCING;
    default: return std::nullopt;
    }
}

bool hasPreparation(int event)
{
    return event <= NEW_GAME || event == CUTTING || (event >= BIDDING_RESTORED && event <= RAMSCH_ANNOUNCED);
}

// The user's own seats (and a joined program's) show their moves themselves.
bool isShownByItsOwnHand(const PLAYER* player)
{
    return player && (player->kind() == PLAYER_KIND_HUMAN || player->kind() == PLAYER_KIND_NETWORK_CLIENT);
}

// The phrase a defender says after the game.
const wchar_t* defenderRemark(const SPIELSTRUCT& record, const SettlementTally& tally)
{
    const int declarerPoints = tally.declarerPoints;
    if (record.SPIELART.SPIEL_TYP == GAME_NULL)
        return record.isLost() ? L"badengegangen" : L"zahlenschafftfrieden";
    if (!record.isLost()) {
        if (record.SPIELART.STUFE >= LEVEL_SCHWARZ)
            return L"schwarzwiedienacht";
        if (record.SPIELART.STUFE == LEVEL_SCHNEIDER)
            return L"schneidersindauchleute";
        return declarerPoints <= 65 ? L"staatsanwalt" : L"zahlenschafftfrieden";
    }
    if (tally.tricksPlayed > 0 && tally.declarerCards <= 2)
        return L"schwarzwiediefuesse"; // not a trick for the declarer
    if (declarerPoints >= 55)
        return L"lokus"; // just short of the 61
    return declarerPoints <= 30 ? L"dasziehtblasen" : L"badengegangen";
}

class EventSteps {
public:
    EventSteps(SKATTISCH& table, TABLE_WINDOWS& windows) : table_(table), w_(windows) { }

    void common(int event)
    {
        if (hasPreparation(event)) {
            if (event <= NEW_GAME)
                w_.clearBubbles();
            if (const std::optional<InputMode> mode = inputModeOf(event))
                w_.setInputMode(*mode);
            if (event >= ANNOUNCEMENT_RESTORED && event <= RAMSCH_ANNOUNCED)
                w_.clearSelectedCards();
            w_.updateView();
            w_.clearHighlight();
            w_.repaint();
        }
        w_.layoutViews();
        if (event != CARD_PLAYED)
            w_.refreshGameDialogs();
    }

    void plain(int event)
    {
        switch (event) {
        case GAME_LOOP_ENDED:
        case GAME_FINISHED:
            w_.updateInfoText();
            handsChanged();
            w_.relayout();
            break;
        case GAME_RESUMED:
            resumed();
            // An exercise read back at the start shows its commentary beside
            // the table again while it is on its stored play (leaving it
            // took the commentary away).
            if (table_.readState([](const TableState& state) { return state.modus.exerciseOnTrack(); }))
                w_.updateInfoTextOnce();
            restoreAids();
            if (auto* server = dynamic_cast<SKATTISCH_SERVER*>(&table_))
                w_.restoreHandOrder(server->savedHandOrder());
            restoreWords();
            break;
        case NEW_GAME: {
            resumed();
            w_.repaint();
            const SPIELMODUS modus = table_.readState([](const TableState& state) { return state.modus; });
            if (modus.exerciseFlag())
                w_.updateInfoTextOnce();
            else if (modus.isGameOfSheet())
                w_.switchAidsOff();
            else
                w_.clearInfoShown();
            w_.refreshTricksWindow();
            if (!modus.storedGameFlag())
                w_.updateView();
            break;
        }
        case TRICK_COMPLETE: w_.showWinningCard(); break;
        case GAME_REPEATED: centreText(L"wiederholt"); break;
        case CUTTING:
            // A new deal: the pile shuffles and is cut before the hands are dealt.
            w_.showShuffle();
            w_.showCut();
            w_.repaint();
            w_.updateView();
            w_.repaint();
            break;
        case GAME_ENDS_EARLY: {
            const Seat acting = table_.recordCopy().declarer();
            if (isValidSeat(acting))
                w_.showOpenHands(acting);
            break;
        }
        case REPEATED_GAME_NOT_LISTED: centreText(L"wiederholtnichtinliste"); break;
        case COMMENT_DOERFER:
        case COMMENT_KLEINGROSS:
            // Said in one of two wordings (the value picks it).
            remark(event == COMMENT_DOERFER ? L"doerfer" : L"kleingross", 0, TEXT_VARIANTS);
            break;
        case ALL_PASSED:
            w_.hideOverlay();
            // The bidding's advice goes with the bidding.
            w_.updateInfoText();
            break;
        case CARDS_DEALT:
            w_.setPileMode(PILE_TRICKS);
            w_.updateView();
            handsChanged();
            break;
        case BIDDING_RESTORED: w_.refreshBidding(); break;
        case BIDDING_STARTED:
            w_.refreshBidding();
            w_.repaint();
            w_.refreshTricksWindow();
            w_.setCalculatorHand(userSeat());
            logRoles();
            break;
        case ANNOUNCEMENT_RESTORED:
        case ANNOUNCING_STARTED: {
            w_.refreshTricksWindow();
            const Seat declarer = table_.recordCopy().declarer();
            if (isValidSeat(declarer))
                w_.setCalculatorHand(declarer);
            w_.repaint();
            // The bidding's advice is over while the declarer decides.
            w_.updateInfoText();
            break;
        }
        case RAMSCH_ANNOUNCED:
            w_.showOverlay(L"ramsch", SEAT_NONE, 0, true);
            w_.pause(2000);
            w_.hideOverlay();
            w_.setPileMode(PILE_TRICKS);
            w_.updateView();
            handsChanged();
            break;
        case TABLE_REFRESH:
            w_.repaint();
            w_.relayout();
            w_.refreshSheetWindow();
            w_.refreshTricksWindow();
            break;
        case HANDS_CHANGED: handsChanged(); break;
        case TRICK_COLLECTED:
            w_.repaint();
            w_.refreshTricksWindow();
            // An exercise's commentary is the next trick's.
            w_.updateInfoText();
            break;
        case BID_PROPOSAL: w_.updateInfoText(); break;
        case MAIN_WINDOW_REPAINT: w_.repaint(); break;
        case SETTLEMENT_STARTED:
            handsChanged();
            w_.relayout();
            w_.setInputMode(INPUT_GAME_RESULT);
            w_.setPileMode(PILE_SETTLEMENT);
            w_.onSettlement();
            w_.updateInfoText();
            w_.updateView();
            w_.repaint();
            settlementTalk();
            break;
        case EXERCISE_FINISHED: w_.showExerciseDialog(); break;
        case STATUS_CHANGED:
            // An exercise that left its stored play has no commentary left.
            w_.clearInfoShown();
            w_.updateInfoText();
            break;
        case DEVIATION_TAKEN_BACK: w_.updateInfoTextOnce(); break;
        case SCORE_SHEET_CHANGED: w_.refreshSheetWindow(); break;
        default: break;
        }
    }

    void withValue(int event, int value)
    {
        const Seat seat = seatFromNumber(value);
        const bool ownHand = isValidSeat(seat) && isShownByItsOwnHand(table_.playerAtSeat(seat));
        switch (event) {
        case RICH_TRICK_COMMENT: remark(value == 1 ? L"sattebeute" : L"fetterstich", value); break;
        case OVER_SIXTY_COMMENT:
            if (tableServices()->playerComments()) {
                const int cardsLeft = table_.readState([](const TableState& state) {
                    int left = 0;
                    for (const auto& hand : state.cards.hands)
                        left += hand.cardCount();
                    return left;
                });
                talk(overSixtyRemark(value, table_.random().next(2), cardsLeft), commentingSeat(), 0, TALK_PAUSE_MS);
            }
            break;
        case BID_TURN:
        case PLAYER_TO_PLAY:
            if (ownHand || !isValidSeat(seat))
                break;
            // The plain table marks nobody's turn.
            if (event == PLAYER_TO_PLAY && tableServices()->tableTheme() == PLAIN_TABLE_THEME)
                break;
            w_.setInputMode(event == BID_TURN ? INPUT_OTHERS_BID : INPUT_OTHERS_PLAY);
            w_.updateView();
            w_.clearHighlight();
            w_.repaint();
            break;
        case BID_ANSWERED: {
            if (ownHand || !isValidSeat(seat))
                break;
            const auto [mode, index] = table_.readState([](const TableState& state) {
                return std::pair{state.record.REIZEN_MODUS, state.record.REIZ_INDEX};
            });
            const PLAYER* player = table_.playerAtSeat(seat);
            const TableTalk remark =
                bidRemark(seat, mode, index, table_.bidOfSeat(seat), player ? player->id() : 0, table_.random());
            // Kept with the game: after a restart the seat's balloon says it again.
            table_.changeState([&](TableState& state) {
                state.progress.said[static_cast<std::size_t>(seat)] = {remark.phrase, remark.value};
            });
            w_.updateView();
            w_.repaint();
            // The advice says when the bidding went past the hand's limit.
            w_.updateInfoText();
            talk(remark.phrase, seat, remark.value, 300, true);
            w_.pause(std::max(0, tableServices()->playDelayMs() - 300));
            break;
        }
        case DECLARER_RESTORED:
            w_.updateView();
            w_.repaint();
            break;
        case GAME_ANNOUNCED: {
            w_.updateView();
            w_.repaint();
            w_.refreshTricksWindow();
            const SPIELSTRUCT record = table_.recordCopy();
            // The bidding's last words go with the announcement (after a hand
            // game they stood again once its panel closed).
            w_.clearBubbles();
            w_.showOverlay(L"spielansage", record.declarer(), 0, false);
            w_.announceGame(record);
            w_.pause(tableServices()->playDelayMs() + TALK_PAUSE_MS);
            w_.hideOverlay();
            w_.updateInfoText();
            break;
        }
        case CUT_DONE:
            w_.dealCards(value);
            w_.updateView();
            w_.repaint();
            handsChanged();
            w_.updateView();
            break;
        case KONTRA_ANNOUNCED:
            if (!ownHand && isValidSeat(seat)) {
                w_.showOverlay(L"kontra", seat, 0, false);
                w_.playVoice(L"kontra", seat);
                w_.pause(tableServices()->playDelayMs() + 750);
                w_.hideOverlay();
            }
            w_.repaint();
            break;
        case CARD_PLAYED:
            // The turn has passed on: the box says so while the card flies.
            w_.updateInfoText();
            if (isValidSeat(seat) && !ownHand)
                cardToTrick(seat);
            else
                w_.relayout();
            handsChanged();
            w_.updateView();
            w_.repaint();
            // A proposed card that was played, or a turn that passed to the
            // next seat, leaves the status text.
            w_.updateInfoText();
            break;
        default: break;
        }
    }

    // A note in the middle of the table, without a voice.
    void note(const std::wstring& phrase)
    {
        w_.showOverlay(phrase, SEAT_NONE, 0, true);
        w_.pause(tableServices()->playDelayMs() + TALK_PAUSE_MS);
        w_.hideOverlay();
    }

private:
    // A free game comes back with the learning aids it was quit with.
    void restoreAids()
    {
        auto* server = dynamic_cast<SKATTISCH_SERVER*>(&table_);
        if (server && table_.readState([](const TableState& state) { return state.modus.freeGame(); }))
            w_.restoreAids(server->savedLearningAids());
    }

    // The bidding's last words stand beside the seats again, as before the
    // quit (the game keeps them until the skat is taken up or the game
    // announced).
    void restoreWords()
    {
        const auto said = table_.readState([](const TableState& state) { return state.progress.said; });
        for (Seat seat = SEAT_0; seat < 3; ++seat) {
            const SeatWords& words = said[static_cast<std::size_t>(seat)];
            if (!words.phrase.empty() && !isShownByItsOwnHand(table_.playerAtSeat(seat)))
                w_.showOverlay(words.phrase, seat, words.value, false);
        }
    }

    void resumed()
    {
        w_.setPileMode(PILE_NONE);
        w_.showMainWindow();
        w_.refreshBidding();
        w_.hideOverlay();
        w_.updateInfoText();
        w_.rebuildCardViews();
        handsChanged();
        w_.relayout();
    }

    void settlementTalk()
    {
        SPIELSTRUCT record;
        SettlementTally tally;
        table_.readState([&](const TableState& state) {
            record = state.record;
            tally = SettlementTally::fromPile(state.cards.pile);
        });
        std::array<bool, 3> maySpeak{};
        for (Seat s = SEAT_0; s < 3; ++s) {
            const PLAYER* player = table_.playerAtSeat(s);
            maySpeak[static_cast<std::size_t>(s)] = player && !isShownByItsOwnHand(player);
        }
        for (const TableTalk& remark : ::settlementTalk(record, tally, maySpeak))
            talk(remark.phrase, remark.seat, 0, TALK_PAUSE_MS);
    }

    // Who holds which role, in the log of a network game: every program at
    // the table must say the same (scripted runs compare them).
    void logRoles()
    {
        const Seat forehand = table_.readState([](const TableState& state) { return state.modus.forehand(); });
        if (!table_.isNetworkGame() || !isValidSeat(forehand))
            return;
        static constexpr const wchar_t* ROLES[3] = {L"Roles: forehand ", L", middlehand ", L", rearhand "};
        std::wstring line;
        for (int k = 0; k < 3; ++k) {
            const PLAYER* player = table_.playerAtSeat(seatAfter(forehand, k));
            line += ROLES[k] + (player ? player->name() : std::wstring(L"?"));
        }
        tableServices()->log(line);
    }

    void handsChanged()
    {
        const auto hands = table_.readState([](const TableState& state) {
            std::array<CardSet, 3> held{};
            for (Seat s = SEAT_0; s < 3; ++s)
                held[static_cast<std::size_t>(s)] = state.cards.hands[static_cast<std::size_t>(s)].cardSet();
            return held;
        });
        for (Seat s = SEAT_0; s < 3; ++s)
            w_.setHand(s, hands[static_cast<std::size_t>(s)]);
    }

    void centreText(const std::wstring& phrase)
    {
        w_.showOverlay(phrase, SEAT_NONE, 0, true);
        w_.playSpeaker(phrase);
        w_.pause(tableServices()->playDelayMs() + TALK_PAUSE_MS);
        w_.hideOverlay();
    }

    // A computer player's remark on the game, unless the user turned them
    // off; with variants > 0 one of that many wordings is drawn (the value
    // the windows pick the text by).
    void remark(const std::wstring& phrase, int value, int variants = 0)
    {
        if (!tableServices()->playerComments())
            return;
        if (variants > 0)
            value = table_.random().next(variants);
        talk(phrase, commentingSeat(), value, TALK_PAUSE_MS);
    }

    // The seat says the phrase: its text in the seat's balloon, its sound
    // in the seat's voice; the balloon goes after the pause unless kept.

    void talk(const std::wstring& phrase, Seat seat, int value, int pauseMs, bool keep = false)
    {
        if (!isValidSeat(seat))
            return;
        w_.showOverlay(phrase, seat, value, false);
        w_.playVoice(phrase, seat);
        w_.pause(pauseMs);
        if (!keep)
            w_.hideOverlay();
    }

    void cardToTrick(Seat seat)
    {
        CardId card = 0;
        int place = 0;
        const bool played = table_.readState([&](const TableState& state) {
            const STICH& trick = state.cards.trick;
            if (trick.isEmpty())
                return false;
            place = trick.count() - 1;
            if (const KARTE* last = trick.card(place))
                card = last->id();
            return true;
        });
        if (!played)
            return;
        w_.animateCardToTrick(seat, card, place);
        // The card's sound belongs to the table talk: the comments setting decides.
        if (tableServices()->playerComments())
            w_.playCardSound();
        w_.removeCard(seat, card);
        w_.layoutViews();
    }

    // A computer opponent comments; the first one after the user's seat.
    Seat commentingSeat() const
    {
        for (Seat s = SEAT_0; s < 3; ++s)
            if (!isShownByItsOwnHand(table_.playerAtSeat(s)))
                return s;
        return SEAT_NONE;
    }

    Seat userSeat() const
    {
        for (Seat s = SEAT_0; s < 3; ++s)
            if (const PLAYER* p = table_.playerAtSeat(s); p && p->kind() == PLAYER_KIND_HUMAN)
                return s;
        return SEAT_NONE;
    }

    SKATTISCH& table_;
    TABLE_WINDOWS& w_;
};

} // namespace

std::vector<TableTalk> settlementTalk(const SPIELSTRUCT& record, const SettlementTally& tally,
                                      const std::array<bool, 3>& maySpeak)
{
    std::vector<TableTalk> talk;
    const Seat declarer = record.declarer();
    if (!isValidSeat(declarer) || record.isPassedIn() || record.SPIELART.SPIEL_TYP == GAME_RAMSCH)
        return talk;
    auto speaks = [&](Seat seat) { return maySpeak[static_cast<std::size_t>(seat)]; };
    for (const Seat defender : {nextSeat(declarer), nextSeat(nextSeat(declarer))})
        if (speaks(defender)) {
            talk.push_back({defender, defenderRemark(record, tally)});
            break;
        }
    if (speaks(declarer)) {
        const wchar_t* remark = L"derofenistaus";
        if (!record.isLost())
            remark = record.SPIELWERT >= 48 ? L"sattebeute" : L"dersackistzu";
        talk.push_back({declarer, remark});
    }
    return talk;
}

TableTalk bidRemark(Seat seat, int mode, int bidIndex, int said, int playerId, VORDIX_RANDOM& random)
{
    // The value at stake: the next one for the seat that names, the current
    // one for the seat that answers.
    const int stake = bidValueAt(mode == 1 ? bidIndex + 1 : bidIndex);
    const bool passes = stake <= 0 || said < stake;
    const bool lowest = stake == bidValueAt(1);
    // The second computer opponent has words of its own.
    const bool second = playerId == 2;
    auto pick = [&random](std::initializer_list<const wchar_t*> words) {
        return std::wstring(*(words.begin() + random.next(static_cast<int>(words.size()))));
    };
    if (passes) {
        if (lowest) // not even 18
            return {seat, second ? pick({L"nichtmitmir", L"deinspiel"}) : pick({L"passe", L"deinspiel"}), 0};
        return {seat, second ? pick({L"ichbinweg", L"nichtmitmir", L"weg"}) : pick({L"passe", L"weg", L"ichbinweg"}),
                0};
    }
    if (mode == 1) {
        // The second computer opponent says the small values the short way.
        if (second && (stake == 20 || stake == 23 || stake == 24))
            return {seat, stake == 20 ? L"zwo" : stake == 23 ? L"drei" : L"vier", stake};
        return {seat, std::to_wstring(stake), stake};
    }
    if (lowest) // holding 18: there must be more to come
        return {seat, second ? pick({L"mehr", L"istdasalles"}) : pick({L"istdasalles", L"ja"}), stake};
    return {seat, second ? pick({L"logo", L"klardoch", L"aberimmer"}) : pick({L"ja", L"klar", L"immer"}), stake};
}

std::wstring overSixtyRemark(int variant, int choice, int cardsLeft)
{
    // Past 60 with the last trick: the game is over.
    if (cardsLeft <= 0)
        return L"staatsanwalt";
    static const wchar_t* const remarks[] = {L"dersackistzu", L"vatermutter", L"staatsanwalt"};
    const int v = variant >= 0 && variant <= 2 ? variant : 0;
    return remarks[(v + (choice != 0 ? 1 : 0)) % 3];
}

void LOCAL_TISCH_BEOBACHTER::handleEvent(int event)
{
    const auto windows = tableWindows();
    if (!windows->hasMainWindow() || event < 0 || event >= FIRST_EVENT_WITH_VALUE)
        return;
    EventSteps steps(table_, *windows);
    steps.common(event);
    steps.plain(event);
    // An exercise that leaves its stored play goes on as a free game: the
    // table says so the first time.
    if (event == NEW_GAME || event == DEVIATION_TAKEN_BACK)
        exerciseLeftTold_ = false;
    const bool leftStoredPlay = event == STATUS_CHANGED && table_.readState([](const TableState& state) {
        return state.modus.exerciseFlag() && state.modus.deviationIndex() >= 0;
    });
    if (leftStoredPlay && !exerciseLeftTold_) {
        exerciseLeftTold_ = true;
        steps.note(L"uebungfrei");
    }
}

void LOCAL_TISCH_BEOBACHTER::handleEventWithValue(int event, int value)
{
    const auto windows = tableWindows();
    if (!windows->hasMainWindow() || event <= FIRST_EVENT_WITH_VALUE || event >= TABLE_EVENT_COUNT)
        return;
    EventSteps steps(table_, *windows);
    steps.common(event);
    steps.withValue(event, value);
}
