// New game, cut and deal, bid proposals and the bidding.

#include "skat/engine/Ablaufzustand.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/GameRules.h"
#include "skat/engine/Rules.h"
#include "skat/engine/TableServices.h"

#include <cassert>

void ZUSTAND_NEUES_SPIEL::run()
{
    // Rules chosen during the last game hold from this one on.
    startGameRules();
    const SPIELMODUS& modus = state.modus;
    // A request to shorten or take back that came too late for the last
    // game must not end or change this one.
    table.requests().clearShortening();
    table.requests().clearTakeBack();
    table.changeState([&](TableState& state) {
        state.cards.reset();
        state.record.reset();
        state.progress = GameProgress();
        // Only an exercise whose stored record has texts replaces the texts that were just reset.
        if (modus.exerciseFlag() && modus.storedGame().record.hasTexts())
            state.record.texts() = modus.storedGame().record.texts();
        state.cards.pile.setVh(modus.forehand());
        state.cards.AUSP = static_cast<std::int8_t>(modus.forehand());
        // The bock counter is read from the sheet, so it depends on the games already entered.
        state.record.BOCKRUNDE_NR = modus.bockCounterForNextGame(state.sheet);
    });
    if (!report(NEW_GAME) || !report(SCORE_SHEET_CHANGED))
        return;

    // Repeat, a given distribution and a stored game all skip cutting. After CARDS_DEALT they go
    // straight to the bid proposals. Any other mode shuffles, cuts and deals.
    if (modus.repeatFlag()) {
        if (!report(GAME_REPEATED))
            return;
        table.changeState([](TableState& state) { state.cards.startFromDeal(); });
    } else if (modus.mode() == MODE_DISTRIBUTION) {
        table.changeState([&](TableState& state) { state.cards.setUpFromDeal(modus.distribution()); });
    } else if (modus.mode() == MODE_STORED_GAME) {
        table.changeState([&](TableState& state) { state.cards.setUpFromGame(modus.storedGame().storedCards()); });
    } else {
        next = STATE_ABHEBEN_UND_GEBEN;
        return;
    }
    if (report(CARDS_DEALT))
        next = STATE_REIZ_VORSCHLAG;
}

void ZUSTAND_ABHEBEN_UND_GEBEN::run()
{
    Seat middlehand = SEAT_NONE;
    table.changeState([&](TableState& state) {
        state.cards.shuffle(table.random());
        // The seat after forehand, middlehand, cuts the deck.
        middlehand = nextSeat(state.cards.pile.vh());
    });
    if (!report(CUTTING) || !ask(REQUEST_CUT, middlehand))
        return;
    const int position = answerOfSeat(middlehand).cutPosition;
    // The cut position given as the answer is used as it is and is then reported as CUT_DONE's
    // value.
    table.changeState([&](TableState& state) {
        state.cards.cut(position);
        state.cards.deal();
    });
    if (reportWithValue(CUT_DONE, position))
        next = STATE_REIZ_VORSCHLAG;
}

void ZUSTAND_REIZ_VORSCHLAG::run()
{
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        if (PLAYER* player = table.playerAtSeat(seat))
            player->initProposal();
    if (report(BID_PROPOSAL))
        next = STATE_REIZEN;
}

void ZUSTAND_REIZEN::run()
{
    Seat forehand = SEAT_NONE;
    std::vector<BidAnswer> given; // the answers of a resumed bidding
    table.changeState([&](TableState& state) {
        forehand = state.cards.pile.vh();
        state.record.REIZEN_DRAN = nextSeat(forehand);
        state.record.REIZ_INDEX = 0;
        // Swapping empties progress.bids. It is refilled only with the replayed answers that fit
        // the order, so answers after the first mismatch are dropped for good.
        given.swap(state.progress.bids);
    });
    assert(isValidSeat(forehand));
    if (!isValidSeat(forehand)) {
        tableServices()->log(L"Reizen: no forehand set, the loop ends");
        next = STATE_STOP;
        return;
    }
    if (!report(BIDDING_STARTED))
        return;

    BIDDING bidding(forehand);
    // A resumed bidding goes on where it stood: nobody answers twice.
    for (const BidAnswer& bid : given) {
        // Replay stops at the first answer from a seat that is not due, or once the bidding is
        // done.
        if (bidding.isDone() || bid.seat != bidding.seatToAnswer())
            break;
        bidding.apply(bid.seat, bid.value);
        table.changeState([&](TableState& state) {
            state.progress.bids.push_back(bid);
            state.record.REIZ_INDEX = bidding.bidIndex();
        });
    }
    while (!bidding.isDone()) {
        const Seat seat = bidding.seatToAnswer();
        table.changeState([&](TableState& state) {
            state.record.REIZEN_DRAN = seat;
            state.record.REIZEN_MODUS = bidding.mode();
        });
        if (!reportWithValue(BID_TURN, seat) || !ask(REQUEST_BID, seat))
            return;
        const int value = answerOfSeat(seat).bidValue;
        // The value is recorded and reported before bidding.apply takes it.
        table.changeState([&](TableState& state) { state.record.GEREIZTBIS[static_cast<std::size_t>(seat)] = value; });
        if (!reportWithValue(BID_ANSWERED, seat))
            return;
        bidding.apply(seat, value);
        table.changeState([&](TableState& state) {
            state.record.REIZ_INDEX = bidding.bidIndex();
            state.progress.bids.push_back({seat, value});
        });
        // Saved after every answer, so a resumed bidding asks no seat twice.
        table.saveProgress();
    }

    const Seat winner = bidding.declarer();
    int reached = 0;
    table.changeState([&](TableState& state) {
        state.progress.bids.clear();
        state.record.ALLEIN = winner;
        state.record.GEREIZT = bidValueAt(bidding.reachedIndex());
        reached = state.record.GEREIZT;
    });
    if (state.modus.exerciseFlag() && winner != state.modus.storedGame().record.declarer() && !noteDeviation(0))
        return;
    // A reached value of 0, when nobody bid, leads to Ramsch if the rules call for it, and
    // otherwise to a passed game.
    if (reached != 0)
        next = STATE_SPIEL_ANSAGEN;
    else
        next = currentRules().ramschAfterPass ? STATE_RAMSCH_ANSAGEN : STATE_EINGEPASST;
}
