/*
 * Builds the estimate matrix E that the fit starts from. A cell holds -1 for no estimate, 0 or 1
 * for a certainty, and anything else for a weighted hint. Certainties are copied into E and
 * propagated through the row and column limits. Hints are then averaged per cell, and E is scaled
 * towards each place's capacity and one card per row. Last, the open cells are listed for the fit.
 * reset, applyCertain and combine must run in that order each update, since the last two each
 * clear the hint map.
 */
#include "skat/logic/Verteilungsprognose.h"

#include <algorithm>

namespace {

constexpr double TOLERANCE = 1e-10;
// Upper bound on the sweeps of propagate and normalise; each stops earlier once a sweep changes
// nothing.
constexpr int MAX_SWEEPS = 101;

bool isOne(double v) { return v >= 1.0; }
bool isZero(double v) { return v == 0.0; }
bool isNone(double v) { return v < NO_ESTIMATE_BELOW; }
// Only exactly 0 and exactly 1 count as decided here. A value above 1 counts as an estimate here
// but as a one in propagate, and tally counts only an exact 1.0 as a one.
bool isEstimate(double v) { return !isNone(v) && v != 0.0 && v != 1.0; }

// Ones, cells without estimate and the sum of the estimates of a line.
struct Tally {
    int ones = 0;
    int none = 0;
    double sum = 0;
};
template <typename CellAt>
Tally tally(CellAt&& cellAt, int count)
{
    Tally t;
    for (int k = 0; k < count; ++k) {
        const double v = cellAt(k);
        t.ones += v == 1.0;
        t.none += isNone(v);
        if (isEstimate(v))
            t.sum += v;
    }
    return t;
}

} // namespace

HEURISTIK_SIGNIFIKANZ::~HEURISTIK_SIGNIFIKANZ() = default;

VERTEILUNGS_SCHAETZUNG::VERTEILUNGS_SCHAETZUNG(std::unique_ptr<HEURISTIK_SIGNIFIKANZ> significance)
    : estimate_(newProbMatrix(-1.0))
    , significance_(std::move(significance))
{
    // The significance object learns which store it serves before the first reset.
    if (significance_)
        significance_->serve(this);
    reset();
}

VERTEILUNGS_SCHAETZUNG::~VERTEILUNGS_SCHAETZUNG() = default;

void VERTEILUNGS_SCHAETZUNG::reset()
{
    suggestions_.clear();
    cells_.clear();
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p)
            estimate_[c][p] = -1.0;
    decided_.cards.fill(0);
    decided_.places.fill(0);
    // Every place starts lacking its full capacity; applyCertain and combine subtract the cells
    // fixed at 1.
    for (int p = 0; p < PLACES; ++p)
        placeCounts_[static_cast<std::size_t>(p)] = placeCapacity(p);
    openCards_ = 0;
    openPlaces_ = 0;
}

void VERTEILUNGS_SCHAETZUNG::setRealDeal(const std::array<CardSet, 3>& hands, CardSet skat, bool checkAgainstDeal)
{
    realHands_ = hands;
    realSkat_ = skat;
    checkAgainstDeal_ = checkAgainstDeal;
}

void VERTEILUNGS_SCHAETZUNG::setCertain(CardId card, int place, bool present)
{
    if (!isRealCard(card) || place < 0 || place >= PLACES)
        return;
    auto& list = suggestions_[{cardRow(card), place}];
    if (list.empty())
        list.push_back({present ? 1.0 : 0.0, -1.0});
}

void VERTEILUNGS_SCHAETZUNG::addSuggestion(int row, int place, double value, double weight)
{
    if (row < 0 || row >= CARD_ROWS || place < 0 || place >= PLACES)
        return;
    suggestions_[{row, place}].push_back({value, weight});
}

void VERTEILUNGS_SCHAETZUNG::addCheckedSuggestion(CardId card, Seat seat, double value, double weight)
{
    if (!isRealCard(card) || !isValidSeat(seat) || value == 0.5)
        return;
    if (!checkAgainstDeal_) {
        addSuggestion(cardRow(card), seat, value, weight);
        return;
    }
    const bool held = (realHands_[static_cast<std::size_t>(seat)] & cardMaskOfId(card)) != 0;
    // A hint is kept only when it leans the same way as the deal: for a card the seat holds, only
    // hints above 0.5 count, and for one it lacks, only hints below. So 0.3 for a held card is
    // dropped.
    if ((held && value > 0.5) || (!held && value < 0.5))
        addSuggestion(cardRow(card), seat, value, weight);
}

void VERTEILUNGS_SCHAETZUNG::addCheckedSkatSuggestion(CardId card, double value, double weight)
{
    if (!isRealCard(card) || value == 0.5)
        return;
    if (!checkAgainstDeal_) {
        // The skat is place 3.
        addSuggestion(cardRow(card), 3, value, weight);
        return;
    }
    const bool inSkat = (realSkat_ & cardMaskOfId(card)) != 0;
    if ((inSkat && value > 0.5) || (!inSkat && value < 0.5))
        addSuggestion(cardRow(card), 3, value, weight);
}

void VERTEILUNGS_SCHAETZUNG::applyCertain()
{
    for (const auto& [cell, list] : suggestions_) {
        // The first certainty in a cell's list wins; its negative weight is what marks it.
        const auto certain =
            std::find_if(list.begin(), list.end(), [](const Suggestion& s) { return s.weight < -0.0001; });
        if (certain != list.end())
            estimate_[cell.first][cell.second] = certain->value;
    }
    // Hints collected so far are dropped together with the certainties, so heuristics must add
    // theirs after this call.
    suggestions_.clear();
    propagate();
    // placeCounts_ is decreased from the capacities reset set, so this must run only once per
    // reset.
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p)
            if (estimate_[c][p] == 1.0)
                --placeCounts_[static_cast<std::size_t>(p)];
}

void VERTEILUNGS_SCHAETZUNG::propagate()
{
    for (int sweep = 0; sweep < MAX_SWEEPS; ++sweep) {
        bool changed = false;
        auto set = [&](double& cell, double value) {
            if (cell != value) {
                cell = value;
                changed = true;
            }
        };
        for (int p = 0; p < PLACES; ++p) {
            const int capacity = placeCapacity(p);
            int ones = 0, zeros = 0;
            for (int c = 0; c < CARD_ROWS; ++c) {
                ones += isOne(estimate_[c][p]);
                zeros += isZero(estimate_[c][p]);
            }
            // A column with no open cell is marked decided and skipped; the flag stays set until
            // reset.
            if (ones + zeros == CARD_ROWS) {
                decided_.places[static_cast<std::size_t>(p)] = 1;
                continue;
            }
            // A place already holding its capacity in ones can hold nothing else. A place whose
            // zeros leave only its capacity open must hold every remaining card. Cells without
            // estimate are fixed too.
            if (ones >= capacity)
                for (int c = 0; c < CARD_ROWS; ++c)
                    if (estimate_[c][p] < 1.0)
                        set(estimate_[c][p], 0.0);
            if (zeros >= CARD_ROWS - capacity)
                for (int c = 0; c < CARD_ROWS; ++c)
                    if (estimate_[c][p] != 0.0)
                        set(estimate_[c][p], 1.0);
        }
        for (int c = 0; c < CARD_ROWS; ++c) {
            int ones = 0, zeros = 0;
            for (int p = 0; p < PLACES; ++p) {
                ones += isOne(estimate_[c][p]);
                zeros += isZero(estimate_[c][p]);
            }
            // A card decided in every place is marked. A card known to lie in one place is 0
            // everywhere else, and one ruled out of three places lies in the fourth.
            if (ones + zeros == PLACES) {
                decided_.cards[static_cast<std::size_t>(c)] = 1;
            } else if (ones == 1) {
                for (int p = 0; p < PLACES; ++p)
                    if (estimate_[c][p] < 1.0)
                        set(estimate_[c][p], 0.0);
            } else if (zeros == 3 && ones == 0) {
                for (int p = 0; p < PLACES; ++p)
                    if (estimate_[c][p] != 0.0)
                        set(estimate_[c][p], 1.0);
            }
        }
        // Stops once a whole sweep sets no cell; each cell fixed in one sweep can fix more in the
        // next.
        if (!changed)
            return;
    }
}

void VERTEILUNGS_SCHAETZUNG::combine()
{
    struct Entry {
        MatrixCell cell;
        double weight;
    };
    std::vector<Entry> byWeight;
    for (const auto& [cell, list] : suggestions_) {
        double w = 0, v = 0;
        for (const Suggestion& s : list) {
            w += s.weight;
            v += s.value * s.weight;
        }
        double& e = estimate_[cell.first][cell.second];
        if (e == 0.0 || e == 1.0)
            continue;
        // Weighted mean: hints 0.8 with weight 2 and 0.2 with weight 1 give 1.8 / 3 = 0.6. With a
        // total weight of 0, the weighted sum itself is used. Cells already fixed at 0 or 1 ignore
        // their hints.
        e = w == 0.0 ? v : v / w;
        byWeight.push_back({cell, w});
    }
    suggestions_.clear();
    // Stable, so hints of equal weight keep the cell order of the map.
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [](const Entry& a, const Entry& b) { return a.weight < b.weight; });
    normalise();

    // Recounted from the capacities, since normalise can cap an estimate at exactly 1.
    for (int p = 0; p < PLACES; ++p)
        placeCounts_[static_cast<std::size_t>(p)] = placeCapacity(p);
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p)
            if (estimate_[c][p] == 1.0)
                --placeCounts_[static_cast<std::size_t>(p)];
    // Within open rows and columns, cells fixed at 0 come first; the hinted cells follow, from
    // lowest to highest total weight.
    cells_.clear();
    openCards_ = 0;
    openPlaces_ = 0;
    for (int c = 0; c < CARD_ROWS; ++c) {
        const bool cardOpen = !decided_.cards[static_cast<std::size_t>(c)];
        openCards_ += cardOpen;
        for (int p = 0; p < PLACES; ++p)
            if (cardOpen && !decided_.places[static_cast<std::size_t>(p)] && !isNone(estimate_[c][p])
                && estimate_[c][p] == 0.0)
                cells_.emplace_back(c, p);
    }
    for (int p = 0; p < PLACES; ++p)
        openPlaces_ += !decided_.places[static_cast<std::size_t>(p)];
    for (const Entry& e : byWeight)
        cells_.push_back(e.cell);
    if (significance_)
        significance_->orderCells(cells_);
}

void VERTEILUNGS_SCHAETZUNG::normalise()
{
    for (int sweep = 0; sweep < MAX_SWEEPS; ++sweep) {
        bool scaled = false;
        auto scale = [&](auto&& cellAt, int count, double factor, bool cap) {
            for (int k = 0; k < count; ++k) {
                double& v = cellAt(k);
                if (!isEstimate(v))
                    continue;
                v *= factor;
                if (cap)
                    v = std::min(v, 1.0);
                scaled = true;
            }
        };
        for (int p = 0; p < PLACES; ++p) {
            const int capacity = placeCapacity(p);
            auto column = [&](int c) -> double& { return estimate_[c][p]; };
            const auto [ones, none, sum] = tally(column, CARD_ROWS);
            if (sum == 0.0)
                continue;
            // The estimates of a column may not exceed the cards the place still lacks. Capacity
            // 10 with 4 ones and estimates summing to 7.5 scales them by 6 / 7.5 = 0.8. If the sum
            // falls short of the room left after reserving one card for each cell without
            // estimate, the estimates are scaled up and capped at 1.
            if (sum - (capacity - ones) > TOLERANCE)
                scale(column, CARD_ROWS, (capacity - ones) / sum, false);
            else if (sum - (capacity - none - ones) < -TOLERANCE)
                scale(column, CARD_ROWS, (capacity - none - ones) / sum, true);
        }
        for (int c = 0; c < CARD_ROWS; ++c) {
            auto row = [&](int p) -> double& { return estimate_[c][p]; };
            const auto [ones, none, sum] = tally(row, PLACES);
            if (sum == 0.0)
                continue;
            // A row with no ones, no cell without estimate and estimates 0.3 and 0.2 has room 1,
            // so both are doubled to 0.6 and 0.4. A sum above 1 - ones is instead scaled by 1 /
            // sum and capped.
            const double room = 1.0 - none - ones;
            if (sum - (1.0 - ones) > TOLERANCE)
                scale(row, PLACES, 1.0 / sum, true);
            else if (room > 0 && sum < room - TOLERANCE)
                scale(row, PLACES, room / sum, false);
        }
        // Column and row passes alternate until a sweep touches nothing or the sweep limit is
        // reached, so both kinds of sum hold only approximately.
        if (!scaled)
            return;
    }
}
