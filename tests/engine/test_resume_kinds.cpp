// A game stopped in the middle (quit through the menu, or killed: the saved
// running game is then what the last save wrote) and started again goes on
// as it was: its kind (list game, free game, deal of the editor, exercise,
// repeated game, a game of a Bock round, a Ramsch after all passed), the
// roles, the bidding where it stood, the skat taken or laid away or left
// unseen for a hand game, Kontra and Re, the Bock counter, the cards (also
// after a card was taken back). Played out, the sheet holds exactly the
// games that count.

#include "skat/engine/AnswerCheck.h"
#include "skat/engine/Rules.h"
#include "tests/engine/test_table_support.h"
#include "vordix/Stream.h"

#include <gtest/gtest.h>

#include <string>
#include <tinyxml2.h>

using namespace table_test;

namespace {

enum class Kind { LIST, FREE, EDITOR_DEAL, EXERCISE, REPEAT, KONTRA, RE, BOCK, RAMSCH, MADE_FREE, TAKEN_BACK };
enum class Moment { MID_BIDDING, BIDDING_OVER, HAND_CHOSEN, SKAT_TAKEN, SKAT_PUSHED, CARD_PLAY };
enum class End { QUIT, KILL };

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::LIST: return "list game";
    case Kind::FREE: return "free game";
    case Kind::EDITOR_DEAL: return "deal of the editor";
    case Kind::EXERCISE: return "exercise";
    case Kind::REPEAT: return "repeated game";
    case Kind::KONTRA: return "list game with Kontra";
    case Kind::RE: return "list game with Re";
    case Kind::BOCK: return "list game of a Bock round";
    case Kind::RAMSCH: return "Ramsch after all passed";
    case Kind::MADE_FREE: return "list game made free by an aid";
    case Kind::TAKEN_BACK: return "free game with a card taken back";
    }
    return "";
}

const char* nameOf(Moment moment)
{
    switch (moment) {
    case Moment::MID_BIDDING: return "mid-bidding";
    case Moment::BIDDING_OVER: return "bidding over";
    case Moment::HAND_CHOSEN: return "hand chosen, announcement open";
    case Moment::SKAT_TAKEN: return "skat taken";
    case Moment::SKAT_PUSHED: return "two cards pushed, announcement open";
    case Moment::CARD_PLAY: return "card play";
    }
    return "";
}

// The request the user leaves open at the moment.
int requestAt(Moment moment)
{
    switch (moment) {
    case Moment::MID_BIDDING: return REQUEST_BID;
    case Moment::BIDDING_OVER: return REQUEST_SKAT_OR_HAND;
    case Moment::HAND_CHOSEN: return REQUEST_ANNOUNCE_HAND;
    case Moment::SKAT_TAKEN: return REQUEST_DISCARD;
    case Moment::SKAT_PUSHED: return REQUEST_ANNOUNCE;
    case Moment::CARD_PLAY: return REQUEST_PLAY_CARD;
    }
    return REQUEST_NONE;
}

bool countsInSheet(Kind kind)
{
    return kind == Kind::LIST || kind == Kind::KONTRA || kind == Kind::RE || kind == Kind::BOCK || kind == Kind::RAMSCH;
}

KARTENVERTEILUNG dealOf(Seat forehand)
{
    KARTENVERTEILUNG deal;
    CardSet all = 0;
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        deal.hands[seat].assignCards(DEAL[seat]);
        all |= DEAL[seat];
    }
    const CardSet rest = ~all;
    const CardId first = cardIdOfBit(lowestBit(rest));
    deal.skat = SKAT(first, cardIdOfBit(lowestBit(rest & ~cardMaskOfId(first))));
    deal.vhPos = forehand;
    return deal;
}

// The forehand each kind starts with: a list game on an empty sheet has
// seat 2, the second game of the sheet (the Bock round's first) seat 0; the
// others are chosen apart from it.
Seat forehandOf(Kind kind)
{
    switch (kind) {
    case Kind::FREE:
    case Kind::TAKEN_BACK: return SEAT_1;
    case Kind::EDITOR_DEAL:
    case Kind::EXERCISE:
    case Kind::REPEAT:
    case Kind::BOCK: return SEAT_0;
    default: return SEAT_2;
    }
}

// The sheet before the game: for a Bock round, one game that set it off.
void setUpSheet(TableState& state, Kind kind)
{
    if (kind != Kind::BOCK)
        return;
    auto row = std::make_unique<EIN_SPIEL>();
    row->record.GEREIZT = 18;
    row->record.ALLEIN = SEAT_2;
    row->record.SPIELART = SPIELART(GAME_CLUBS, WIN_LEVEL_WITH_SKAT);
    row->record.SPIELWERT = 24;
    row->record.LOEST_BOCKRUNDE_AUS = true;
    state.sheet.insertRow(std::move(row));
}

int rowsBefore(Kind kind) { return kind == Kind::BOCK ? 1 : 0; }

// The next-game mode of the kind.
void setUpKind(TableState& state, Kind kind)
{
    const Seat forehand = forehandOf(kind);
    switch (kind) {
    case Kind::FREE:
    case Kind::TAKEN_BACK:
        state.modus.setForehand(forehand);
        state.modus.setFreeGame(true);
        break;
    case Kind::EDITOR_DEAL: state.modus.setDistribution(dealOf(forehand)); break;
    case Kind::EXERCISE: {
        EIN_SPIEL stored;
        stored.deal = dealOf(forehand);
        stored.pile.setVh(forehand);
        // The declarer laid the skat away as it came.
        stored.pile.setSkat(stored.deal.skat);
        stored.record.ALLEIN = forehand;
        stored.record.GEREIZT = 18;
        stored.record.SPIELART = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT);
        state.modus.setExercise(stored);
        state.modus.setFreeGame(true);
        break;
    }
    case Kind::REPEAT:
        state.cards.setUpFromDeal(dealOf(forehand));
        state.modus.setRepeat(state.cards);
        break;
    default: state.modus.setNextGameOfSheet(state.sheet); break;
    }
}

// Who sits where and what the seats do, so that the user's open request
// comes at the moment: the user is rearhand in the bidding, the declarer
// otherwise, a defender for a Kontra, and forehand of a Ramsch all passed.
Seat seatTheUser(TableHarness& harness, Kind kind, Moment moment)
{
    const Seat forehand = forehandOf(kind);
    Seat user = forehand;
    auto& scripts = seatScripts();
    if (moment == Moment::MID_BIDDING) {
        // Middlehand names 18 and 20, forehand holds 18 and passes 20; then
        // the user is asked for 22.
        user = seatAfter(forehand, 2);
        scripts[static_cast<std::size_t>(nextSeat(forehand))].bidLimit = 20;
        scripts[static_cast<std::size_t>(forehand)].bidLimit = 18;
        harness.windows->holdUpTo = 0;
    } else if (kind == Kind::KONTRA) {
        // Forehand plays a grand; the user in middlehand passes.
        user = nextSeat(forehand);
        scripts[static_cast<std::size_t>(forehand)].bidLimit = 30;
        harness.windows->holdUpTo = 0;
    } else if (kind == Kind::RAMSCH) {
        harness.windows->holdUpTo = 0;
    } else {
        // Both computers pass; the user in forehand plays for 18.
        harness.windows->holdUpTo = 18;
        // A defender gives Kontra against the user's grand.
        if (kind == Kind::RE)
            scripts[static_cast<std::size_t>(nextSeat(forehand))].evaluation = 100;
    }
    harness.seatHuman(user);
    return user;
}

// The rules the kind needs: Kontra and Re, Bock rounds, Ramsch after all
// passed.
void rulesFor(Kind kind)
{
    RuleSettings rules = currentRules();
    rules.kontraRe = kind == Kind::KONTRA || kind == Kind::RE;
    rules.kontraVariant = 2;
    rules.bockRounds = kind == Kind::BOCK;
    rules.ramschAfterPass = kind == Kind::RAMSCH;
    setCurrentRules(rules);
}

// What must come back: the kind, the bidding, the skat, Kontra and Re, the cards.
struct Facts {
    int index = 0;
    SPIELMODUS modus;
    SPIELSTRUCT record;
    SPIELKARTEN cards;
    GameProgress progress;
};

Facts factsOf(const SKATTISCH& table)
{
    Facts facts;
    facts.index = table.currentIndex();
    table.readState([&](const TableState& state) {
        facts.modus = state.modus;
        facts.record = state.record;
        facts.cards = state.cards;
        facts.progress = state.progress;
    });
    return facts;
}

void expectSame(const Facts& before, const Facts& after)
{
    EXPECT_EQ(after.index, before.index);
    const SPIELMODUS& a = after.modus;
    const SPIELMODUS& b = before.modus;
    EXPECT_EQ(a.mode(), b.mode());
    EXPECT_EQ(a.freeGame(), b.freeGame());
    EXPECT_EQ(a.repeatFlag(), b.repeatFlag());
    EXPECT_EQ(a.exerciseFlag(), b.exerciseFlag());
    EXPECT_EQ(a.deviationIndex(), b.deviationIndex());
    EXPECT_EQ(a.exerciseOnTrack(), b.exerciseOnTrack());
    EXPECT_EQ(a.forehand(), b.forehand());
    EXPECT_EQ(a.countsListEnd(), b.countsListEnd());
    if (b.exerciseFlag()) {
        EXPECT_EQ(a.storedGame().record.declarer(), b.storedGame().record.declarer());
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            EXPECT_EQ(a.storedGame().deal.hands[seat].cardSet(), b.storedGame().deal.hands[seat].cardSet());
    }
    EXPECT_EQ(after.progress, before.progress);

    const SPIELSTRUCT& r = after.record;
    EXPECT_EQ(r.GEREIZTBIS, before.record.GEREIZTBIS);
    // The bidding's working state is kept while it lasts, its result after it.
    if (before.index == STATE_REIZEN) {
        EXPECT_EQ(r.REIZ_INDEX, before.record.REIZ_INDEX);
        EXPECT_EQ(r.REIZEN_DRAN, before.record.REIZEN_DRAN);
    } else {
        EXPECT_EQ(r.GEREIZT, before.record.GEREIZT);
    }
    EXPECT_EQ(r.declarer(), before.record.declarer());
    EXPECT_EQ(r.BOCKRUNDE_NR, before.record.BOCKRUNDE_NR);
    EXPECT_EQ(r.SPIELART.SPIEL_TYP, before.record.SPIELART.SPIEL_TYP);
    EXPECT_EQ(r.SPIELART.GEWINN_STUFE, before.record.SPIELART.GEWINN_STUFE);

    const SPIELKARTEN& c = after.cards;
    EXPECT_EQ(c.pile.vh(), before.cards.pile.vh());
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        EXPECT_EQ(c.hands[seat].cardSet(), before.cards.hands[seat].cardSet()) << "hand of seat " << seat;
    EXPECT_EQ(c.skat.cardSet(), before.cards.skat.cardSet());
    EXPECT_EQ(c.pile.skat().cardSet(), before.cards.pile.skat().cardSet());
    EXPECT_EQ(c.trick.cardSet(), before.cards.trick.cardSet());
    EXPECT_EQ(c.leader(), before.cards.leader());
}

// Gives the open request of the user an answer, so that the game plays on.
void answerOpenRequest(SKATTISCH& table, Seat user, int kind)
{
    const SPIELKARTEN cards = cardStateOf(table);
    const CardSet hand = cards.hands[static_cast<std::size_t>(user)].cardSet();
    switch (kind) {
    case REQUEST_BID: HUMAN_PLAYER::answerBid(false); break;
    case REQUEST_SKAT_OR_HAND: HUMAN_PLAYER::answerSkatOrHand(false); break;
    case REQUEST_ANNOUNCE_HAND: HUMAN_PLAYER::answerAnnounceHand(GAME_GRAND, WIN_LEVEL_HAND, LEVEL_NONE, false); break;
    case REQUEST_DISCARD: {
        const CardId first = cardIdOfBit(lowestBit(hand));
        HUMAN_PLAYER::answerDiscard(first, cardIdOfBit(lowestBit(hand & ~cardMaskOfId(first))));
        break;
    }
    case REQUEST_ANNOUNCE: HUMAN_PLAYER::answerAnnounce(GAME_GRAND, WIN_LEVEL_WITH_SKAT, LEVEL_NONE, false); break;
    case REQUEST_PLAY_CARD: {
        const GameType type = table.readState([](const TableState& s) { return s.record.SPIELART.SPIEL_TYP; });
        HUMAN_PLAYER::answerCard(cardIdOfBit(lowestBit(legalCardsOfSeat(cards, type, user))));
        break;
    }
    default: ADD_FAILURE() << "no answer for request " << kind;
    }
}

struct Stopped {
    std::string saved; // the running game as the next start finds it
    Facts facts;
    Seat user = SEAT_NONE;
};

// Plays the kind up to the moment, lets the user call Kontra or Re there,
// and ends the program as `end` does.
Stopped playUntil(Kind kind, Moment moment, End end)
{
    TableHarness harness;
    rulesFor(kind);
    Stopped stopped;
    stopped.user = seatTheUser(harness, kind, moment);
    if (kind != Kind::EDITOR_DEAL && kind != Kind::EXERCISE && kind != Kind::REPEAT)
        harness.scriptDeal(DEAL, forehandOf(kind));
    const int request = requestAt(moment);
    harness.windows->holdKind = request;
    // "Hand spielen": the user keeps the skat face down.
    if (moment == Moment::HAND_CHOSEN)
        harness.windows->game = SPIELART(GAME_GRAND, WIN_LEVEL_HAND, LEVEL_NONE);
    if (kind == Kind::RE || kind == Kind::TAKEN_BACK) {
        // The user's second card: after the defenders' Kontra, or after a
        // trick that the user then takes back.
        harness.windows->holdKind = REQUEST_NONE;
        harness.windows->onCard = [&harness](SKATTISCH&, CardId, int n) {
            if (n < 2)
                return false;
            harness.windows->heldKind = REQUEST_PLAY_CARD;
            return true;
        };
    }
    harness.table->changeState([kind](TableState& state) {
        setUpSheet(state, kind);
        setUpKind(state, kind);
    });
    harness.table->startNewGame();
    EXPECT_TRUE(eventually([&] { return harness.windows->heldKind == request; })) << "the moment never came";

    if (kind == Kind::MADE_FREE) {
        // The user turns an aid on and agrees that the game goes free.
        harness.windows->confirmFree = true;
        harness.table->confirmInterruption();
        EXPECT_TRUE(harness.table->readState([](const TableState& s) { return s.modus.freeGame(); }));
    }
    if (kind == Kind::TAKEN_BACK) {
        // "Zug zurücknehmen": the user's last card and those after it go
        // back to the hands, and the user is asked again.
        const int asked = harness.windows->cardRequests;
        harness.windows->heldKind = REQUEST_NONE;
        harness.table->requests().requestTakeBack();
        HUMAN_PLAYER::answerCard(NO_CARD);
        EXPECT_TRUE(eventually([&] {
            return harness.windows->cardRequests > asked && harness.windows->heldKind == REQUEST_PLAY_CARD;
        })) << "the user was not asked again after the take-back";
    }
    if (kind == Kind::KONTRA)
        harness.table->saveCalledKontra(stopped.user, false);
    if (kind == Kind::RE) {
        EXPECT_TRUE(harness.table->readState([](const TableState& s) { return s.record.KONTRA; }));
        harness.table->saveCalledKontra(stopped.user, true);
    }
    stopped.facts = factsOf(*harness.table);
    if (end == End::KILL)
        stopped.saved = streamToXml(harness.table->runningGame());
    harness.services->closing = true;
    harness.table->stopGameLoop();
    if (end == End::QUIT)
        stopped.saved = streamToXml(harness.table->runningGame());
    // The call travels with the next card; the saved game holds it already.
    if (kind == Kind::KONTRA) {
        stopped.facts.record.KONTRA = true;
        stopped.facts.record.KONTRA_WER = stopped.user;
    }
    if (kind == Kind::RE)
        stopped.facts.record.RE = true;
    return stopped;
}

// The next start: the stopped game read back into the harness's table and
// played on until the user's open request comes back.
testing::AssertionResult resumeUntil(TableHarness& harness, const Stopped& stopped, int request)
{
    harness.windows->holdKind = request;
    LAUFENDES_SPIEL_DOKUMENT saved;
    if (streamFromXml(stopped.saved, saved) != STREAM_READ_OK)
        return testing::AssertionFailure() << "the stopped game was not read back";
    harness.table->takeSavedGame(saved.game(), saved.learningAids());
    // The sheet's next game, as the start-up sets it before the resume.
    setNextOfList(*harness.table);
    harness.table->startGame();
    if (!eventually([&] { return harness.windows->heldKind == request; }))
        return testing::AssertionFailure() << "the game did not come back to the user's open request";
    return testing::AssertionSuccess();
}

TEST(ResumeKinds, EachKindComesBackAsItWasAndOnlyGamesThatCountAreEntered)
{
    struct Case {
        Kind kind;
        Moment moment;
    };
    std::vector<Case> cases;
    for (Kind kind : {Kind::LIST, Kind::FREE, Kind::EDITOR_DEAL, Kind::EXERCISE, Kind::REPEAT})
        for (Moment moment :
             {Moment::MID_BIDDING, Moment::BIDDING_OVER, Moment::SKAT_TAKEN, Moment::SKAT_PUSHED, Moment::CARD_PLAY})
            cases.push_back({kind, moment});
    for (Moment moment : {Moment::MID_BIDDING, Moment::SKAT_PUSHED, Moment::CARD_PLAY})
        cases.push_back({Kind::BOCK, moment});
    cases.push_back({Kind::KONTRA, Moment::CARD_PLAY});
    cases.push_back({Kind::RE, Moment::CARD_PLAY});
    cases.push_back({Kind::RAMSCH, Moment::CARD_PLAY});
    // A game of the sheet made free on its way stays free, and off the sheet.
    for (Moment moment : {Moment::MID_BIDDING, Moment::CARD_PLAY})
        cases.push_back({Kind::MADE_FREE, moment});
    // After "Hand spielen" the skat stays unseen: the game comes back to
    // the hand game's announcement.
    for (Kind kind : {Kind::LIST, Kind::FREE})
        cases.push_back({kind, Moment::HAND_CHOSEN});
    // The cards taken back stay in the hands.
    cases.push_back({Kind::TAKEN_BACK, Moment::CARD_PLAY});

    for (const Case& c : cases)
        for (End end : {End::QUIT, End::KILL}) {
            SCOPED_TRACE(std::string(nameOf(c.kind)) + ", " + nameOf(c.moment)
                         + (end == End::QUIT ? ", quit" : ", killed"));
            const Stopped stopped = playUntil(c.kind, c.moment, end);
            ASSERT_FALSE(stopped.saved.empty());

            // The next start.
            TableHarness harness;
            rulesFor(c.kind);
            harness.table->changeState([&c](TableState& state) { setUpSheet(state, c.kind); });
            harness.seatHuman(stopped.user);
            const int request = requestAt(c.moment);
            ASSERT_TRUE(resumeUntil(harness, stopped, request));
            expectSame(stopped.facts, factsOf(*harness.table));
            EXPECT_EQ(harness.table->readState([](const TableState& s) { return s.record.KONTRA; }),
                      stopped.facts.record.KONTRA);
            EXPECT_EQ(harness.table->readState([](const TableState& s) { return s.record.RE; }),
                      stopped.facts.record.RE);

            // Played out.
            harness.windows->holdKind = REQUEST_NONE;
            harness.windows->holdUpTo = 0;
            harness.stopAfterGames = 1;
            answerOpenRequest(*harness.table, stopped.user, request);
            ASSERT_TRUE(harness.table->waitForLoopEnd(20000)) << [&] {
                std::string codes;
                for (int code : harness.observer->codes())
                    codes += std::to_string(code) + " ";
                return codes + " request " + std::to_string(harness.windows->heldKind);
            }();
            EXPECT_EQ(sheetRows(*harness.table), rowsBefore(c.kind) + (countsInSheet(c.kind) ? 1 : 0));
            if (c.kind == Kind::KONTRA || c.kind == Kind::RE) {
                ASSERT_EQ(harness.settled().size(), 1u);
                EXPECT_TRUE(harness.settled()[0].KONTRA);
                EXPECT_EQ(harness.settled()[0].RE, c.kind == Kind::RE);
            }
            if (c.kind == Kind::BOCK || c.kind == Kind::RAMSCH) {
                ASSERT_EQ(harness.settled().size(), 1u);
                EXPECT_EQ(harness.settled()[0].BOCKRUNDE_NR, c.kind == Kind::BOCK ? 3 : 0) << "a Bock game";
                EXPECT_EQ(harness.settled()[0].SPIELART.SPIEL_TYP == GAME_RAMSCH, c.kind == Kind::RAMSCH);
            }
        }
}

// "Wiederholen" after a game that was read back deals that game's cards
// again, with its forehand, and the repeat is not entered: also when it was
// read back while the declarer held the skat or had laid two cards away,
// where the skat as dealt is known only from what was kept of the pick-up.
TEST(ResumeKinds, ARepeatOfAGameReadBackDealsItsCards)
{
    for (Moment moment : {Moment::SKAT_TAKEN, Moment::SKAT_PUSHED, Moment::CARD_PLAY}) {
        SCOPED_TRACE(nameOf(moment));
        const int request = requestAt(moment);
        const Stopped stopped = playUntil(Kind::LIST, moment, End::QUIT);
        TableHarness harness;
        harness.seatHuman(stopped.user);
        ASSERT_TRUE(resumeUntil(harness, stopped, request));
        harness.windows->holdKind = REQUEST_NONE;
        harness.windows->confirmation = CONFIRM_REPEAT_DEAL;
        std::atomic<bool> repeatDealt{false};
        std::array<CardSet, 3> repeated{};
        Seat repeatedForehand = SEAT_NONE;
        harness.onStateEntered = [&](int index) {
            if (index != STATE_REIZ_VORSCHLAG || repeatDealt)
                return;
            const SPIELKARTEN cards = cardStateOf(*harness.table);
            for (Seat seat = SEAT_0; seat < 3; ++seat)
                repeated[static_cast<std::size_t>(seat)] = cards.hands[seat].cardSet();
            repeatedForehand = cards.pile.vh();
            repeatDealt = true;
            harness.table->stopGameLoop();
        };
        answerOpenRequest(*harness.table, stopped.user, request);
        ASSERT_TRUE(harness.table->waitForLoopEnd(20000));
        ASSERT_TRUE(repeatDealt);
        EXPECT_EQ(repeated, DEAL);
        EXPECT_EQ(repeatedForehand, forehandOf(Kind::LIST));
        EXPECT_EQ(sheetRows(*harness.table), 1);
        EXPECT_TRUE(modusOf(*harness.table).repeatFlag());
    }
}

// A file written before the kind was kept resumes as a game of the sheet,
// at the start of its state.
TEST(ResumeKinds, AFileWithoutTheKindResumesAsAGameOfTheSheet)
{
    Stopped stopped = playUntil(Kind::FREE, Moment::SKAT_PUSHED, End::QUIT);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(stopped.saved.c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* running = document.RootElement()->FirstChildElement("Laufend");
    running->DeleteChild(running->FirstChildElement("SPIELMODUS"));
    running->DeleteChild(running->FirstChildElement("STAND"));
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);

    LAUFENDES_SPIEL_DOKUMENT read;
    ASSERT_EQ(streamFromXml(printer.CStr(), read), STREAM_READ_OK);
    EXPECT_FALSE(read.game().keepsKind);
    EXPECT_EQ(read.game().stateIndex, STATE_SPIEL_ANSAGEN);
    EXPECT_EQ(read.game().progress, GameProgress());
}

} // namespace
