/*
 * Loads the four binary table files of a logic set into byte buffers and rates a card by summing
 * one table entry per other card of its suit pattern. SL_TABELLEN resolves the set name and
 * folder, falling back to the standard set, reads each file whole and hands out bytes by index.
 * SL_TABELLEN_WERTUNG maps a table kind, a number, a pair of positions and a card state to a byte
 * offset and subtracts 100. rate first asks the per-table TRAINING_HISTORY for a delta override
 * and sums the table terms only when none applies. Loading is guarded by loadMutex_ and history
 * creation by historyMutex_.
 */
#include "skat/logic/LeadTables.h"

#include "skat/logic/DeltaTables.h"
#include "skat/logic/LogicTexts.h"
#include "vordix/Folder.h"
#include "vordix/MessageSink.h"
#include "vordix/Preference.h"
#include "vordix/TextHelpers.h"
#include "vordix/Utf8Path.h"

#include <algorithm>
#include <cwctype>
#include <fstream>

// This is the shared instance; ensureLoaded loads it on first use.
SL_TABELLEN_WERTUNG leadTables;

namespace {

void reportFile(const std::wstring& name, std::size_t limit)
{
    const std::wstring text = formatLogicText(logicText(TEXT_FILE_MISSING_OR_DAMAGED), name);
    // The message is cut to limit characters.
    vordix::showMessage(vordix::MessageKind::Error, text.substr(0, limit));
}

std::wstring upper(std::wstring text)
{
    for (auto& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

} // namespace

SL_TABELLEN::~SL_TABELLEN() = default;

std::wstring SL_TABELLEN::fileName(FileIndex file) const
{
    static const wchar_t* const endings[] = {L"0.SPL", L"0_VHT.SPN", L"0_MHB.SPN", L"0_MHT.SPN"};
    return (baseName_ + endings[file]).substr(0, 1000);
}

void SL_TABELLEN::setLogicName(const std::wstring& name)
{
    // ".SPL" is matched case-insensitively at its last occurrence and dropped with everything
    // after it, so "Mein.spl" gives "Mein". A name without it is kept whole.
    const auto at = upper(name).rfind(L".SPL");
    baseName_ = at == std::wstring::npos ? name : name.substr(0, at);
}

std::filesystem::path SL_TABELLEN::defaultFolder()
{
    VORDIX_FOLDER folder;
    folder.setStandardFolder(FOLDER_PROGRAM);
    folder.changeFolder(L"Ressourcen");
    folder.changeFolder(L"Spiellogik");
    return vordix::pathFromWide(folder.path());
}

void SL_TABELLEN::allocate()
{
    for (int f = 0; f < FILE_COUNT; ++f)
        buffers_[f].assign(FILE_SIZES[f], 0);
}

bool SL_TABELLEN::readTable(const std::filesystem::path& file, std::size_t size, std::uint8_t* buffer)
{
    std::ifstream in(file, std::ios::binary);
    if (in)
        in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    // A file shorter than its expected size fails just as a missing one does. The message names
    // only the file.
    if (!in || static_cast<std::size_t>(in.gcount()) != size) {
        reportFile(vordix::wideFromPath(file.filename()), 256);
        return false;
    }
    return true;
}

bool SL_TABELLEN::loadFiles(const std::filesystem::path& folder)
{
    // loaded_ goes false before reading, so a set read only in part is never reported as loaded.
    // The buffers keep whatever was read.
    loaded_ = false;
    allocate();
    folder_ = folder;
    for (int f = 0; f < FILE_COUNT; ++f)
        if (!readTable(folder / vordix::pathFromWide(fileName(FileIndex(f))), FILE_SIZES[f], buffers_[f].data()))
            return false;
    loaded_ = true;
    return true;
}

bool SL_TABELLEN::loadConfigured(const std::wstring& preferred, const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? defaultFolder() : folder;
    setLogicName(preferred.empty() ? logicText("Spiellogik_Standard") : preferred);
    // A set named Standard, or an empty name, skips this attempt and goes straight to the standard
    // set.
    if (baseName_ != L"Standard" && !baseName_.empty() && loadFiles(where))
        return true;
    // The fallback is the standard set's name from the texts, or "Standard" if that text is empty,
    // in the same folder.
    setLogicName(logicText("Spiellogik_Standard"));
    if (baseName_.empty())
        baseName_ = L"Standard";
    if (loadFiles(where))
        return true;
    // This is reached only when the standard set fails too; readTable has already reported the
    // failing file.
    reportFile(baseName_, 1000);
    return false;
}

bool SL_TABELLEN::ensureLoaded()
{
    std::lock_guard lock(loadMutex_);
    // Only the first call loads. After any attempt buffers_[0] holds its allocated size, so a
    // failed load is not tried again here.
    if (!loaded_ && buffers_[0].empty())
        loadConfigured(L"Standard", preferredFolder_);
    return loaded_;
}

bool SL_TABELLEN::loadFromPreferences(VORDIX_PREFERENCE& preferences, const std::filesystem::path& folder)
{
    std::wstring preferred;
    // A missing preference leaves the name empty, and loadConfigured replaces an empty name with
    // the standard set.
    if (!preferences.getValue(PREF_LOGIC_SET, preferred))
        preferred.clear();
    std::lock_guard lock(loadMutex_);
    return loadConfigured(preferred, folder);
}

void SL_TABELLEN::chooseLogicSet(VORDIX_PREFERENCE& preferences, const std::wstring& name)
{
    // The name is stored without ".SPL", and nothing is loaded here.
    setLogicName(name);
    preferences.setValue(PREF_LOGIC_SET, baseName_);
}

void SL_TABELLEN::useFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(loadMutex_);
    preferredFolder_ = folder;
}

int SL_TABELLEN::entryByte(FileIndex file, long index) const
{
    const auto& buffer = buffers_[file];
    // An index out of range gives -1, which term turns into 0.
    if (index < 0 || static_cast<std::size_t>(index) >= buffer.size())
        return -1;
    return buffer[static_cast<std::size_t>(index)];
}

bool countsTrickAsPlayed(int n) { return n == 10 || n == 11 || n == 12 || n == 14 || n == 17 || n == 18; }

SL_TABELLEN_WERTUNG::SL_TABELLEN_WERTUNG() = default;
SL_TABELLEN_WERTUNG::~SL_TABELLEN_WERTUNG() = default;

int SL_TABELLEN_WERTUNG::term(const TABELLE& table, int p, int q, PatternState state) const
{
    const int n = table.number;
    // Only states up to STATE_IN_TRICK have bytes. Negative numbers and other states rate 0.
    if (n < 0 || state > STATE_IN_TRICK)
        return 0;
    const bool side = table.kind == KIND_VHBB || table.kind == KIND_MHBB || table.kind == KIND_FLTR;
    // Side kinds and the filter index 7 positions per axis; the other kinds index 11.
    const int width = side ? 7 : 11;
    if (q < 1 || q > width || (table.kind != KIND_FLTR && (p < 1 || p > width)))
        return 0;
    // Entries are laid out by number, then p, then q. For example, VHBB number 2, p 3, q 5 gives e
    // = (2*7 + 3)*7 + 5 = 124.
    const long e = (static_cast<long>(n) * width + p) * width + q;
    int byte = -1;
    switch (table.kind) {
    // Forehand files hold 3 bytes per entry after one leading byte, and states above STATE_PLAYED
    // read the PLAYED byte; the example reads byte 1 + 3*124 + state. Middle-hand files hold 4
    // bytes per entry, one per state.
    case KIND_VHBB: byte = entryByte(FILE_MAIN, 1 + 3 * e + std::min<int>(state, STATE_PLAYED)); break;
    case KIND_VHTR:
    case KIND_VHNL: byte = entryByte(FILE_VHT, 1 + 3 * e + std::min<int>(state, STATE_PLAYED)); break;
    case KIND_MHBB: byte = entryByte(FILE_MHB, 1 + 4 * e + state); break;
    case KIND_MHTR:
    case KIND_MHNL: byte = entryByte(FILE_MHT, 1 + 4 * e + state); break;
    case KIND_FLTR: {
        // Numbers 0..6 share the VHBB block of table 9 (p = n + 1), read one
        // byte early so the states 1..3 of a filter land on an entry's bytes.
        const long fe = n <= 6 ? (63 + n + 1) * 7L + q : q;
        byte = entryByte(FILE_MAIN, 3 * fe + state);
        break;
    }
    default: break;
    }
    // Bytes are stored offset by 100, so a byte of 100 rates 0, and so does a byte not found.
    return byte < 0 ? 0 : byte - 100;
}

void SL_TABELLEN_WERTUNG::forEachTerm(const TABELLE& table, GameType type, CardId card, const PatternView* view,
                                      const std::function<void(int p, int q, PatternState state)>& visit)
{
    const Rank rank = rankOfCardId(card);
    const Suit suit = suitOfCardId(card);
    switch (table.kind) {
    case KIND_VHBB:
    case KIND_MHBB: {
        ARRAY_OF_FARBKARTEN_BB pattern;
        pattern.fill(view, suit);
        // TRAINING_SITUATION::fill applies the same folding, so delta rows and table sums see the
        // same pattern.
        if (table.kind == KIND_VHBB && countsTrickAsPlayed(table.number))
            pattern.countTrickAsPlayed();
        const int p = sideSuitPosition(rank);
        for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
            if (r != rank && r != RANK_JACK)
                visit(p, sideSuitPosition(r), pattern.stateOf(10 + r));
        break;
    }
    case KIND_VHTR:
    case KIND_MHTR: {
        // In grand the card's own suit stands in for the trump suit.
        const Suit trump = isSuitGame(type) ? trumpSuit(type) : suit;
        ARRAY_OF_FARBKARTEN_TR pattern;
        pattern.fill(view, trump);
        const int p = trumpPosition(card);
        static constexpr CardId jacks[] = {44, 34, 24, 14};
        for (int k = 1; k <= 12; ++k) {
            // k 1..8 walk the trump suit by rank and k 9..12 the four jacks. k == RANK_JACK and
            // the card itself are skipped.
            const CardId other = k <= 8 ? k + trump * 10 : jacks[k - 9];
            if (other == card || k == RANK_JACK)
                continue;
            // q closes the gap above k = 3. With trump suit 1, k = 5 reads card 15 at q = 4, the
            // same card as TRAINING_SITUATION::positionCard(4).
            visit(p, k <= 3 ? k : k - 1, pattern.stateOf(other));
        }
        break;
    }
    case KIND_VHNL:
    case KIND_MHNL: {
        ARRAY_OF_FARBKARTEN_N pattern;
        pattern.fill(view, suit);
        for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
            if (r != rank)
                visit(rank, r, pattern.stateOf(10 + r));
        break;
    }
    default: break;
    }
}

int SL_TABELLEN_WERTUNG::tableSum(const TABELLE& table, GameType type, CardId card, const PatternView* view) const
{
    int sum = 0;
    forEachTerm(table, type, card, view, [&](int p, int q, PatternState state) { sum += term(table, p, q, state); });
    return sum;
}

int SL_TABELLEN_WERTUNG::rateFilter(int number, CardId card, const ARRAY_OF_FARBKARTEN& pattern) const
{
    const Rank rank = rankOfCardId(card);
    const TABELLE table{KIND_FLTR, number};
    int sum = 0;
    for (Rank r = RANK_SEVEN; r <= RANK_ACE; ++r)
        if (r != rank && r != RANK_JACK)
            sum += term(table, 0, sideSuitPosition(r), pattern.stateOf(10 + r));
    return sum;
}

TRAINING_HISTORY& SL_TABELLEN_WERTUNG::historyOf(const TABELLE& table)
{
    std::lock_guard lock(historyMutex_);
    // Each table gets its history on first use. The unique_ptr keeps the returned reference valid
    // while other tables are added, and the history locks itself after this lock is released.
    auto& slot = histories_[table];
    if (!slot)
        slot = std::make_unique<TRAINING_HISTORY>(folder_, table);
    return *slot;
}

int SL_TABELLEN_WERTUNG::rate(const TABELLE& table, GameType type, CardId card, const PatternView* view)
{
    TRAINING_HISTORY& history = historyOf(table);
    TRAINING_SITUATION situation(table);
    // Trump kinds in a suit game read the trump suit, as forEachTerm does; every other case reads
    // the card's suit.
    const Suit suit =
        (table.kind == KIND_VHTR || table.kind == KIND_MHTR) && isSuitGame(type) ? trumpSuit(type) : suitOfCardId(card);
    situation.fill(view, suit);
    // A row with Max set replaces the whole table sum, and the rating comes from the card's place
    // among the own cards.
    if (history.hasOverride(situation))
        return history.overrideRating(situation, situation.ownPosition(card));
    return tableSum(table, type, card, view);
}
