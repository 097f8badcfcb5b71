/*
 * Works out and shows what a hand is worth. The base keeps the hand and the skat; setHand and
 * setHandAndSkat store them and call the subclass's recompute. In the calculator, recompute turns
 * the boxes into a SPIELART, describes it with its matadors counted over hand plus skat, and asks
 * the main window to re-sort the user's hand for that game type. Each click on the calculator runs
 * readBoxes, then applyCalculatorRules on a plain CalculatorBoxes, then writeBoxes and recompute,
 * so the rules and calculatorGame work on values with no window behind them.
 */
#include "skat/ui/DialogReizwerte.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Einblatt.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/UserActions.h"
#include "vordix/MessageSink.h"

#include <cstdlib>
#include <string>

namespace {

// Base icon ids: nameSuits adds the suit's index 0..3, so the French clubs icon is 502 and the
// German diamonds icon is 509.
constexpr int SUIT_ICON_FRENCH = 502;
constexpr int SUIT_ICON_GERMAN = 506;

} // namespace

// ---------------------------------------------------------------- base

DIALOG_REIZWERTE_BASE::DIALOG_REIZWERTE_BASE() : VORDIX_DIALOG(CALCULATOR_FORM) { }

DIALOG_REIZWERTE_BASE::DIALOG_REIZWERTE_BASE(VORDIX_FENSTER* parent, int formId) : VORDIX_DIALOG(parent, formId) { }

bool DIALOG_REIZWERTE_BASE::windowExists() const { return implementor() != nullptr; }

void DIALOG_REIZWERTE_BASE::setHand(CardSet hand)
{
    hand_ = hand;
    // The skat is cleared so that one kept from an earlier setHandAndSkat is not counted into the
    // matadors.
    skat_.clear();
    recompute();
}

void DIALOG_REIZWERTE_BASE::setHandAndSkat(CardSet hand, const SKAT& skat)
{
    hand_ = hand;
    skat_ = skat;
    recompute();
}

int DIALOG_REIZWERTE_BASE::matadorsFor(GameType type) const
{
    // Hand and skat are joined before EINBLATT sees them, so a jack lying in the skat counts as a
    // matador.
    const EINBLATT cards(hand_ | skat_.cardSet());
    if (type == GAME_GRAND || type == GAME_GRAND_OUVERT)
        return cards.spitzenGrand();
    // Relies on the four suit games being contiguous in GameType; null, Ramsch and no game fall
    // through to 0.
    if (type >= GAME_CLUBS && type <= GAME_DIAMONDS)
        return cards.spitzen(trumpSuit(type));
    return 0;
}

void DIALOG_REIZWERTE_BASE::spitzenText(const SPIELART& game, std::wstring& text) const
{
    const int spitzen = matadorsFor(game.SPIEL_TYP);
    // With no matadors a fixed sentence stands in for the whole "with/without n" text.
    if (spitzen == 0) {
        text = skat::text(TextKey::Reizwertberechnung_Null);
        return;
    }
    text = skat::formatText(TextKey::Reizwertberechnung_Spielart, {SKAT_TEXT::instance().gameTypeName(game.SPIEL_TYP)});
    text += L" ";
    // The sign picks the word and the magnitude the count: 3 reads "mit 3 Spitzen", -1 reads "ohne
    // Spitze", -2 reads "ohne 2 Spitzen".
    text += skat::text(spitzen >= 1 ? TextKey::Reizwertberechnung_mit : TextKey::Reizwertberechnung_ohne);
    text += L" ";
    if (std::abs(spitzen) == 1) {
        text += skat::text(TextKey::Reizwertberechnung_Spitze);
    } else {
        text += std::to_wstring(std::abs(spitzen)) + L" ";
        text += skat::text(TextKey::Reizwertberechnung_Spitzen);
    }
}

void DIALOG_REIZWERTE_BASE::describeGame(const SPIELART& game, std::wstring& description, std::wstring& spitzen) const
{
    // One matador count feeds both the description and the matador sentence, so the two always
    // agree.
    description = game.descriptionText(matadorsFor(game.SPIEL_TYP));
    spitzenText(game, spitzen);
}

void DIALOG_REIZWERTE_BASE::resortPlayerHand(GameType type) const
{
    // Nothing is sorted without a game type, or while the dialog is hidden or has no window.
    if (type == GAME_NONE || !windowExists() || !implementor()->isShown())
        return;
    SPIELART game;
    game.SPIEL_TYP = type;
    reportUserAction(UserAction::withGame(UserAction::SORT_HAND, game));
}

// ---------------------------------------------------------------- rules

void applyCalculatorRules(int c, CalculatorBoxes& b)
{
    using K = DIALOG_REIZWERTE_KALKULATOR;
    // First what may be used: announced levels need Hand, null has no Schneider or Schwarz, ouvert
    // needs Hand except in null. A box that may not be used is unchecked here, so it cannot imply
    // anything below.
    const bool isNull = b.typeButton == K::NULL_GAME;
    // What may be used.
    b.schneiderAnnouncedEnabled = b.schwarzAnnouncedEnabled = !isNull && b.hand;
    if (!b.schneiderAnnouncedEnabled)
        b.schneiderAnnounced = b.schwarzAnnounced = false;
    b.schneiderEnabled = b.schwarzEnabled = !isNull;
    if (isNull)
        b.schneider = b.schwarz = false;
    b.ouvertEnabled = b.hand || isNull;
    if (!b.ouvertEnabled)
        b.ouvert = false;

    auto checkedNow = [&](int control) {
        switch (control) {
        case K::SCHNEIDER: return b.schneider;
        case K::SCHNEIDER_ANNOUNCED: return b.schneiderAnnounced;
        case K::SCHWARZ: return b.schwarz;
        case K::SCHWARZ_ANNOUNCED: return b.schwarzAnnounced;
        case K::OUVERT: return b.ouvert;
        default: return false;
        }
    };
    // Only a click that has just ticked a level box adds levels. The ifs run from the top level
    // down, and each sets what the next one reads: ouvert in a suit game gives Schwarz announced,
    // that gives Schwarz and Schneider announced, and that gives Schneider and Hand.
    if (c >= K::SCHNEIDER && c <= K::OUVERT && checkedNow(c)) {
        // A level brings the levels below it.
        if (b.ouvert && !isNull)
            b.schwarzAnnounced = true;
        if (b.schwarzAnnounced)
            b.schwarz = b.schneiderAnnounced = true;
        if (b.schneiderAnnounced)
            b.schneider = b.hand = true;
        if (b.schwarz)
            b.schneider = true;
    } else {
        // With Hand ticked the levels start again from the plain hand game:
        // Schneider goes, and what rests on it.
        if (b.hand)
            b.schneider = false;
        // A level without its base goes.
        if (!b.schneider)
            b.schneiderAnnounced = b.schwarz = false;
        // Each check reads what the one before may have cleared: unticking Schneider drops
        // Schneider announced and Schwarz, then Schwarz announced, then ouvert outside null.
        if (!b.schwarz)
            b.schwarzAnnounced = false;
        if (!b.schneiderAnnounced)
            b.schwarzAnnounced = false;
        if (!b.schwarzAnnounced && !isNull)
            b.ouvert = false;
    }
}

SPIELART calculatorGame(const CalculatorBoxes& b)
{
    using K = DIALOG_REIZWERTE_KALKULATOR;
    // Indexed by button id minus CLUBS, so the order must follow the buttons 371..376; any other
    // index gives GAME_NONE.
    static constexpr GameType types[] = {GAME_CLUBS, GAME_SPADES, GAME_HEARTS, GAME_DIAMONDS, GAME_GRAND, GAME_NULL};
    const int index = b.typeButton - K::CLUBS;
    SPIELART game(index >= 0 && index < 6 ? types[index] : GAME_NONE, WIN_LEVEL_WITH_SKAT, LEVEL_NONE);
    // Each later level overwrites the one before, so the highest ticked one wins: Hand with
    // Schneider announced gives WIN_LEVEL_SCHNEIDER_ANNOUNCED.
    if (b.hand)
        game.GEWINN_STUFE = WIN_LEVEL_HAND;
    if (b.schneiderAnnounced)
        game.GEWINN_STUFE = WIN_LEVEL_SCHNEIDER_ANNOUNCED;
    if (b.schwarzAnnounced)
        game.GEWINN_STUFE = WIN_LEVEL_SCHWARZ_ANNOUNCED;
    if (b.ouvert) {
        // Null keeps ouvert with and without Hand apart; every other ouvert is an ouvert hand
        // game.
        if (game.SPIEL_TYP == GAME_NULL)
            game.GEWINN_STUFE = game.GEWINN_STUFE == WIN_LEVEL_HAND ? WIN_LEVEL_OUVERT_HAND : WIN_LEVEL_OUVERT;
        else
            game.GEWINN_STUFE = WIN_LEVEL_OUVERT_HAND;
    }
    if (b.schneider)
        game.STUFE = LEVEL_SCHNEIDER;
    if (b.schwarz)
        game.STUFE = LEVEL_SCHWARZ;
    // Grand ouvert becomes a type of its own; recompute maps it back to grand before sorting the
    // hand.
    if (game.SPIEL_TYP == GAME_GRAND && game.GEWINN_STUFE == WIN_LEVEL_OUVERT_HAND)
        game.SPIEL_TYP = GAME_GRAND_OUVERT;
    return game;
}

// ---------------------------------------------------------------- calculator

CalculatorBoxes DIALOG_REIZWERTE_KALKULATOR::readBoxes() const
{
    CalculatorBoxes b;
    const auto& imp = implementor();
    if (!imp)
        return b;
    const int checked = imp->getCheckedButton(GROUP);
    // With no game button checked, or an id outside 371..376, the boxes read as clubs.
    b.typeButton = checked >= CLUBS && checked <= NULL_GAME ? checked : CLUBS;
    b.hand = imp->isChecked(HAND);
    b.schneider = imp->isChecked(SCHNEIDER);
    b.schneiderAnnounced = imp->isChecked(SCHNEIDER_ANNOUNCED);
    b.schwarz = imp->isChecked(SCHWARZ);
    b.schwarzAnnounced = imp->isChecked(SCHWARZ_ANNOUNCED);
    b.ouvert = imp->isChecked(OUVERT);
    return b;
}

void DIALOG_REIZWERTE_KALKULATOR::writeBoxes(const CalculatorBoxes& b)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    auto set = [&](int id, bool checked, bool enabled) {
        // Check state and enabled state are two separate setControlState calls for each box.
        imp->setControlState(id, checked ? OB_CHECKED : OB_UNCHECKED);
        imp->setControlState(id, enabled ? OB_ENABLED : OB_DISABLED);
    };
    set(HAND, b.hand, true);
    set(SCHNEIDER, b.schneider, b.schneiderEnabled);
    set(SCHNEIDER_ANNOUNCED, b.schneiderAnnounced, b.schneiderAnnouncedEnabled);
    set(SCHWARZ, b.schwarz, b.schwarzEnabled);
    set(SCHWARZ_ANNOUNCED, b.schwarzAnnounced, b.schwarzAnnouncedEnabled);
    set(OUVERT, b.ouvert, b.ouvertEnabled);
}

void DIALOG_REIZWERTE_KALKULATOR::initDialog()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // Starts as the CalculatorBoxes defaults stand: clubs, with both announced levels and ouvert
    // not usable.
    imp->checkGroupButton(GROUP, CLUBS);
    for (int id : {SCHNEIDER_ANNOUNCED, SCHWARZ_ANNOUNCED, OUVERT})
        imp->setControlState(id, OB_DISABLED);
    nameSuits();
    recompute();
    imp->setToolTip(NULL_GAME, skat::text(TextKey::ToolTip_rwk_null));
    imp->setToolTip(HAND, skat::text(TextKey::ToolTip_rwk_hand));
    imp->setToolTip(SCHNEIDER, skat::text(TextKey::ToolTip_rwk_schneider));
    imp->setToolTip(SCHWARZ, skat::text(TextKey::ToolTip_rwk_schwarz));
    imp->setToolTip(SCHNEIDER_ANNOUNCED, skat::text(TextKey::ToolTip_rwk_sn_ang));
    imp->setToolTip(SCHWARZ_ANNOUNCED, skat::text(TextKey::ToolTip_rwk_sw_ang));
    imp->setToolTip(OUVERT, skat::text(TextKey::ToolTip_rwk_offen));
}

void DIALOG_REIZWERTE_KALKULATOR::nameSuits()
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // Each suit's id names its button and its row of the overview table.
    const bool german = USER_PREFS::instance().cardSetName() == skat::text(TextKey::Kartenset_Deutsch);
    for (int i = 0; i < 4; ++i) {
        // Needs both the button ids and the GameType values of the four suits to be contiguous and
        // in the same order.
        imp->setControlText(CLUBS + i, SKAT_TEXT::instance().gameTypeName(static_cast<GameType>(GAME_CLUBS + i)));
        imp->setControlIcon(CLUBS + i, (german ? SUIT_ICON_GERMAN : SUIT_ICON_FRENCH) + i);
    }
}

void DIALOG_REIZWERTE_KALKULATOR::onCommand(int c)
{
    // The help opens at a joined table too.
    if (c == HELP) {
        showHelp(HelpPage::GameValues);
        return;
    }
    // A joined network table has no calculator of its own; its proposal is
    // refused with a word why.
    SKATTISCH* table = hostTable();
    // At a client table every other command returns here, so the boxes stay exactly as clicked.
    if (table && table->isClientTable()) {
        if (c == PROPOSAL)
            vordix::showMessage(vordix::MessageKind::Information,
                                skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        return;
    }
    // The rules are applied before recompute, so the text and the sorted hand follow the corrected
    // boxes, not the raw click.
    CalculatorBoxes boxes = readBoxes();
    applyCalculatorRules(c, boxes);
    writeBoxes(boxes);
    recompute();
    if (c == PROPOSAL) {
        // At any network table, host included, the boxes are still updated but no proposal is
        // made.
        if (table && table->isNetworkGame()) {
            vordix::showMessage(vordix::MessageKind::Information,
                                skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
            return;
        }
        // With no game at the table there is nothing to propose and no game
        // that could become free: nobody is asked.
        auto* server = dynamic_cast<SKATTISCH_SERVER*>(table);
        // The cast gives null when there is no table or the table is not the server's.
        if (!server || server->currentIndex() == STATE_NONE)
            return;
        // The snapshot below is taken after this call, so the hint depends on what the user chose
        // here.
        server->confirmInterruption();
        // Hints only in a free game: a user who keeps the game on the sheet
        // gets none.
        if (TableSnapshot(*server).modus().freeGame())
            reportUserAction(UserAction::of(UserAction::SHOW_PROPOSAL));
    }
}

void DIALOG_REIZWERTE_KALKULATOR::recompute()
{
    if (!windowExists())
        return;
    const auto& imp = implementor();
    game_ = calculatorGame(readBoxes());
    std::wstring description;
    std::wstring spitzen;
    describeGame(game_, description, spitzen);
    const int cards = ::cardCount(hand_ | skat_.cardSet());
    // Hand plus skat: 0 cards shows one notice, 1..9 (no full hand yet) another, and in both cases
    // the matador line is emptied.
    if (cards == 0) {
        imp->setControlText(CALCULATION_TEXT, skat::text(TextKey::Dialog_rwk_Keine_Karten));
        imp->setControlText(SPITZEN_TEXT, L"");
    } else if (cards < 10) {
        imp->setControlText(CALCULATION_TEXT, skat::text(TextKey::Dialog_rwk_Kein_Blatt));
        imp->setControlText(SPITZEN_TEXT, L"");
    } else {
        imp->setControlText(CALCULATION_TEXT, description);
        imp->setControlText(SPITZEN_TEXT, spitzen);
    }
    resortPlayerHand(game_.SPIEL_TYP == GAME_GRAND_OUVERT ? GAME_GRAND : game_.SPIEL_TYP);
}
