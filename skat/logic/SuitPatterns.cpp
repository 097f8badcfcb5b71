/*
 * Builds and queries suit patterns and names lead tables. Each pattern class supplies its key list
 * through reset. fill then maps every key back to a real card of the given suit with cardOf and
 * asks placeState where that card lies, while stateOf goes the other way, turning a card into its
 * key with keyOf. The rest are small conversions between table kinds, their names and suit-order
 * positions.
 */
#include "skat/logic/SuitPatterns.h"

#include <cstdio>

namespace {

constexpr CardId SIDE_KEYS[] = {11, 12, 13, 15, 16, 17, 18};
constexpr CardId NULL_KEYS[] = {11, 12, 13, 14, 15, 16, 17, 18};
constexpr CardId TRUMP_KEYS[] = {11, 12, 13, 15, 16, 17, 18, 44, 34, 24, 14};

} // namespace

void ARRAY_OF_FARBKARTEN::setKeys(const CardId* keys, int count)
{
    // Entries past count are cleared to the default key and unset state; count may not exceed 13.
    last = count - 1;
    for (int i = 0; i < 13; ++i)
        entries[i] = i < count ? Entry{keys[i], STATE_UNSET} : Entry{};
}

void ARRAY_OF_FARBKARTEN_BB::reset() { setKeys(SIDE_KEYS, 7); }
void ARRAY_OF_FARBKARTEN_N::reset() { setKeys(NULL_KEYS, 8); }
void ARRAY_OF_FARBKARTEN_TR::reset() { setKeys(TRUMP_KEYS, 11); }

CardId ARRAY_OF_FARBKARTEN_TR::keyOf(CardId card) const
{
    // Jacks keep their own CardId, so the four jacks stay four distinct keys instead of folding
    // into one canonical key.
    return rankOfCardId(card) == RANK_JACK ? card : ARRAY_OF_FARBKARTEN::keyOf(card);
}

CardId ARRAY_OF_FARBKARTEN_TR::cardOf(CardId key, Suit suit) const
{
    return rankOfCardId(key) == RANK_JACK ? key : ARRAY_OF_FARBKARTEN::cardOf(key, suit);
}

PatternState ARRAY_OF_FARBKARTEN::stateOf(CardId card) const
{
    const CardId key = keyOf(card);
    // Only used entries are searched, and the first matching key wins.
    for (int i = 0; i <= last; ++i)
        if (entries[i].key == key)
            return entries[i].state;
    return STATE_UNSET;
}

PatternState placeState(const PatternView& view, CardId card)
{
    const CardSet mask = cardMaskOfId(card);
    if (!mask)
        return STATE_UNSET;
    // Own hand is checked before trick and played, so a card in several sets reports the first
    // match.
    if (view.own & mask)
        return STATE_OWN;
    if (view.trick & mask)
        return STATE_IN_TRICK;
    if (view.played & mask)
        return STATE_PLAYED;
    return STATE_OUTSTANDING;
}

void ARRAY_OF_FARBKARTEN::fill(const PatternView* view, Suit suit)
{
    // reset clears the previous fill's states before the new ones are written.
    reset();
    if (!view)
        return;
    for (int i = 0; i <= last; ++i)
        entries[i].state = placeState(*view, cardOf(entries[i].key, suit));
}

const wchar_t* tableKindName(int kind)
{
    // Index 0 is a blank so that a kind indexes its name directly.
    static const wchar_t* const names[] = {L"", L"VHBB", L"VHTR", L"VHNL", L"MHBB", L"MHTR", L"MHNL", L"FLTR"};
    return kind >= 1 && kind <= 7 ? names[kind] : L"";
}

int tableKindOfName(const std::string& name)
{
    static const char* const names[] = {"VHBB", "VHTR", "VHNL", "MHBB", "MHTR", "MHNL", "FLTR"};
    for (int k = 0; k < 7; ++k)
        if (name == names[k])
            return k + 1;
    return 0;
}

std::wstring TABELLE::name() const
{
    wchar_t buffer[64];
    // Kind 1 with number 10 gives "VHBB(10)"; an unknown kind gives just "(10)".
    std::swprintf(buffer, 64, L"%ls(%d)", tableKindName(kind), number);
    return buffer;
}

int sideSuitPosition(Rank rank)
{
    if (!isValidRank(rank) || rank == RANK_JACK)
        return 0;
    // Ranks above the jack move down one to close the jack's gap in the side-suit order.
    return rank < RANK_JACK ? rank : rank - 1;
}

int trumpPosition(CardId card)
{
    const Rank rank = rankOfCardId(card);
    if (rank != RANK_JACK)
        return sideSuitPosition(rank);
    // Jacks of diamonds 8, hearts 9, spades 10, clubs 11.
    const Suit suit = suitOfCardId(card);
    return isValidSuit(suit) ? 12 - suit : 0;
}

void ARRAY_OF_FARBKARTEN::countTrickAsPlayed()
{
    // Only in-trick states change; own, outstanding and played entries stay as they are.
    for (int i = 0; i <= last; ++i)
        if (entries[i].state == STATE_IN_TRICK)
            entries[i].state = STATE_PLAYED;
}
