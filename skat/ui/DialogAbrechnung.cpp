/*
 * Builds the texts of the end-of-game settlement panel and runs the two end-of-game panels,
 * settlement and all passed. factsOf reads the finished game's record, rules, piles and players
 * from the host table into a SettlementFacts. buildSettlementTexts turns those facts into label
 * texts keyed by control id, with Ramsch handled by buildRamsch, and DIALOG_ABRECHNUNG::initDialog
 * writes them into its controls. GameEndPanel is the shared base: it disables repeating and the
 * trick history at network tables, opens the history window on demand, hides it when the panel
 * goes on, and answers the pending request with repeat deal or next game.
 */
#include "skat/ui/DialogAbrechnung.h"

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Einblatt.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/ui/FensterStiche.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/UserActions.h"
#include "skat/ui/WindowServerDialogs.h"
#include "vordix/Random.h"

#include <cstdlib>

namespace {

// Empty rows get these blanks so the game column keeps 16 characters and the value column keeps 4.
const std::wstring FOUR_BLANKS = L"    ";
const std::wstring SIXTEEN_BLANKS(16, L' ');

// Right-aligns to four characters, so 23 becomes "  23" and -120 stays "-120". Longer numbers are
// never cut.
std::wstring number4(int value)
{
    std::wstring text = std::to_wstring(value);
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), L' ');
    return text;
}

// The text followed by blanks up to the width (never cut).
std::wstring padRight(std::wstring text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), L' ');
    return text;
}

// Only the factors 2, 4 and 8 have a text. A factor of 1 leaves the multiplier cell empty.
std::wstring timesText(int factor)
{
    switch (factor) {
    case 2: return skat::text(TextKey::Mal_2);
    case 4: return skat::text(TextKey::Mal_4);
    case 8: return skat::text(TextKey::Mal_8);
    default: return L"";
    }
}

const std::wstring& typeName(GameType type) { return SKAT_TEXT::instance().gameTypeName(type); }

// Ramsch: the loser is the seat with the most points, and a tie stays with the lower seat because
// the comparison is strict. For example, with points {30, 50, 35} and 5 in the skat, seat 1 loses
// with -(50+5) = -55. If another seat took no cards, it is a virgin and the result is -110; in a
// Bock round it is -220.
void buildRamsch(const SettlementFacts& f, SettlementTexts& out)
{
    auto& l = out.labels;
    // The sweeper is the first seat that took all 30 cards.
    int sweeper = -1;
    for (int seat = 0; seat < 3; ++seat)
        if (sweeper < 0 && f.cardsTaken[seat] == 30)
            sweeper = seat;
    int loser = 0;
    for (int seat = 1; seat < 3; ++seat)
        if (f.pointsTaken[seat] > f.pointsTaken[loser])
            loser = seat;
    const int most = f.pointsTaken[loser];
    l[DIALOG_ABRECHNUNG::WHO] = typeName(GAME_RAMSCH);
    // Clears every label id from GAME through HAND_VALUE before the rows below fill what applies.
    for (int id = DIALOG_ABRECHNUNG::GAME; id <= DIALOG_ABRECHNUNG::HAND_VALUE; ++id)
        l[id] = L"";
    int factor = 1;
    // The loser's row stays empty when that seat took no cards.
    if (f.cardsTaken[loser] > 0) {
        l[DIALOG_ABRECHNUNG::GAME] = f.names[loser];
        l[DIALOG_ABRECHNUNG::GAME_VALUE] = std::to_wstring(most);
    }
    const int rows[2][2] = {{DIALOG_ABRECHNUNG::WITH, DIALOG_ABRECHNUNG::WITH_VALUE},
                            {DIALOG_ABRECHNUNG::HAND, DIALOG_ABRECHNUNG::HAND_VALUE}};
    for (int k = 0; k < 2; ++k) {
        const int seat = (loser + 1 + k) % 3;
        if (f.cardsTaken[seat] > 0) {
            l[rows[k][0]] = f.names[seat];
            const int points = f.pointsTaken[seat];
            // A seat whose points tie the loser's shows them plain; the others show them in
            // brackets.
            l[rows[k][1]] = points == most ? std::to_wstring(points) : L"(" + std::to_wstring(points) + L")";
        } else if (sweeper < 0) {
            l[rows[k][0]] = f.names[seat];
            l[rows[k][1]] = skat::text(TextKey::Abr_Jungfrau);
            factor = 2;
        }
    }
    l[DIALOG_ABRECHNUNG::EXTRA] = skat::text(TextKey::Abr_Augen_im_Skat);
    l[DIALOG_ABRECHNUNG::EXTRA_VALUE] = std::to_wstring(f.skatPoints);
    const bool bock = f.record.BOCKRUNDE_NR > 0;
    l[DIALOG_ABRECHNUNG::KONTRA] = bock ? skat::text(TextKey::Modus_Bockrunde) : L"";
    if (bock)
        factor *= 2;
    l[DIALOG_ABRECHNUNG::KONTRA_VALUE] = timesText(factor);
    // A sweep pays a fixed 120, or 240 in a Bock round; the virgin factor plays no part in it.
    if (sweeper >= 0) {
        l[DIALOG_ABRECHNUNG::VERDICT] = skat::text(TextKey::Abr_Durchmarsch);
        l[DIALOG_ABRECHNUNG::RESULT] = std::to_wstring(bock ? 240 : 120);
    } else {
        l[DIALOG_ABRECHNUNG::VERDICT] = skat::text(TextKey::Dialog_Abr_Verloren);
        l[DIALOG_ABRECHNUNG::RESULT] = std::to_wstring(-(most + f.skatPoints) * factor);
    }
    l[DIALOG_ABRECHNUNG::LOST_HAND_NOTE] = L"";
    out.matadorHelpShown = false;
}

// Picks the verdict text. In suit and grand games (type < GAME_NULL) a finer wording replaces the
// plain one only when the table's random draw exceeds 4. The checks below 45 and below 35 come
// later, so the lowest matching band wins.
std::wstring verdictOf(const SettlementFacts& f)
{
    const SPIELSTRUCT& r = f.record;
    const GameType type = r.SPIELART.SPIEL_TYP;
    const int winLevel = r.SPIELART.GEWINN_STUFE;
    const int level = r.SPIELART.STUFE;
    const int c = f.declarerPoints;
    std::wstring verdict;
    if (r.isLost()) {
        verdict = skat::text(TextKey::Dialog_Abr_Verloren);
        if (type < GAME_NULL) {
            if (c == 60 && f.draw() > 4)
                verdict = skat::text(TextKey::Dialog_Abr_Verloren_60);
            if (c < 45 && f.draw() > 4)
                verdict = skat::text(TextKey::Dialog_Abr_Verloren_bis45);
            if (c < 35 && f.draw() > 4)
                verdict = skat::text(TextKey::Dialog_Abr_Verloren_bis35);
        }
        return verdict;
    }
    verdict = skat::text(TextKey::Dialog_Abr_Gewonnen);
    if (type < GAME_NULL) {
        bool narrow = false;
        // Exactly 61 counts as a narrow win, and a draw above 5 picks the second wording. A narrow
        // win never also gets the schneider wording.
        if (c == 61 && f.draw() > 4) {
            narrow = true;
            verdict = skat::text(TextKey::Dialog_Abr_Gewonnen_61);
            if (f.draw() > 5)
                verdict = skat::text(TextKey::Dialog_Abr_Gewonnen_61_b);
        }
        if (!narrow && winLevel < WIN_LEVEL_HAND && level == LEVEL_SCHNEIDER && f.draw() > 4)
            verdict = skat::text(TextKey::Dialog_Abr_Gewonnen_schneider);
    }
    return verdict;
}

} // namespace

// Non-Ramsch settlement rows. A Grand Ouvert is named as Grand in the game row, with the ouvert
// noted in the extra row. As an example, a non-hand suit game "with 2" shows 2 in the with row and
// 3 (2+1) in the "Spiel" row; a hand game shows 4 (2+2).
SettlementTexts buildSettlementTexts(const SettlementFacts& f)
{
    SettlementTexts out;
    const SPIELSTRUCT& r = f.record;
    const GameType type = r.SPIELART.SPIEL_TYP;
    if (type == GAME_RAMSCH) {
        buildRamsch(f, out);
        return out;
    }
    auto& l = out.labels;
    const int winLevel = r.SPIELART.GEWINN_STUFE;
    const int level = r.SPIELART.STUFE;
    const int matadors = r.SPITZEN;
    const int absMatadors = std::abs(matadors);

    l[DIALOG_ABRECHNUNG::WHO] = f.declarerIsUser ? skat::text(TextKey::Dialog_Abr_Du_hast_gespielt)
                                                 : f.declarerName + L" " + skat::text(TextKey::Dialog_Abr_spielte);
    l[DIALOG_ABRECHNUNG::GAME] = padRight(typeName(type == GAME_GRAND_OUVERT ? GAME_GRAND : type), 16);
    l[DIALOG_ABRECHNUNG::GAME_VALUE] = number4(r.SPIELART.baseValue(f.rules));

    if (type == GAME_NULL) {
        l[DIALOG_ABRECHNUNG::WITH] = SIXTEEN_BLANKS;
        l[DIALOG_ABRECHNUNG::WITH_VALUE] = FOUR_BLANKS;
    } else {
        l[DIALOG_ABRECHNUNG::WITH] = matadors >= 0 ? skat::text(TextKey::Berechnung_Mit) + L" " + std::wstring(12, L' ')
                                                   : skat::text(TextKey::Berechnung_Ohne) + std::wstring(12, L' ');
        l[DIALOG_ABRECHNUNG::WITH_VALUE] = number4(absMatadors);
    }
    // The matador help bubble shows with more than 4 matadors. In a suit game it also shows when
    // the settled matadors differ from those in the declarer's dealt hand, for example after the
    // skat changed them.
    out.matadorHelpShown =
        absMatadors > 4
        || (type >= GAME_CLUBS && type <= GAME_DIAMONDS && f.hasDeclarer && f.dealtMatadors != matadors);

    // Null games leave the hand value blank. A hand Null still shows the "Hand" label.
    if (winLevel >= WIN_LEVEL_HAND)
        l[DIALOG_ABRECHNUNG::HAND] = skat::text(TextKey::Element_Hand) + std::wstring(12, L' ');
    else if (type < GAME_NULL)
        l[DIALOG_ABRECHNUNG::HAND] = skat::text(TextKey::Berechnung_Spiel) + std::wstring(11, L' ');
    else
        l[DIALOG_ABRECHNUNG::HAND] = SIXTEEN_BLANKS;
    if (winLevel >= WIN_LEVEL_HAND && type != GAME_NULL)
        l[DIALOG_ABRECHNUNG::HAND_VALUE] = number4(absMatadors + 2);
    else if (winLevel < WIN_LEVEL_HAND && type < GAME_NULL)
        l[DIALOG_ABRECHNUNG::HAND_VALUE] = number4(absMatadors + 1);
    else
        l[DIALOG_ABRECHNUNG::HAND_VALUE] = FOUR_BLANKS;

    // When the game was overbid, the overbid text replaces every level text and its value is
    // STUFE_DER_ABRECHNUNG.
    const bool overbid = r.isOverbid(f.rules);
    std::wstring extra;
    if (overbid) {
        extra = skat::text(TextKey::Dialog_Abr_Ueberreizt);
    } else {
        // Later checks override earlier ones: announced schneider beats schneider, schwarz beats
        // both, announced schwarz beats schwarz, and ouvert beats all of them.
        if (level == LEVEL_SCHNEIDER)
            extra = skat::text(TextKey::Element_schneider);
        if (winLevel == WIN_LEVEL_SCHNEIDER_ANNOUNCED)
            extra = skat::text(TextKey::Element_schneider_ang);
        if (level == LEVEL_SCHWARZ)
            extra = skat::text(TextKey::Element_schwarz);
        if (winLevel == WIN_LEVEL_SCHWARZ_ANNOUNCED)
            extra = skat::text(TextKey::Element_schwarz_ang);
        if (winLevel == WIN_LEVEL_OUVERT_HAND || winLevel == WIN_LEVEL_OUVERT)
            extra = skat::text(TextKey::Element_Ouvert);
    }
    l[DIALOG_ABRECHNUNG::EXTRA] = padRight(extra, 16);
    if (overbid)
        l[DIALOG_ABRECHNUNG::EXTRA_VALUE] = number4(r.STUFE_DER_ABRECHNUNG);
    else if ((winLevel > WIN_LEVEL_HAND || level > LEVEL_NONE) && type < GAME_NULL)
        l[DIALOG_ABRECHNUNG::EXTRA_VALUE] = number4(r.SPIELART.levelCount(f.rules) + absMatadors);
    else
        l[DIALOG_ABRECHNUNG::EXTRA_VALUE] = FOUR_BLANKS;

    // Bock doubles the factor, Re multiplies it by 4 and Kontra by 2. Re excludes Kontra, so Bock
    // with Re gives 8.
    int factor = 1;
    std::wstring kontra;
    if (r.BOCKRUNDE_NR > 0) {
        kontra += skat::text(TextKey::Modus_Bockrunde);
        factor = 2;
    }
    if (r.RE) {
        kontra += skat::text(TextKey::Element_Re);
        factor *= 4;
    } else if (r.KONTRA) {
        kontra += skat::text(TextKey::Element_Kontra);
        factor *= 2;
    }
    l[DIALOG_ABRECHNUNG::KONTRA] = kontra;
    l[DIALOG_ABRECHNUNG::KONTRA_VALUE] = timesText(factor);

    l[DIALOG_ABRECHNUNG::VERDICT] = verdictOf(f);
    l[DIALOG_ABRECHNUNG::RESULT] = number4(r.SPIELWERT);

    std::wstring note;
    // A guest's own rules did not settle the game: it names the host's.
    constexpr int HOSTS_RULES = -1;
    // At a guest's table the note takes the HOSTS_RULES case rather than the guest's own rule set.
    const int ruleSet = f.hostsRules ? HOSTS_RULES : f.rules.ruleSet;
    // The rule note applies only to lost hand games of suit or grand.
    if (winLevel >= WIN_LEVEL_HAND && type < GAME_NULL && r.isLost()) {
        switch (ruleSet) {
        case RULESET_INTERNATIONAL: note = skat::text(TextKey::Hinweis_International_Hand_Doppelt); break;
        case RULESET_FORMER: note = skat::text(TextKey::Hinweis_Alte_Regeln_Hand_Einfach); break;
        case RULESET_PUB:
            note = skat::text(f.rules.lostHandSingle ? TextKey::Hinweis_Eigene_Regel_Hand_Einfach
                                                     : TextKey::Hinweis_Eigene_Regel_Hand_Doppelt);
            break;
        case HOSTS_RULES: note = skat::text(TextKey::Alert_Netzwerkspiel_Keine_Regeln); break;
        default: break;
        }
    }
    // The list note is appended after any rule note with a blank between them. When both flags are
    // set, the repeat note wins.
    if (f.freeGameNotEntered || f.repeatNotEntered)
        note += (note.empty() ? L"" : L" ")
                + skat::text(f.repeatNotEntered ? TextKey::Sprechblase_Wdh_Spiel_nicht_in_Liste_eintragen
                                                : TextKey::Hinweis_Freies_Spiel_nicht_in_Liste);
    l[DIALOG_ABRECHNUNG::LOST_HAND_NOTE] = note;
    return out;
}

// ---------------------------------------------------------------- the panels

namespace {

// A null table counts as not networked.
bool networkTable(SKATTISCH* table) { return table && (table->isClientTable() || table->isServerTableWithRemote()); }

// Gathers each seat's name, cards and points from a snapshot of the table's pile. A seat without a
// player gets an empty name.
SettlementFacts factsOf(SKATTISCH& table, const SPIELSTRUCT& record)
{
    SettlementFacts f;
    f.record = record;
    f.rules = currentRules();
    const TableSnapshot shown(table);
    const STAPEL& pile = shown.cards().pile;
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        PLAYER* player = table.playerAtSeat(seat);
        f.names[seat] = player ? player->name() : L"";
        f.cardsTaken[seat] = pile.cardsWonBy(seat);
        f.pointsTaken[seat] = pile.pointsWonBy(seat);
    }
    const SPIELMODUS& modus = shown.modus();
    // An exercise that left its stored play went on as a free game, as its
    // title says: its settlement says so too.
    const bool exerciseMadeFree = modus.exerciseFlag() && !modus.exerciseOnTrack();
    // The "not entered in the list" note applies to free games that are not repeats or stored
    // games, unless they are exercises gone free. It is also skipped at the list's counted end and
    // at network tables.
    f.freeGameNotEntered = modus.freeGame() && !modus.repeatFlag()
                           && (modus.mode() != MODE_STORED_GAME || exerciseMadeFree) && !modus.countsListEnd()
                           && !networkTable(&table);
    f.repeatNotEntered = modus.repeatFlag() && !networkTable(&table);
    f.hostsRules = table.isClientTable();
    f.skatPoints = pile.skat().points();
    f.declarerPoints = pile.recordPoints(PARTY_DECLARER);
    const Seat declarer = record.declarer();
    f.hasDeclarer = isValidSeat(declarer);
    if (f.hasDeclarer) {
        PLAYER* player = table.playerAtSeat(declarer);
        f.declarerName = player ? player->name() : L"";
        f.declarerIsUser =
            player && (player->kind() == PLAYER_KIND_HUMAN || player->kind() == PLAYER_KIND_NETWORK_CLIENT);
        const GameType type = record.SPIELART.SPIEL_TYP;
        if (type >= GAME_CLUBS && type <= GAME_DIAMONDS)
            f.dealtMatadors = EINBLATT(pile.startingHandOf(declarer).cardSet()).spitzen(trumpSuit(type));
    }
    // The draw keeps a reference to the table's random generator, so the facts must be used while
    // the table lives; initDialog builds the texts from them at once.
    f.draw = [&random = table.random()] { return static_cast<int>(random.next(10)); };
    return f;
}

// The history window is made on first use and kept in the panel. Each opening refreshes it from
// the host table, and without a host table it is not shown.
void showHistory(std::unique_ptr<FENSTER_STICHE>& history)
{
    SKATTISCH* table = hostTable();
    if (!table)
        return;
    if (!history) {
        history = std::make_unique<FENSTER_STICHE>();
        history->create();
    }
    // Its "Verteilung ändern" opens the application's deal editor.
    if (const auto dialogs = windowServerDialogs())
        history->setDealEditor(dialogs->dealEditor());
    history->refresh(*table);
    history->show();
}

// Only hides the window; it stays for the next opening.
void closeHistory(std::unique_ptr<FENSTER_STICHE>& history)
{
    if (history && history->implementor())
        history->implementor()->hide();
}

} // namespace

// ---------------------------------------------------------------- both panels

GameEndPanel::GameEndPanel(VORDIX_FENSTER* parent, int formId, const Controls& controls, PlayerRequest request)
    : VORDIX_DIALOG(parent, formId)
    , controls_(controls)
    , request_(request)
{
}

// Pairs with initDialog, which makes this panel the active table dialog.
GameEndPanel::~GameEndPanel() { forgetTableDialog(this); }

// The repeat control yields CONFIRM_REPEAT_DEAL. Any other id, including 0 after a frame close,
// yields the next game.
int GameEndPanel::answerFor(int closingControl) const
{
    return closingControl == controls_.repeat ? CONFIRM_REPEAT_DEAL : CONFIRM_NEXT_GAME;
}

void GameEndPanel::initDialog()
{
    // Set before the implementor check, so the panel counts as active even when it has no controls
    // to fill.
    activeTableDialog = this;
    const auto& imp = implementor();
    if (!imp)
        return;
    imp->setControlText(controls_.next, skat::text(TextKey::Button_Weiter));
    // Dealing again and looking back are for games at this program's table.
    const bool network = networkTable(hostTable());
    imp->setControlState(controls_.repeat, network ? OB_DISABLED : OB_ENABLED);
    imp->setControlState(controls_.history, network ? OB_DISABLED : OB_ENABLED);
}

void GameEndPanel::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    // The history opens beside the panel. Repeat and next hide it first, then end the panel.
    if (controlId == controls_.history) {
        showHistory(history_);
    } else if (controlId == controls_.repeat || controlId == controls_.next) {
        closeHistory(history_);
        imp->setDone(true);
    }
}

void GameEndPanel::onClosed()
{
    const auto& imp = implementor();
    // Without an implementor the result is 0, which answerFor maps to the next game.
    const int result = imp ? imp->resultId() : 0;
    // Closed by its frame (or Escape) the panel goes on with the next game.
    answerOnClose(*this, request_, answersSerial_, true,
                  [&] { return UserAction::of(UserAction::CONFIRM, answerFor(result)); });
}

// ---------------------------------------------------------------- settlement panel

DIALOG_ABRECHNUNG::DIALOG_ABRECHNUNG(VORDIX_FENSTER* parent)
    : GameEndPanel(parent, FORM_ID, {REPEAT, HISTORY, NEXT}, REQUEST_CONFIRM_SETTLEMENT)
{
}

// The base runs first for the shared buttons. The labels then come from the host table and
// record_, which must already hold the finished game.
void DIALOG_ABRECHNUNG::initDialog()
{
    GameEndPanel::initDialog();
    const auto& imp = implementor();
    SKATTISCH* table = hostTable();
    if (!imp || !table)
        return;
    const SettlementTexts texts = buildSettlementTexts(factsOf(*table, record_));
    for (const auto& [id, text] : texts.labels)
        imp->setControlText(id, text);
    imp->setControlState(MATADOR_BUBBLE, texts.matadorHelpShown ? OB_VISIBLE : OB_HIDDEN);
    // At a network table each seat's panel goes to the log as it shows it:
    // scripted runs hold every seat's against the host's sheet.
    if (networkTable(table)) {
        // The log line reads "Settlement shown: |who |game |result |verdict", with an empty field
        // for any missing label.
        std::wstring line = L"Settlement shown:";
        for (const int id : {WHO, GAME, RESULT, VERDICT}) {
            const auto text = texts.labels.find(id);
            line += L" |" + (text != texts.labels.end() ? text->second : std::wstring());
        }
        tableServices()->log(line);
    }
}

// MATADOR_HELP opens the bid-factor help page; every other control goes to the shared handling.
void DIALOG_ABRECHNUNG::onCommand(int controlId)
{
    if (controlId == MATADOR_HELP)
        showHelp(HelpPage::BidFactor);
    else
        GameEndPanel::onCommand(controlId);
}

// ---------------------------------------------------------------- all passed

DIALOG_EINGEPASST::DIALOG_EINGEPASST(VORDIX_FENSTER* parent)
    : GameEndPanel(parent, FORM_ID, {REPEAT, HISTORY, NEXT}, REQUEST_CONFIRM_PASSED)
{
}

void DIALOG_EINGEPASST::initDialog()
{
    GameEndPanel::initDialog();
    // The note advises turning Ramsch on in the settings: at a guest's
    // table the host's rules apply.
    const SKATTISCH* table = hostTable();
    // A guest's table always hides the Ramsch note, because the host's rules apply there.
    const bool guest = table && table->isClientTable();
    if (const auto& imp = implementor())
        imp->setControlState(RAMSCH_NOTE, currentRules().ramschAfterPass || guest ? OB_HIDDEN : OB_VISIBLE);
}
