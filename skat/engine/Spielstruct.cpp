/*
 * Reads and writes one game record as XML and keeps its values in valid ranges. writeFields puts
 * the bids, the declarer group and the set flags on one element as attributes, the non-empty texts
 * as child elements, and the game type as compact attributes of the same element. readFields
 * starts from a reset record, accepts the current form and several older attribute names, clamps
 * the bids and then runs limitToValidValues. Because reset gives every field a default,
 * writeFields can leave out flags that are unset and bidding state that is not needed, and they
 * still read back correctly.
 */
#include "skat/engine/Spielstruct.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/XmlKeys.h"
#include "vordix/XmlHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tinyxml2.h>
#include <type_traits>
#include <vector>

namespace {

// Element names of the five texts before the trick texts, in RecordTextIndex order; all trick
// texts share one element name, so their order in the file decides their index.
const char* const TEXT_ELEMENTS[TEXT_FIRST_STICHTEXT] = {"TITEL", "KOMMENTAR", "GRUPPE", "REIZTEXT",
                                                         "SPIELVORSCHLAGTEXT"};
const char* const TRICK_TEXT_ELEMENT = "STICHTEXT";

// Blank-separated decimal numbers ("%d %d %d"); stops at the first non-number.
std::vector<int> parseNumbers(const char* text)
{
    std::vector<int> numbers;
    // A null text parses like an empty one and gives no numbers.
    std::string_view rest = text ? text : "";
    while (true) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const auto value = vordix::xml::parseInt(rest);
        if (!value)
            break;
        numbers.push_back(*value);
        // Jumps to the next blank after the number; the skip of leading blanks above then passes
        // over runs of blanks, so "18  20 0" yields 18, 20, 0.
        const auto end = rest.find(' ');
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end);
    }
    return numbers;
}

// Reverse of parseNumbers: {18, 0, 20} becomes "18 0 20", with no blank at either end.
std::string joinNumbers(std::initializer_list<int> numbers)
{
    std::string text;
    for (int n : numbers) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(n);
    }
    return text;
}

bool flagAttribute(const tinyxml2::XMLElement& element, const char* name)
{
    // An absent attribute reads as 0 and so as false; any nonzero number is true.
    return vordix::xml::intAttribute(&element, name, 0) != 0;
}

// Both bounds count as inside: inRangeOr(5, 0, 5, 0) is 5, inRangeOr(6, 0, 5, 0) is 0.
int inRangeOr(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

// No game, however raised and doubled, comes near this value: a larger one
// in a file is damage, not a result.
inline constexpr int GAME_VALUE_LIMIT = 100000;
// Matadors: at most the eleven trumps of a suit game.
inline constexpr int MATADORS_LIMIT = 11;

} // namespace

SPIELSTRUCT::SPIELSTRUCT() { reset(); }

SPIELSTRUCT::~SPIELSTRUCT() = default;

void SPIELSTRUCT::reset()
{
    // Overwrites only the SPIELSTRUCT_CORE base, so the text block has to be reset separately
    // below.
    static_cast<SPIELSTRUCT_CORE&>(*this) = SPIELSTRUCT_CORE{};
    // Must come after the assignment above, which puts back the default rule set.
    ruleSet = currentRules().ruleSet;
    texts_ = RecordTextBlock();
}

const RecordTexts& RecordTextBlock::get() const
{
    // Read access never creates the block: records without texts share this one empty array, which
    // is why a missing block compares equal to an empty one.
    static const RecordTexts empty;
    return texts_ ? *texts_ : empty;
}

bool SPIELSTRUCT::isOverbid(const RuleSettings& rules) const
{
    // The game value with matadors counts as a magnitude, so its sign does not decide: a bid of 23
    // against a value of 20 or -20 is overbid.
    return GEREIZT > std::abs(SPIELART.gameValue(SPITZEN, rules));
}

bool SPIELSTRUCT::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    if (element == nullptr)
        return false;
    // The result of readFields is dropped here, so a record whose values had to be replaced still
    // reads as a success.
    readFields(*element);
    return true;
}

void SPIELSTRUCT::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const { writeFields(element); }

void SPIELSTRUCT::writeFields(tinyxml2::XMLElement& element) const
{
    using namespace vordix::xml;
    // Bidding state matters only while no game is chosen; readFields reads it back under the same
    // condition.
    if (SPIELART.SPIEL_TYP == GAME_NONE) {
        setIntAttribute(element, "REIZ_INDEX", REIZ_INDEX);
        setIntAttribute(element, "REIZEN_DRAN", REIZEN_DRAN);
        setIntAttribute(element, "REIZEN_MODUS", REIZEN_MODUS);
    }
    element.SetAttribute("R", joinNumbers({GEREIZTBIS[0], GEREIZTBIS[1], GEREIZTBIS[2]}).c_str());
    // The order is fixed: readFields takes these four numbers back by position, declarer first.
    element.SetAttribute("STR", joinNumbers({ALLEIN, SPITZEN, STUFE_DER_ABRECHNUNG, SPIELWERT}).c_str());
    // The three Kontra attributes go together; readFields reads them only when KONTRA is present
    // and otherwise keeps the reset values.
    if (KONTRA) {
        setIntAttribute(element, "KONTRA", 1);
        setIntAttribute(element, "KONTRA_WER", KONTRA_WER);
        setIntAttribute(element, "RE", RE ? 1 : 0);
    }
    // Counters and flags are written only when set, because an absent attribute reads back as 0.
    if (BOCKRUNDE_NR != 0)
        setIntAttribute(element, "BOCKRUNDE_NR", BOCKRUNDE_NR);
    if (LOEST_BOCKRUNDE_AUS)
        setIntAttribute(element, "LOEST_BOCKRUNDE_AUS", 1);
    if (ALSP_AUFGEGEBEN)
        setIntAttribute(element, "ALSP_AUFGEGEBEN", 1);
    if (GEGNER_AUFGEGEBEN)
        setIntAttribute(element, "GEGNER_AUFGEGEBEN", 1);

    if (texts_.exists()) {
        const RecordTexts& block = texts_.get();
        for (int i = 0; i < RECORD_TEXT_COUNT; ++i) {
            // Empty texts are skipped, and readFields places trick texts in document order from
            // TEXT_FIRST_STICHTEXT on.
            if (block[i].empty())
                continue;
            const char* name = i < TEXT_FIRST_STICHTEXT ? TEXT_ELEMENTS[i] : TRICK_TEXT_ELEMENT;
            setElementText(*appendChild(element, name), block[i]);
        }
    }
    // readFields reads these attributes back through readCompact when the element has no SPIELART
    // child.
    SPIELART.writeCompact(element);
}

bool SPIELSTRUCT::readFields(const tinyxml2::XMLElement& element)
{
    using namespace vordix::xml;
    // Starting from defaults means any attribute missing below keeps its fresh value, and no text
    // from an earlier read is kept.
    reset();

    if (const tinyxml2::XMLElement* game = element.FirstChildElement("SPIELART"))
        SPIELART.read(game, *element.GetDocument());
    else
        SPIELART.readCompact(element);

    // The combined STR form takes precedence over the separate attributes; missing trailing
    // numbers get defaults, so "1 3" gives declarer 1, matadors 3, and 0 for level and value.
    if (const char* str = element.Attribute("STR")) {
        const std::vector<int> v = parseNumbers(str);
        ALLEIN = v.size() > 0 ? v[0] : SEAT_NONE;
        SPITZEN = v.size() > 1 ? v[1] : 0;
        STUFE_DER_ABRECHNUNG = v.size() > 2 ? v[2] : 0;
        SPIELWERT = v.size() > 3 ? v[3] : 0;
    } else {
        // Older files store each field as a separate attribute, under any of several names.
        ALLEIN = firstIntAttribute(element, {"A", "ALLEIN"}).value_or(SEAT_NONE);
        SPITZEN = firstIntAttribute(element, {"SP", "SPITZEN", "SPITZEN_ALSP"}).value_or(0);
        STUFE_DER_ABRECHNUNG = firstIntAttribute(element, {"ST", "STUFE", "STUFE_DER_ABRECHNUNG"}).value_or(0);
        SPIELWERT = firstIntAttribute(element, {"SW", "SPIELWERT"}).value_or(0);
    }
    SPIELERPOS = intAttribute(&element, "SPIELERPOS", 1);

    if (element.Attribute("KONTRA") != nullptr) {
        KONTRA = flagAttribute(element, "KONTRA");
        KONTRA_WER = intAttribute(&element, "KONTRA_WER", 0);
        RE = flagAttribute(element, "RE");
    }
    BOCKRUNDE_NR = intAttribute(&element, "BOCKRUNDE_NR", 0);
    LOEST_BOCKRUNDE_AUS = flagAttribute(element, "LOEST_BOCKRUNDE_AUS");
    ALSP_AUFGEGEBEN = flagAttribute(element, "ALSP_AUFGEGEBEN");
    GEGNER_AUFGEGEBEN = flagAttribute(element, "GEGNER_AUFGEGEBEN");

    std::vector<int> bids;
    // There are three sources and the first one found is used: R, then the GEREIZTBIS_1..3 triple
    // with 0 for any missing one, then GEREIZT.
    if (const char* r = element.Attribute("R"))
        bids = parseNumbers(r);
    else if (element.Attribute("GEREIZTBIS_1") || element.Attribute("GEREIZTBIS_2")
             || element.Attribute("GEREIZTBIS_3"))
        bids = {intAttribute(&element, "GEREIZTBIS_1", 0), intAttribute(&element, "GEREIZTBIS_2", 0),
                intAttribute(&element, "GEREIZTBIS_3", 0)};
    else if (const char* old = element.Attribute("GEREIZT"))
        bids = parseNumbers(old);
    // Every bid is a value of the bid table.
    bool replaced = false;
    // Only the first three numbers count, and fewer leave the other seats at 0; a value below 0 or
    // above the table's last entry becomes 0 and marks the read as damaged.
    for (std::size_t seat = 0; seat < 3 && seat < bids.size(); ++seat) {
        GEREIZTBIS[seat] = inRangeOr(bids[seat], 0, BID_TABLE.back(), 0);
        replaced = replaced || GEREIZTBIS[seat] != bids[seat];
    }
    // The bid reached is the highest of the three seats and never below 0: bids 18, 0, 20 give 20.
    GEREIZT = std::max({0, GEREIZTBIS[0], GEREIZTBIS[1], GEREIZTBIS[2]});

    if (SPIELART.SPIEL_TYP == GAME_NONE) {
        REIZEN_DRAN = intAttribute(&element, "REIZEN_DRAN", SEAT_NONE);
        REIZ_INDEX = intAttribute(&element, "REIZ_INDEX", 0);
        REIZEN_MODUS = intAttribute(&element, "REIZEN_MODUS", 0);
    }

    // The fixed texts are looked up by name; each one found creates the text block.
    for (int i = 0; i < TEXT_FIRST_STICHTEXT; ++i)
        if (const tinyxml2::XMLElement* text = element.FirstChildElement(TEXT_ELEMENTS[i]))
            texts()[i] = elementText(text);
    // Trick texts fill indices from TEXT_FIRST_STICHTEXT upward in document order; any past
    // RECORD_TEXT_COUNT are ignored.
    int trick = TEXT_FIRST_STICHTEXT;
    for (const tinyxml2::XMLElement* text = element.FirstChildElement(TRICK_TEXT_ELEMENT);
         text != nullptr && trick < RECORD_TEXT_COUNT; text = text->NextSiblingElement(TRICK_TEXT_ELEMENT))
        texts()[trick++] = elementText(text);

    // limitToValidValues sits on the left of && so it runs even when a bid was already replaced;
    // swapping the operands would skip the clamping in that case.
    return !limitToValidValues() && !replaced;
}

bool SPIELSTRUCT::limitToValidValues()
{
    bool replaced = false;
    // Each field is taken by reference in its own type, so for the enum fields of SPIELART the
    // fallback is cast back to that type.
    auto limit = [&replaced](auto& field, int low, int high, int fallback) {
        if (field < low || field > high) {
            field = static_cast<std::remove_reference_t<decltype(field)>>(fallback);
            replaced = true;
        }
    };
    limit(SPIELART.SPIEL_TYP, GAME_NONE, GAME_RAMSCH, GAME_NONE);
    limit(SPIELART.GEWINN_STUFE, WIN_LEVEL_WITH_SKAT, WIN_LEVEL_OUVERT_HAND, WIN_LEVEL_WITH_SKAT);
    limit(SPIELART.STUFE, LEVEL_NONE, LEVEL_SCHWARZ, LEVEL_NONE);
    limit(ALLEIN, SEAT_NONE, 2, SEAT_NONE);
    // Matadors may be negative and reach at most MATADORS_LIMIT in either direction: 12 or -12
    // becomes 0.
    limit(SPITZEN, -MATADORS_LIMIT, MATADORS_LIMIT, 0);
    limit(SPIELWERT, -GAME_VALUE_LIMIT, GAME_VALUE_LIMIT, 0);
    limit(KONTRA_WER, 0, 2, 0);
    limit(REIZEN_DRAN, SEAT_NONE, 2, SEAT_NONE);
    limit(REIZ_INDEX, 0, BID_TABLE_SIZE - 1, 0);
    limit(REIZEN_MODUS, 0, 2, 0);
    // Only the lower bound can fail here: a negative Bock counter becomes 0.
    limit(BOCKRUNDE_NR, 0, std::numeric_limits<int>::max(), 0);
    return replaced;
}
