// Writes the computer player's logic set (the four lead-table files
// "Standard0.SPL", "Standard0_VHT.SPN", "Standard0_MHB.SPN" and
// "Standard0_MHT.SPN") from rules of thumb of card play.
//
//   gen_logic_set --out DIR [--base NAME] [--train POSITIONS]
//
// Each byte is a rating term plus 100 for the rated card p, given another
// card q of the suit and where q lies (own hand, outstanding, played, in
// the current trick). Where no rule speaks the term is 0 (byte 100).
// Positions run from the lowest card to the highest, so "q > p" means that
// q beats p.
//
// With --train the rules are only the starting point: the terms are fitted
// to the values that the open-game analysis gave the candidate cards of
// self-play positions (bench_headless_games --positions, PositionLabels.h),
// each card's value less the mean of its position, and the suit
// situations seen often get rows of delta tables ("Delta/VHBB(10).d" ...)
// with the mean value of each own card.

#include "vordix/SafeSave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum State { OWN = 0, OUT = 1, PLAYED = 2, TRICK = 3 };

// Card points by side-suit position (7 8 9 Q K 10 A).
int sidePoints(int pos)
{
    static constexpr int points[] = {0, 0, 0, 0, 3, 4, 10, 11};
    return pos >= 1 && pos <= 7 ? points[pos] : 0;
}
// Trump order: the suit's seven cards, then four jacks worth 2 each.
int trumpPoints(int pos) { return pos >= 8 ? 2 : sidePoints(pos); }

bool isDiscardNumber(int n) { return n == 10 || n == 11 || n == 12 || n == 14 || n == 17 || n == 18; }

// Leading a card of a suit (side suit or trump): keep points away from
// higher outstanding cards, cash cards that have become high, and draw out
// lower cards.
int leadTerm(int p, int q, int s, int points, bool mayBeRuffed, bool partnerRuffs, bool drawsTrumps)
{
    if (q > p) {
        if (s == OUT)
            return partnerRuffs ? 2 : -(points + 2);
        if (s == PLAYED)
            return points / 2 + 1;
        if (s == OWN)
            return 1;
        return 0;
    }
    if (s == OUT)
        return (drawsTrumps ? 3 : 1) - (mayBeRuffed ? points / 3 : 0);
    return 0;
}

// Discarding a card: throw few points (or many on the partner's trick) and
// keep guards of tens; short suits are better to clear.
int discardTerm(int p, int q, int s, int points, bool smear)
{
    int term = smear ? points / 2 : -(points / 2);
    if (s == OWN)
        term -= 2;
    if (!smear && q > p && s == OUT && points == 10)
        term -= 5;
    return term;
}

// Following (second or third hand): take the trick cheaply when it can be
// taken, do not throw points under a higher card, smear on the partner's
// trick, fear higher cards still to come behind.
int followTerm(int p, int q, int s, int points, int qPoints, bool partnerHolds, bool secondHand, bool threat)
{
    int term = -p / 3; // the lowest card that does the job
    if (s == TRICK) {
        if (q < p)
            term += partnerHolds ? -2 : qPoints / 2 + 3;
        else
            term += partnerHolds ? points / 2 : -points;
    } else if (s == OUT && q > p && secondHand) {
        term -= threat ? points : points / 2;
    }
    return term;
}

int vhbb(int n, int p, int q, int s)
{
    const int points = sidePoints(p);
    if (isDiscardNumber(n))
        return discardTerm(p, q, s, points, n == 14 || n == 17);
    const bool mayBeRuffed = n == 3 || n == 5 || n == 7;
    const bool partnerRuffs = n == 6 || n == 8;
    return leadTerm(p, q, s, points, mayBeRuffed, partnerRuffs, false);
}

int vhtr(int n, int p, int q, int s)
{
    const int points = trumpPoints(p);
    if (n >= 10 && n <= 15) // ruffs and grand discards: spend little
        return -(points + p) / 4 + (q > p && s == OWN ? 1 : 0);
    const bool declarer = n == 0 || n == 1 || n == 24 || n == 25;
    if (declarer)
        return leadTerm(p, q, s, points, false, false, true);
    return leadTerm(p, q, s, points, false, false, false) - (s == OUT ? 1 : 0);
}

int vhnl(int n, int p, int q, int s)
{
    if (n == 6) // the declarer (and every Ramsch lead): no lower card may duck
        return q < p && s == OUT ? -12 : (q > p && s == OUT ? 4 : 0);
    if (n == 21 || n == 23) // discards: get rid of the cards that can be caught
        return q < p && s == OUT ? (n == 21 ? 8 : 3) : 0;
    // Defenders lead low so that the declarer must go over.
    if (s != OUT)
        return 0;
    return q > p ? 4 : -4;
}

int mhbb(int n, int p, int q, int s)
{
    const bool partnerHolds = n == 8 || n == 10;
    const bool secondHand = n >= 1 && n <= 6;
    const bool threat = n >= 4 && n <= 6;
    return followTerm(p, q, s, sidePoints(p), sidePoints(q), partnerHolds, secondHand, threat);
}

int mhtr(int n, int p, int q, int s)
{
    const bool partnerHolds = n == 14 || n == 19 || n == 21 || n == 24 || n == 26 || n == 29 || n == 31;
    const bool secondHand = n <= 12;
    return followTerm(p, q, s, trumpPoints(p), trumpPoints(q), partnerHolds, secondHand, false);
}

int mhnl(int n, int p, int q, int s)
{
    const bool declarer = n == 4 || n == 10;
    if (s == TRICK) {
        if (q > p)
            return declarer ? 10 : 4; // stays under the trick's card
        return declarer ? -30 : -5;
    }
    if (s == OUT && q < p) // a lower card still out may catch this one later
        return declarer ? 2 : 0;
    return 0;
}

std::uint8_t toByte(int term) { return static_cast<std::uint8_t>(std::clamp(term, -100, 100) + 100); }

// Fills tables 0..numbers-1 of width w and entry size b into a buffer.
template <class Rule>
void fillBlock(std::vector<std::uint8_t>& buffer, int numbers, int width, int bytes, Rule rule)
{
    for (int n = 0; n < numbers; ++n)
        for (int p = 1; p <= width; ++p)
            for (int q = 1; q <= width; ++q) {
                const std::size_t e = static_cast<std::size_t>((n * width + p) * width + q);
                for (int s = 0; s < bytes; ++s) {
                    const std::size_t at = 1 + bytes * e + s;
                    if (at < buffer.size() && p != q)
                        buffer[at] = toByte(rule(n, p, q, s));
                }
            }
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    return static_cast<bool>(
        vordix::saveFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// One candidate of a training position whose rating was the table's own.
struct Sample {
    int position = 0;
    double target = 0;
    std::vector<std::size_t> params; // indexes into the fitted bytes
    int kind = 0;
    int number = 0;
    int pos = 0;
    std::vector<int> states;
};

// The bytes of the four files as one parameter space: file f's byte b is
// parameter offsets[f] + b.
struct Bytes {
    std::vector<std::uint8_t>* files[4];
    std::size_t offsets[4];
    std::size_t size() const { return offsets[3] + files[3]->size(); }
    double get(std::size_t i) const
    {
        for (int f = 3; f >= 0; --f)
            if (i >= offsets[f])
                return (*files[f])[i - offsets[f]] - 100.0;
        return 0;
    }
    void set(std::size_t i, double term)
    {
        for (int f = 3; f >= 0; --f)
            if (i >= offsets[f]) {
                (*files[f])[i - offsets[f]] = toByte(static_cast<int>(std::lround(term)));
                return;
            }
    }
};

// The parameter a term reads, as the lead tables address it; false for a
// term that reads nothing (an unset state) or one left alone: VHBB 9 is
// also the filter's block.
bool parameterOf(const Bytes& bytes, int kind, int n, int p, int q, int state, std::size_t& index)
{
    if (state > 3 || (kind == 1 && n == 9))
        return false;
    const bool side = kind == 1 || kind == 4;
    const int width = side ? 7 : 11;
    const long e = (static_cast<long>(n) * width + p) * width + q;
    const bool lead = kind <= 3;
    const int file = kind == 1 ? 0 : kind <= 3 ? 1 : kind == 4 ? 2 : 3;
    const int s = lead ? std::min(state, 2) : state;
    const std::size_t at = 1 + static_cast<std::size_t>((lead ? 3 : 4) * e + s);
    if (p < 1 || p > width || q < 1 || q > width || at >= bytes.files[file]->size())
        return false;
    index = bytes.offsets[file] + at;
    return true;
}

// Rating points a card point of value is worth. The choice adds a fixed
// bonus to the simple choice's card (ComputerPlayerSettings::
// simpleCardBonus) that was tuned against ratings of the rules' spread,
// about 1.6 times that of the fitted values: bench_arena --a full --b
// full-oldtables --deals 600 --seed 1 gave +1.46 (-0.68..3.60) with 1.6 and
// -0.88 (-2.89..1.13) with 1 (bench/RESULTS.md, "Lead tables trained on the
// analysis's values").
constexpr double RATING_PER_POINT = 1.6;

// Reads the positions: each candidate's value less the mean of the
// position's candidates that the tables rated (the others are left out).
std::vector<Sample> readPositions(const std::filesystem::path& path, const Bytes& bytes, int& positions)
{
    std::vector<Sample> samples;
    std::ifstream in(path);
    std::string line;
    std::string current;
    std::vector<std::pair<double, Sample>> group; // value, sample (kind 0: not fitted)
    positions = 0;
    auto flush = [&] {
        double mean = 0;
        int rated = 0;
        for (const auto& [value, sample] : group)
            if (sample.kind != 0) {
                mean += value;
                ++rated;
            }
        if (rated >= 2) {
            mean /= rated;
            for (auto& [value, sample] : group)
                if (sample.kind != 0) {
                    sample.position = positions;
                    sample.target = (value - mean) * RATING_PER_POINT;
                    samples.push_back(std::move(sample));
                }
            ++positions;
        }
        group.clear();
    };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id;
        int card = 0;
        double value = 0;
        Sample sample;
        if (!(fields >> id >> card >> value >> sample.kind))
            continue;
        if (id != current) {
            flush();
            current = id;
        }
        int p = 0;
        int length = 0;
        int terms = 0;
        if (sample.kind != 0) {
            if (!(fields >> sample.number >> p >> sample.pos >> length) || length < 1 || length > 14)
                continue;
            sample.states.resize(static_cast<std::size_t>(length));
            for (int& state : sample.states)
                fields >> state;
            fields >> terms;
            for (int t = 0; t < terms; ++t) {
                int q = 0;
                int state = 0;
                fields >> q >> state;
                std::size_t index = 0;
                if (parameterOf(bytes, sample.kind, sample.number, p, q, state, index))
                    sample.params.push_back(index);
            }
            if (!fields)
                continue;
        }
        group.emplace_back(value, std::move(sample));
    }
    flush();
    return samples;
}

// Ridge regression of the terms on the targets by coordinate descent. Only
// the differences between the candidates of a position matter to the
// choice, so the ratings are compared less their position's mean as the
// targets are. Each term is drawn towards its rule of thumb with the weight
// of PRIOR_WEIGHT samples, so a term seen rarely keeps its rule. 5 had the
// least loss on held-out positions (the last 30 % of the training run, 955
// positions: 2.37 card points a choice against 2.44 for 3, 2.49 for 10 and
// 4.09 for the rules alone; bench/RESULTS.md, "Lead tables trained on the
// analysis's values", with the arena run of the tables it made).
constexpr double PRIOR_WEIGHT = 5;
constexpr int SWEEPS = 40;

int fitTerms(Bytes& bytes, const std::vector<Sample>& samples)
{
    const std::size_t n = bytes.size();
    // Per term the samples of every position that reads it, each with how
    // much more than its position's mean it reads the term.
    std::vector<std::vector<std::pair<std::size_t, double>>> uses(n);
    std::vector<double> w(n), prior(n), residual(samples.size());
    for (std::size_t i = 0; i < n; ++i)
        w[i] = prior[i] = bytes.get(i);
    for (std::size_t first = 0; first < samples.size();) {
        std::size_t last = first;
        while (last < samples.size() && samples[last].position == samples[first].position)
            ++last;
        const double size = static_cast<double>(last - first);
        std::map<std::size_t, double> reads; // term -> readings in the position
        for (std::size_t k = first; k < last; ++k)
            for (std::size_t j : samples[k].params)
                reads[j] += 1;
        for (const auto& [j, count] : reads)
            for (std::size_t k = first; k < last; ++k) {
                const bool own =
                    std::find(samples[k].params.begin(), samples[k].params.end(), j) != samples[k].params.end();
                uses[j].emplace_back(k, (own ? 1.0 : 0.0) - count / size);
            }
        first = last;
    }
    for (std::size_t k = 0; k < samples.size(); ++k)
        residual[k] = samples[k].target;
    for (std::size_t j = 0; j < n; ++j)
        for (const auto& [k, x] : uses[j])
            residual[k] -= x * w[j];
    for (int sweep = 0; sweep < SWEEPS; ++sweep)
        for (std::size_t j = 0; j < n; ++j) {
            if (uses[j].empty())
                continue;
            double gradient = -PRIOR_WEIGHT * (w[j] - prior[j]);
            double curvature = PRIOR_WEIGHT;
            for (const auto& [k, x] : uses[j]) {
                gradient += x * residual[k];
                curvature += x * x;
            }
            const double next = std::clamp(w[j] + gradient / curvature, -100.0, 100.0);
            for (const auto& [k, x] : uses[j])
                residual[k] -= x * (next - w[j]);
            w[j] = next;
        }
    int fitted = 0;
    for (std::size_t j = 0; j < n; ++j)
        if (!uses[j].empty()) {
            bytes.set(j, w[j]);
            ++fitted;
        }
    return fitted;
}

// A suit situation gets delta rows when it was seen this often, and each
// own card a row of its own when it was rated this often in it. 30 and 5
// kept the held-out loss of the fitted terms (2.36 against 2.37); 15 and 5
// raised it to 2.65 (bench/RESULTS.md, "Lead tables trained on the
// analysis's values").
constexpr int DELTA_SITUATION_SAMPLES = 30;
constexpr int DELTA_CARD_SAMPLES = 5;

const char* kindName(int kind)
{
    static const char* const names[] = {"", "VHBB", "VHTR", "VHNL", "MHBB", "MHTR", "MHNL", "FLTR"};
    return kind >= 1 && kind <= 7 ? names[kind] : "";
}

const char* columnHeads(int kind)
{
    if (kind == 2 || kind == 5)
        return "  7 |  8 |  9 |  D |  K | 10 |  A | caB| hzB| pkB| krB|";
    if (kind == 3 || kind == 6)
        return "  7 |  8 |  9 |  B |  D |  K | 10 |  A |";
    return "  7 |  8 |  9 |xxxx|  D |  K | 10 |  A |";
}

// Writes one delta table per table with situations seen often enough;
// returns the number of rows written, -1 when a file could not be written.
int writeDeltaTables(const std::filesystem::path& folder, const std::vector<Sample>& samples)
{
    struct Card {
        double sum = 0;
        int count = 0;
    };
    // table (kind, number) -> situation -> Pos -> mean target
    std::map<std::pair<int, int>, std::map<std::vector<int>, std::map<int, Card>>> tables;
    for (const Sample& s : samples)
        if (s.pos > 0) {
            Card& card = tables[{s.kind, s.number}][s.states][s.pos];
            card.sum += s.target;
            ++card.count;
        }
    std::filesystem::create_directories(folder);
    int rows = 0;
    for (const auto& [table, situations] : tables) {
        std::string text;
        int tableRows = 0;
        for (const auto& [states, cards] : situations) {
            int seen = 0;
            for (const auto& [pos, card] : cards)
                seen += card.count;
            if (seen < DELTA_SITUATION_SAMPLES)
                continue;
            for (const auto& [pos, card] : cards) {
                if (card.count < DELTA_CARD_SAMPLES)
                    continue;
                char value[32];
                for (int state : states) {
                    std::snprintf(value, sizeof value, "%4d|", state);
                    text += value;
                }
                const int soll = static_cast<int>(std::lround(card.sum / card.count));
                std::snprintf(value, sizeof value, "%4d|%4d|", pos, soll);
                text += value;
                std::snprintf(value, sizeof value, "%4d|%4d\n", std::min(card.count, 9999), 1);
                text += value;
                ++tableRows;
            }
        }
        if (tableRows == 0)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "%s(%d)", kindName(table.first), table.second);
        const std::string file = std::string(name) + "\n" + columnHeads(table.first) + "Pos |Soll|Abst|Max |\n" + text;
        if (!vordix::saveFile(folder / (std::string(name) + ".d"), file))
            return -1;
        rows += tableRows;
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path out;
    std::string base = "Standard";
    std::filesystem::path train;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--base"))
            base = argv[i + 1];
        else if (!std::strcmp(argv[i], "--train"))
            train = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: gen_logic_set --out DIR [--base NAME] [--train POSITIONS]\n");
        return 2;
    }
    std::filesystem::create_directories(out);

    std::vector<std::uint8_t> main(2965, 100), vht(9838, 100), mhb(3169, 100), mht(17473, 100);
    main[0] = vht[0] = mhb[0] = mht[0] = 0;
    fillBlock(main, 20, 7, 3, vhbb);
    // The filter rows (numbers 0..6 share VHBB 9) were filled above; the
    // filter of numbers 7 and up reads the first entries, kept neutral.
    fillBlock(vht, 27, 11, 3, [](int n, int p, int q, int s) {
        // VHTR and VHNL share the file: the side-suit and null tables use
        // positions up to 8, the trump tables up to 11. The trump rules
        // hold for every number the trump choice uses; the null numbers
        // (6-9, 20, 21, 23) take the null rules.
        const bool nullNumber = n == 6 || n == 7 || n == 8 || n == 9 || n == 20 || n == 21 || n == 23;
        return nullNumber && p <= 8 && q <= 8 ? vhnl(n, p, q, s) : vhtr(n, p, q, s);
    });
    fillBlock(mhb, 16, 7, 4, mhbb);
    fillBlock(mht, 36, 11, 4, [](int n, int p, int q, int s) {
        const bool nullNumber = n == 4 || n == 5 || n == 6 || n == 10 || n == 11 || n == 12;
        return nullNumber && p <= 8 && q <= 8 ? mhnl(n, p, q, s) : mhtr(n, p, q, s);
    });

    if (!train.empty()) {
        Bytes bytes{{&main, &vht, &mhb, &mht},
                    {0, main.size(), main.size() + vht.size(), main.size() + vht.size() + mhb.size()}};
        int positions = 0;
        const std::vector<Sample> samples = readPositions(train, bytes, positions);
        if (samples.empty()) {
            std::fprintf(stderr, "gen_logic_set: no training positions in %s\n", train.string().c_str());
            return 1;
        }
        const int fitted = fitTerms(bytes, samples);
        const int rows = writeDeltaTables(out / "Delta", samples);
        if (rows < 0) {
            std::fprintf(stderr, "gen_logic_set: could not write the delta tables into %s\n", out.string().c_str());
            return 1;
        }
        std::printf("%d positions, %zu rated candidates, %d terms fitted, %d delta rows\n", positions, samples.size(),
                    fitted, rows);
    }
    const bool ok = writeFile(out / (base + "0.SPL"), main) && writeFile(out / (base + "0_VHT.SPN"), vht)
                    && writeFile(out / (base + "0_MHB.SPN"), mhb) && writeFile(out / (base + "0_MHT.SPN"), mht);
    if (!ok) {
        std::fprintf(stderr, "gen_logic_set: could not write into %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
