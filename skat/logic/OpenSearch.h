#pragma once
// Search of the rest of a game with every hand known, card by card, for the
// computer player late in a game. An alpha-beta negamax over the point
// difference from the root on, with transposition tables of bounds at trick
// starts, cut-offs when a line cannot beat the window or already reaches
// the best its side can still get, skipping of cards that are known to give
// the same result, and a depth limit. The result is one exact rating per
// card the player to move may play.
//
// All search state (tables, level records, counters) lives in one object;
// the computer player borrows one from a pool for each analysis, tests and
// benchmarks may build their own. One search at a time per object.

#include "skat/engine/Stich.h"
#include "skat/logic/OpenRatings.h"
#include "skat/logic/OpenSearchTuning.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// One position to search: the three hands, the trick on the table and what
// each side has taken so far.
struct OpenDeal {
    std::array<CardSet, 3> hands{};
    TrickCode trick = 0;  // cards already in the trick, in play order
    int trickCount = 0;   // 0..2
    Seat leader = SEAT_0; // seat that led the trick
    GameType type = GAME_NONE;
    Seat declarer = SEAT_NONE;

    // Taken before the position. Suit and grand: the declarer's points hold
    // the skat. Null: the tricks the defenders took. Ramsch: per seat, and
    // the skat's points (they count for the two seats not to move).
    int declarerPoints = 0;
    int defenderPoints = 0;
    int defenderTricks = 0;
    std::array<int, 3> seatPoints{};
    int skatPoints = 0;
    int completedTricks = 0;

    Seat toMove() const { return seatAfter(leader, trickCount); }
    CardSet trickCards() const
    {
        CardSet set = 0;
        for (int i = 0; i < trickCount; ++i)
            set |= bitMask(trickCardBit(trick, i));
        return set;
    }
    // The cards the player to move may play.
    CardSet legalCards() const;
};

class OpenSearch {
public:
    static constexpr int MAX_DEPTH = 30;

    // Parts of the search that are not exact and stay off unless asked for.
    struct Heuristics {
        // After a seat drew the last trumps of the others it leads its lowest
        // trump at each later trick start (suit games).
        bool trumpExhaustion = false;
        // The 7 of a suit also stands for its 9 when the 8 lies with one
        // opponent and the other holds a card of the suit.
        bool sevenForNine = false;
    };

    OpenSearch();
    ~OpenSearch();
    OpenSearch(const OpenSearch&) = delete;
    OpenSearch& operator=(const OpenSearch&) = delete;

    // Which values solve() finds: the exact value of every card, or only of
    // the best cards (every card whose value equals the best is exact); a
    // card below them is rated by an upper bound of its value, still below
    // the best (OpenGameRating::upperBound), which takes far fewer nodes.
    // BEST_VALUE finds the deal's value (its best card's) and one card that
    // reaches it, the first of the preference given; the cards before that
    // one are bounded below the best, the others by a bound that may equal
    // it. The best card of an ordered choice needs no proof that the cards
    // after it fall short.
    enum class Values { EVERY_CARD, BEST_CARDS, BEST_VALUE };
    // With the best cards only: a card within this many points of the best
    // value is rated exactly too (0: only the best).
    int bestMargin() const { return bestMargin_; }
    void setBestMargin(int margin) { bestMargin_ = margin; }

    // Searches the deal and fills ratings with one record per legal card of
    // the player to move. Leaves ratings empty for a deal without game type
    // or without a card to play. Ratings of a similar deal, when given, only
    // speed the search up (their values are tried first). The preference
    // (cards in the order they are chosen among equals; the cards it lacks
    // after them) matters to BEST_VALUE alone.
    void solve(const OpenDeal& deal, SLOFFENWERTUNG& ratings, const SLOFFENWERTUNG* guesses = nullptr,
               Values values = Values::EVERY_CARD, std::span<const CardId> preference = {});
    // Whether the side to move can end a suit or grand game with at least
    // `target` card points (61, 90, ...): one zero-window search per card,
    // far cheaper than the exact values. False for null and Ramsch.
    bool reaches(const OpenDeal& deal, int target);
    // For each legal card of the player to move, how many of the targets
    // (card points of its side at the end, ascending) its side surely
    // reaches after that card: a zero-window search per card and target
    // asked, the table shared by all of them. Other cards get -1, and so do
    // the cards not finished when the node limit stops the search. Suit and
    // grand games only (else every card stays at -1).
    void reachedTargets(const OpenDeal& deal, std::span<const int> targets, std::array<int, 32>& reached);

    // Forgets the cards each level tries first (kept between searches, so
    // an analysis that starts with this repeats itself exactly).
    void resetHints()
    {
        for (Level& level : levels_)
            level.hint = 0;
    }

    // How the search goes about it (OpenSearchTuning.h).
    const OpenSearchTuning& tuning() const { return tuning_; }
    void setTuning(const OpenSearchTuning& tuning) { tuning_ = tuning; }

    // A search stops once it has visited this many nodes (0: never); it then
    // leaves the ratings of the cards it finished and aborted() is true.
    // Counting nodes, not time, keeps the answer the same on any machine.
    void setNodeLimit(std::uint64_t limit) { nodeLimit_ = limit; }
    bool aborted() const { return aborted_; }

    // Statistics of the last search.
    std::uint64_t nodes() const { return nodes_; }
    std::uint64_t hashHits() const { return hits_; }
    double elapsedMs() const { return elapsedMs_; }

private:
    int bestMargin_ = 0;
    OpenSearchTuning tuning_;
    Heuristics heuristics_;
    // Depth limit of suit and grand games; kept from one search to the next.
    int suitDepthLimit_ = MAX_DEPTH;
    std::uint64_t nodeLimit_ = 0;

    // What a search below a card returns besides its score.
    struct Decisions {
        int own = 0;
        int other = 0;
    };
    struct Undo {
        TrickCode trick;
        std::int8_t count;
        std::int8_t leader;
        int value; // trick value when the card completed a trick, else 0
    };
    struct Level {
        // Without OpenSearchTuning::ownOrder tried first after the table's
        // card; kept from one search to the next.
        CardSet hint;
        // Before the last card of a trick: the table keys, slots and takers
        // of the trick starts its candidates lead to, in the candidates'
        // order, for the position given by owners, trick, leader and search.
        std::uint64_t preparedOwners = 0;
        TrickCode preparedTrick = 0;
        Seat preparedLeader = SEAT_NONE;
        std::uint32_t preparedSearch = 0;
        std::array<std::uint64_t, 10> keys{};
        std::array<std::uint32_t, 10> hashes{};
        std::array<std::uint8_t, 10> takers{};
    };
    class Table;

    void configure(const OpenDeal& deal);
    // Resets the counters and the table and sets the deal up; false for a
    // deal that cannot be searched.
    bool start(const OpenDeal& deal);
    // Points the side to move and the other side hold at the root.
    void rootPoints(const OpenDeal& deal, int& own, int& other) const;
    int search(int depth, int alpha, int beta, int own, int other, int score, Decisions& decisions);
    int lastTrick(Seat mover, int score) const;
    void play(CardBit bit, Undo& undo);
    void unplay(CardBit bit, Seat mover, const Undo& undo);
    CardSet equivalents(CardBit searched, CardSet candidates, Seat mover) const;
    // The candidates that play like the searched card: worth the same points
    // and with no card of the others (out) between them in its group's order.
    CardSet runOf(CardBit searched, CardSet candidates, CardSet out) const;
    // The candidates that a card of their run beats or equals whatever
    // follows (OpenSearchTuning::runDominance); none in null.
    CardSet dominated(Seat mover, CardSet candidates) const;
    // Calls each(run) for every run of two or more candidates that play
    // alike but for their points (a card of one gives the value of another
    // up to twice their difference in points); not for null.
    template <typename Each>
    void forEachRun(Seat mover, CardSet candidates, Each each) const;
    // Which side surely takes the trick when the mover plays the card: 1
    // the mover's, -1 the other, 0 when the others' cards decide.
    int trickSide(Seat mover, CardBit bit) const;
    // The trumps of the ranks given (OpenSearch.cpp's trumpRanks) as cards.
    CardSet cardsOfTrumpRanks(unsigned ranks) const;
    // The table's key of a trick start with these owners (owners_), and the
    // hash that finds its slot.
    std::uint64_t positionKey(std::uint64_t owners) const;
    // The same after the card of bit was played (owners without it), from
    // the key before.
    std::uint64_t positionKeyWithout(std::uint64_t key, std::uint64_t owners, CardBit bit) const;
    std::uint32_t positionHash(std::uint64_t key, CardSet unplayed, Seat leader) const;
    // Points the side of the highest trump in play surely takes (its trumps
    // above the other side's highest, the ones of the trick on the table
    // included); side is set to that side (0: the declarer's, 1). Suit and
    // grand games only.
    int surePoints(int& side);
    // Points the leader's side surely takes by leading its plain cards that
    // win whatever the others play (cashPoints() in the .cpp says how).
    int cashPoints() const;
    template <typename Up, typename Down, typename Test, typename Rate>
    void solveBest(const OpenDeal& deal, const SLOFFENWERTUNG& previous, int step, Up up, Down down, Test test,
                   Rate rate, bool oneCard, std::span<const CardId> preference);
    // The root's candidates in the order their values are searched.
    std::vector<CardBit> rootOrder(Seat mover, CardSet candidates, const SLOFFENWERTUNG& guesses) const;
    // What the tricks still to come are worth together (null and Ramsch:
    // negative), the cards on the table included.
    int remainingValue() const;
    // What the lines of a search from here count of it: all that is left,
    // in null under the depth limit only the tricks played up to the limit.
    int searchedValue() const;
    struct Order {
        bool plain = true;     // lowest card first
        CardSet first = 0;     // tried before the others
        bool firstHigh = true; // those by points, most first
        bool restHigh = false;
    };
    // Inlined into the node, like nextCard: as calls they cost a few per cent.
    [[gnu::always_inline]] inline Order orderOf(Seat mover, CardSet candidates, bool start) const;
    [[gnu::always_inline]] inline CardSet nextCard(CardSet candidates, const Order& order) const;
    // Whether a card of the hand can beat the card led (following suit when
    // it can).
    bool beatable(CardBit led, CardSet hand) const;
    // The cards the seat may play onto a trick led by the card.
    CardSet legalOf(Seat seat, CardBit led) const;
    // Plays the card, searches below it and takes it back; part of every
    // node's loop, so it is inlined there.
    [[gnu::always_inline]] inline int child(int depth, Seat mover, CardBit bit, int alpha, int beta, int own, int other,
                                            int score, Decisions& decisions);
    // Fills a level's keys for the last card of a trick (Level), the trick
    // of two cards given, and fetches their table entries into the cache.
    void prepareLastCards(Level& level, std::uint64_t owners, TrickCode trick, CardSet unplayed,
                          CardSet candidates) const;

    // Board.
    std::array<CardSet, 3> hands_{};
    TrickCode trick_ = 0;
    int count_ = 0;
    Seat leader_ = SEAT_0;
    int remaining_ = 0; // remainingValue(), kept up to date by play and unplay
    // Who holds each unplayed card: two bits a card, the seat plus one (0:
    // played), kept up to date by play and unplay.
    std::uint64_t owners_ = 0;
    // Rules of the search.
    GameType type_ = GAME_NONE;
    std::array<int, 3> side_{};
    Seat declarer_ = SEAT_NONE;
    bool null_ = false;
    bool ramsch_ = false;
    int depthLimit_ = MAX_DEPTH;
    const std::uint8_t* winner_ = nullptr;
    const std::uint8_t* points_ = nullptr;
    const std::uint8_t* leaderOfTwo_ = nullptr;
    std::array<CardSet, 32> follow_{};
    // By card: the cards that, played later into its trick, take the trick
    // from it (the same for every card led before it that it beat).
    std::array<CardSet, 32> beats_{};
    CardSet trumps_ = 0;
    // Suit and grand games: surePoints() applies; the lowest bit of the
    // trump suit (-1 in grand).
    bool sureTrumps_ = false;
    int trumpBase_ = -1;
    // Search-wide state.
    std::array<Level, MAX_DEPTH + 2> levels_{};
    std::unique_ptr<Table> table_;
    std::uint32_t searchId_ = 0; // counts the searches, for the kept answers below
    // surePoints() of the trick with these cards in the hands and the trick,
    // by the number of its tricks to play.
    struct SureOfTrick {
        CardSet cards = 0;
        std::uint32_t search = 0;
        int points = 0;
        int side = 0;
    };
    std::array<SureOfTrick, 11> sureOfTrick_{};
    std::uint64_t nodes_ = 0;
    std::uint64_t hits_ = 0;
    bool depthLimitHit_ = false;
    bool aborted_ = false;
    Seat exhaustedSeat_ = SEAT_NONE;
    int exhaustedDepth_ = 0;
    double elapsedMs_ = 0;
};

// A search object of the process's pool, held for one analysis: analyses on
// several threads run at once, each on its own object. What a search
// answers does not depend on which object ran it.
class OpenSearchLease {
public:
    OpenSearchLease();
    ~OpenSearchLease();
    OpenSearchLease(const OpenSearchLease&) = delete;
    OpenSearchLease& operator=(const OpenSearchLease&) = delete;
    OpenSearch& search() { return *search_; }

private:
    std::unique_ptr<OpenSearch> search_;
};
