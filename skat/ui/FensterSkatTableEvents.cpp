// The steps of table events that say something at the table or refresh the
// application's other windows: texts in the seats' balloons or in the
// middle of the table, the voices and sounds. Texts are posted to the GUI
// thread; sounds play on the table server's worker, which holds the game
// (never the GUI) while a phrase is spoken.

#include "skat/app/SkatSound.h"
#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/DialogWirdFrei.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/SeatPositions.h"
#include "skat/ui/TableAids.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTexts.h"
#include "skat/ui/WindowServerDialogs.h"
#include "vordix/MessageSink.h"

#include <cwctype>
#include <map>

namespace {

// The text-table text of each phrase that a seat or the speaker says.
const std::map<std::wstring, TextKey>& phraseTexts()
{
    // Built once, on the first call, as a function-local static; C++ makes that first
    // initialisation thread-safe, so the table's thread and the GUI thread may both call this.
    // Keys are phrase names exactly as the table sends them: a lookup is exact in case and
    // spelling, and a name not listed yields no text.
    static const std::map<std::wstring, TextKey> texts = {
        {L"kontra", TextKey::Sprechblase_Kontra},
        {L"doerfer", TextKey::Sprechblase_geht_auf_die_Doerfer},
        {L"kleingross", TextKey::Sprechblase_Kleinen_holen_Grossen},
        {L"schneidersindauchleute", TextKey::Sprechblase_Schneider_sind_auch_Leute},
        {L"schwarzwiediefuesse", TextKey::Sprechblase_Schwarz_wie_die_Fuesse},
        {L"schwarzwiedienacht", TextKey::Sprechblase_Schwarz_wie_die_Nacht},
        {L"dersackistzu", TextKey::Sprechblase_Sack_ist_zu},
        {L"vatermutter", TextKey::Sprechblase_Vater_auf_die_Mutter},
        {L"staatsanwalt", TextKey::Sprechblase_Das_genuegt_sprach_Staatsanwalt},
        {L"lokus", TextKey::Sprechblase_Kurz_vor_dem_Lokus},
        {L"badengegangen", TextKey::Sprechblase_Baden_gegangen},
        {L"derofenistaus", TextKey::Sprechblase_Ofen_ist_aus},
        {L"zahlenschafftfrieden", TextKey::Sprechblase_Zahlen_schafft_Frieden},
        {L"sattebeute", TextKey::Sprechblase_Satte_Beute},
        {L"dasziehtblasen", TextKey::Sprechblase_Das_zieht_Blasen},
        {L"fetterstich", TextKey::Sprechblase_Fetter_Stich},
        {L"passe", TextKey::Sprechblase_Passe},
        {L"weg", TextKey::Sprechblase_Weg},
        {L"ichbinweg", TextKey::Sprechblase_IchBinWeg},
        {L"nichtmitmir", TextKey::Sprechblase_NichtMitMir},
        {L"deinspiel", TextKey::Sprechblase_DeinSpiel},
        {L"ja", TextKey::Sprechblase_Ja},
        {L"istdasalles", TextKey::Sprechblase_IstDasAlles},
        {L"mehr", TextKey::Sprechblase_Mehr},
        {L"klardoch", TextKey::Sprechblase_Klardoch},
        {L"aberimmer", TextKey::Sprechblase_AberImmer},
        {L"klar", TextKey::Sprechblase_Klar},
        {L"logo", TextKey::Sprechblase_Logo},
        {L"immer", TextKey::Sprechblase_Immer},
        {L"zwo", TextKey::Sprechblase_Zwo},
        {L"drei", TextKey::Sprechblase_Drei},
        {L"vier", TextKey::Sprechblase_Vier},
        {L"wiederholt", TextKey::Sprechblase_Letzte_Spiel_wird_wdh},
        {L"uebungfrei", TextKey::Hinweis_Uebung_als_freies_Spiel},
        {L"wiederholtnichtinliste", TextKey::Sprechblase_Wdh_Spiel_nicht_in_Liste_eintragen},
        {L"ramsch", TextKey::Meldung_Eingepasst_Ramsch},
    };
    return texts;
}

// True only for a non-empty string whose every character is a decimal digit by std::iswdigit: "18"
// passes, while "", "-18", "18!" and "1 8" fail. A sign or a blank therefore never reaches
// std::stoi in overlayText.
bool isNumber(const std::wstring& text)
{
    // The empty case must fail here, because std::stoi in overlayText would throw on an empty
    // string.
    if (text.empty())
        return false;
    for (const wchar_t c : text)
        if (!std::iswdigit(c))
            return false;
    return true;
}

} // namespace

// Turns a table phrase into the words shown, checking in a fixed order: the game announcement
// first, then a bid written as digits, then the two remarks with a second wording, then the phrase
// table. A bid prefers the passed value when it is positive: phrase "18" with value 0 gives "18!",
// and with value 20 it gives "20!". An empty result means the phrase has nothing to show, and
// showOverlay then posts nothing. No table state is read here.
std::wstring FENSTER_SKAT_TABLE_WINDOWS::overlayText(const std::wstring& phrase, int value, const SPIELSTRUCT* record,
                                                     const std::wstring& declarerName, bool declarerIsUser)
{
    if (phrase == L"spielansage") {
        // Without a record there is no declarer or game to name, so the announcement shows
        // nothing.
        if (!record)
            return {};
        // Said in the declarer's balloon, which wraps at blanks and knows no "|".
        const std::wstring who = declarerIsUser ? skat::text(TextKey::Status_Du_spielst)
                                                : skat::formatText(TextKey::Status_Name_Spielt, {declarerName});
        // The game's words come from the record's game kind alone. Game and level are joined with
        // no separator, so any spacing between them has to come from the parts themselves.
        const table_texts::GameTitleParts game = table_texts::gameWords(record->SPIELART);
        return who + L" " + game.game + game.level;
    }
    // A bid is said as its value.
    if (isNumber(phrase))
        return std::to_wstring(value > 0 ? value : std::stoi(phrase)) + L"!";
    // Two remarks have a second wording; the value says which.
    if (value == 1 && phrase == L"doerfer")
        return skat::text(TextKey::Sprechblase_auf_die_Doerfer_2);
    // Only value 1 picks the second wording of these two remarks; any other value falls through to
    // the phrase table and its first wording.
    if (value == 1 && phrase == L"kleingross")
        return skat::text(TextKey::Sprechblase_Kleinen_holen_Grossen_2);
    // Every other phrase ends here; an unlisted one gives the empty string.
    const auto found = phraseTexts().find(phrase);
    return found == phraseTexts().end() ? std::wstring() : skat::text(found->second);
}

// Builds the text on the calling thread and posts only its display. The table is read only for the
// game announcement, to fill in the declarer; for every other phrase the default record passed
// along is never looked at. Seats 0 to 2 speak in their balloon; any other seat value shows in the
// middle of the table, with firstFlag passed through.
void FENSTER_SKAT_TABLE_WINDOWS::showOverlay(const std::wstring& phrase, Seat seat, int value, bool firstFlag)
{
    // Passed by address even when no table is found, so overlayText always gets a record from
    // here; the declarer's name then stays empty.
    SPIELSTRUCT record;
    std::wstring declarer;
    bool declarerIsUser = false;
    if (phrase == L"spielansage") {
        if (SKATTISCH* table = currentTable()) {
            record = table->recordCopy();
            // A seat without a player leaves the name empty, and the formatted text is built with
            // that empty name.
            if (const PLAYER* player = table->playerAtSeat(record.declarer()))
                declarer = player->name();
            // The negative check comes first so that a record without a declarer never counts as
            // the user. Screen position 1 is the one this code takes for the user's own seat.
            declarerIsUser = record.declarer() >= 0 && screenPositionOf(record.declarer()) == 1;
        }
    }
    const std::wstring text = overlayText(phrase, value, &record, declarer, declarerIsUser);
    // Nothing is posted for an empty text, so a phrase without words neither opens a balloon nor
    // clears one.
    if (text.empty())
        return;
    post([text, seat, firstFlag](FENSTER_SKAT_CONTROLLER& c) {
        // Out-of-range seats and a missing view both fall back to the controller's middle message,
        // which needs no view at this point.
        if (seat < 0 || seat > 2 || !c.view()) {
            c.showOverlayMessage(text, firstFlag, false);
            return;
        }
        c.view()->texts().balloons().showSeatText(seat, text);
    });
}

// Clears both places where a text can stand: the middle message and every seat balloon.
void FENSTER_SKAT_TABLE_WINDOWS::hideOverlay()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        c.hideOverlayMessage();
        if (c.view())
            c.view()->texts().balloons().clearSeatTexts();
    });
}

// The sound calls go straight to the sound singleton on the calling thread; unlike the texts, they
// are not posted.
void FENSTER_SKAT_TABLE_WINDOWS::playSpeaker(const std::wstring& phrase) { SKAT_SOUND::instance().playSpeaker(phrase); }

// The seat becomes its screen position first, so a voice comes from where that seat is drawn for
// the faced seat.
void FENSTER_SKAT_TABLE_WINDOWS::playVoice(const std::wstring& phrase, Seat seat)
{
    SKAT_SOUND::instance().playVoice(screenPositionOf(seat), phrase);
}

void FENSTER_SKAT_TABLE_WINDOWS::announceGame(const SPIELSTRUCT& record)
{
    SKAT_SOUND::instance().announceGame(record.SPIELART, screenPositionOf(record.declarer()));
}

void FENSTER_SKAT_TABLE_WINDOWS::playCardSound()
{
    SKAT_SOUND::instance().soundFolder(SKAT_SOUND::EFFECTS, L"abheben", true, 1);
}

void FENSTER_SKAT_TABLE_WINDOWS::clearSelectedCards()
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.clearSkatPlaces(); });
}

void FENSTER_SKAT_TABLE_WINDOWS::clearHighlight()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (!c.view())
            return;
        // Every hand loses its highlight, not only the user's.
        for (PLAYER_EINBLATT_CONTROLLER& hand : c.view()->views().handControllers())
            hand.setHighlightedCard(NO_CARD);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::showMainWindow()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view() && c.view()->isOpen())
            c.view()->show();
    });
}

// Both steps are posted, the flag first. Queued work runs in the order it was posted, and on the
// GUI thread post runs each step at once, so the info text is refreshed with the flag already set.
void FENSTER_SKAT_TABLE_WINDOWS::updateInfoTextOnce()
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.setInfoTextShown(true); });
    updateInfoText();
}

void FENSTER_SKAT_TABLE_WINDOWS::clearInfoShown()
{
    post([](FENSTER_SKAT_CONTROLLER& c) { c.setInfoTextShown(false); });
}

// Clears the info-text flag and applies a value-initialised TableAids. restoreAids below applies
// aids rebuilt from their bits.
void FENSTER_SKAT_TABLE_WINDOWS::switchAidsOff()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        c.setInfoTextShown(false);
        if (c.view())
            applyAids(*c.view(), TableAids{});
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::restoreAids(unsigned aids)
{
    post([aids](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            applyAids(*c.view(), aidsFromBits(aids));
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::restoreHandOrder(const HandOrder& order)
{
    post([order](FENSTER_SKAT_CONTROLLER& c) {
        // An order saved for another seat is dropped, so it never rearranges the hand the window
        // now shows.
        if (c.view() && c.view()->views().ownHand().seat() == order.seat)
            c.view()->views().ownHand().restoreOrder(order.cards);
    });
}

void FENSTER_SKAT_TABLE_WINDOWS::refreshBidding()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        if (c.view())
            c.view()->views().biddingController().refresh();
    });
}

// These three go to the window server's dialogs directly, without post; when there are no such
// dialogs they do nothing.
void FENSTER_SKAT_TABLE_WINDOWS::refreshTricksWindow()
{
    if (const auto dialogs = windowServerDialogs())
        dialogs->refreshTricksWindow();
}

void FENSTER_SKAT_TABLE_WINDOWS::refreshSheetWindow()
{
    if (const auto dialogs = windowServerDialogs())
        dialogs->refreshSheetWindow();
}

void FENSTER_SKAT_TABLE_WINDOWS::showExerciseDialog()
{
    if (const auto dialogs = windowServerDialogs())
        dialogs->showExerciseDialog();
}

// Reads the hand and skat from a snapshot on the calling thread and copies both into the posted
// step. No table or an invalid seat sends nothing, and a set of panels without a calculator
// ignores the step.
void FENSTER_SKAT_TABLE_WINDOWS::setCalculatorHand(Seat seat)
{
    SKATTISCH* table = currentTable();
    if (!table || !isValidSeat(seat))
        return;
    const TableSnapshot shown(*table);
    // The seat was checked above, so the index taken from it lies within the hands.
    const CardSet hand = shown.cards().hands[static_cast<std::size_t>(seat)].cardSet();
    const SKAT skat = shown.cards().skat;
    post([hand, skat](FENSTER_SKAT_CONTROLLER& c) {
        TABLE_DIALOGS* dialogs = c.view() ? c.view()->tableDialogs() : nullptr;
        if (dialogs && dialogs->calculator)
            dialogs->calculator->setHandAndSkat(hand, skat);
    });
}

// Each announcement panel recomputes only when it exists; either one may be missing on its own.
void FENSTER_SKAT_TABLE_WINDOWS::refreshGameDialogs()
{
    post([](FENSTER_SKAT_CONTROLLER& c) {
        TABLE_DIALOGS* dialogs = c.view() ? c.view()->tableDialogs() : nullptr;
        if (!dialogs)
            return;
        if (dialogs->announce)
            dialogs->announce->recompute();
        if (dialogs->announceHand)
            dialogs->announceHand->recompute();
    });
}

// Asked synchronously on the calling thread, not posted: the caller waits for the user, and the
// dialog's answer is returned as it comes.
bool FENSTER_SKAT_TABLE_WINDOWS::confirmFreeGame(SKATTISCH&)
{
    DIALOG_WIRDFREI question(*window_);
    return question.ask();
}

// Only Ok counts as yes; Cancel or any other answer gives false.
bool FENSTER_SKAT_TABLE_WINDOWS::confirmNextGameFree(SKATTISCH&)
{
    return vordix::showMessage(vordix::MessageKind::Question, skat::text(TextKey::Frage_Naechstes_Spiel_Frei),
                               vordix::MessageButtons::OkCancel)
           == vordix::MessageAnswer::Ok;
}
