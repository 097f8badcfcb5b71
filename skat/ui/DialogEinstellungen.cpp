/*
 * Shows the user's preferences across the settings pages and reads them back, applying each change
 * at once. showChoices fills every control from a SettingsChoices while filling_ makes onCommand
 * ignore commands; shownChoices reads the controls back, taking the stored preference wherever a
 * radio group has no checked button. Each command and the closing run applyShownChoices, which
 * stores the choices, then publishes the rules or defers them and the computer players' style to
 * the next game while a server's game loop runs, and switches language, theme images and card set.
 * Constant tables pair radio buttons with values and check boxes with rule flags, so showing and
 * reading walk the same mapping. At a client table the rule controls stay disabled.
 */
#include "skat/ui/DialogEinstellungen.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Rules.h"
#include "skat/engine/Skattisch.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/ui/DialogImagePicker.h"
#include "skat/ui/SeatPictures.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Application.h"
#include "vordix/Bitmap.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/MessageSink.h"
#include "vordix/TextHelpers.h"

#include <algorithm>

using D = DIALOG_EINSTELLUNGEN;

namespace {

// A radio button of a group and the value it stands for.
struct RadioValue {
    // The control id of the button; value is what the preferences store for it.
    int button;
    int value;
};

// clang-format off
constexpr RadioValue THEMES[] = {{D::THEME_MOUNTAINS, 1}, {D::THEME_ISLAND, 2}, {D::THEME_PUB, 3}, {D::THEME_EMPTY, 4}};
// Values are play delays in milliseconds, e.g. SPEED_MEDIUM stands for 1000.
constexpr RadioValue SPEEDS[] = {{D::SPEED_FASTEST, 0}, {D::SPEED_FAST, 500}, {D::SPEED_MEDIUM, 1000}, {D::SPEED_SLOW, 1500}};
constexpr RadioValue STYLES[] = {{D::STYLE_DEFENSIVE, 0}, {D::STYLE_BALANCED, 1}, {D::STYLE_OFFENSIVE, 2}};
constexpr RadioValue MEMORIES[] = {{D::MEMORY_GOOD, 0}, {D::MEMORY_MEDIUM, 1}, {D::MEMORY_POOR, 2}};
// The own-rules button stands for RULESET_PUB.
constexpr RadioValue RULE_SETS[] = {{D::RULES_INTERNATIONAL, RULESET_INTERNATIONAL}, {D::RULES_FORMER, RULESET_FORMER},
                                    {D::RULES_OWN, RULESET_PUB}};
constexpr RadioValue SCORINGS[] = {{D::SCORING_CLASSIC, 0}, {D::SCORING_SEEGER_FABIAN, 1}, {D::SCORING_BIERLACHS, 2}};
// shownRules falls back to 1 when neither button is checked.
constexpr RadioValue KONTRA_VARIANTS[] = {{D::KONTRA_BEFORE_FIRST_CARD, 1}, {D::KONTRA_BEFORE_SECOND_TRICK, 2}};
// Directions as +1 and -1; SUIT_ORDERS adds 0 for the mixed order.
constexpr RadioValue RANK_ORDERS[] = {{D::RANKS_UP, 1}, {D::RANKS_DOWN, -1}};
constexpr RadioValue SUIT_ORDERS[] = {{D::SUITS_UP, 1}, {D::SUITS_DOWN, -1}, {D::SUITS_MIXED, 0}};

// The rule check boxes and the flags they show.
struct RuleBox {
    int control;
    // A pointer to member, so showRules reads rules.*flag and shownRules writes it through the
    // same table.
    bool RuleSettings::*flag;
};
// One row per rule box serves showing, reading, and re-showing after a rule command.
constexpr RuleBox RULE_BOXES[] = {
    {D::GRAND_OUVERT_36, &RuleSettings::grandOuvert36},   {D::LOST_HAND_SINGLE, &RuleSettings::lostHandSingle},
    {D::SCHNEIDER_AT_91, &RuleSettings::schneiderAt91},   {D::KONTRA_RE, &RuleSettings::kontraRe},
    {D::KONTRA_FROM_18, &RuleSettings::kontraOnlyFrom18}, {D::BOCK_ROUNDS, &RuleSettings::bockRounds},
    {D::BOCK_60, &RuleSettings::bockOn60To60},            {D::BOCK_KONTRA_LOST, &RuleSettings::bockOnLostKontra},
    {D::BOCK_KONTRA_WON, &RuleSettings::bockOnWonKontra},
    // The declarer is Schneider when the defenders took 90; the defenders
    // are when the declarer did.
    {D::BOCK_DECLARER_SCHNEIDER, &RuleSettings::bockOnDefenders90},
    {D::BOCK_DEFENDERS_SCHNEIDER, &RuleSettings::bockOnDeclarer90},
    {D::RAMSCH, &RuleSettings::ramschAfterPass},
};
// clang-format on

constexpr int KONTRA_CHOICES[] = {D::GROUP_KONTRA, D::KONTRA_BEFORE_FIRST_CARD, D::KONTRA_BEFORE_SECOND_TRICK,
                                  D::KONTRA_FROM_18};
// Enabled only while bock rounds are on, as KONTRA_CHOICES are only while Kontra and Re are on.
constexpr int BOCK_TRIGGERS[] = {D::BOCK_60, D::BOCK_KONTRA_LOST, D::BOCK_KONTRA_WON, D::BOCK_DECLARER_SCHNEIDER,
                                 D::BOCK_DEFENDERS_SCHNEIDER};

// Index i here matches index i of SettingsChoices::names and of the stored playerNames.
constexpr int NAME_CONTROLS[3] = {D::NAME_USER, D::NAME_LEFT, D::NAME_RIGHT};

template <std::size_t N>
int valueOfChecked(VORDIX_DIALOG_imp& imp, int group, const RadioValue (&buttons)[N], int fallback)
{
    // When no button of the table is checked, e.g. after checkValue unchecked the group, the
    // caller's fallback is returned.
    const int checked = imp.getCheckedButton(group);
    for (const RadioValue& b : buttons)
        if (b.button == checked)
            return b.value;
    return fallback;
}

// Checks the button of the value; no button for another value.
template <std::size_t N>
void checkValue(VORDIX_DIALOG_imp& imp, int group, const RadioValue (&buttons)[N], int value)
{
    for (const RadioValue& b : buttons)
        if (b.value == value) {
            imp.checkGroupButton(group, b.button);
            return;
        }
    // A value with no button leaves the group unchecked, and reading it back yields the fallback,
    // the stored preference: a stored play delay of 750 shows no speed checked and is read back as
    // 750.
    imp.uncheckGroup(group);
}

void setChecked(VORDIX_DIALOG_imp& imp, int control, bool checked)
{
    imp.setControlState(control, checked ? VORDIX_DIALOG::OB_CHECKED : VORDIX_DIALOG::OB_UNCHECKED);
}

void setEnabled(VORDIX_DIALOG_imp& imp, int control, bool enabled)
{
    imp.setControlState(control, enabled ? VORDIX_DIALOG::OB_ENABLED : VORDIX_DIALOG::OB_DISABLED);
}

bool programRunsEnglish()
{
    auto* factory = VORDIX_IMPLEMENTORFACTORY::instance();
    auto* application = factory ? factory->getApplication() : nullptr;
    // Without a factory or an application the text module's language decides.
    return application ? application->isEnglish() : skat::textsAreEnglish();
}

// The rules are the host's on a joined table.
bool tableTakesOwnRules(const SKATTISCH* table) { return !table || !table->isClientTable(); }

// Relies on the rule and scoring controls having consecutive ids; enableRuleControls walks the
// same range.
bool isRuleControl(int id) { return id >= D::RULES_INTERNATIONAL && id <= D::SCORING_BIERLACHS; }

} // namespace

DIALOG_EINSTELLUNGEN::DIALOG_EINSTELLUNGEN(SettingsLinks links) : VORDIX_DIALOG(FORM_ID), links_(std::move(links)) { }

DIALOG_EINSTELLUNGEN::~DIALOG_EINSTELLUNGEN() = default;

void DIALOG_EINSTELLUNGEN::open()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // Opening while already open only shows the form again.
    if (!open_) {
        // A new opening shows what is stored, not what an earlier one left.
        if (shownOnce_)
            showChoices(
                choicesFromPrefs(USER_PREFS::instance(), BILDER::instance().currentSet(), programRunsEnglish()));
        open_ = true;
    }
    imp->show();
}

void DIALOG_EINSTELLUNGEN::initDialog()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    shownOnce_ = true;
    // After a picture was picked, all three picture controls are redrawn and the owner is told.
    picker_ = std::make_unique<DIALOG_IMAGE_PICKER>(this, [this] {
        for (int id : {PICTURE_USER, PICTURE_LEFT, PICTURE_RIGHT})
            implementor()->updateControl(id);
        if (links_.pictureChanged)
            links_.pictureChanged();
    });
    imp->setToolTip(NAME_USER, skat::text(TextKey::ToolTip_opt_spieler));
    imp->setToolTip(NAME_LEFT, skat::text(TextKey::ToolTip_opt_kazzle));
    imp->setToolTip(NAME_RIGHT, skat::text(TextKey::ToolTip_opt_brummo));
    imp->setToolTip(MANUAL_CUT, skat::text(TextKey::ToolTip_opt_komment_manuell_abheben));
    imp->setToolTip(MANUAL_CLEARING, skat::text(TextKey::ToolTip_opt_komment_manuell_ablegen));
    imp->setToolTip(SOUND, skat::text(TextKey::ToolTip_opt_ton));
    // Relies on the speed buttons having consecutive ids.
    for (int id = SPEED_FASTEST; id <= SPEED_SLOW; ++id)
        imp->setToolTip(id, skat::text(TextKey::ToolTip_opt_geschwindigkeit));
    showChoices(choicesFromPrefs(USER_PREFS::instance(), BILDER::instance().currentSet(), programRunsEnglish()));
}

// ---------------------------------------------------------------- showing

void DIALOG_EINSTELLUNGEN::showChoices(const SettingsChoices& c)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // onCommand ignores commands while this is set, so a half-filled form is never applied.
    filling_ = true;
    for (int i = 0; i < 3; ++i)
        imp->setControlText(NAME_CONTROLS[i], c.names[static_cast<std::size_t>(i)]);
    // Index 1 is English; shownChoices reads the language back by the shown text, not the index.
    imp->setCurrentIndex(LANGUAGE, c.english ? 1 : 0);
    showCardSets(c.cardSet);
    setChecked(*imp, SOUND, c.sound);
    setChecked(*imp, PLAYER_COMMENTS, c.playerComments);
    setChecked(*imp, MANUAL_CUT, c.manualCut);
    setChecked(*imp, MANUAL_CLEARING, c.manualTrickClearing);
    checkValue(*imp, GROUP_THEME, THEMES, c.theme);
    checkValue(*imp, GROUP_SPEED, SPEEDS, c.playDelayMs);
    checkValue(*imp, GROUP_STYLE, STYLES, c.playStyle);
    checkValue(*imp, GROUP_MEMORY, MEMORIES, c.memory);
    showRules(c.rules, c.scoring, c.enterFreeGames);
    // The sorting texts depend on the card set, so they follow it.
    showSortingTexts(c.cardSet);
    checkValue(*imp, GROUP_RANKS, RANK_ORDERS, c.rankOrder);
    checkValue(*imp, GROUP_SUITS, SUIT_ORDERS, c.suitOrder);
    setChecked(*imp, TRUMPS_TO_JACKS, c.trumpsToJacks);
    for (int id : {PICTURE_USER, PICTURE_LEFT, PICTURE_RIGHT})
        imp->updateControl(id);
    filling_ = false;
}

void DIALOG_EINSTELLUNGEN::showCardSets(int checkedSet)
{
    const auto& imp = implementor();
    const BILDER& images = BILDER::instance();
    const int count = images.cardSetCount();
    // Only four buttons exist, starting at CARD_SET_FIRST; sets beyond four are not offered, and
    // buttons without a set are hidden.
    for (int i = 0; i < 4; ++i) {
        const int id = CARD_SET_FIRST + i;
        if (i < count) {
            imp->setGroupButtonText(GROUP_CARD_SETS, id, images.cardSetTitle(i));
            imp->setControlState(id, OB_VISIBLE);
        } else {
            imp->setControlState(id, OB_HIDDEN);
        }
    }
    // With three sets and checkedSet 3 no button matches and the group is unchecked; shownChoices
    // then keeps the current set.
    if (checkedSet >= 0 && checkedSet < std::min(count, 4))
        imp->checkGroupButton(GROUP_CARD_SETS, CARD_SET_FIRST + checkedSet);
    else
        imp->uncheckGroup(GROUP_CARD_SETS);
}

void DIALOG_EINSTELLUNGEN::showSortingTexts(int cardSet)
{
    const auto& imp = implementor();
    const BILDER& images = BILDER::instance();
    const bool german =
        cardSet >= 0 && cardSet < images.cardSetCount()
        && images.cardSets().sets()[static_cast<std::size_t>(cardSet)].name == skat::text(TextKey::Kartenset_Deutsch);
    const std::wstring& jacks = skat::text(german ? TextKey::Kartenwert_B_deutsch : TextKey::Kartenwert_Buben_deutsch);
    const std::wstring& aces = skat::text(german ? TextKey::Kartenwert_A_deutsch : TextKey::Kartenwert_A);
    static constexpr TextKey french[4] = {TextKey::Farbe_Kreuz, TextKey::Farbe_Pik, TextKey::Farbe_Herz,
                                          TextKey::Farbe_Karo};
    static constexpr TextKey germanSuits[4] = {TextKey::Farbe_Kreuz_deutsch, TextKey::Farbe_Pik_deutsch,
                                               TextKey::Farbe_Herz_deutsch, TextKey::Farbe_Karo_deutsch};
    const TextKey* suits = german ? germanSuits : french;
    auto suit = [&](int i) { return skat::text(suits[i]); };
    imp->setControlText(RANKS_CAPTION, skat::text(TextKey::Blatt));
    imp->setControlText(SUITS_CAPTION, skat::text(TextKey::Farben));
    imp->setControlText(SUITS_MIXED, skat::text(TextKey::Dialogtext_Sortiert_Bunt));
    imp->setControlText(RANKS_UP, L"7, ..., " + aces + L", " + jacks);
    imp->setControlText(RANKS_DOWN, jacks + L", " + aces + L", ..., 7");
    // The ascending order lists the suits from index 3 down to 0, the descending one from 0 up to
    // 3.
    imp->setControlText(SUITS_UP, suit(3) + L", " + suit(2) + L", " + suit(1) + L", " + suit(0));
    imp->setControlText(SUITS_DOWN, suit(0) + L", " + suit(1) + L", " + suit(2) + L", " + suit(3));
    imp->setControlText(TRUMPS_TO_JACKS, skat::formatText(TextKey::Dialogtext_Sortiert_Trumpf, {jacks}));
}

void DIALOG_EINSTELLUNGEN::showRules(const RuleSettings& rules, int scoring, bool enterFreeGames)
{
    const auto& imp = implementor();
    checkValue(*imp, GROUP_RULE_SET, RULE_SETS, rules.ruleSet);
    for (const RuleBox& box : RULE_BOXES)
        setChecked(*imp, box.control, rules.*box.flag);
    checkValue(*imp, GROUP_KONTRA, KONTRA_VARIANTS, rules.kontraVariant);
    checkValue(*imp, GROUP_SCORING, SCORINGS, scoring);
    setChecked(*imp, FREE_GAMES_ON_SHEET, enterFreeGames);
    // Which dependent boxes are enabled follows the kontraRe and bockRounds just shown.
    enableRuleControls(rules);
}

void DIALOG_EINSTELLUNGEN::enableRuleControls(const RuleSettings& rules)
{
    const auto& imp = implementor();
    // At a client table every rule and scoring control is disabled, the dependent boxes with them.
    const bool own = tableTakesOwnRules(table());
    for (int id = RULES_INTERNATIONAL; id <= SCORING_BIERLACHS; ++id)
        setEnabled(*imp, id, own);
    for (int id : KONTRA_CHOICES)
        setEnabled(*imp, id, own && rules.kontraRe);
    for (int id : BOCK_TRIGGERS)
        setEnabled(*imp, id, own && rules.bockRounds);
}

// ---------------------------------------------------------------- reading

RuleSettings DIALOG_EINSTELLUNGEN::shownRules() const
{
    const auto& imp = implementor();
    // Starts from default RuleSettings: only the flags in RULE_BOXES, kontraVariant and ruleSet
    // come from the form, other fields keep their defaults.
    RuleSettings rules;
    for (const RuleBox& box : RULE_BOXES)
        rules.*box.flag = imp->isChecked(box.control);
    rules.kontraVariant = valueOfChecked(*imp, GROUP_KONTRA, KONTRA_VARIANTS, 1);
    rules.ruleSet = valueOfChecked(*imp, GROUP_RULE_SET, RULE_SETS, RULESET_INTERNATIONAL);
    return rules;
}

SettingsChoices DIALOG_EINSTELLUNGEN::shownChoices() const
{
    SettingsChoices c;
    const auto& imp = implementor();
    if (!imp)
        return c;
    for (int i = 0; i < 3; ++i)
        c.names[static_cast<std::size_t>(i)] = imp->getControlText(NAME_CONTROLS[i]);
    const std::wstring language = imp->getControlText(LANGUAGE);
    // Both names are compared, as the list's entry may be written in either language.
    c.english = language == L"English" || language == L"Englisch";
    const int cardButton = imp->getCheckedButton(GROUP_CARD_SETS);
    // A checked id outside the card-set buttons, or none, keeps the current set.
    c.cardSet = cardButton >= CARD_SET_FIRST && cardButton <= CARD_SET_LAST ? cardButton - CARD_SET_FIRST
                                                                            : BILDER::instance().currentSet();
    const USER_PREFS& prefs = USER_PREFS::instance();
    // Each radio group falls back to the stored value, so an unchecked group changes nothing.
    c.theme = valueOfChecked(*imp, GROUP_THEME, THEMES, prefs.settings().tableTheme);
    c.playDelayMs = valueOfChecked(*imp, GROUP_SPEED, SPEEDS, prefs.settings().playDelayMs);
    c.sound = imp->isChecked(SOUND);
    c.playerComments = imp->isChecked(PLAYER_COMMENTS);
    c.manualCut = imp->isChecked(MANUAL_CUT);
    c.manualTrickClearing = imp->isChecked(MANUAL_CLEARING);
    c.playStyle = valueOfChecked(*imp, GROUP_STYLE, STYLES, prefs.settings().playStyle);
    c.memory = valueOfChecked(*imp, GROUP_MEMORY, MEMORIES, prefs.settings().memory);
    c.rules = shownRules();
    c.scoring = valueOfChecked(*imp, GROUP_SCORING, SCORINGS, prefs.settings().scoring);
    c.enterFreeGames = imp->isChecked(FREE_GAMES_ON_SHEET);
    c.rankOrder = valueOfChecked(*imp, GROUP_RANKS, RANK_ORDERS, prefs.settings().rankOrder);
    c.suitOrder = valueOfChecked(*imp, GROUP_SUITS, SUIT_ORDERS, prefs.settings().suitOrder);
    c.trumpsToJacks = imp->isChecked(TRUMPS_TO_JACKS);
    return c;
}

// ---------------------------------------------------------------- commands

void DIALOG_EINSTELLUNGEN::onCommand(int id)
{
    const auto& imp = implementor();
    // Commands raised while showChoices fills the form are dropped here.
    if (!imp || filling_)
        return;
    switch (id) {
    case CLOSE:
    // Both close the same way; onClosed applies and writes.
    case CANCEL: imp->setDone(true); return; // closing writes the preferences
    case PICTURE_USER:
    // Screen positions: 1 is the user, 2 the left, 0 the right seat, the same mapping drawControl
    // uses.
    case EDIT_USER: editPicture(1); return;
    case PICTURE_LEFT:
    case EDIT_LEFT: editPicture(2); return;
    case PICTURE_RIGHT:
    case EDIT_RIGHT: editPicture(0); return;
    // break, not return, so the free-games box still reaches applyShownChoices after the check.
    case FREE_GAMES_ON_SHEET: checkFreeGamesBox(); break;
    default: break;
    }
    if (id >= CARD_SET_FIRST && id <= CARD_SET_LAST) {
        showSortingTexts(id - CARD_SET_FIRST);
    } else if (isRuleControl(id) && tableTakesOwnRules(table())) {
        // applyRuleChoice may change the rule set and other flags, so the group and every box are
        // shown again from its result before enabling.
        RuleSettings rules = shownRules();
        applyRuleChoice(id, rules);
        checkValue(*imp, GROUP_RULE_SET, RULE_SETS, rules.ruleSet);
        for (const RuleBox& box : RULE_BOXES)
            setChecked(*imp, box.control, rules.*box.flag);
        enableRuleControls(rules);
    }
    // Every change reaches the preferences and the table at once: the
    // dialog has no cancel.
    applyShownChoices();
}

void DIALOG_EINSTELLUNGEN::checkFreeGamesBox()
{
    const auto& imp = implementor();
    // Only a server's table is checked; at a client table or with none the box stays as clicked.
    auto* table = dynamic_cast<SKATTISCH_SERVER*>(this->table());
    // Only a box just checked while the stored preference is off needs the check.
    if (!table || !imp->isChecked(FREE_GAMES_ON_SHEET) || USER_PREFS::instance().settings().enterFreeGames)
        return;
    const TableSnapshot shown(*table);
    const bool listGame = shown.modus().mode() == MODE_NEXT_OF_LIST || shown.modus().mode() == MODE_FREE_GAME;
    const bool full =
        table->isLoopRunning() && shown.modus().freeGame() && listGame && shown.sheet().rowCount() >= LISTE::MAX_GAMES;
    // The free game would go onto a sheet that has no room left.
    if (full)
        setChecked(*imp, FREE_GAMES_ON_SHEET, false);
}

void DIALOG_EINSTELLUNGEN::editPicture(int screenPosition)
{
    const auto& imp = implementor();
    if (!picker_ || !picker_->implementor() || !imp)
        return;
    picker_->setPlayer(playerAtScreenPosition(table(), seating(), screenPosition));
    // The picker stands in for this dialog while it is open; it runs
    // modally, so this dialog comes back once it is closed.
    imp->hide();
    picker_->implementor()->show();
    imp->show();
}

void DIALOG_EINSTELLUNGEN::onClosed()
{
    // However it is closed, what the pages show is kept and written.
    open_ = false;
    applyShownChoices();
    // Saved after applying, so the file holds the final values.
    USER_PREFS::instance().save();
}

// ---------------------------------------------------------------- applying

void DIALOG_EINSTELLUNGEN::restoreEmptiedNames()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    for (int i = 0; i < 3; ++i) {
        // Blanks only would show as an empty plate: no name either.
        if (!vordix::isBlank(imp->getControlText(NAME_CONTROLS[i])))
            continue;
        const std::wstring kept = USER_PREFS::instance().settings().playerNames[static_cast<std::size_t>(i)];
        imp->setControlText(NAME_CONTROLS[i], kept);
        vordix::showMessage(vordix::MessageKind::Information, skat::formatText(TextKey::Alert_Name_Leer, {kept}));
    }
}

void DIALOG_EINSTELLUNGEN::applyShownChoices()
{
    // Runs before the form is read, so a blank name is never stored.
    restoreEmptiedNames();
    USER_PREFS& prefs = USER_PREFS::instance();
    BILDER& images = BILDER::instance();
    const SettingsChoices chosen = shownChoices();
    SKATTISCH* table = this->table();
    const bool ownRules = tableTakesOwnRules(table);
    // Taken before storeChoices overwrites it, so a theme change can be seen below.
    const int oldTheme = prefs.settings().tableTheme;
    storeChoices(chosen, prefs, ownRules);
    auto* server = dynamic_cast<SKATTISCH_SERVER*>(table);
    if (ownRules) {
        // A running game is settled by the rules it started with.
        if (server && server->isLoopRunning())
            setRulesForNextGame(prefs.settings().rules);
        else
            prefs.publishRules();
    }
    // The language switches only when the chosen one differs from the running one.
    if (chosen.english != programRunsEnglish())
        skat::chooseLanguage(chosen.english);
    if (prefs.settings().tableTheme != oldTheme)
        images.loadAssistantImages();
    if (chosen.cardSet != images.currentSet())
        images.selectCardSet(chosen.cardSet);
    // The computer players take the style and memory from the next game on,
    // like the rules.
    const auto reachPlayers = [style = prefs.settings().playStyle, memory = prefs.settings().memory] {
        setComputerPlayStyle(style);
        setComputerMemory(memory);
    };
    if (server && server->isLoopRunning())
        atNextGameStart(reachPlayers);
    else
        reachPlayers();
    // The score sheet's columns carry the players' names; a network
    // evening's sheet keeps those who sat at that table.
    if (server && !server->readState([](const TableState& state) { return state.sheet.isNetworkSheet(); }))
        server->sheet().nameColumns();
    if (links_.applied)
        links_.applied();
}

// ---------------------------------------------------------------- pictures

void DIALOG_EINSTELLUNGEN::drawControl(VORDIX_ZEICHENBEREICH& area, int id)
{
    // Only the three picture controls are drawn here; any other id returns.
    const int position = id == PICTURE_USER ? 1 : id == PICTURE_LEFT ? 2 : id == PICTURE_RIGHT ? 0 : -1;
    const auto& imp = implementor();
    if (position < 0 || !imp)
        return;
    const RECTANGLE box = imp->getControlScreenPos(id);
    const PLAYER* player = playerAtScreenPosition(table(), seating(), position);
    const VORDIX_BITMAP* own = player ? player->picture() : nullptr;
    // Without a player or a loaded picture the common fallback image is drawn.
    const VORDIX_BITMAP& picture = own && own->isLoaded() ? *own : BILDER::instance().mouse();
    // Inset by one pixel on each side of the control's box.
    drawPictureInBox(picture, area, {1, 1, box.width - 2, box.height - 2});
}
