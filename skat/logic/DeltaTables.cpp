/*
 * Reads a per-table delta file and answers whether, and with what rating, it replaces a lead-table
 * rating. TRAINING_SITUATION turns a PatternView of one suit into one state per column of the
 * table kind and lists the own cards in column order. TRAINING_HISTORY loads the file for one
 * TABELLE under its mutex and compares each parsed row's states with a filled situation. Callers
 * fill the situation first, then ask hasOverride, then overrideRating with the rated card's
 * ownPosition.
 */
#include "skat/logic/DeltaTables.h"

#include "skat/logic/LeadTables.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8Path.h"

#include <algorithm>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Position 4 of a side-suit pattern. fill marks it NOT_IN_PATTERN before its loop, so the loop
// leaves it alone, and a row must carry 200 there to match.
constexpr int JACK_COLUMN = 4;
constexpr int NOT_IN_PATTERN = 200;

bool isSideKind(int kind) { return kind == KIND_VHBB || kind == KIND_MHBB || kind == KIND_FLTR; }
bool isTrumpKind(int kind) { return kind == KIND_VHTR || kind == KIND_MHTR; }

// Reads one signed number; false when there is none.
bool readNumber(const std::string& text, std::size_t& at, int& value)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const std::size_t start = at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t digits = at;
    // At most nine digits are taken, so atoi stays within int. A tenth digit is left in the text,
    // where parse finds no '|' and ends the row as incomplete.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - digits < 9)
        ++at;
    // A bare sign or no number gives false, but at has already moved past the blanks and the sign.
    if (at == digits)
        return false;
    value = std::atoi(text.substr(start, at - start).c_str());
    return true;
}

} // namespace

// 255 marks a position that fill has not set.
TRAINING_SITUATION::TRAINING_SITUATION(const TABELLE& t) : table(t) { states.fill(255); }

int TRAINING_SITUATION::patternLength() const { return isTrumpKind(table.kind) ? 11 : 8; }

CardId TRAINING_SITUATION::positionCard(int position)
{
    // Index 0 is unused. Positions 1..7 are 11..18 without 14, and positions 8..11 are 44, 34, 24
    // and 14, the cards LeadTables lists as jacks.
    static constexpr CardId cards[] = {0, 11, 12, 13, 15, 16, 17, 18, 44, 34, 24, 14};
    return position >= 1 && position <= 11 ? cards[position] : NO_CARD;
}

void TRAINING_SITUATION::fill(const PatternView* view, Suit suit)
{
    // The reset lets one situation be filled again for another suit. Positions above the pattern
    // length stay 255.
    states.fill(255);
    filled = true;
    const int kind = table.kind;
    if (isSideKind(kind))
        states[JACK_COLUMN] = NOT_IN_PATTERN;
    // A filter gets no card columns, so every position but the jack column stays 255.
    if (kind == KIND_FLTR)
        return;
    const int length = patternLength();
    if (kind == KIND_VHBB || kind == KIND_MHBB) {
        ARRAY_OF_FARBKARTEN_BB pattern;
        pattern.fill(view, suit);
        for (int pos = 1; pos <= length; ++pos) {
            if (states[pos] != 255)
                continue;
            PatternState s = pattern.stateOf(10 + pos);
            // This is the same folding forEachTerm applies for these table numbers, so a card in
            // the trick counts as played in both places.
            if (kind == KIND_VHBB && countsTrickAsPlayed(table.number) && s == STATE_IN_TRICK)
                s = STATE_PLAYED;
            states[pos] = s;
        }
    } else if (isTrumpKind(kind)) {
        ARRAY_OF_FARBKARTEN_TR pattern;
        pattern.fill(view, suit);
        for (int pos = 1; pos <= length; ++pos)
            states[pos] = pattern.stateOf(pattern.cardOf(positionCard(pos), suit));
    } else if (kind == KIND_VHNL || kind == KIND_MHNL) {
        ARRAY_OF_FARBKARTEN_N pattern;
        pattern.fill(view, suit);
        for (int pos = 1; pos <= length; ++pos)
            states[pos] = pattern.stateOf(10 + pos);
    }
}

std::vector<CardId> TRAINING_SITUATION::ownCards() const
{
    std::vector<CardId> cards;
    const int length = patternLength();
    for (int pos = 1; pos <= length; ++pos) {
        if (states[pos] != STATE_OWN)
            continue;
        // A filter situation may hold no own cards. Each one found raises a message and is left
        // out.
        if (table.kind == KIND_FLTR) {
            vordix::showMessage(vordix::MessageKind::Information, L"Fuer Filter duerfen keine Karten im Blatt sein!");
            continue;
        }
        // Trump kinds give the position's key card, the other kinds give 10 + position, so
        // side-suit position 3 gives 13.
        cards.push_back(isTrumpKind(table.kind) ? positionCard(pos) : 10 + pos);
    }
    return cards;
}

int TRAINING_SITUATION::ownPosition(CardId card) const
{
    const auto cards = ownCards();
    const bool jack = rankOfCardId(card) == RANK_JACK;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // In trump kinds a jack must be the very card, because several own jacks share one rank.
        // Otherwise rank alone decides, since the own cards are key cards of the canonical suit.
        const bool same =
            isTrumpKind(table.kind) && jack ? cards[i] == card : rankOfCardId(cards[i]) == rankOfCardId(card);
        if (same)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

TRAINING_HISTORY::TRAINING_HISTORY(const std::filesystem::path& logicFolder, const TABELLE& table)
    : table_(table)
    , folder_(logicFolder)
{
}

std::filesystem::path TRAINING_HISTORY::file() const
{
    // The name is the table's name plus ".d", cut to 255 wide characters, in the Delta subfolder.
    return folder_ / "Delta" / vordix::pathFromWide((table_.name() + L".d").substr(0, 255));
}

bool TRAINING_HISTORY::parse(const std::string& text, const TABELLE& table, std::vector<Row>& rows, bool& badHeader)
{
    rows.clear();
    badHeader = false;
    // First line: four characters of kind, then "(number)".
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // The four kind characters are skipped unread. Only the number in parentheses is checked
    // against the table.
    at += 4;
    int number = 0;
    if (at >= text.size() || text[at] != '(' || !readNumber(text, ++at, number) || number != table.number) {
        badHeader = true;
        return false;
    }
    // The column heads end with "Max |"; the rows follow, one a line.
    const std::size_t heads = text.find("Max |", at);
    // A header without column heads is a valid file with no rows.
    if (heads == std::string::npos)
        return true;
    at = heads + 5;
    const int length = TRAINING_SITUATION(table).patternLength();
    // A row holds the states followed by Pos, Soll, Abst and Max, so a side-suit row has 8 + 4 =
    // 12 numbers.
    const int values = length + 4;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // A "\r\n" ending leaves an empty line at the '\n', and the blank-line check skips it.
        at = end + 1;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        Row row;
        std::size_t p = 0;
        int count = 0;
        int value = 0;
        while (count < values && readNumber(line, p, value)) {
            if (count < length)
                row.states[count + 1] = value;
            else if (count == length)
                row.pos = value;
            else if (count == length + 1)
                row.soll = value;
            else if (count == length + 2)
                row.abst = value;
            else
                row.max = value != 0;
            ++count;
            while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
                ++p;
            // A missing '|' before the last value ends the row, and count then shows it as
            // incomplete.
            if (count < values && (p >= line.size() || line[p] != '|'))
                break;
            if (p < line.size() && line[p] == '|')
                ++p;
        }
        // The whole parse stops here. Rows already read are kept, and later lines are not looked
        // at.
        if (count < values)
            return false;
        rows.push_back(row);
    }
    return true;
}

void TRAINING_HISTORY::load()
{
    if (loaded_)
        return;
    rows_.clear();
    std::ifstream in(file(), std::ios::binary);
    if (!in) {
        loaded_ = true;
        // A missing file counts as loaded with no rows, so it is not opened again.
        return;
    }
    std::stringstream content;
    content << in.rdbuf();
    bool badHeader = false;
    const bool whole = parse(content.str(), table_, rows_, badHeader);
    if (badHeader) {
        rows_.clear();
        vordix::showMessage(vordix::MessageKind::Warning, L"Datei fehlerhaft");
        // loaded_ stays false, so each later look-up reads the file again and warns again.
        return;
    }
    if (!whole)
        vordix::showMessage(vordix::MessageKind::Warning, L"Datei fehlerhaft|" + vordix::wideFromPath(file().filename())
                                                              + L"|" + std::to_wstring(rows_.size() + 1));
    loaded_ = true;
}

bool TRAINING_HISTORY::matches(const Row& row, const TRAINING_SITUATION& situation) const
{
    const int length = situation.patternLength();
    // Every position up to the pattern length must be equal, the jack column included.
    for (int pos = 1; pos <= length; ++pos)
        if (row.states[pos] != situation.stateAt(pos))
            return false;
    return true;
}

bool TRAINING_HISTORY::hasOverride(const TRAINING_SITUATION& situation)
{
    std::lock_guard lock(mutex_);
    load();
    for (const auto& row : rows_)
        if (row.max && matches(row, situation))
            return true;
    return false;
}

int TRAINING_HISTORY::overrideRating(const TRAINING_SITUATION& situation, int pos)
{
    std::lock_guard lock(mutex_);
    load();
    // With no matching row the result stays 1000.
    int least = 1000;
    for (const auto& row : rows_) {
        if (!matches(row, situation))
            continue;
        // A row at the exact place returns its Soll at once. Otherwise each matching row offers
        // Soll - 10, so rows with Soll 40 and 25 at other places give 15.
        if (row.pos == pos)
            return row.soll;
        least = std::min(least, row.soll - 10);
    }
    return least;
}
