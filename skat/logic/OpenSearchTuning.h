#pragma once
// How the open-game search goes about it (OpenSearch::tuning): none of it
// changes a value, only the work and, through the order of the lines
// searched, the decision counts. The computer player takes every way on
// (PlayerSettings.h embeds this record); the reference player keeps the
// first ways (fast(false)).

struct OpenSearchTuning {
    // Table entries keep a lower and an upper bound of a position, a new
    // bound merges with the old ones, and a full run of probes gives up its
    // entry of the fewest cards; else one bound per entry, replaced by the
    // next.
    bool boundPairs = true;
    // Before the last card of a trick is searched, the table entries of the
    // positions the candidates lead to may already beat the window.
    bool lookAhead = true;
    // A leader tries first the cards that nobody can beat, the second card
    // of a trick the cards that the last seat cannot beat (richest first),
    // then the others as before.
    bool winnersFirst = true;
    // Points a side surely takes narrow the window at every node: each
    // trump above all trumps of the other side wins the trick it falls in,
    // so its side takes at least those cards' points.
    bool surePoints = true;
    // A card's exact value is closed in on from the guess in doubling
    // steps, then by halving (else one lattice step at a time).
    bool doublingSteps = true;
    // Positions that differ only in which of a run of cards worth the same
    // points (sevens to nines of a suit, jacks; in null every card of a
    // suit) was played share a table entry: only who holds the others, in
    // their order, tells them apart.
    bool relativeRanks = true;
    // With the surely taken points: a leader also surely takes the tricks
    // of the plain cards it can lead one after the other that nobody of the
    // other side beats or trumps.
    bool cashing = true;
    // Of the cards of a run that play alike but for their points (no card
    // of the others between them in their suit's order), only the cheapest
    // is tried when the trick surely goes to the other side and only the
    // richest when it surely goes to the own side.
    bool runDominance = true;
    // Searches of eight cards a hand or fewer use only the start of the
    // table (8 MiB, of seven or fewer 2 MiB, of five or fewer 256 KiB),
    // which the processor's caches keep; the whole table waits on memory at
    // almost every read. Where the small table fills, other entries give
    // way, which may change the decision counts.
    bool smallTables = true;
    // With every card's value: a card of a run that plays alike but for its
    // points starts from the value of another of the run, from which it
    // differs by at most twice their difference in points.
    bool runBounds = true;
    // After the table's card a node tries its cards in its own order
    // (orderOf); else first the card that last cut at the same depth, which
    // in a trick of other cards (a second card above all) more often
    // misleads than helps. It changes where the budget stops an analysis;
    // a third fewer nodes (bench_solver: analysis p99 562,507 to 375,037).
    // bench_arena --a full --b full-hints --deals 1000 --threads 2 on
    // b2277b5 gave -1.30 (-3.05..0.44) at --seed 1, -0.17 (-1.74..1.40) at
    // --seed 2 and +1.63 (-0.12..3.38) at --seed 3, +0.05 over the 3000
    // deals; on fc99d3c (the score objective in) -0.06 (-1.53..1.40) at
    // --seed 1 (bench/RESULTS.md).
    bool ownOrder = true;

    // Every way on, or the first ways (the reference player's).
    static constexpr OpenSearchTuning fast(bool on) { return {on, on, on, on, on, on, on, on, on, on, on}; }
};
