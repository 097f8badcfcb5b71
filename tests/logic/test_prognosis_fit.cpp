// The fitting of the card-location matrix: the quadratic programme keeps the
// sums exactly and equals the orthogonal projection when no bound binds;
// the least-squares fallback stays inside [0, 1].

#include "skat/logic/QuadraticProgram.h"
#include "skat/logic/SolveStrategy.h"

#include <gtest/gtest.h>
#include <jama/jama_lu.h>

#include <random>

namespace {

// A problem in the prognosis' form: some cards known (a row of 0 and one
// 1), the others open in every place but the asking seat's; targets drawn
// at random (or none, -1). Feasible by construction: every open card has
// two or more open places and no place needs more than it has.
struct Problem {
    // Targets for the fit: a known card's row of 0 and one 1, 0 where an open card cannot lie,
    // otherwise the prior plus noise clamped to [0.02, 0.98], or -1 (no target) for about one open
    // cell in ten.
    ProbMatrix reference = newProbMatrix(0.0);
    // The matrix the solver refines in place: known rows as in reference, each usable cell of an
    // open card at its prior counts[q] / n.
    ProbMatrix start = newProbMatrix(0.0);
    // Open cards each place must still take: index 0 the own seat (always 0), 1 and 2 the other
    // seats, 3 the skat (0 when the skat is known).
    std::array<int, PLACES> counts{};
    // True for a card whose place is not known; expectSums checks only these rows.
    std::array<bool, CARD_ROWS> open{};
};

Problem randomProblem(std::mt19937& rng, bool skatKnown, double targetSpread)
{
    Problem p;
    std::vector<int> rows(CARD_ROWS);
    for (int i = 0; i < CARD_ROWS; ++i)
        rows[static_cast<std::size_t>(i)] = i;
    std::shuffle(rows.begin(), rows.end(), rng);
    // rows[0..9] the own hand (seat 0), rows[10..11] the skat, the rest seats 1 and 2.
    std::array<int, CARD_ROWS> place{};
    for (int i = 0; i < CARD_ROWS; ++i)
        place[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])] = i < 10 ? 0 : i < 12 ? 3 : i < 22 ? 1 : 2;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    p.counts = {0, 10, 10, skatKnown ? 0 : 2};
    // One reveal chance per problem, below 0.5, used for each card of seats 1 and 2.
    const double reveal = unit(rng) * 0.5;
    for (int c = 0; c < CARD_ROWS; ++c) {
        const int at = place[static_cast<std::size_t>(c)];
        // Each seat keeps two unknown cards, or the place would be certain.
        const bool known = at == 0 || (at == 3 && skatKnown)
                           || (at != 3 && p.counts[static_cast<std::size_t>(at)] > 2 && unit(rng) < reveal);
        if (known) {
            for (int q = 0; q < PLACES; ++q)
                p.reference[c][q] = p.start[c][q] = q == at ? 1.0 : 0.0;
            // A revealed card leaves its seat one card fewer to place; with the test counts[at] >
            // 2 a count of 3 drops to 2 and no further card of that seat is revealed.
            if (at != 0 && at != 3)
                --p.counts[static_cast<std::size_t>(at)];
            continue;
        }
        p.open[static_cast<std::size_t>(c)] = true;
    }
    // n is the number of open cards, so the priors counts[q] / n give each open row sum 1 and each
    // place counts[q]: with counts {0, 10, 10, 2}, n = 22 and the priors are 10/22, 10/22 and
    // 2/22.
    int n = 0;
    for (int k : p.counts)
        n += k;
    for (int c = 0; c < CARD_ROWS; ++c) {
        if (!p.open[static_cast<std::size_t>(c)])
            continue;
        for (int q = 0; q < PLACES; ++q) {
            // Seat 0 never holds an open card, and a known skat is closed to open cards.
            const bool usable = q != 0 && !(q == 3 && skatKnown);
            if (!usable) {
                p.reference[c][q] = p.start[c][q] = 0.0;
                continue;
            }
            const double prior = static_cast<double>(p.counts[static_cast<std::size_t>(q)]) / n;
            p.start[c][q] = prior;
            const double r = prior + (unit(rng) - 0.5) * targetSpread;
            // About one usable cell in ten gets -1, no target; the rest stay at least 0.02 away
            // from either bound.
            p.reference[c][q] = unit(rng) < 0.1 ? -1.0 : std::clamp(r, 0.02, 0.98);
        }
    }
    return p;
}

FitProblem withReference(const ProbMatrix& reference)
{
    FitProblem problem;
    problem.reference = reference;
    return problem;
}

// Each open row must sum to 1 and each place 1 to 3 must sum over the open rows to counts[q],
// within 1e-9; place 0 is skipped because open rows hold 0 there.
void expectSums(const Problem& p, const ProbMatrix& fitted)
{
    for (int c = 0; c < CARD_ROWS; ++c) {
        if (!p.open[static_cast<std::size_t>(c)])
            continue;
        double sum = 0;
        for (int q = 0; q < PLACES; ++q)
            sum += fitted[c][q];
        EXPECT_NEAR(sum, 1.0, 1e-9) << "card row " << c;
    }
    for (int q = 1; q < PLACES; ++q) {
        double sum = 0;
        for (int c = 0; c < CARD_ROWS; ++c)
            if (p.open[static_cast<std::size_t>(c)])
                sum += fitted[c][q];
        EXPECT_NEAR(sum, p.counts[static_cast<std::size_t>(q)], 1e-9) << "place " << q;
    }
}

TEST(QuadraticFit, RandomFeasibleProblemsKeepEveryRowAndColumnSum)
{
    std::mt19937 rng(20261210);
    // Two hundred seeded rounds; a spread of 1.2 sends many targets far from their priors, out to
    // the clamp bounds.
    for (int round = 0; round < 200; ++round) {
        const bool skatKnown = round % 3 == 0; // the declarer knows the skat
        Problem p = randomProblem(rng, skatKnown, 1.2);
        ProbMatrix fitted = p.start.copy();
        SOLVE_STRATEGY_QP qp;
        qp.setProblem(withReference(p.reference));
        ASSERT_NO_THROW(qp.solve(fitted)) << "round " << round;
        ASSERT_TRUE(std::isfinite(qp.lastValue())) << "round " << round;
        expectSums(p, fitted);
        // Every cell, known ones included, must stay within [0, 1].
        for (int c = 0; c < CARD_ROWS; ++c)
            for (int q = 0; q < PLACES; ++q) {
                EXPECT_GE(fitted[c][q], 0.0);
                EXPECT_LE(fitted[c][q], 1.0);
            }
    }
}

// Without an active bound the optimum is the orthogonal projection of the
// targets onto the affine set of the sums: x = r - A (A'A)^-1 (A'r - b).
TEST(QuadraticFit, WithNoBoundActiveEqualsTheOrthogonalProjection)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // A spread of 0.05 keeps the targets close to the feasible priors, so the optimum should
        // lie inside the box, as the ASSERT_GT below checks.
        Problem p = randomProblem(rng, round % 2 == 0, 0.05);
        // The -1 targets take their start value, so every open usable cell has a target the
        // projection can use.
        for (int c = 0; c < CARD_ROWS; ++c)
            for (int q = 0; q < PLACES; ++q)
                if (p.reference[c][q] < -0.99)
                    p.reference[c][q] = p.start[c][q];
        // The variables are the cells with a target strictly inside (0, 1), in place-major order;
        // known and unusable cells drop out.
        std::vector<MatrixCell> vars;
        for (int q = 0; q < PLACES; ++q)
            for (int c = 0; c < CARD_ROWS; ++c)
                if (p.reference[c][q] > 0.00001 && p.reference[c][q] <= 0.99999)
                    vars.emplace_back(c, q);
        const int n = static_cast<int>(vars.size());
        // Rows sum to 1, every used place but the last to its count.
        std::vector<std::vector<double>> a; // constraints as rows over the variables
        std::vector<double> b;
        for (int c = 0; c < CARD_ROWS; ++c) {
            if (!p.open[static_cast<std::size_t>(c)])
                continue;
            std::vector<double> row(static_cast<std::size_t>(n), 0.0);
            for (int i = 0; i < n; ++i)
                row[static_cast<std::size_t>(i)] = vars[static_cast<std::size_t>(i)].first == c;
            a.push_back(row);
            b.push_back(1.0);
        }
        // One place's sum is left out: the row sums total the number of open cards, which equals
        // the sum of the counts, so the last place follows from the others and A A' would be
        // singular. Even rounds know the skat and use places 1 and 2, odd rounds 1 to 3.
        const int lastPlace = round % 2 == 0 ? 2 : 3;
        for (int q = 1; q < lastPlace; ++q) {
            std::vector<double> row(static_cast<std::size_t>(n), 0.0);
            for (int i = 0; i < n; ++i)
                row[static_cast<std::size_t>(i)] = vars[static_cast<std::size_t>(i)].second == q;
            a.push_back(row);
            b.push_back(p.counts[static_cast<std::size_t>(q)]);
        }
        const int m = static_cast<int>(a.size());
        // aat is the Gram matrix of the constraint rows and rhs the residual A r - b of the
        // targets.
        TNT::Array2D<double> aat(m, m, 0.0);
        TNT::Array1D<double> rhs(m, 0.0);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j)
                for (int k = 0; k < n; ++k)
                    aat[i][j] += a[i][k] * a[j][k];
            double ar = 0;
            for (int k = 0; k < n; ++k)
                ar += a[i][k] * p.reference[vars[k].first][vars[k].second];
            rhs[i] = ar - b[static_cast<std::size_t>(i)];
        }
        // lambda = (A A')^-1 (A r - b), so the projection is x = r - A' lambda.
        const TNT::Array1D<double> lambda = JAMA::LU<double>(aat).solve(rhs);
        ProbMatrix fitted = p.start.copy();
        SOLVE_STRATEGY_QP qp;
        qp.setProblem(withReference(p.reference));
        qp.solve(fitted);
        for (int k = 0; k < n; ++k) {
            double x = p.reference[vars[k].first][vars[k].second];
            for (int i = 0; i < m; ++i)
                x -= a[i][k] * lambda[i];
            // Only an optimum strictly inside the box equals the projection; a coordinate at or
            // below 0 would mean a bound binds.
            ASSERT_GT(x, 0.0) << "the oracle needs an inner optimum";
            EXPECT_NEAR(fitted[vars[k].first][vars[k].second], x, 1e-9) << "round " << round << " var " << k;
        }
    }
}

TEST(QuadraticFit, BadDimensionsAndDependentConstraintsThrow)
{
    using M = QuadraticProgram::Matrix;
    using V = QuadraticProgram::Vector;
    M g(2, 2, 0.0);
    g[0][0] = g[1][1] = 2.0;
    // g0 of the wrong size.
    QuadraticProgram bad(g, V(3, 0.0), M(2, 1, 1.0), V(1, -1.0), M(0, 0), V(0));
    EXPECT_FALSE(bad.isValid());
    EXPECT_THROW(bad.solve(), SolverException);
    // An empty equality (all coefficients 0) cannot be met or added.
    M ce(2, 2, 0.0);
    // Column 0 has a coefficient 1 for both variables; column 1 stays all zero.
    ce[0][0] = ce[1][0] = 1.0;
    V ce0(2, -1.0);
    QuadraticProgram empty(g, V(2, 0.0), ce, ce0, M(0, 0), V(0));
    // The catches are ordered so that a SolverException counts as a failure; only another
    // std::runtime_error with exactly this text passes.
    try {
        empty.solve();
        ADD_FAILURE() << "no exception";
    } catch (const SolverException&) {
        ADD_FAILURE() << "wrong exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Constraints are linearly dependent");
    }
}

TEST(QuadraticFit, TheUpperBoundBindsAndTheSumsStillHold)
{
    // Rows 0 and 1 open between seats 1 and 2, one card each; the targets
    // ask for 0.99999 where the box ends at 0.99.
    ProbMatrix reference = newProbMatrix(0.0);
    // Rows 2-11 are fixed at place 0, 12-20 at 1, 21-29 at 2 and later rows at 3, leaving rows 0
    // and 1 as the only cells strictly between 0 and 1.
    for (int c = 2; c < CARD_ROWS; ++c)
        reference[c][c < 12 ? 0 : c < 21 ? 1 : c < 30 ? 2 : 3] = 1.0;
    reference[0][1] = 0.99999;
    reference[0][2] = 0.00001;
    reference[1][1] = 0.00001;
    reference[1][2] = 0.99999;
    ProbMatrix fitted = reference.copy();
    SOLVE_STRATEGY_QP qp;
    qp.setProblem(withReference(reference));
    qp.solve(fitted);
    // Clipped at 0.99, each row still sums to 1 and each of places 1 and 2 still gets 0.99 + 0.01
    // = 1 from the two rows.
    EXPECT_NEAR(fitted[0][1], 0.99, 1e-12);
    EXPECT_NEAR(fitted[0][2], 0.01, 1e-12);
    EXPECT_NEAR(fitted[1][1], 0.01, 1e-12);
    EXPECT_NEAR(fitted[1][2], 0.99, 1e-12);
}

TEST(QuadraticFit, NoUnknownCellLeavesTheMatrix)
{
    ProbMatrix fitted = newProbMatrix(0.0);
    // Every row has a single 1 at place c % 3, so no cell lies strictly between 0 and 1 and the
    // comparison below is exact.
    for (int c = 0; c < CARD_ROWS; ++c)
        fitted[c][c % 3] = 1.0;
    SOLVE_STRATEGY_QP qp;
    qp.setProblem(withReference(fitted.copy()));
    ProbMatrix before = fitted.copy();
    qp.solve(fitted);
    for (int c = 0; c < CARD_ROWS; ++c)
        for (int q = 0; q < PLACES; ++q)
            EXPECT_EQ(fitted[c][q], before[c][q]);
}

TEST(SvdFit, StaysInsideTheBoundsAndNeverTouchesKnownCells)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 30; ++round) {
        Problem p = randomProblem(rng, false, 2.0);
        FitProblem problem = withReference(p.reference);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (int c = 0; c < CARD_ROWS; ++c)
            for (int q = 0; q < PLACES; ++q)
                if (p.start[c][q] != 0.0 && p.start[c][q] != 1.0) {
                    problem.cells.emplace_back(c, q);
                    ProbMatrix d = newProbMatrix(0.0);
                    d[c][q] = 1.0;
                    d[(c + 1) % CARD_ROWS][q] = unit(rng); // directions that push far
                    // (q % 3) + 1 is always a place from 1 to 3, and its weight lies between -3
                    // and 3.
                    d[c][(q % 3) + 1] = unit(rng) * 3;
                    problem.equations.push_back(d);
                }
        SOLVE_STRATEGY_SVD svd;
        svd.setProblem(std::move(problem));
        ProbMatrix fitted = p.start.copy();
        svd.solve(fitted);
        for (int c = 0; c < CARD_ROWS; ++c)
            for (int q = 0; q < PLACES; ++q) {
                EXPECT_GE(fitted[c][q], 0.0);
                EXPECT_LE(fitted[c][q], 1.0);
                // Cells at exactly 0 or 1 in start, known or unusable, must come back unchanged.
                if (p.start[c][q] == 0.0 || p.start[c][q] == 1.0) {
                    EXPECT_EQ(fitted[c][q], p.start[c][q]);
                }
            }
    }
}

TEST(SvdFit, NoEquationLeavesTheMatrix)
{
    // No cells and no equations: the 0.9 reference must not move any value off 0.3.
    ProbMatrix fitted = newProbMatrix(0.3);
    SOLVE_STRATEGY_SVD svd;
    svd.setProblem(withReference(newProbMatrix(0.9)));
    svd.solve(fitted);
    EXPECT_EQ(fitted[5][2], 0.3);
}

} // namespace
