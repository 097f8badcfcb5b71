/*
 * Copies the stored settings into a SettingsChoices value for the settings dialog and writes the
 * dialog's choices back; a rule-set control can reset the rules before they are derived again.
 */
#include "skat/ui/SettingsChoices.h"

#include "skat/app/UserPrefs.h"
#include "vordix/TextHelpers.h"

SettingsChoices choicesFromPrefs(const USER_PREFS& prefs, int cardSet, bool english)
{
    SettingsChoices c;
    for (int i = 0; i < 3; ++i)
        c.names[static_cast<std::size_t>(i)] = prefs.settings().playerNames[static_cast<std::size_t>(i)];
    c.english = english;
    c.cardSet = cardSet;
    c.theme = prefs.settings().tableTheme;
    c.playDelayMs = prefs.settings().playDelayMs;
    c.sound = prefs.settings().sound;
    // The player comments choice lives in the prefs' mouseOption field; storeChoices writes it
    // back there.
    c.playerComments = prefs.settings().mouseOption;
    c.manualCut = prefs.settings().manualCut;
    c.manualTrickClearing = prefs.settings().manualTrickClearing;
    c.playStyle = prefs.settings().playStyle;
    c.memory = prefs.settings().memory;
    c.rules = prefs.settings().rules;
    c.scoring = prefs.settings().scoring;
    c.enterFreeGames = prefs.settings().enterFreeGames;
    c.rankOrder = prefs.settings().rankOrder;
    c.suitOrder = prefs.settings().suitOrder;
    c.trumpsToJacks = prefs.settings().trumpsToJacks;
    return c;
}

void storeChoices(const SettingsChoices& c, USER_PREFS& prefs, bool withRules)
{
    for (int i = 0; i < 3; ++i) {
        const std::wstring& name = c.names[static_cast<std::size_t>(i)];
        // A blank name is never stored, so clearing a field keeps the old name; an unchanged name
        // skips the setter.
        if (!vordix::isBlank(name) && name != prefs.settings().playerNames[static_cast<std::size_t>(i)])
            prefs.setPlayerName(i, name);
    }
    USER_PREFS::Settings settings = prefs.settings();
    // Compared before the copy is overwritten, so the theme colours are reapplied only when the
    // theme really changed.
    const bool newTheme = c.theme != settings.tableTheme;
    settings.tableTheme = c.theme;
    settings.playDelayMs = c.playDelayMs;
    settings.sound = c.sound;
    settings.mouseOption = c.playerComments;
    settings.manualCut = c.manualCut;
    settings.manualTrickClearing = c.manualTrickClearing;
    settings.playStyle = c.playStyle;
    settings.memory = c.memory;
    settings.rankOrder = c.rankOrder;
    settings.suitOrder = c.suitOrder;
    settings.trumpsToJacks = c.trumpsToJacks;
    // Without withRules the stored rules, scoring and free-game entry stay as they were, whatever
    // the choices hold.
    if (withRules) {
        settings.rules = c.rules;
        settings.scoring = c.scoring;
        settings.enterFreeGames = c.enterFreeGames;
    }
    prefs.setSettings(settings);
    if (newTheme)
        prefs.applyThemeColours();
}

void applyRuleChoice(int controlId, RuleSettings& rules)
{
    constexpr int INTERNATIONAL_RULES = 338;
    constexpr int FORMER_RULES = 339;
    if (controlId == INTERNATIONAL_RULES)
        skat::prefs::chooseRuleSet(rules, RULESET_INTERNATIONAL);
    else if (controlId == FORMER_RULES)
        skat::prefs::chooseRuleSet(rules, RULESET_FORMER);
    // Runs for every control id, so the rules are derived again even when no rule set was chosen.
    skat::prefs::deriveRuleSet(rules);
}
