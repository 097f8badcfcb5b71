// Announcing (with or without the skat), Ramsch, card play and collecting tricks.

#include "skat/engine/Ablaufzustand.h"

#include "skat/engine/GameRules.h"
#include "skat/engine/Karte.h"
#include "skat/engine/Stich.h"

#include <cassert>

namespace {
// The two cards are the same pair in either order.
bool samePair(const SKAT& a, const SKAT& b) { return a.cardSet() == b.cardSet(); }

// The generator step of the table talk: r = (seed >> 16) & 0x7FFF.
int drawTalk(VORDIX_RANDOM& random)
{
    random.setSeed(random.seed() * 214013u + 2531011u);
    return static_cast<int>((random.seed() >> 16) & 0x7FFFu);
}
} // namespace

// Returns true with the announcement in announced, and false as soon as an ask, a report or a
// deviation note fails. Each round picks up the skat, asks for the discard and then asks for the
// announcement. An answer with announceFlag set starts another round, in which the two cards just
// laid away are picked up again.
bool ZUSTAND_SPIEL_ANSAGEN::takeSkatAndDiscard(Seat declarer, ::SPIELART& announced)
{
    // A resumed game goes on where it stood: with the skat in the hand, or
    // with two cards laid away and the announcement to come.
    bool taken = false;
    // pushed counts only when the skat is also taken, so a resumed game whose skat is still
    // covered starts with the pick-up.
    bool pushed = false;
    table.readState([&](const TableState& state) {
        taken = state.progress.skatTaken();
        pushed = taken && state.progress.skatPushed;
    });
    // The loop step clears both flags, so every round after the first picks up and discards again
    // even when the game was resumed part-way.
    for (;; taken = pushed = false) {
        if (!taken) {
            table.changeState([&](TableState& state) {
                SPIELKARTEN& cards = state.cards;
                state.record.SPIELART.GEWINN_STUFE = WIN_LEVEL_WITH_SKAT;
                // Copied first, so both card ids come from the skat as it stood before the first
                // card is taken.
                const SKAT skat = cards.skat;
                cards.takeSkatCard(declarer, skat.cardId(1));
                cards.takeSkatCard(declarer, skat.cardId(2));
                // A count of two means the pile still holds the discard of an earlier round. It is
                // emptied, and forehand is read before the clear and set back after it, so the
                // pile keeps the same forehand.
                if (cards.pile.recordCount(PARTY_DECLARER) == 2) {
                    const Seat forehand = cards.pile.vh();
                    cards.pile.clear();
                    cards.pile.setVh(forehand);
                }
                // Computed from the hand as it is now, with the skat picked up.
                state.record.SPITZEN = cards.hands[static_cast<std::size_t>(declarer)].spitzenGrand();
                state.progress.takenSkat = skat;
                state.progress.skatPushed = false;
                // The skat's places are uncovered: the bidding's words are gone.
                state.progress.said = {};
            });
            // Saved after the pick-up, so a resumed game sees skatTaken and does not pick up
            // twice.
            table.saveProgress();
        }
        if (!pushed) {
            if (!ask(REQUEST_DISCARD, declarer))
                return false;
            const SKAT discard = answerOfSeat(declarer).discard;
            // samePair makes the order of the two cards irrelevant. A discard of the stored pair
            // in the other order is not a deviation. The check is made at trick 0, before any card
            // is played.
            if (state.modus.exerciseFlag() && !samePair(discard, state.modus.storedGame().pile.skat())
                && !noteDeviation(0))
                return false;
            table.changeState([&](TableState& state) {
                state.cards.pushSkat(declarer, discard);
                state.progress.skatPushed = true;
            });
            // Saved with skatPushed set, so a resumed game goes straight to the announcement.
            table.saveProgress();
            if (!report(HANDS_CHANGED))
                return false;
        }
        if (!ask(REQUEST_ANNOUNCE, declarer))
            return false;
        const PLAYER_AKTION answer = answerOfSeat(declarer);
        // Zero means the announcement stands. Any other value falls through to the next round of
        // the loop.
        if (answer.announceFlag == 0) {
            announced = answer.spielart;
            return true;
        }
        // The declarer takes the skat back and discards again.
    }
}

void ZUSTAND_SPIEL_ANSAGEN::run()
{
    Seat declarer = SEAT_NONE;
    bool skatTaken = false;
    bool handChosen = false;
    // SPIELART and SPITZEN are reset only while the skat is still covered. A resumed game that had
    // already picked up keeps the win level it set then.
    table.changeState([&](TableState& state) {
        declarer = state.record.declarer();
        skatTaken = state.progress.skatTaken();
        // A hand choice counts only while the skat is covered, matching the rule in the comment
        // below.
        handChosen = !skatTaken && state.progress.handChosen;
        if (!skatTaken) {
            state.record.SPITZEN = state.cards.hands[static_cast<std::size_t>(declarer)].spitzenGrand();
            state.record.SPIELART = ::SPIELART(GAME_NONE, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        }
    });
    if (!report(ANNOUNCING_STARTED))
        return;
    const SPIELMODUS& modus = state.modus;
    // In an exercise, a declarer other than the stored one is a deviation, noted before any
    // question is asked.
    if (modus.exerciseFlag() && declarer != modus.storedGame().record.declarer() && !noteDeviation(0))
        return;
    // Whoever has seen the skat plays no hand game; a resumed game whose
    // declarer chose hand is not asked again.
    if (!skatTaken && !handChosen && !ask(REQUEST_SKAT_OR_HAND, declarer))
        return;

    ::SPIELART announced;
    // Short-circuit order matters here. With skatTaken set the result is false whatever was
    // answered. With handChosen restored, handFlag is not read, since no question was asked in
    // this run.
    bool handGame = !skatTaken && (handChosen || answerOfSeat(declarer).handFlag != 0);
    if (handGame) {
        table.changeState([&](TableState& state) {
            state.record.SPIELART.GEWINN_STUFE = WIN_LEVEL_HAND;
            state.cards.recordDealAfterPush();
            // Saved as chosen, so a resumed game asks for the hand announcement directly.
            state.progress.handChosen = true;
        });
        table.saveProgress();
        if (!ask(REQUEST_ANNOUNCE_HAND, declarer))
            return;
        const PLAYER_AKTION answer = answerOfSeat(declarer);
        // The hand question can still withdraw the hand game. A handFlag of 0 clears handChosen
        // and falls through to taking the skat.
        handGame = answer.handFlag != 0;
        announced = answer.spielart;
        if (!handGame)
            table.changeState([](TableState& state) { state.progress.handChosen = false; });
    }
    if (!handGame) {
        if (!takeSkatAndDiscard(declarer, announced))
            return;
    }
    // A game other than the stored one (a hand game where the stored
    // declarer took the skat, or the other way round) leaves the stored
    // play; the table says so once the announcement stands.
    const SPIELART& stored = modus.storedGame().record.SPIELART;
    // Worked example: stored hand grand, announced grand with skat. GEWINN_STUFE differs, so the
    // play leaves the stored game. A skat game announced with a nonzero STUFE counts as leaving it
    // too. The deviation is noted only after GAME_ANNOUNCED has been reported.
    const bool leftStoredGame =
        modus.exerciseFlag()
        && (announced.SPIEL_TYP != stored.SPIEL_TYP || announced.GEWINN_STUFE != stored.GEWINN_STUFE
            || (!handGame && announced.STUFE != 0));
    table.changeState([&](TableState& state) {
        state.record.SPIELART = announced;
        // The skat taken up stays known: a game read back is repeated with it.
        state.progress.skatPushed = false;
        state.progress.handChosen = false;
        // The announcement takes the bidding's words away.
        state.progress.said = {};
        const EINBLATT& hand = state.cards.hands[static_cast<std::size_t>(declarer)];
        // Suit games count the tops with the skat in their own trump suit. Every other type is
        // counted the way grand counts them.
        state.record.SPITZEN = isSuitGame(announced.SPIEL_TYP)
                                   ? hand.spitzenWithSkat(state.cards.skat, trumpSuit(announced.SPIEL_TYP))
                                   : hand.spitzenGrandWithSkat(state.cards.skat);
    });
    if (!reportWithValue(GAME_ANNOUNCED, declarer))
        return;
    // If the report or the note fails, next stays unchanged.
    if (leftStoredGame && !noteDeviation(0))
        return;
    // A take-back asked for during the announcement must not undo a card of the coming play.
    table.requests().clearTakeBack();
    next = STATE_KARTE_AUSSPIELEN;
}

void ZUSTAND_RAMSCH_ANSAGEN::run()
{
    // SPITZEN is set only for a valid seat. The game type becomes Ramsch with the win level set to
    // with skat.
    table.changeState([&](TableState& state) {
        const Seat forehand = state.record.declarer();
        if (isValidSeat(forehand))
            state.record.SPITZEN = state.cards.hands[static_cast<std::size_t>(forehand)].spitzenGrand();
        state.record.SPIELART = ::SPIELART(GAME_RAMSCH, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
        state.progress.said = {};
    });
    if (!report(RAMSCH_ANNOUNCED))
        return;
    table.changeState([&](TableState& state) {
        // Ramsch has no declarer, so ALLEIN is cleared after RAMSCH_ANNOUNCED is reported.
        state.record.ALLEIN = SEAT_NONE;
        state.cards.recordDealAfterPush();
    });
    table.requests().clearTakeBack();
    next = STATE_KARTE_AUSSPIELEN;
}

bool ZUSTAND_KARTE_AUSSPIELEN::takeBack()
{
    int cardsInHand = 0;
    table.changeState([&](TableState& state) {
        state.cards.undoToSeat();
        const Seat toMove = state.cards.seatToMove();
        // With no valid seat to move, the count is 0.
        cardsInHand = isValidSeat(toMove) ? state.cards.hands[static_cast<std::size_t>(toMove)].cardCount() : 0;
    });
    if (!report(HANDS_CHANGED) || !report(TABLE_REFRESH))
        return false;
    // The count gives the trick number: a seat holding all CARDS_IN_HAND cards gives 1. A count of
    // 0 gives CARDS_IN_HAND + 1.
    const bool deviationTakenBack = state.modus.takeBackDeviation(CARDS_IN_HAND + 1 - cardsInHand);
    // The state goes on asking without being entered again: saved now, a
    // quit before the next card does not play the cards taken back again.
    table.saveProgress();
    // DEVIATION_TAKEN_BACK is reported only when the take-back went back past the exercise's noted
    // deviation.
    if (deviationTakenBack)
        return report(DEVIATION_TAKEN_BACK);
    return true;
}

void ZUSTAND_KARTE_AUSSPIELEN::run()
{
    Seat seat = SEAT_NONE;
    GameType type = GAME_NONE;
    table.readState([&](const TableState& state) {
        type = state.record.SPIELART.SPIEL_TYP;
        seat = state.cards.seatToMove();
    });
    setTrickTablesGameType(type);
    if (!isValidSeat(seat) || !reportWithValue(PLAYER_TO_PLAY, seat))
        return;
    // Each take-back undoes a card and asks again. The seat is read anew on every round because
    // the undo changes who is to move.
    for (;;) {
        table.requests().clearTakeBack();
        table.readState([&](const TableState& state) { seat = state.cards.seatToMove(); });
        if (!ask(REQUEST_PLAY_CARD, seat))
            return;
        if (!table.requests().takeBackRequested())
            break;
        if (!takeBack())
            return;
    }
    PLAYER* player = table.playerAtSeat(seat);
    const PLAYER_AKTION answer = answerOfSeat(seat);

    const SPIELMODUS& modus = state.modus;
    // Every card is compared with the stored one, a give-up (card 0) too.
    if (modus.exerciseFlag()) {
        int trickNumber = 0;
        Seat leader = SEAT_NONE;
        table.readState([&](const TableState& state) {
            // Same formula as in takeBack: a full hand gives trick 1, one card played gives trick
            // 2.
            trickNumber = CARDS_IN_HAND + 1 - state.cards.hands[static_cast<std::size_t>(seat)].cardCount();
            leader = state.cards.leader();
        });
        const STICH stored = modus.storedGame().pile.trick(trickNumber);
        // placeInTrick turns the seat into its position counted from the leader, the same way the
        // stored trick is indexed.
        if (stored.card(placeInTrick(seat, leader))->id() != answer.card && !noteDeviation(trickNumber))
            return;
    }

    // Kontra and Re count only when the player may call them now.
    const bool kontra = answer.kontra && player && mayCallKontra(*player);
    // A call the player may not make now is dropped silently. The card is still played.
    const bool re = answer.re && player && mayCallRe(*player);
    if (kontra || re) {
        table.changeState([&](TableState& state) {
            if (kontra) {
                state.record.KONTRA = true;
                state.record.KONTRA_WER = seat;
            }
            if (re)
                state.record.RE = true;
        });
        if (!reportWithValue(KONTRA_ANNOUNCED, seat))
            return;
    }

    if (answer.card == NO_CARD) {
        // The seat gives the game up for its side.
        if (!report(GAME_ENDS_EARLY))
            return;
        table.changeState([&](TableState& state) {
            if (seat == state.record.declarer())
                state.record.ALSP_AUFGEGEBEN = true;
            else
                state.record.GEGNER_AUFGEGEBEN = true;
        });
        // next is set only when the report succeeds. Otherwise it keeps its earlier value.
        if (report(HANDS_CHANGED))
            next = STATE_ABRECHNUNG;
        return;
    }
    bool complete = false;
    table.changeState([&](TableState& state) {
        state.cards.playCard(answer.card);
        complete = state.cards.trick.isComplete();
    });
    if (reportWithValue(CARD_PLAYED, seat))
        next = complete ? STATE_STICH_ABLEGEN : STATE_KARTE_AUSSPIELEN;
}

bool ZUSTAND_STICH_ABLEGEN::tableTalk(GameType type, CardId winningCard)
{
    Seat declarer = SEAT_NONE;
    bool firstTrick = false;
    STICH trick;
    Seat leader = SEAT_NONE;
    int defenderPoints = 0;
    table.readState([&](const TableState& state) {
        const SPIELKARTEN& cards = state.cards;
        declarer = state.record.declarer();
        // The first trick: the pile holds only the declarer's two laid-away cards and nothing of
        // the defenders.
        firstTrick = cards.pile.recordCount(PARTY_DECLARER) == 2 && cards.pile.recordCount(PARTY_DEFENDERS) == 0;
        trick = cards.trick;
        leader = cards.leader();
        defenderPoints = cards.pile.recordPoints(PARTY_DEFENDERS);
    });
    const PLAYER* declarerPlayer = table.playerAtSeat(declarer);
    const bool humanDeclarer = declarerPlayer && declarerPlayer->kind() == PLAYER_KIND_HUMAN;
    const KARTE* led = trick.card(0);

    // Only types below GAME_GRAND, and only when the declarer led the first trick. The trick is
    // taken to be complete, since run checks that before collecting.
    if (firstTrick && type < GAME_GRAND && isValidSeat(declarer) && leader == declarer) {
        if (humanDeclarer) {
            if (led->rank() != RANK_JACK && !isTrumpSuit(led->suit(), type) && !report(COMMENT_DOERFER))
                return false;
        } else {
            const bool smallTrump = isTrumpSuit(led->suit(), type) && led->rank() != RANK_JACK
                                    && led->rank() != RANK_TEN && led->rank() != RANK_ACE;
            const bool jackFollows = trick.card(1)->rank() == RANK_JACK || trick.card(2)->rank() == RANK_JACK;
            if (smallTrump && jackFollows && !report(COMMENT_KLEINGROSS))
                return false;
        }
    }

    const int points = trick.points();
    if (type < GAME_NULL && isValidSeat(declarer) && declarerPlayer) {
        if (points >= 26 && !humanDeclarer) {
            // All three draws are made whenever the condition holds, even when no comment follows.
            // Every trick of 26 or more points therefore moves the table's generator on by three
            // steps.
            const int first = drawTalk(table.random());
            const int second = drawTalk(table.random());
            const int third = drawTalk(table.random());
            // Worked example: draws 7, 4 and 9 give 1, then 0, so the comment is made with variant
            // 1 (9 % 2).
            if (first % 2 == 1 && second % 2 == 0 && !reportWithValue(RICH_TRICK_COMMENT, third % 2))
                return false;
        } else if (humanDeclarer) {
            const int declarerPlace = placeInTrick(declarer, leader);
            // Only when the declarer's card did not win and the defenders pass 60 in this trick.
            // For example, 55 before and 10 in the trick gives 65. Exactly 60 before, or 60
            // reached exactly, gives nothing.
            if (trick.card(declarerPlace)->id() != winningCard && defenderPoints < 60 && defenderPoints + points > 60) {
                const int variant = drawTalk(table.random()) % 3;
                if (!reportWithValue(OVER_SIXTY_COMMENT, variant))
                    return false;
            }
        }
    }
    return true;
}

bool ZUSTAND_STICH_ABLEGEN::collectTrick(GameType type, CardId winningCard)
{
    if (!tableTalk(type, winningCard))
        return false;

    // Seats are asked from SEAT_0 in order. The asking stops at the first human seat or at a
    // take-back request, so later seats may never be asked.
    bool takeBack = false;
    for (Seat seat = SEAT_0; seat < 3 && !takeBack; ++seat) {
        if (!ask(REQUEST_CONFIRM_TRICK, seat))
            return false;
        PLAYER* player = table.playerAtSeat(seat);
        if (answerOfSeat(seat).kontra && player && mayCallKontra(*player)) {
            table.changeState([&](TableState& state) {
                state.record.KONTRA = true;
                state.record.KONTRA_WER = seat;
            });
            if (!reportWithValue(KONTRA_ANNOUNCED, seat))
                return false;
        }
        if (table.requests().takeBackRequested())
            takeBack = true;
        else if (player && player->kind() == PLAYER_KIND_HUMAN)
            break; // seats after the first human seat are not asked
    }

    if (takeBack) {
        table.requests().clearTakeBack();
        // The trick goes back to the hands uncollected. The return value then reports only whether
        // both reports went through.
        table.changeState([&](TableState& state) { state.cards.returnTrickToHands(); });
        return report(HANDS_CHANGED) && report(TABLE_REFRESH);
    }

    if (!report(TRICK_COMPLETE))
        return false;
    // changeState hands back the lambda's result. A trick without a leader or third card, or a
    // pile whose taker differs from trickTaker, asserts in a debug build and gives false
    // otherwise.
    const bool collected = table.changeState([&](TableState& state) {
        SPIELKARTEN& cards = state.cards;
        if (!isValidSeat(cards.leader()) || !cards.trick.isComplete()) {
            assert(false && "collecting a trick without a leader or before its third card");
            return false;
        }
        const Seat winner = trickTaker(cards.trick, cards.leader(), type);
        if (cards.collectTrick(type, state.record.declarer()) != winner) {
            assert(false && "the pile refused the trick");
            return false;
        }
        return true;
    });
    return collected && report(TRICK_COLLECTED);
}

void ZUSTAND_STICH_ABLEGEN::run()
{
    GameType type = GAME_NONE;
    CardId winningCard = NO_CARD;
    const bool complete = table.readState([&](const TableState& state) {
        type = state.record.SPIELART.SPIEL_TYP;
        const STICH& trick = state.cards.trick;
        if (!trick.isComplete())
            return false;
        // trick.winner gives a place in the trick, turned here into the winning card's id for the
        // table talk.
        winningCard = trick.card(trick.winner(type))->id();
        return true;
    });
    if (!complete) {
        // A resumed game saved here without a full trick plays on.
        next = STATE_KARTE_AUSSPIELEN;
        return;
    }
    // A failed report or a broken trick both stop the loop here.
    if (!collectTrick(type, winningCard)) {
        next = STATE_STOP;
        return;
    }
    PlayState play;
    table.readState([&](const TableState& state) {
        const SPIELKARTEN& cards = state.cards;
        play.type = type;
        play.winLevel = state.record.SPIELART.GEWINN_STUFE;
        play.declarerRecordCount = cards.pile.recordCount(PARTY_DECLARER);
        play.defenderRecordCount = cards.pile.recordCount(PARTY_DEFENDERS);
        // The cards left in all three hands are summed.
        play.cardsInHands = cards.hands[0].cardCount() + cards.hands[1].cardCount() + cards.hands[2].cardCount();
        play.declarerGaveUp = state.record.ALSP_AUFGEGEBEN;
        play.defendersGaveUp = state.record.GEGNER_AUFGEGEBEN;
    });
    const TrickEnd end = afterTrick(play);
    if (end.endsEarly) {
        if (!report(GAME_ENDS_EARLY))
            return;
        // An early end decided by afterTrick always marks the declarer as having given up.
        table.changeState([&](TableState& state) { state.record.ALSP_AUFGEGEBEN = true; });
        if (!report(HANDS_CHANGED))
            return;
    }
    next = end.playGoesOn ? STATE_KARTE_AUSSPIELEN : STATE_ABRECHNUNG;
}
