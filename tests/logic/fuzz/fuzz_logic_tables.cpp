// libFuzzer target for the computer player's pre-play tables: the first
// byte chooses the table file ("Blattwertung.bin", XML, when even) or the
// null table ("Null.bin", numbers, when odd). What was read is written and
// read back to the same tables; a look-up outside a table gives 0.
//
// The table file is written whole whatever was read (thousands of
// attributes), so the round trip compares the tables read back with those
// read first instead of printing them a second time: the writer depends on
// nothing else, so equal tables give the same text, at half the cost.
// For the same reason tables that already came back whole are not written
// again: most mutations (white space, unknown names, damaged entries) leave
// the tables as an earlier input had them, and a round trip costs some two
// hundred reads of a small input.

#include "skat/logic/PreplayTables.h"
#include "tests/support/fuzz/FuzzSupport.h"

#include <functional>
#include <string_view>
#include <unordered_set>

using fuzzsupport::require;

namespace {

bool sameTables(const VL_TABELLEN& first, const VL_TABELLEN& second)
{
    const VL_TABELLEN::Contents& a = first.contents();
    const VL_TABELLEN::Contents& b = second.contents();
    auto sameValues = [](const auto& x, const auto& y) {
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].values != y[i].values)
                return false;
        return true;
    };
    return sameValues(a.suitTables, b.suitTables) && sameValues(a.trumpTables, b.trumpTables)
           && a.discardTable.values == b.discardTable.values && a.pairings == b.pairings
           && sameValues(a.jackTables, b.jackTables) && sameValues(a.openTables, b.openTables)
           && a.nullTable == b.nullTable;
}

// A 64-bit digest of everything the writer writes; a collision would only
// skip one round trip.
std::size_t digest(const VL_TABELLEN& tables)
{
    const VL_TABELLEN::Contents& t = tables.contents();
    std::size_t h = 0;
    auto add = [&h](const void* data, std::size_t size) {
        const std::size_t part = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
        h = (h ^ part) * 0x9E3779B97F4A7C15ULL + (h >> 29);
    };
    auto addText = [&add](const std::wstring& text) { add(text.data(), text.size() * sizeof(wchar_t)); };
    auto addTables = [&add](const auto& list) {
        for (const auto& table : list)
            add(table.values.data(), sizeof table.values);
    };
    addTables(t.suitTables);
    addTables(t.trumpTables);
    addTables(t.jackTables);
    addTables(t.openTables);
    for (const auto& d : t.discardTable.values) {
        const int numbers[] = {d.Wert, static_cast<int>(d.Karte), d.Wert2, static_cast<int>(d.Karte2)};
        add(numbers, sizeof numbers);
        addText(d.Wizzard);
    }
    for (const auto& p : t.pairings) {
        const int numbers[] = {p.Index1, p.Index2};
        add(numbers, sizeof numbers);
        addText(p.Wizzard);
    }
    return h;
}

void tables(std::string_view text)
{
    VL_TABELLEN read;
    if (!fuzzsupport::readDocumentText(read, text))
        return;
    for (int table = -1; table <= VL_TABELLEN::SUIT_TABLES; ++table)
        for (int pattern : {-1, 0, 1, 100000})
            (void)read.suitValue(table, pattern);
    for (int table = -1; table <= VL_TABELLEN::JACK_TABLES; ++table)
        for (int index : {-1, 0, 1, 100000}) {
            (void)read.jackValue(table, index);
            (void)read.openValue(table, index);
            (void)read.trumpValue(table, index);
        }
    require(read.suitValue(VL_TABELLEN::SUIT_TABLES, 0) == 0, "a table outside the range gives 0");
    (void)read.discardProposal(-1);

    static std::unordered_set<std::size_t> cameBack;
    const std::size_t key = digest(read);
    if (cameBack.contains(key))
        return;
    const std::string once = fuzzsupport::documentText(read);
    VL_TABELLEN again;
    require(fuzzsupport::readDocumentText(again, once), "written tables read back");
    require(again.skippedEntries() == 0, "written tables hold no entry outside its table");
    if (!sameTables(read, again)) {
        fuzzsupport::requireSameText(once, fuzzsupport::documentText(again), "the tables");
        require(false, "the tables read back are those written");
    }
    cameBack.insert(key);
}

void nullTable(const std::string& text)
{
    VL_TABELLEN read;
    if (!read.readNullText(text)) {
        require(!read.nullLoaded() && read.nullValue(1, 1, 1) == 0, "a damaged null table stays empty");
        return;
    }
    require(read.nullValue(8, 0, 0) == 0 && read.nullValue(-1, 0, 0) == 0, "outside the null table: 0");
    const std::string once = read.nullText();
    VL_TABELLEN again;
    require(again.readNullText(once), "a written null table reads back");
    fuzzsupport::requireSameText(once, again.nullText(), "the null table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietMessages();
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        tables(text);
    else
        nullTable(std::string(text));
    return 0;
}
