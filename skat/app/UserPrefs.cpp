/*
 * Keeps the user's settings as short wide-character strings in the platform preference store and
 * restores them with range checks. Each small number is one character offset by 64 through encode
 * and decode. load reads every preference in a fixed order and falls back to defaults on missing
 * or out-of-range values. It ends by publishing the rules, while save writes the values back. The
 * rule flags travel as a 13-character string through a member-pointer table, and the rule set is
 * derived from those flags.
 */
#include "skat/app/UserPrefs.h"

#include "skat/app/PrefDefaults.h"
#include "vordix/TextHelpers.h"

#include <charconv>
#include <cmath>

namespace skat::prefs {

// The offset 64 maps 0 to '@', 1 to 'A', 2 to 'B' and -1 to '?', so small negative values can be
// stored too.
wchar_t encode(int value) { return static_cast<wchar_t>(64 + value); }

// This is the inverse of encode: 'C' gives 3.
int decode(wchar_t character) { return static_cast<int>(character) - 64; }

namespace {

// Stored positions 0..12 of the rule values; position 4 is the Kontra variant.
// clang-format off
bool RuleSettings::*const ruleFlags[13] = {
    &RuleSettings::grandOuvert36,     &RuleSettings::lostHandSingle,   &RuleSettings::schneiderAt91,
    &RuleSettings::kontraRe,          nullptr,                         &RuleSettings::kontraOnlyFrom18,
    &RuleSettings::bockRounds,        &RuleSettings::bockOn60To60,     &RuleSettings::bockOnLostKontra,
    &RuleSettings::bockOnWonKontra,   &RuleSettings::bockOnDefenders90, &RuleSettings::bockOnDeclarer90,
    &RuleSettings::ramschAfterPass,
};
// clang-format on
constexpr int KONTRA_VARIANT_POSITION = 4;

} // namespace

void deriveRuleSet(RuleSettings& rules)
{
    // Any of the four pub-only flags forces the pub set. Otherwise grandOuvert36 and
    // lostHandSingle decide: neither gives international, both give former, and exactly one gives
    // pub.
    if (rules.kontraRe || rules.bockRounds || rules.ramschAfterPass || rules.schneiderAt91)
        rules.ruleSet = RULESET_PUB;
    else if (!rules.grandOuvert36 && !rules.lostHandSingle)
        rules.ruleSet = RULESET_INTERNATIONAL;
    else if (rules.grandOuvert36 && rules.lostHandSingle)
        rules.ruleSet = RULESET_FORMER;
    else
        rules.ruleSet = RULESET_PUB;
}

void chooseRuleSet(RuleSettings& rules, int choice)
{
    // A pub choice keeps every flag as it is. The international and former choices reset the flags
    // that define them, leaving kontraVariant, kontraOnlyFrom18 and the bock sub-flags untouched.
    rules.ruleSet = choice;
    if (choice == RULESET_INTERNATIONAL || choice == RULESET_FORMER) {
        rules.grandOuvert36 = rules.lostHandSingle = choice == RULESET_FORMER;
        rules.ramschAfterPass = rules.bockRounds = rules.kontraRe = rules.schneiderAt91 = false;
    }
}

std::wstring encodeRules(const RuleSettings& rules)
{
    std::wstring text;
    // The result is always 13 characters: position 4 holds the variant number, every other
    // position '@' or 'A'.
    for (int position = 0; position < 13; ++position) {
        if (position == KONTRA_VARIANT_POSITION)
            text += encode(rules.kontraVariant);
        else
            text += encode(rules.*ruleFlags[position] ? 1 : 0);
    }
    return text;
}

bool decodeRules(const std::wstring& text, RuleSettings& rules)
{
    // A 12-character text is accepted as well; it leaves position 12, ramschAfterPass, as it was.
    if (text.size() != 12 && text.size() != 13)
        return false;
    for (size_t position = 0; position < text.size(); ++position) {
        if (position == KONTRA_VARIANT_POSITION)
            rules.kontraVariant = decode(text[position]);
        else
            rules.*ruleFlags[position] = decode(text[position]) != 0;
        // The rule set is recomputed after each position, so after the loop it reflects every
        // decoded flag.
        deriveRuleSet(rules);
    }
    return true;
}

std::wstring formatTariff(float tariff)
{
    char buffer[64];
    // to_chars ignores the locale and writes a dot with two places, so 0.5 becomes "0.50"; "1.00"
    // is returned only if the conversion reports an error.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(tariff), std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return L"1.00";
    return std::wstring(buffer, result.ptr);
}

bool parseTariff(const std::wstring& text, float& tariff)
{
    std::string narrow;
    // Blanks and tabs are dropped anywhere, and a comma turns into a dot, so " 0,25" parses as
    // 0.25; any character above 0x7f rejects the whole text.
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\t')
            continue;
        if (c > 0x7f)
            return false;
        // A comma written under a German locale by an older version.
        narrow += c == L',' ? '.' : static_cast<char>(c);
    }
    if (narrow.empty())
        return false;
    double value = 0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, std::chars_format::fixed);
    // Leftover characters, as in "0.25x", reject the text; on every rejection tariff keeps its
    // previous value.
    if (result.ec != std::errc() || result.ptr != narrow.data() + narrow.size())
        return false;
    // Only finite values from 0 to 1e6 are taken.
    if (!std::isfinite(value) || value < 0 || value > 1e6)
        return false;
    tariff = static_cast<float>(value);
    return true;
}

} // namespace skat::prefs

using namespace skat::prefs;

namespace {

// A raw pointer owned by the class: instance creates the object on first use, and destroyInstance
// and installInstance delete the old one.
USER_PREFS*& singleton()
{
    static USER_PREFS* prefs = nullptr;
    return prefs;
}

constexpr wchar_t FIRST_START_MARK = L'A';
constexpr int SETTINGS_VERSION = 900;

bool flagOf(const std::wstring& value, bool missing) { return value.empty() ? missing : decode(value[0]) != 0; }

std::wstring flagText(bool on) { return std::wstring(1, encode(on ? 1 : 0)); }

std::wstring numberText(int value) { return std::wstring(1, encode(value)); }

} // namespace

USER_PREFS& USER_PREFS::instance()
{
    if (!singleton())
        singleton() = new USER_PREFS;
    return *singleton();
}

void USER_PREFS::destroyInstance()
{
    delete singleton();
    singleton() = nullptr;
}

void USER_PREFS::installInstance(std::unique_ptr<USER_PREFS> prefs)
{
    delete singleton();
    singleton() = prefs.release();
}

// The colours follow the theme the settings hold at construction; load applies them again once the
// stored theme is read.
USER_PREFS::USER_PREFS() { applyThemeColours(); }

USER_PREFS::USER_PREFS(std::unique_ptr<VORDIX_PREFERENCE_imp> store) : VORDIX_PREFERENCE(std::move(store))
{
    applyThemeColours();
}

bool USER_PREFS::read(int id, std::wstring& value)
{
    // The result is true only for a successful, non-empty read, so callers may use value[0] after
    // true. A failed read clears value, so flagOf then falls back to its default; lastAccessOk_
    // records the store's result.
    const bool ok = getValue(id, value);
    lastAccessOk_ = ok;
    if (!ok)
        value.clear();
    return !value.empty();
}

// lastAccessOk_ reflects only the latest read or write and is overwritten by the next one.
void USER_PREFS::write(int id, const std::wstring& value) { lastAccessOk_ = setValue(id, value); }

void USER_PREFS::load()
{
    std::wstring value;

    // 1. Settings stamp: two characters c0, c1 with c1 * 128 + c0.
    read(PREF_SETTINGS_VERSION, value);
    // The stamp is c1 * 128 + c0: 900 is written as characters 4 and 7, and 7 * 128 + 4 = 900. A
    // missing, short or older stamp is replaced by the current one.
    const bool stampCurrent =
        value.size() >= 2 && static_cast<long>(value[1]) * 128 + static_cast<long>(value[0]) >= SETTINGS_VERSION;
    if (!stampCurrent)
        write(PREF_SETTINGS_VERSION, {wchar_t(SETTINGS_VERSION % 128), wchar_t(SETTINGS_VERSION / 128)});

    // 2. First start: a stale stamp counts as one.
    const bool marked = read(PREF_FIRST_START, value) && value[0] == FIRST_START_MARK;
    // A mark with a stale stamp still counts as a first start; freshInstall is set only when there
    // is no mark at all.
    settings_.firstStart = !(marked && stampCurrent);
    settings_.freshInstall = !marked;
    if (settings_.firstStart)
        write(PREF_FIRST_START, std::wstring(1, FIRST_START_MARK));

    // 3. Names.
    const int nameIds[3] = {PREF_NAME_SEAT_1, PREF_NAME_SEAT_2, PREF_NAME_SEAT_3};
    for (int i = 0; i < 3; ++i)
        settings_.playerNames[i] =
            read(nameIds[i], value) && !vordix::isBlank(value) ? value : skat::defaultSeatName(i);
    settings_.playerNames[3] = read(PREF_NAME_PLAYER_4, value) ? value : std::wstring();

    // 4. Comments: comment flag 0 and manual cutting always start off.
    if (read(PREF_COMMENTS, value) && value.size() >= 4) {
        settings_.mouseOption = decode(value[2]) != 0;
        settings_.manualTrickClearing = decode(value[3]) != 0;
    } else {
        settings_.mouseOption = true;
        settings_.manualTrickClearing = false;
    }
    settings_.commentFlag0 = false;
    settings_.manualCut = false;

    // 5. Sound and full screen.
    read(PREF_SOUND, value);
    // A missing flag defaults to on.
    settings_.sound = flagOf(value, true);
    read(PREF_FULLSCREEN, value);
    settings_.fullScreen = flagOf(value, true);

    // 6. Theme.
    settings_.tableTheme = read(PREF_TABLE_THEME, value) ? decode(value[0]) : THEME_PUB;
    // An out-of-range theme falls back to the pub theme before its colours are applied.
    if (settings_.tableTheme < THEME_MOUNTAINS || settings_.tableTheme > THEME_MONO)
        settings_.tableTheme = THEME_PUB;
    applyThemeColours();

    // 7. Rule set.
    if (read(PREF_RULE_SET, value)) {
        // For international and former, chooseRuleSet also sets the defining flags. Step 8 then
        // decodes the stored flags and derives the set anew, so a readable rule-value string takes
        // precedence over the stored set.
        setRuleSet(decode(value[0]));
    } else {
        settings_.rules.ruleSet = RULESET_INTERNATIONAL;
        settings_.rules.grandOuvert36 = settings_.rules.lostHandSingle = settings_.rules.schneiderAt91 = false;
        settings_.rules.kontraRe = settings_.rules.bockRounds = settings_.rules.ramschAfterPass = false;
    }

    // 8. Rule values.
    if (!read(PREF_RULES, value)) {
        // Without stored rule values, the kontra, bock and ramsch flags are cleared.
        // grandOuvert36, lostHandSingle and schneiderAt91 keep what step 7 gave them, and the set
        // is derived from that.
        settings_.rules.kontraRe = false;
        settings_.rules.kontraVariant = 1;
        settings_.rules.kontraOnlyFrom18 = false;
        settings_.rules.bockRounds = false;
        settings_.rules.ramschAfterPass = false;
        settings_.rules.bockOn60To60 = settings_.rules.bockOnLostKontra = settings_.rules.bockOnWonKontra = false;
        settings_.rules.bockOnDefenders90 = settings_.rules.bockOnDeclarer90 = false;
        deriveRuleSet();
    } else {
        decodeRules(value, settings_.rules);
    }
    // This catches a stored set that is out of range and that decodeRules left in place, for
    // example after rejecting a text of the wrong length.
    if (settings_.rules.ruleSet < RULESET_INTERNATIONAL || settings_.rules.ruleSet > RULESET_PUB)
        deriveRuleSet();
    if (settings_.rules.kontraVariant != 1 && settings_.rules.kontraVariant != 2)
        settings_.rules.kontraVariant = 1;

    // 9. Tariff, in the C locale.
    settings_.tariff = 1.0f;
    if (read(PREF_TARIFF, value))
        parseTariff(value, settings_.tariff);

    // 10. Scoring.
    settings_.scoring = read(PREF_SCORING, value) ? decode(value[0]) : SCORING_SEEGER_FABIAN;
    if (settings_.scoring < SCORING_CLASSIC || settings_.scoring > SCORING_BIERLACHS)
        settings_.scoring = SCORING_SEEGER_FABIAN;

    // 11, 12. Option 28, free games, take-back shortcut.
    read(PREF_OPTION_28, value);
    settings_.option28 = flagOf(value, false);
    read(PREF_ENTER_FREE_GAMES, value);
    settings_.enterFreeGames = flagOf(value, false);
    read(PREF_TAKE_BACK_SHORTCUT, value);
    settings_.takeBackShortcut = flagOf(value, true);

    // 13. Speed: an unknown character keeps the value.
    if (read(PREF_SPEED, value)) {
        // Steps 0..3 mean 0, 500, 1000 or 1500 ms: 'B' decodes to 2 and gives 1000 ms. A missing
        // value gives 500 ms.
        const int step = decode(value[0]);
        if (step >= 0 && step <= 3)
            settings_.playDelayMs = step * 500;
    } else {
        settings_.playDelayMs = 500;
    }

    // 14. Playing style and settings_.memory.
    for (auto [id, member] :
         {std::pair{PREF_PLAY_STYLE, &settings_.playStyle}, std::pair{PREF_MEMORY, &settings_.memory}}) {
        // Levels 0..2 are taken, an out-of-range level keeps the previous value, and a missing one
        // gives 1.
        if (read(id, value)) {
            const int level = decode(value[0]);
            if (level >= 0 && level <= 2)
                *member = level;
        } else {
            *member = 1;
        }
    }

    // 15. Sorting.
    if (read(PREF_SORTING, value) && value.size() >= 3) {
        // rankOrder must be 1 or -1 (else -1), suitOrder -1..1 (else 1) and trumpsToJacks 0 or 1
        // (else true); without a stored value suitOrder is 0 instead.
        const int a = decode(value[0]), b = decode(value[1]), c = decode(value[2]);
        settings_.rankOrder = a == 1 || a == -1 ? a : -1;
        settings_.suitOrder = b >= -1 && b <= 1 ? b : 1;
        settings_.trumpsToJacks = c == 0 || c == 1 ? c != 0 : true;
    } else {
        settings_.rankOrder = -1;
        settings_.suitOrder = 0;
        settings_.trumpsToJacks = true;
    }

    // This comes last, once the rules are complete, so setCurrentRules receives the final values.
    publishRules();
}

void USER_PREFS::save()
{
    // The booleans encode as '@' or 'A'; all four characters are written even though load only
    // uses the last two.
    write(PREF_COMMENTS, {encode(settings_.commentFlag0), encode(settings_.manualCut), encode(settings_.mouseOption),
                          encode(settings_.manualTrickClearing)});
    write(PREF_SOUND, flagText(settings_.sound));
    write(PREF_FULLSCREEN, flagText(settings_.fullScreen));
    write(PREF_TABLE_THEME, numberText(settings_.tableTheme));
    write(PREF_TAKE_BACK_SHORTCUT, flagText(settings_.takeBackShortcut));
    const bool knownDelay = settings_.playDelayMs == 0 || settings_.playDelayMs == 500 || settings_.playDelayMs == 1000
                            || settings_.playDelayMs == 1500;
    // A delay outside the four steps is written as an empty string; the next load reads that as
    // missing and sets 500 ms.
    write(PREF_SPEED, knownDelay ? numberText(settings_.playDelayMs / 500) : std::wstring());
    write(PREF_PLAY_STYLE, numberText(settings_.playStyle));
    write(PREF_MEMORY, numberText(settings_.memory));
    write(PREF_SORTING, {encode(settings_.rankOrder), encode(settings_.suitOrder), encode(settings_.trumpsToJacks)});
    write(PREF_RULE_SET, numberText(settings_.rules.ruleSet));
    write(PREF_RULES, encodeRules(settings_.rules));
    write(PREF_TARIFF, formatTariff(settings_.tariff));
    write(PREF_SCORING, numberText(settings_.scoring));
    write(PREF_OPTION_28, flagText(settings_.option28));
    write(PREF_ENTER_FREE_GAMES, flagText(settings_.enterFreeGames));
}

void USER_PREFS::setRuleSet(int choice) { chooseRuleSet(settings_.rules, choice); }

void USER_PREFS::deriveRuleSet() { skat::prefs::deriveRuleSet(settings_.rules); }

void USER_PREFS::applyThemeColours()
{
    // Each theme has four colours of three numbers; the mono theme shares the pub table.
    static constexpr ThemeColour mountains[4] = {{705, 999, 509}, {579, 818, 160}, {380, 544, 86}, {603, 709, 387}};
    static constexpr ThemeColour island[4] = {{991, 857, 556}, {940, 783, 423}, {470, 329, 0}, {677, 501, 82}};
    static constexpr ThemeColour pub[4] = {{908, 677, 427}, {908, 583, 235}, {380, 137, 7}, {709, 285, 35}};
    const ThemeColour* colours = settings_.tableTheme == THEME_MOUNTAINS                                   ? mountains
                                 : settings_.tableTheme == THEME_ISLAND                                    ? island
                                 : settings_.tableTheme == THEME_PUB || settings_.tableTheme == THEME_MONO ? pub
                                                                                                           : nullptr;
    // An unknown theme leaves the previous colours in place.
    if (!colours)
        return;
    for (int i = 0; i < 4; ++i)
        settings_.themeColour[i] = colours[i];
}

ThemeColour USER_PREFS::themeColours() const
{
    // Only the island theme returns a stored colour; mono and every other theme return fixed
    // triples.
    if (settings_.tableTheme == THEME_ISLAND)
        return settings_.themeColour[0];
    if (settings_.tableTheme == THEME_MONO)
        return {999, 999, 999};
    return {0, 0, 0};
}

void USER_PREFS::publishRules() const { setCurrentRules(settings_.rules); }

void USER_PREFS::setPlayerName(int index, const std::wstring& name)
{
    static constexpr int ids[4] = {PREF_NAME_SEAT_1, PREF_NAME_SEAT_2, PREF_NAME_SEAT_3, PREF_NAME_PLAYER_4};
    // Indices outside 0..3 are ignored; the name goes to the store at once rather than waiting for
    // save.
    if (index < 0 || index > 3)
        return;
    settings_.playerNames[index] = name;
    write(ids[index], name);
}

std::wstring USER_PREFS::cardSetName()
{
    std::wstring value;
    // The store is read on every call. A failed read gives the French card set name, while a
    // successful empty value is returned as it is.
    const bool ok = getValue(PREF_CARD_SET, value);
    lastAccessOk_ = ok;
    return ok ? value : skat::frenchCardSetName();
}

void USER_PREFS::setCardSetName(const std::wstring& name) { write(PREF_CARD_SET, name); }
