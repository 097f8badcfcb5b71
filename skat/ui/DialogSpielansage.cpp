/*
 * Drives the two announcement panels. Free functions turn the checked boxes into a SPIELART and
 * keep the level boxes consistent, and AnnouncementPanel runs them on every command. Each click
 * goes through updateBoxes (read the boxes, apply the rules, write them back), then recompute,
 * which shows the value, checks it against the bid with checkAgainstBid and lets the panel's
 * showCheck set the warning and level boxes. The bid is read from the table in initDialog and kept
 * in bid_. OK stores the selected game in game_ only when the check allows it, and closing answers
 * the table's request with game_ stripped of its level.
 */
#include "skat/ui/DialogSpielansage.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/UserActions.h"
#include "vordix/MessageSink.h"

#include <algorithm>

namespace {

constexpr int SUIT_ICON_FRENCH = 502;
constexpr int SUIT_ICON_GERMAN = 506;

// Maps a button id to a game type by its offset from the first game button, in the order clubs,
// spades, hearts, diamonds, grand, null. For example, button 66 with first 62 gives index 4, which
// is grand. Ids outside the six, including 0 for no checked button, give GAME_NONE.
GameType typeOfButton(int button, int first)
{
    static constexpr GameType types[] = {GAME_CLUBS, GAME_SPADES, GAME_HEARTS, GAME_DIAMONDS, GAME_GRAND, GAME_NULL};
    const int index = button - first;
    return index >= 0 && index < 6 ? types[index] : GAME_NONE;
}

// The bid reached, taken from the host table's record; 0 when there is no host table.
int bidOfTable()
{
    SKATTISCH* table = hostTable();
    return table ? TableSnapshot(*table).record().GEREIZT : 0;
}

// "Vorhand", "Mittelhand" or "Hinterhand" for the user's seat. The panel
// asks the declarer, who is the user (while the user plays every seat, the
// seat brought to the bottom for the announcement).
std::wstring seatWord()
{
    SKATTISCH* table = hostTable();
    if (!table)
        return L"";
    const TableSnapshot shown(*table);
    const int declarer = shown.record().declarer();
    // Without a valid declarer in the record, the local seat is placed instead.
    const int own = isValidSeat(declarer) ? declarer : shown.seating().localSeat();
    // Seats are counted from forehand modulo 3. For example, with forehand 2, seat 0 is (2 + 1) %
    // 3, which is Mittelhand.
    const int forehand = shown.modus().forehand();
    if (own == forehand)
        return skat::text(TextKey::Vorhand);
    if (own == (forehand + 1) % 3)
        return skat::text(TextKey::Mittelhand);
    return skat::text(TextKey::Hinterhand);
}

// The parts the two panels share: texts of the bid and the seat, suit
// names and pictures, and the proposal button.
void fillCommonTexts(VORDIX_DIALOG_imp& imp, int group, int firstSuit, int bidText, int seatText, int proposal, int bid)
{
    SKATTISCH* table = hostTable();
    imp.setControlText(proposal, skat::text(TextKey::Dialogtext_Vorschlag));
    const TABLE_DIALOG_HOST* host = tableDialogHost();
    // The proposal is hidden only when the game is already free and the status panel stands beside
    // the table.
    const bool besideTable = host && host->statusPanelBeside();
    // In a network game the button stays: a press says why there is no proposal.
    const bool hide = table && TableSnapshot(*table).modus().freeGame() && besideTable;
    imp.setControlState(proposal, hide ? VORDIX_DIALOG::OB_HIDDEN : VORDIX_DIALOG::OB_VISIBLE);
    // The German card set is recognised by comparing the preferred set name with its translated
    // text.
    const bool german = USER_PREFS::instance().cardSetName() == skat::text(TextKey::Kartenset_Deutsch);
    for (int i = 0; i < 4; ++i) {
        // Suit names come from GAME_CLUBS + i, so the four suit buttons must follow the order of
        // the suit game types.
        imp.setGroupButtonText(group, firstSuit + i,
                               SKAT_TEXT::instance().gameTypeName(static_cast<GameType>(GAME_CLUBS + i)));
        // Each card set's suit icons are consecutive ids from its base, one per suit.
        imp.setControlIcon(firstSuit + i, (german ? SUIT_ICON_GERMAN : SUIT_ICON_FRENCH) + i);
    }
    // A new announcement starts with no game type checked, so selectedGame gives GAME_NONE until
    // the user picks one.
    imp.uncheckGroup(group);
    imp.setControlText(bidText, skat::text(TextKey::Status_Gereiz_Wert) + L" " + std::to_wstring(bid));
    imp.setControlText(seatText, skat::text(TextKey::Dialog_Ansage_Sitzposition) + L" " + seatWord());
}

// The proposal of the computer player: allowed at this program's own table
// only; it turns the game into a free game after asking.
bool askForProposal()
{
    // Returns true only when the proposal button should disappear. With no table or a network game
    // it shows the information and refuses. A table that is not a server refuses silently.
    SKATTISCH* table = hostTable();
    if (!table || table->isNetworkGame()) {
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        return false;
    }
    auto* server = dynamic_cast<SKATTISCH_SERVER*>(table);
    if (!server)
        return false;
    server->confirmInterruption();
    // The mode is read again after the confirmation: only a table now in free game mode reports
    // the proposal action.
    if (!TableSnapshot(*table).modus().freeGame())
        return false;
    reportUserAction(UserAction::of(UserAction::SHOW_PROPOSAL));
    return true;
}

// These three helpers map a boolean onto the matching pair of toolkit control states.
void setShown(VORDIX_DIALOG_imp& imp, int id, bool shown)
{
    imp.setControlState(id, shown ? VORDIX_DIALOG::OB_VISIBLE : VORDIX_DIALOG::OB_HIDDEN);
}

void setEnabled(VORDIX_DIALOG_imp& imp, int id, bool enabled)
{
    imp.setControlState(id, enabled ? VORDIX_DIALOG::OB_ENABLED : VORDIX_DIALOG::OB_DISABLED);
}

void setChecked(VORDIX_DIALOG_imp& imp, int id, bool checked)
{
    imp.setControlState(id, checked ? VORDIX_DIALOG::OB_CHECKED : VORDIX_DIALOG::OB_UNCHECKED);
}

} // namespace

// ---------------------------------------------------------------- rules

void applySimpleLevelRules(int control, SimpleBoxes& b)
{
    using D = DIALOG_SPIEL_EINFACH;
    // The Null ouvert box belongs to null only, so any other type, or none, clears it.
    if (b.typeButton != D::NULL_GAME)
        b.nullOuvert = false;
    // The click has just checked Schneider or Schwarz. Then Schwarz forces Schneider. Any other
    // click with Schneider clear also clears Schwarz. For example, checking Schwarz alone checks
    // both, and unchecking Schneider while Schwarz is set clears both.
    const bool nowChecked = (control == D::SCHNEIDER && b.schneider) || (control == D::SCHWARZ && b.schwarz);
    if (nowChecked) {
        if (b.schwarz)
            b.schneider = true;
    } else if (!b.schneider) {
        b.schwarz = false;
    }
}

SPIELART simpleGame(const SimpleBoxes& b)
{
    // Null ignores Schneider and Schwarz and takes its win level from the ouvert box. Suit and
    // grand games always use the with-skat win level and the highest checked level.
    const GameType type = typeOfButton(b.typeButton, DIALOG_SPIEL_EINFACH::CLUBS);
    if (type == GAME_NONE)
        return SPIELART(GAME_NONE, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    if (type == GAME_NULL)
        return SPIELART(GAME_NULL, b.nullOuvert ? WIN_LEVEL_OUVERT : WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    const int level = b.schwarz ? LEVEL_SCHWARZ : b.schneider ? LEVEL_SCHNEIDER : LEVEL_NONE;
    return SPIELART(type, WIN_LEVEL_WITH_SKAT, level);
}

void applyHandLevelRules(int control, HandBoxes& b)
{
    using D = DIALOG_SPIEL_HAND;
    // A null game clears and disables all four Schneider and Schwarz boxes. Any other type, or
    // none, enables them again.
    const GameType type = typeOfButton(b.typeButton, D::CLUBS);
    const bool isNull = type == GAME_NULL;
    const bool suitOrGrand = type != GAME_NONE && !isNull;
    if (isNull) {
        b.schneider = b.schneiderAnnounced = b.schwarz = b.schwarzAnnounced = false;
        b.levelsEnabled = false;
    } else {
        b.levelsEnabled = true;
    }
    auto checkedNow = [&](int c) {
        switch (c) {
        case D::SCHNEIDER: return b.schneider;
        case D::SCHNEIDER_ANNOUNCED: return b.schneiderAnnounced;
        case D::SCHWARZ: return b.schwarz;
        case D::SCHWARZ_ANNOUNCED: return b.schwarzAnnounced;
        case D::OUVERT: return b.ouvert;
        default: return false;
        }
    };
    // The click checked one of the five contiguous boxes from SCHNEIDER to OUVERT, so the rules
    // cascade upward. In a suit or grand game, Ouvert brings Schwarz announced, which brings
    // Schwarz and Schneider announced, and each of those brings Schneider. For example, checking
    // Ouvert in grand checks all five.
    if (control >= D::SCHNEIDER && control <= D::OUVERT && checkedNow(control)) {
        if (b.ouvert && suitOrGrand)
            b.schwarzAnnounced = true;
        if (b.schwarzAnnounced)
            b.schwarz = b.schneiderAnnounced = true;
        if (b.schneiderAnnounced)
            b.schneider = true;
        if (b.schwarz)
            b.schneider = true;
    } else {
        // Any other click, whether an uncheck or a type button, cascades downward. For example,
        // unchecking Schneider in an ouvert grand clears Schneider announced and Schwarz, then
        // Schwarz announced, and finally Ouvert.
        if (!b.schneider)
            b.schneiderAnnounced = b.schwarz = false;
        if (!b.schwarz)
            b.schwarzAnnounced = false;
        if (!b.schneiderAnnounced)
            b.schwarzAnnounced = false;
        if (!b.schwarzAnnounced && suitOrGrand)
            b.ouvert = false;
    }
}

SPIELART handGame(const HandBoxes& b)
{
    GameType type = typeOfButton(b.typeButton, DIALOG_SPIEL_HAND::CLUBS);
    if (type == GAME_NONE)
        return SPIELART(GAME_NONE, WIN_LEVEL_HAND, LEVEL_NONE);
    // Later tests override earlier ones, so the highest checked box wins: ouvert over Schwarz
    // announced, over Schneider announced, over plain hand.
    int winLevel = WIN_LEVEL_HAND;
    if (b.schneiderAnnounced)
        winLevel = WIN_LEVEL_SCHNEIDER_ANNOUNCED;
    if (b.schwarzAnnounced)
        winLevel = WIN_LEVEL_SCHWARZ_ANNOUNCED;
    if (b.ouvert)
        winLevel = WIN_LEVEL_OUVERT_HAND;
    int level = LEVEL_NONE;
    if (type != GAME_NULL)
        level = b.schwarz ? LEVEL_SCHWARZ : b.schneider ? LEVEL_SCHNEIDER : LEVEL_NONE;
    // Grand with ouvert is announced as its own type, GAME_GRAND_OUVERT.
    if (type == GAME_GRAND && b.ouvert)
        type = GAME_GRAND_OUVERT;
    return SPIELART(type, winLevel, level);
}

BidCheck checkAgainstBid(const SPIELART& game, int matadors, int bid, int highestValue)
{
    BidCheck check;
    // With no game the default check has okEnabled false, so OK stays disabled until a type is
    // chosen.
    if (game.SPIEL_TYP == GAME_NONE)
        return check;
    check.value = game.gameValue(matadors);
    check.belowBid = check.value < bid;
    check.noGameReaches = highestValue < bid;
    // For example, with bid 30, value 24 and highest 48, the game is below the bid and OK is
    // disabled. With highest 24 no game reaches the bid, so OK is enabled for the overbid game.
    check.okEnabled = !check.belowBid || check.noGameReaches;
    return check;
}

SPIELART announcedForm(const SPIELART& game) { return SPIELART(game.SPIEL_TYP, game.GEWINN_STUFE, LEVEL_NONE); }

// ---------------------------------------------------------------- both panels

AnnouncementPanel::AnnouncementPanel(VORDIX_FENSTER* parent, int formId, const Controls& controls, const Answer& answer)
    : DIALOG_REIZWERTE_BASE(parent, formId)
    , controls_(controls)
    , answer_(answer)
{
}

// Unregisters the panel from the table dialogs so that no stale pointer stays behind.
AnnouncementPanel::~AnnouncementPanel() { forgetTableDialog(this); }

void AnnouncementPanel::initDialog()
{
    // Registered as the active table dialog even when it has no implementor.
    activeTableDialog = this;
    const auto& imp = implementor();
    if (!imp)
        return;
    // The bid is read once here and serves every check until the next initialisation.
    bid_ = bidOfTable();
    fillCommonTexts(*imp, controls_.group, controls_.firstSuit, controls_.bidText, controls_.seatText,
                    controls_.proposal, bid_);
    // The boxes are reset before recompute, so the first value and check reflect a panel with
    // nothing checked.
    resetBoxes(*imp);
    recompute();
}

void AnnouncementPanel::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // Boxes are made consistent and the check redone before the command is handled, so the OK
    // branch below sees the state after this click.
    updateBoxes(controlId);
    recompute();
    if (controlId == controls_.help) {
        showHelp(HelpPage::Rules);
    } else if (controlId == controls_.proposal) {
        if (askForProposal())
            setShown(*imp, controls_.proposal, false);
    } else if (controlId == controls_.back) {
        // Back ends the panel without touching game_; onClosed passes the back flag with the game
        // stored so far.
        imp->setDone(true);
    } else if (controlId == controls_.ok) {
        // Only a game the check allows is announced, however OK was reached.
        const SPIELART game = selectedGame();
        // The check is repeated here rather than trusting the enabled state of OK.
        if (checkOf(game).okEnabled) {
            game_ = game;
            imp->setDone(true);
        }
    }
}

void AnnouncementPanel::onClosed()
{
    const auto& imp = implementor();
    // Without an implementor the result is 0, which counts as not answered.
    const int result = imp ? imp->resultId() : 0;
    // Closed by its frame (or Escape) the panel announces the game it holds:
    // the last one confirmed, or the initial one.
    const bool answered = result > 0;
    answerOnClose(*this, answer_.request, answersSerial_, answered,
                  [&] { return UserAction::withGame(answer_.action, announcedForm(game_), result == controls_.back); });
}

void AnnouncementPanel::recompute()
{
    // Nothing is shown before the window exists.
    if (!windowExists())
        return;
    VORDIX_DIALOG_imp& imp = *implementor();
    const SPIELART game = selectedGame();
    // Matadors depend on the game type, so they are recounted for each selection.
    const int matadors = matadorsFor(game.SPIEL_TYP);
    imp.setControlText(controls_.valueText, game.SPIEL_TYP == GAME_NONE ? L"" : game.descriptionText(matadors));
    const BidCheck check = checkOf(game);
    setEnabled(imp, controls_.ok, check.okEnabled);
    showCheck(imp, game, check);
    if (game.SPIEL_TYP != GAME_NONE)
        resortPlayerHand(game.SPIEL_TYP == GAME_GRAND_OUVERT ? GAME_GRAND : game.SPIEL_TYP);
}

int AnnouncementPanel::highestValue() const
{
    int highest = 0;
    // Tries the highest form the panel offers for each of the six game buttons, firstSuit to
    // firstSuit + 5, and keeps the largest value.
    for (int button = controls_.firstSuit; button < controls_.firstSuit + 6; ++button) {
        const SPIELART game = highestGameOf(button);
        highest = std::max(highest, game.gameValue(matadorsFor(game.SPIEL_TYP)));
    }
    return highest;
}

BidCheck AnnouncementPanel::checkOf(const SPIELART& game) const
{
    return checkAgainstBid(game, matadorsFor(game.SPIEL_TYP), bid_, highestValue());
}

int AnnouncementPanel::checkedTypeButton(VORDIX_DIALOG_imp& imp) const
{
    const int checked = imp.getCheckedButton(controls_.group);
    // Any checked id outside the six game buttons reports as 0, which typeOfButton maps to
    // GAME_NONE.
    return checked >= controls_.firstSuit && checked < controls_.firstSuit + 6 ? checked : 0;
}

// ---------------------------------------------------------------- after the skat

DIALOG_SPIEL_EINFACH::DIALOG_SPIEL_EINFACH(VORDIX_FENSTER* parent)
    : AnnouncementPanel(parent, FORM_ID,
                        {OK, GROUP, CLUBS, VALUE_TEXT, PROPOSAL, HELP, WARNING, PUT_AWAY_AGAIN, BID_TEXT, SEAT_TEXT},
                        {REQUEST_ANNOUNCE, UserAction::ANNOUNCE})
{
}

SimpleBoxes DIALOG_SPIEL_EINFACH::readBoxes() const
{
    SimpleBoxes b;
    const auto& imp = implementor();
    // Without an implementor the boxes stay at their defaults, which means no game.
    if (!imp)
        return b;
    b.typeButton = checkedTypeButton(*imp);
    b.nullOuvert = imp->isChecked(NULL_OUVERT);
    b.schneider = imp->isChecked(SCHNEIDER);
    b.schwarz = imp->isChecked(SCHWARZ);
    return b;
}

void DIALOG_SPIEL_EINFACH::writeBoxes(const SimpleBoxes& b)
{
    VORDIX_DIALOG_imp& imp = *implementor();
    // The Null ouvert box is shown, and enabled, only while null is the checked type. Its checked
    // state is still written when hidden, and the rules have already cleared it by then.
    const bool isNull = b.typeButton == NULL_GAME;
    setShown(imp, NULL_OUVERT, isNull);
    if (isNull)
        setEnabled(imp, NULL_OUVERT, true);
    setChecked(imp, NULL_OUVERT, b.nullOuvert);
    setChecked(imp, SCHNEIDER, b.schneider);
    setChecked(imp, SCHWARZ, b.schwarz);
}

SPIELART DIALOG_SPIEL_EINFACH::selectedGame() const { return simpleGame(readBoxes()); }

SPIELART DIALOG_SPIEL_EINFACH::highestGameOf(int typeButton) const
{
    SimpleBoxes boxes;
    boxes.typeButton = typeButton;
    // With every box checked, null becomes null ouvert and suits or grand become Schwarz, the
    // highest forms this panel offers.
    boxes.nullOuvert = boxes.schneider = boxes.schwarz = true;
    return simpleGame(boxes);
}

void DIALOG_SPIEL_EINFACH::resetBoxes(VORDIX_DIALOG_imp& imp)
{
    // The level boxes start hidden and cleared; showCheck shows them when they become relevant.
    setShown(imp, NULL_OUVERT, false);
    for (int id : {SCHNEIDER, SCHWARZ}) {
        setShown(imp, id, false);
        setChecked(imp, id, false);
    }
}

void DIALOG_SPIEL_EINFACH::updateBoxes(int controlId)
{
    SimpleBoxes boxes = readBoxes();
    applySimpleLevelRules(controlId, boxes);
    writeBoxes(boxes);
}

void DIALOG_SPIEL_EINFACH::showCheck(VORDIX_DIALOG_imp& imp, const SPIELART& game, const BidCheck& check)
{
    // The form's warning asks for a higher level or another game; when no
    // game reaches the bid it says instead that the game is lost as overbid.
    // What the label shows unless it is the note this panel put there is the
    // form's own text (in the language it was last translated to).
    if (std::wstring shown = imp.getControlText(WARNING); shown != noteShown_)
        formWarning_ = std::move(shown);
    // The note is remembered before it is written, so the next call can tell it apart from the
    // form's own text.
    noteShown_ = check.noGameReaches ? skat::text(TextKey::Warnung_Kein_Spiel_erreicht_Reizwert) : std::wstring();
    imp.setControlText(WARNING, check.noGameReaches ? noteShown_ : formWarning_);
    // The warning is visible only while the game is below the bid.
    setShown(imp, WARNING, check.belowBid);
    // A suit or grand game below the bid may count on Schneider or Schwarz.
    const bool levels =
        game.SPIEL_TYP != GAME_NONE && game.SPIEL_TYP != GAME_NULL && (check.belowBid || game.STUFE != LEVEL_NONE);
    setShown(imp, SCHNEIDER, levels);
    setShown(imp, SCHWARZ, levels);
    // With no game, any leftover Schneider and Schwarz checks are cleared.
    if (game.SPIEL_TYP == GAME_NONE) {
        setChecked(imp, SCHNEIDER, false);
        setChecked(imp, SCHWARZ, false);
    }
}

// ---------------------------------------------------------------- hand game

DIALOG_SPIEL_HAND::DIALOG_SPIEL_HAND(VORDIX_FENSTER* parent)
    : AnnouncementPanel(parent, FORM_ID,
                        {OK, GROUP, CLUBS, VALUE_TEXT, PROPOSAL, HELP, WARNING, TAKE_SKAT, BID_TEXT, SEAT_TEXT},
                        {REQUEST_ANNOUNCE_HAND, UserAction::ANNOUNCE_HAND})
{
}

HandBoxes DIALOG_SPIEL_HAND::readBoxes() const
{
    HandBoxes b;
    const auto& imp = implementor();
    if (!imp)
        return b;
    b.typeButton = checkedTypeButton(*imp);
    b.schneider = imp->isChecked(SCHNEIDER);
    b.schneiderAnnounced = imp->isChecked(SCHNEIDER_ANNOUNCED);
    b.schwarz = imp->isChecked(SCHWARZ);
    b.schwarzAnnounced = imp->isChecked(SCHWARZ_ANNOUNCED);
    b.ouvert = imp->isChecked(OUVERT);
    return b;
}

void DIALOG_SPIEL_HAND::writeBoxes(const HandBoxes& b)
{
    VORDIX_DIALOG_imp& imp = *implementor();
    setChecked(imp, SCHNEIDER, b.schneider);
    setChecked(imp, SCHNEIDER_ANNOUNCED, b.schneiderAnnounced);
    setChecked(imp, SCHWARZ, b.schwarz);
    setChecked(imp, SCHWARZ_ANNOUNCED, b.schwarzAnnounced);
    setChecked(imp, OUVERT, b.ouvert);
    for (int id : {SCHNEIDER, SCHNEIDER_ANNOUNCED, SCHWARZ, SCHWARZ_ANNOUNCED})
        setEnabled(imp, id, b.levelsEnabled);
}

SPIELART DIALOG_SPIEL_HAND::selectedGame() const { return handGame(readBoxes()); }

SPIELART DIALOG_SPIEL_HAND::highestGameOf(int typeButton) const
{
    HandBoxes boxes;
    boxes.typeButton = typeButton;
    boxes.ouvert = true;
    applyHandLevelRules(OUVERT, boxes);
    return handGame(boxes);
}

void DIALOG_SPIEL_HAND::resetBoxes(VORDIX_DIALOG_imp& imp)
{
    for (int id : {SCHNEIDER, SCHNEIDER_ANNOUNCED, SCHWARZ, SCHWARZ_ANNOUNCED, OUVERT}) {
        setChecked(imp, id, false);
        setEnabled(imp, id, true);
    }
}

void DIALOG_SPIEL_HAND::updateBoxes(int controlId)
{
    HandBoxes boxes = readBoxes();
    applyHandLevelRules(controlId, boxes);
    writeBoxes(boxes);
}

void DIALOG_SPIEL_HAND::showCheck(VORDIX_DIALOG_imp& imp, const SPIELART& game, const BidCheck& check)
{
    // A game below the bid always warns, using the overbid note when no game of the panel reaches
    // the bid.
    if (check.belowBid) {
        imp.setControlText(WARNING, skat::text(check.noGameReaches ? TextKey::Warnung_Kein_Spiel_erreicht_Reizwert
                                                                   : TextKey::Warnung_Spielwert_unter_Reizwert));
        setShown(imp, WARNING, true);
    } else if (check.okEnabled && game.GEWINN_STUFE == WIN_LEVEL_OUVERT_HAND && game.SPIEL_TYP != GAME_NULL) {
        imp.setControlText(WARNING, skat::text(TextKey::Warnung_Offene_Spiele_Alle_Stiche));
        setShown(imp, WARNING, true);
    } else {
        setShown(imp, WARNING, false);
    }
}
