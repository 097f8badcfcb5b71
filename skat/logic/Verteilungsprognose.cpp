/*
 * Keeps, for one player, a matrix of how likely each card lies in each place, and answers
 * percentage queries from it. update clears the matrix and lets the store take the real deal. The
 * played-cards heuristic then records certainties, which the store fixes and propagates. The
 * heuristics in heuristics_ add weighted hints, which the store averages and normalises, and fit
 * solves for the final probabilities. The percentage queries read probabilities_, unseen_,
 * placeCounts_ and gameType_ as the last update left them.
 */
#include "skat/logic/Verteilungsprognose.h"

#include "skat/logic/VerteilungsHeuristik.h"

VERTEILUNGS_PROGNOSE::VERTEILUNGS_PROGNOSE(PrognosisServices services)
    : services_(services)
    , probabilities_(newProbMatrix(0.0))
    , store_(std::make_unique<GEWICHT_SIGNIFIKANZ>())
{
    playedCards_ = std::make_unique<HEURISTIK_FGN_JEDER_GESPIELTE_KARTEN>(services_, unseen_);
    createHeuristics();
}

VERTEILUNGS_PROGNOSE::~VERTEILUNGS_PROGNOSE() = default;

void VERTEILUNGS_PROGNOSE::createHeuristics()
{
    heuristics_.clear();
    heuristics_.push_back(std::make_unique<HEURISTIK_FG_GG_REIZBARE_VERTEILUNG>(services_, unseen_));
    heuristics_.push_back(std::make_unique<HEURISTIK_FGN_GG_TRUMPFVERTEILUNG>(services_, unseen_));
    heuristics_.push_back(std::make_unique<HEURISTIK_F_GG_ANSPIELKARTE>(services_, unseen_));
    heuristics_.push_back(std::make_unique<HEURISTIK_F_GG_ALSP_DRITTE_FARBE_FREI>(services_, unseen_));
    heuristics_.push_back(std::make_unique<HEURISTIK_FG_JEDER_PUNKTE_IN_STICH>(services_, unseen_));
}

void VERTEILUNGS_PROGNOSE::update(const PrognosisSituation& situation)
{
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p)
            probabilities_[c][p] = -1.0;
    // Every row starts as unseen (1); chanceOfNone and cardPercent leave out a row whose flag is
    // 0.
    unseen_.fill(1);
    placeCounts_.fill(0);
    gameType_ = situation.type;

    store_.reset();
    store_.setRealDeal(situation.hands, situation.skat, situation.dealKnown);
    // Certainties must go in before applyCertain, which clears every hint, and the heuristics'
    // hints after it; combine then leaves cells already fixed at 0 or 1 untouched.
    playedCards_->apply(situation, store_);
    store_.applyCertain();
    for (const auto& heuristic : heuristics_)
        heuristic->apply(situation, store_);
    store_.combine();
    fit();
}

ProbMatrix fitDirection(const DecidedLines& decided, const std::array<int, PLACES>& counts, MatrixCell target)
{
    const auto [cell, place] = target;
    int n = 0;
    for (int count : counts)
        n += count;
    auto cardOpen = [&](int c) { return !decided.cards[static_cast<std::size_t>(c)]; };
    auto placeOpen = [&](int p) { return !decided.places[static_cast<std::size_t>(p)]; };
    auto count = [&](int p) { return static_cast<double>(counts[static_cast<std::size_t>(p)]); };
    ProbMatrix d = newProbMatrix(0.0);
    // Moving probability into (cell, place) takes it evenly from the other
    // open cards of the place and, in proportion to their counts, from the
    // other open places of the card; the rest squares it up. A share whose
    // denominator is 0 is left out.
    const double rowShare = n - 1 != 0 ? -1.0 / (n - 1) : 0.0;
    // Worked case: counts {2, 2, 0, 2}, target place 0, six open rows, so n = 6 and rest = 4. The
    // target row gets -0.5 in places 1 and 3 and 0 in place 2. Each other open row gets rowShare
    // -0.2 in place 0 and 0.1 in places 1 and 3, so every row and column sums to 0.
    const double rest = n - count(place);
    for (int j = 0; j < PLACES; ++j)
        if (j != place && placeOpen(j) && cardOpen(cell) && rest != 0.0)
            d[cell][j] = -count(j) / rest;
    for (int i = 0; i < CARD_ROWS; ++i) {
        if (i == cell)
            continue;
        if (placeOpen(place) && cardOpen(i))
            d[i][place] = rowShare;
        // The product is positive: each other open row regains, in the other places, what the
        // target row gave up there, in proportion to the place counts.
        for (int j = 0; j < PLACES; ++j)
            if (j != place && placeOpen(j) && cardOpen(i))
                d[i][j] = d[cell][j] * d[i][place];
    }
    d[cell][place] = 1.0;
    return d;
}

void VERTEILUNGS_PROGNOSE::fit()
{
    placeCounts_ = store_.placeCounts();
    int n = 0;
    for (int count : placeCounts_)
        n += count;
    const ProbMatrix& e = store_.estimate();
    int uncertain = 0;
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p) {
            // Cells already 0 or 1 are kept. Any other cell, including one without estimate (-1),
            // starts at its place's share of the cards still to be placed; counts {3, 3, 3, 2}
            // give 2/11 for the skat column.
            if (e[c][p] == 0.0 || e[c][p] == 1.0) {
                probabilities_[c][p] = e[c][p];
            } else {
                probabilities_[c][p] = n > 0 ? static_cast<double>(placeCounts_[static_cast<std::size_t>(p)]) / n : 0.0;
                ++uncertain;
            }
        }
    usedFallback_ = false;
    // With no open cell there is nothing to fit, and the matrix keeps these starting values.
    if (store_.cells().empty())
        return;

    FitProblem problem;
    problem.equations.reserve(store_.cells().size());
    // One direction per open cell, in the order in which combine and the significance object left
    // the cells.
    for (const MatrixCell& cell : store_.cells())
        problem.equations.push_back(fitDirection(store_.decided(), placeCounts_, cell));
    problem.reference = e;
    problem.cells = store_.cells();
    problem.openCards = store_.openCards();
    problem.openPlaces = store_.openPlaces();
    problem.uncertainCells = uncertain;
    SOLVE_STRATEGY_QP qp;
    qp.setProblem(std::move(problem));
    try {
        // If SOLVE_STRATEGY_QP throws any std::exception, the same problem, taken back from it,
        // goes to SOLVE_STRATEGY_SVD, and usedFallback_ records this. An exception from the second
        // solver is not caught here.
        qp.solve(probabilities_);
    } catch (const std::exception&) {
        SOLVE_STRATEGY_SVD svd;
        svd.setProblem(qp.takeProblem());
        svd.solve(probabilities_);
        usedFallback_ = true;
    }
}

namespace {

// Truncates, so a 0.255 chance of none gives 74, not 75.
int truncatedPercent(double chance) { return static_cast<int>((1.0 - chance) * 100.0); }

} // namespace

int VERTEILUNGS_PROGNOSE::openElsewhere(int place) const
{
    int others = 0;
    for (int p = 0; p < PLACES; ++p)
        if (p != place)
            others += placeCounts_[static_cast<std::size_t>(p)];
    return others;
}

double VERTEILUNGS_PROGNOSE::chanceOfNone(CardSet cards, int place) const
{
    double q = 1.0;
    while (cards) {
        // Treats the cards as independent: chances 0.5 and 0.4 of lying here give 0.5 × 0.6 = 0.3
        // of none, reported as 70. A row whose unseen_ flag is 0 contributes a factor of 1.
        const int row = cardRow(cardIdOfBit(popLowest(cards)));
        q *= 1.0 - unseen_[static_cast<std::size_t>(row)] * probabilities_[row][place];
    }
    return q;
}

int VERTEILUNGS_PROGNOSE::suitPercent(Suit suit, int place) const
{
    if (!isValidSuit(suit) || place < 0 || place >= PLACES)
        return 0;
    // When the other places lack no card, this place is reported at 100.
    if (openElsewhere(place) <= 0)
        return 100;
    // In a null game the jack belongs to its suit; otherwise the suit is counted without its jack.
    return truncatedPercent(chanceOfNone(gameType_ == GAME_NULL ? suitMask(suit) : suitMaskWithoutJack(suit), place));
}

int VERTEILUNGS_PROGNOSE::jackPercent(int place) const
{
    if (place < 0 || place >= PLACES)
        return 0;
    if (openElsewhere(place) <= 0)
        return 100;
    return truncatedPercent(chanceOfNone(JACKS, place));
}

int VERTEILUNGS_PROGNOSE::trumpPercent(int place) const
{
    if (place < 0 || place >= PLACES)
        return 0;
    // Unlike suitPercent and jackPercent, no 100 shortcut is taken when the other places lack
    // nothing.
    return truncatedPercent(chanceOfNone(JACKS | suitMask(trumpSuit(gameType_)), place));
}

int VERTEILUNGS_PROGNOSE::cardPercent(CardId card, int place) const
{
    if (!isRealCard(card) || place < 0 || place >= PLACES)
        return 0;
    const int row = cardRow(card);
    // Truncated to a whole percent; a row whose unseen_ flag is 0 reports 0 whatever the matrix
    // holds.
    return unseen_[static_cast<std::size_t>(row)] ? static_cast<int>(probabilities_[row][place] * 100.0) : 0;
}
