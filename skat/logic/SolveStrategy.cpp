/*
 * Two ways to fit the card-location matrix in place from the FitProblem held by the base class.
 * The QP strategy collects the uncertain cells as variables. It builds a quadratic programme from
 * the squared distance to the targets, per-cell bounds and the row and place sums, and writes the
 * optimum back only after the solver returns. The SVD strategy instead solves for the equations'
 * directions by least squares through a pseudo-inverse, then adds the resulting combination to
 * every cell not exactly 0 or 1 and clamps the results. Both treat a reference below NO_ESTIMATE
 * as "keep the current value as the target".
 */
#include "skat/logic/SolveStrategy.h"

#include "skat/logic/QuadraticProgram.h"

#include <jama/jama_svd.h>

#include <algorithm>
#include <cmath>

ProbMatrix newProbMatrix(double fill) { return ProbMatrix(CARD_ROWS, PLACES, fill); }

SOLVE_STRATEGY::~SOLVE_STRATEGY() = default;

namespace {

// A cell is a variable unless its reference is within 0.00001 of 0 or at least 0.99999; negative
// references, including those below NO_ESTIMATE, count as variables.
bool isVariable(double r) { return std::fabs(r) >= 0.00001 && r <= 0.99999; }
constexpr double NO_ESTIMATE = -0.99;

} // namespace

void SOLVE_STRATEGY_QP::solve(ProbMatrix& fitted)
{
    if (problem().reference.dim1() != CARD_ROWS || problem().reference.dim2() != PLACES || fitted.dim1() != CARD_ROWS
        || fitted.dim2() != PLACES)
        throw SolverException("The input matrices cannot be processed!");
    // Variables place by place, card by card within a place.
    std::vector<MatrixCell> vars;
    // Variable i in every matrix below is vars[i], and the write-back uses the same index, so this
    // order must stay shared.
    for (int p = 0; p < PLACES; ++p)
        for (int c = 0; c < CARD_ROWS; ++c)
            if (isVariable(problem().reference[c][p]))
                vars.emplace_back(c, p);
    const int n = static_cast<int>(vars.size());
    // No uncertain cell: nothing to fit, and fitted stays as it came.
    if (n == 0)
        return;

    QuadraticProgram::Matrix G(n, n, 0.0);
    QuadraticProgram::Vector g0(n);
    for (int i = 0; i < n; ++i) {
        const auto [c, p] = vars[static_cast<std::size_t>(i)];
        const double r = problem().reference[c][p];
        // G = 2I with g0 = -2t gives x'x - 2t'x in the ½x'Gx + g0'x form, which differs from the
        // squared distance to t only by a constant; e.g. t = 0.3 is minimised at x = 0.3.
        G[i][i] = 2.0;
        g0[i] = -2.0 * (r < NO_ESTIMATE ? fitted[c][p] : r);
    }
    // Two inequalities per variable, in columns 2i and 2i+1: x >= 0 and 0.99 - x >= 0.
    QuadraticProgram::Matrix CI(n, 2 * n, 0.0);
    QuadraticProgram::Vector ci0(2 * n);
    for (int i = 0; i < n; ++i) {
        // x >= 0: a bound below 0 would let the write-back of tiny values
        // as 0 break the row and column sums.
        CI[i][2 * i] = 1.0;
        ci0[2 * i] = 0.0;
        CI[i][2 * i + 1] = -1.0;
        ci0[2 * i + 1] = 0.99;
    }

    // One equality per card row that holds variables, then one per place
    // that holds variables but the last such place: its sum follows from
    // the others, and a place without variables would add an empty row.
    std::array<bool, CARD_ROWS> rowUsed{};
    std::array<bool, PLACES> placeUsed{};
    for (const auto& [c, p] : vars) {
        rowUsed[static_cast<std::size_t>(c)] = true;
        placeUsed[static_cast<std::size_t>(p)] = true;
    }
    std::vector<int> rows;
    for (int c = 0; c < CARD_ROWS; ++c)
        if (rowUsed[static_cast<std::size_t>(c)])
            rows.push_back(c);
    std::vector<int> places;
    for (int p = 0; p < PLACES; ++p)
        if (placeUsed[static_cast<std::size_t>(p)])
            places.push_back(p);
    // places is non-empty here because n > 0 sets at least one placeUsed flag. Example: variables
    // at places 0, 1 and 3 keep equations for places 0 and 1 only.
    places.pop_back();
    const int eqCount = static_cast<int>(rows.size() + places.size());
    QuadraticProgram::Matrix CE(n, eqCount, 0.0);
    // The -1 is the row target: the variables of each listed card row must add to 1.
    QuadraticProgram::Vector ce0(eqCount, -1.0);
    for (int i = 0; i < n; ++i) {
        const auto [c, p] = vars[static_cast<std::size_t>(i)];
        // The row is always found, since rows was built from the same vars.
        const auto rowIt = std::find(rows.begin(), rows.end(), c);
        CE[i][static_cast<int>(rowIt - rows.begin())] = 1.0;
        const auto placeIt = std::find(places.begin(), places.end(), p);
        // A variable in the dropped place gets only its row coefficient.
        if (placeIt != places.end())
            CE[i][static_cast<int>(rows.size() + static_cast<std::size_t>(placeIt - places.begin()))] = 1.0;
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
        const int p = places[k];
        int ones = 0;
        for (int c = 0; c < CARD_ROWS; ++c)
            if (problem().reference[c][p] == 1.0)
                ++ones;
        // The place target is its capacity less the cells already known as 1: a seat with 7 known
        // cards gives ce0 = 7 - 10 = -3, so its variables must add to 3.
        ce0[static_cast<int>(rows.size() + k)] = ones - placeCapacity(p);
    }

    QuadraticProgram programme(G, g0, CE, ce0, CI, ci0);
    // The solve comes before any write to fitted, so an exception leaves the matrix unchanged.
    lastValue_ = programme.solve();
    const auto& x = programme.x();
    for (int i = 0; i < n; ++i) {
        const auto [c, p] = vars[static_cast<std::size_t>(i)];
        // Values under 0.000001 are written as 0, and no value is written above 1.
        fitted[c][p] = x[i] < 0.000001 ? 0.0 : std::min(x[i], 1.0);
    }
}

void SOLVE_STRATEGY_SVD::solve(ProbMatrix& fitted)
{
    // One equation direction per column of M.
    const int m = static_cast<int>(problem().equations.size());
    if (m == 0)
        return;
    TNT::Array2D<double> M(m, m, -1.0);
    TNT::Array1D<double> b(m, -1.0);
    // Only the first min(m, cells) rows of M and b get values from the cells; other entries keep
    // their -1 fill.
    const int used = std::min(m, static_cast<int>(problem().cells.size()));
    for (int k = 0; k < used; ++k) {
        const auto [i, j] = problem().cells[static_cast<std::size_t>(k)];
        for (int e = 0; e < m; ++e)
            M[k][e] = problem().equations[static_cast<std::size_t>(e)][i][j];
        const double r = problem().reference[i][j];
        // b holds the step each cell should take toward its target, which is 0 for a cell whose
        // reference is below NO_ESTIMATE.
        const double target = r < NO_ESTIMATE ? fitted[i][j] : r;
        b[k] = target - fitted[i][j];
    }
    JAMA::SVD<double> svd(M);
    TNT::Array2D<double> U, V;
    TNT::Array1D<double> sigma;
    svd.getU(U);
    svd.getV(V);
    svd.getSingularValues(sigma);
    // y = V S+ U' b
    std::vector<double> w(static_cast<std::size_t>(m), 0.0);
    for (int e = 0; e < m; ++e) {
        // Skipping zero singular values gives the pseudo-inverse, so a rank-deficient M still
        // yields a least-squares y.
        if (sigma[e] == 0.0)
            continue;
        double sum = 0;
        for (int k = 0; k < m; ++k)
            sum += U[k][e] * b[k];
        w[static_cast<std::size_t>(e)] = sum / sigma[e];
    }
    std::vector<double> y(static_cast<std::size_t>(m), 0.0);
    for (int e = 0; e < m; ++e)
        for (int k = 0; k < m; ++k)
            y[static_cast<std::size_t>(e)] += V[e][k] * w[static_cast<std::size_t>(k)];

    // Cells exactly 0 or 1 stay fixed; every other cell moves by the combination of equation
    // directions weighted by y.
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int p = 0; p < PLACES; ++p) {
            double& value = fitted[c][p];
            if (value == 0.0 || value == 1.0)
                continue;
            for (int e = 0; e < m; ++e)
                value += problem().equations[static_cast<std::size_t>(e)][c][p] * y[static_cast<std::size_t>(e)];
            // Out-of-range results go just inside the bounds: 1.2 becomes 0.99, -0.05 becomes
            // 0.01.
            if (value > 1.0)
                value = 0.99;
            else if (value < 0.0)
                value = 0.01;
        }
}
