/*
 * Loads, holds and saves the pre-play rating tables. They come from two files: an XML table file
 * whose elements read parses into fixed-size arrays in contents_, and a text file of 50 integers
 * that readNullText parses into the null table. loadFromFolder clears everything and loads the
 * table file through the document base's load(). Only if that succeeds does it read the null file.
 * saveToFolder writes the same two files through write and nullText. One process-wide copy is
 * built lazily by instance under a mutex, from the folder given to useFolder or else the program's
 * default logic folder.
 */
#include "skat/logic/PreplayTables.h"

#include "skat/engine/Karte.h"
#include "skat/logic/LogicTexts.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/XmlHelpers.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

namespace xml = vordix::xml;
using tinyxml2::XMLElement;

namespace {

// Attribute names of the six components, by offset (pm, pd, ps, nm, nd, ns).
constexpr const char* COMPONENT_NAMES[6] = {"pm", "pd", "ps", "nm", "nd", "ns"};
// The order the writer puts them in.
constexpr int WRITE_ORDER[6] = {COMP_PS, COMP_PD, COMP_PM, COMP_NS, COMP_ND, COMP_NM};

// Builds the attribute name from the component's short name and a one-digit group. For example,
// component COMP_PS (2) in group 1 gives "ps1". Only groups 0..9 stay one character; the callers
// pass 0..2.
std::string componentAttribute(int component, int group)
{
    return std::string(COMPONENT_NAMES[component]) + static_cast<char>('0' + group);
}

// Reads with a default of 0, so an entry lacking an attribute sets that table cell to 0 rather
// than leaving it unchanged.
int attr(const XMLElement* e, const char* name) { return xml::intAttribute(e, name, 0); }

// The key of an entry: "I", else the older "Index" (a missing one reads as 0).
int entryKey(const XMLElement* e, bool& oldNames)
{
    // oldNames is true only when "I" is absent. A missing "Index" as well yields key 0. The
    // FARBSPIEL section is the only one that uses the flag to pick older attribute names.
    oldNames = e->Attribute("I") == nullptr;
    return attr(e, oldNames ? "Index" : "I");
}

template <typename F>
void forEntries(const XMLElement* root, const char* name, F&& f)
{
    // A missing section leaves its tables untouched (all zero after clearTables). Every child
    // element is visited, whatever its name.
    const XMLElement* table = xml::firstChild(root, name);
    if (!table)
        return;
    for (const XMLElement* e = table->FirstChildElement(); e; e = e->NextSiblingElement())
        f(e);
}

XMLElement* entry(XMLElement& table, int key)
{
    // Every written entry is an "F" element keyed by "I", so a file written here is always read
    // back with the new attribute names.
    XMLElement* e = xml::appendChild(table, "F");
    xml::setIntAttribute(*e, "I", key);
    return e;
}

// Only the first character of the attribute counts; a missing or empty attribute gives RANK_NONE.
Rank rankFromText(const char* text) { return text && *text ? rankFromChar(*text) : RANK_NONE; }

// One character per rank, the form rankFromText reads back.
std::string rankText(Rank rank) { return std::string(1, rankCharOf(rank)); }

// Guards sharedFolder and the creation of sharedTables. It is not held while callers read the
// tables through the reference instance returns.
std::mutex instanceMutex;
std::filesystem::path sharedFolder;
// Created once by instance and never replaced or freed afterwards, so the reference it hands out
// stays valid.
std::unique_ptr<VL_TABELLEN> sharedTables;

std::filesystem::path defaultLogicFolder()
{
    VORDIX_FOLDER folder;
    folder.setStandardFolder(FOLDER_PROGRAM);
    folder.changeFolder(L"Ressourcen");
    folder.changeFolder(L"Spiellogik");
    return vordix::pathFromWide(folder.path());
}

void reportFile(const char* name)
{
    const std::wstring text = formatLogicText(logicText(TEXT_FILE_MISSING_OR_DAMAGED), vordix::fromUtf8(name));
    // The message is cut to its first 1000 characters before it is shown.
    vordix::showMessage(vordix::MessageKind::Error, text.substr(0, 1000));
}

} // namespace

VL_TABELLEN::VL_TABELLEN() { clearTables(); }
VL_TABELLEN::~VL_TABELLEN() = default;

// Also resets nullLoaded_ and skippedEntries_ and empties the pairings, so nothing from a partly
// read file survives a failed load.
void VL_TABELLEN::clearTables()
{
    nullLoaded_ = false;
    for (auto& t : contents_.suitTables)
        t.values.fill(0);
    for (auto& t : contents_.trumpTables)
        t.values.fill(0);
    contents_.discardTable.values.fill(DRUECKEN_TUPEL{});
    contents_.pairings.clear();
    for (auto& t : contents_.jackTables)
        t.values.fill(0);
    for (auto& t : contents_.openTables)
        t.values.fill(0);
    contents_.nullTable = {};
    skippedEntries_ = 0;
}

void VL_TABELLEN::setContents(Contents contents) { contents_ = std::move(contents); }

const VL_TABELLEN& VL_TABELLEN::instance()
{
    std::lock_guard lock(instanceMutex);
    // Only the first call loads. Later calls, and any useFolder made after it, keep the existing
    // tables. The load result is not checked, so missing files give a shared object with empty
    // tables rather than an error.
    if (!sharedTables) {
        sharedTables = std::make_unique<VL_TABELLEN>();
        sharedTables->loadFromFolder(sharedFolder.empty() ? defaultLogicFolder() : sharedFolder);
    }
    return *sharedTables;
}

void VL_TABELLEN::useFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(instanceMutex);
    sharedFolder = folder;
}

bool VL_TABELLEN::loadFromFolder(const std::filesystem::path& folder, bool report)
{
    // Clearing first keeps nothing from an earlier load when this folder's files are incomplete.
    clearTables();
    VORDIX_FOLDER dir;
    dir.setPath(vordix::wideFromPath(folder));
    setFile(VORDIX_FILE(dir, vordix::fromUtf8(TABLE_FILE)));
    if (load() != DOCUMENT_OK) {
        // A damaged document may have filled some tables before it failed.
        // Missing or damaged, it is passed over in silence: the computer
        // players then bid and push from empty tables.
        clearTables();
        return false;
    }
    setLoadedFromFile(true);
    // The null file is read only after the table file loaded. report governs only the message
    // about the null file, never the table file.
    if (!readNullFile(folder / NULL_FILE)) {
        if (report)
            reportFile(NULL_FILE);
        return false;
    }
    return true;
}

bool VL_TABELLEN::saveToFolder(const std::filesystem::path& folder)
{
    VORDIX_FOLDER dir;
    dir.setPath(vordix::wideFromPath(folder));
    setFile(VORDIX_FILE(dir, vordix::fromUtf8(TABLE_FILE)));
    // Because of &&, the null file is not written when saving the table file fails.
    return save() && writeNullFile(folder / NULL_FILE);
}

int VL_TABELLEN::onLoadFailed()
{
    // Empties all tables after a failed document load, the same state loadFromFolder restores on
    // its own failure path.
    clearTables();
    return 0;
}

const std::vector<VL_TABELLEN::NullCell>& VL_TABELLEN::nullCells()
{
    // Built once on first call. a takes the odd values 1..7, c runs to 8 - a and b to 9 - a - c,
    // so a + b + c never exceeds 9. Per a that gives 28, 15, 6 and 1 cells, 50 in all. b varies
    // fastest: (1,1,1), (1,2,1) ... (1,7,1), then (1,1,2).
    static const std::vector<NullCell> cells = [] {
        std::vector<NullCell> list;
        for (int a = 1; a <= 7; a += 2)
            for (int c = 1; c <= 8 - a; ++c)
                for (int b = 1; b <= 9 - a - c; ++b)
                    list.push_back({a, b, c});
        return list;
    }();
    return cells;
}

bool VL_TABELLEN::readNullFile(const std::filesystem::path& path)
{
    contents_.nullTable = {};
    nullLoaded_ = false;
    // The whole file is taken as raw bytes into one string and parsed by readNullText.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    return readNullText(text.str());
}

bool VL_TABELLEN::readNullText(const std::string& text)
{
    contents_.nullTable = {};
    nullLoaded_ = false;
    // Values are gathered locally and copied into contents_ only when all 50 parsed, so a short or
    // damaged text leaves the table all zero. Numbers after the 50th are ignored, and cells
    // outside nullCells always stay 0.
    std::array<std::array<std::array<int, 8>, 8>, 8> values{};
    const char* at = text.c_str();
    for (const NullCell& cell : nullCells()) {
        // As "%d" reads it: blanks, a sign and digits; a number too large
        // for an int is damage.
        char* end = nullptr;
        errno = 0;
        // strtol skips leading whitespace, so numbers read alike whether separated by newlines or
        // spaces. Text such as "12x\n13" yields 12, then the next read fails at "x".
        const long value = std::strtol(at, &end, 10);
        // end == at means no number was found, including at the end of the text. The
        // INT_MIN/INT_MAX test matters where long is wider than int.
        if (end == at || errno == ERANGE || value < INT_MIN || value > INT_MAX)
            return false;
        at = end;
        values[static_cast<std::size_t>(cell.a)][static_cast<std::size_t>(cell.b)][static_cast<std::size_t>(cell.c)] =
            static_cast<int>(value);
    }
    contents_.nullTable = values;
    nullLoaded_ = true;
    return true;
}

std::string VL_TABELLEN::nullText() const
{
    std::string text;
    // One number and newline per cell in nullCells order, exactly what readNullText consumes.
    for (const NullCell& cell : nullCells())
        text += std::to_string(nullValue(cell.a, cell.b, cell.c)) + "\n";
    return text;
}

bool VL_TABELLEN::writeNullFile(const std::filesystem::path& path) const
{
    return static_cast<bool>(vordix::saveFile(path, nullText()));
}

int VL_TABELLEN::suitValue(int table, int pattern) const
{
    // Two checks: the table number here, then the pattern inside FARBKARTEN_TABELLE::at, each
    // giving 0 when out of range. The other three look-ups follow the same scheme.
    return table >= 0 && table < SUIT_TABLES ? contents_.suitTables[static_cast<std::size_t>(table)].at(pattern) : 0;
}

int VL_TABELLEN::trumpValue(int table, int pattern) const
{
    return table >= 0 && table < TRUMP_TABLES ? contents_.trumpTables[static_cast<std::size_t>(table)].at(pattern) : 0;
}

int VL_TABELLEN::jackValue(int table, int index) const
{
    return table >= 0 && table < JACK_TABLES ? contents_.jackTables[static_cast<std::size_t>(table)].at(index) : 0;
}

int VL_TABELLEN::openValue(int table, int index) const
{
    return table >= 0 && table < OPEN_TABLES ? contents_.openTables[static_cast<std::size_t>(table)].at(index) : 0;
}

const VL_TABELLEN::DRUECKEN_TUPEL& VL_TABELLEN::discardProposal(int pattern) const
{
    // Returned for patterns outside the suit range. In range, the reference points into contents_
    // and shows later reads or setContents. Pattern 0 always holds the default tuple, since read
    // skips it.
    static const DRUECKEN_TUPEL none;
    return FARBKARTEN_TABELLE<DRUECKEN_TUPEL>::inRange(pattern)
               ? contents_.discardTable.values[static_cast<std::size_t>(pattern)]
               : none;
}

int VL_TABELLEN::nullValue(int a, int b, int c) const
{
    // Any index 0..7 is accepted, but a file only ever fills the 50 cells of nullCells.
    if (a < 0 || a > 7 || b < 0 || b > 7 || c < 0 || c > 7)
        return 0;
    return contents_.nullTable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)][static_cast<std::size_t>(c)];
}

void VL_TABELLEN::setNullValue(int a, int b, int c, int value)
{
    // Indices outside 0..7 are ignored without notice.
    if (a < 0 || a > 7 || b < 0 || b > 7 || c < 0 || c > 7)
        return;
    contents_.nullTable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)][static_cast<std::size_t>(c)] = value;
}

bool VL_TABELLEN::read(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument&)
{
    // A root with another name rejects the document without touching any table.
    if (!root || std::string_view(root->Name()) != elementName())
        return false;
    skippedEntries_ = 0;
    // Keys outside 0..limit-1 are counted in skippedEntries_ and dropped. A duplicate key inside
    // the range is not counted; the later entry overwrites the earlier.
    auto keyIn = [this](const XMLElement* e, int limit, bool& oldNames) -> std::optional<int> {
        const auto key = entryKey(e, oldNames);
        if (key < 0 || key >= limit) {
            ++skippedEntries_;
            return std::nullopt;
        }
        return key;
    };

    forEntries(root, "FARBSPIEL", [&](const XMLElement* e) {
        bool old = false;
        const auto key = keyIn(e, SUIT_PATTERN_COUNT, old);
        if (!key)
            return;
        const auto p = static_cast<std::size_t>(*key);
        // With old names the values come from "Trumpf" and "BB"; the component attributes have
        // only one spelling.
        contents_.suitTables[T_T].values[p] = attr(e, old ? "Trumpf" : "T");
        contents_.suitTables[T_B].values[p] = attr(e, old ? "BB" : "B");
        // Groups 0..2 times components 0..5 fill tables 5..22. For example, "nd2" (component 4,
        // group 2) goes to table 5 + 12 + 4 = 21.
        for (int g = 0; g < 3; ++g)
            for (int c = 0; c < 6; ++c)
                contents_.suitTables[static_cast<std::size_t>(suitGameTable(g, c))].values[p] =
                    attr(e, componentAttribute(c, g).c_str());
    });
    forEntries(root, "GRAND", [&](const XMLElement* e) {
        bool old = false;
        const auto key = keyIn(e, SUIT_PATTERN_COUNT, old);
        if (!key)
            return;
        const auto p = static_cast<std::size_t>(*key);
        contents_.suitTables[T_VH].values[p] = attr(e, "VH");
        contents_.suitTables[T_MH].values[p] = attr(e, "MH");
        contents_.suitTables[T_HH].values[p] = attr(e, "HH");
        // Grand groups fill tables 23..40, the last of the 41 suit tables, so suit-game and grand
        // components never share a table.
        for (int g = 0; g < 3; ++g)
            for (int c = 0; c < 6; ++c)
                contents_.suitTables[static_cast<std::size_t>(grandTable(g, c))].values[p] =
                    attr(e, componentAttribute(c, g).c_str());
    });
    forEntries(root, "TRUMPF", [&](const XMLElement* e) {
        bool old = false;
        const auto key = keyIn(e, TRUMP_PATTERN_COUNT, old);
        if (!key)
            return;
        // Trump tables use group 0 only: table c takes "tr_" plus the component name and 0, for
        // example "tr_ns0" for table 5.
        for (int c = 0; c < 6; ++c)
            contents_.trumpTables[static_cast<std::size_t>(c)].values[static_cast<std::size_t>(*key)] =
                attr(e, ("tr_" + componentAttribute(c, 0)).c_str());
    });
    forEntries(root, "DRUECKEN", [&](const XMLElement* e) {
        bool old = false;
        const auto key = keyIn(e, SUIT_PATTERN_COUNT, old);
        if (!key)
            return;
        // Pattern 0 is a suit the hand lacks: there is nothing to put away,
        // and the table is written without it, so it is not taken either.
        if (*key == 0) {
            ++skippedEntries_;
            return;
        }
        DRUECKEN_TUPEL tuple;
        tuple.Wert = attr(e, "Wert");
        tuple.Karte = rankFromText(e->Attribute("Karte"));
        tuple.Wert2 = attr(e, "Wert2");
        tuple.Karte2 = rankFromText(e->Attribute("Karte2"));
        // An absent Wizzard attribute leaves the advice empty, and write then omits it again.
        tuple.Wizzard = xml::textAttribute(e, "Wizzard").value_or(std::wstring());
        contents_.discardTable.values[static_cast<std::size_t>(*key)] = std::move(tuple);
    });
    // Pairings have no key: every child is appended in file order and none counts as skipped. read
    // does not empty the list first; clearTables does that.
    forEntries(root, "PAARUNGEN", [&](const XMLElement* e) {
        PAARUNG pairing;
        pairing.Index1 = attr(e, "Index1");
        pairing.Index2 = attr(e, "Index2");
        pairing.Wizzard = xml::textAttribute(e, "Wizzard").value_or(std::wstring());
        contents_.pairings.push_back(std::move(pairing));
    });
    auto readJacks = [&](const char* name, auto&& store) {
        forEntries(root, name, [&](const XMLElement* e) {
            bool old = false;
            if (const auto key = keyIn(e, JACK_INDEX_COUNT, old))
                store(e, static_cast<std::size_t>(*key));
        });
    };
    // FS_BUBEN fills only jack table 0. GRAND_BUBEN fills 1..3 and, through grandJackTable, 4..9,
    // so all ten jack tables come from these two sections.
    readJacks("FS_BUBEN",
              [&](const XMLElement* e, std::size_t i) { contents_.jackTables[0].values[i] = attr(e, "VH"); });
    readJacks("GRAND_BUBEN", [&](const XMLElement* e, std::size_t i) {
        contents_.jackTables[1].values[i] = attr(e, "VH");
        contents_.jackTables[2].values[i] = attr(e, "MH");
        contents_.jackTables[3].values[i] = attr(e, "HH");
        for (int c = 0; c < 6; ++c)
            contents_.jackTables[static_cast<std::size_t>(grandJackTable(c))].values[i] =
                attr(e, componentAttribute(c, 0).c_str());
    });
    // Open tables 0..2 come from FS_BUBEN_SCHWARZ and 3..5 from GRAND_BUBEN_SCHWARZ.
    readJacks("FS_BUBEN_SCHWARZ", [&](const XMLElement* e, std::size_t i) {
        contents_.openTables[0].values[i] = attr(e, "VH");
        contents_.openTables[1].values[i] = attr(e, "MH");
        contents_.openTables[2].values[i] = attr(e, "HH");
    });
    readJacks("GRAND_BUBEN_SCHWARZ", [&](const XMLElement* e, std::size_t i) {
        contents_.openTables[3].values[i] = attr(e, "VH");
        contents_.openTables[4].values[i] = attr(e, "MH");
        contents_.openTables[5].values[i] = attr(e, "HH");
    });
    // Entries never fail the read: once the root matches, the result is true however many entries
    // were skipped.
    return true;
}

void VL_TABELLEN::write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument&) const
{
    // Attribute order only changes the file layout, since read looks attributes up by name.
    auto writeGroups = [&](XMLElement& e, auto tableOf, std::size_t p) {
        for (int g = 0; g < 3; ++g)
            for (int c : WRITE_ORDER)
                xml::setIntAttribute(e, componentAttribute(c, g).c_str(),
                                     contents_.suitTables[static_cast<std::size_t>(tableOf(g, c))].values[p]);
    };
    // Sections are written in a different order than read visits them, which is harmless because
    // read finds each section by name.
    XMLElement& suit = *xml::appendChild(root, "FARBSPIEL");
    for (int p = 0; p < SUIT_PATTERN_COUNT; ++p) {
        XMLElement& e = *entry(suit, p);
        const auto i = static_cast<std::size_t>(p);
        // Always the new names "T" and "B", never "Trumpf" or "BB".
        xml::setIntAttribute(e, "T", contents_.suitTables[T_T].values[i]);
        xml::setIntAttribute(e, "B", contents_.suitTables[T_B].values[i]);
        writeGroups(e, suitGameTable, i);
    }
    XMLElement& trump = *xml::appendChild(root, "TRUMPF");
    for (int q = 0; q < TRUMP_PATTERN_COUNT; ++q) {
        XMLElement& e = *entry(trump, q);
        for (int c : WRITE_ORDER)
            xml::setIntAttribute(
                e, ("tr_" + componentAttribute(c, 0)).c_str(),
                contents_.trumpTables[static_cast<std::size_t>(c)].values[static_cast<std::size_t>(q)]);
    }
    XMLElement& grand = *xml::appendChild(root, "GRAND");
    for (int p = 0; p < SUIT_PATTERN_COUNT; ++p) {
        XMLElement& e = *entry(grand, p);
        const auto i = static_cast<std::size_t>(p);
        xml::setIntAttribute(e, "VH", contents_.suitTables[T_VH].values[i]);
        xml::setIntAttribute(e, "MH", contents_.suitTables[T_MH].values[i]);
        xml::setIntAttribute(e, "HH", contents_.suitTables[T_HH].values[i]);
        writeGroups(e, grandTable, i);
    }
    XMLElement& discard = *xml::appendChild(root, "DRUECKEN");
    // Starts at 1: pattern 0 is never written, matching read, which skips it.
    for (int p = 1; p < SUIT_PATTERN_COUNT; ++p) {
        const DRUECKEN_TUPEL& t = contents_.discardTable.values[static_cast<std::size_t>(p)];
        XMLElement& e = *entry(discard, p);
        xml::setIntAttribute(e, "Wert", t.Wert);
        e.SetAttribute("Karte", rankText(t.Karte).c_str());
        xml::setIntAttribute(e, "Wert2", t.Wert2);
        e.SetAttribute("Karte2", rankText(t.Karte2).c_str());
        if (!t.Wizzard.empty())
            xml::setTextAttribute(e, "Wizzard", t.Wizzard);
    }
    XMLElement& pairs = *xml::appendChild(root, "PAARUNGEN");
    for (const PAARUNG& pairing : contents_.pairings) {
        // Written as "PAARUNG" elements without an "I" key, in list order.
        XMLElement& e = *xml::appendChild(pairs, "PAARUNG");
        xml::setIntAttribute(e, "Index1", pairing.Index1);
        xml::setIntAttribute(e, "Index2", pairing.Index2);
        if (!pairing.Wizzard.empty())
            xml::setTextAttribute(e, "Wizzard", pairing.Wizzard);
    }
    // All four sections are created first so one loop can fill them side by side. Each still
    // receives its entries in key order.
    XMLElement& fs = *xml::appendChild(root, "FS_BUBEN");
    XMLElement& gb = *xml::appendChild(root, "GRAND_BUBEN");
    XMLElement& fss = *xml::appendChild(root, "FS_BUBEN_SCHWARZ");
    XMLElement& gbs = *xml::appendChild(root, "GRAND_BUBEN_SCHWARZ");
    for (int j = 0; j < JACK_INDEX_COUNT; ++j) {
        const auto i = static_cast<std::size_t>(j);
        xml::setIntAttribute(*entry(fs, j), "VH", contents_.jackTables[0].values[i]);
        XMLElement& g = *entry(gb, j);
        xml::setIntAttribute(g, "VH", contents_.jackTables[1].values[i]);
        xml::setIntAttribute(g, "MH", contents_.jackTables[2].values[i]);
        xml::setIntAttribute(g, "HH", contents_.jackTables[3].values[i]);
        for (int c : WRITE_ORDER)
            xml::setIntAttribute(g, componentAttribute(c, 0).c_str(),
                                 contents_.jackTables[static_cast<std::size_t>(grandJackTable(c))].values[i]);
        // fss takes open tables 0..2 and gbs 3..5, the same mapping read uses.
        for (auto [element, first] : {std::pair<XMLElement*, std::size_t>{&fss, 0}, {&gbs, 3}}) {
            XMLElement& o = *entry(*element, j);
            xml::setIntAttribute(o, "VH", contents_.openTables[first].values[i]);
            xml::setIntAttribute(o, "MH", contents_.openTables[first + 1].values[i]);
            xml::setIntAttribute(o, "HH", contents_.openTables[first + 2].values[i]);
        }
    }
}
