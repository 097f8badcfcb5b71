#include "skat/ui/TableControls.h"

#include "skat/app/SkatText.h"
#include "skat/ui/TableSnapshot.h"

namespace {

void show(TableControlsLayout& layout, int index, std::wstring label = {}, bool enabled = true)
{
    ShownButton& button = layout.buttons[static_cast<std::size_t>(index)];
    button.shown = true;
    button.enabled = enabled;
    button.label = std::move(label);
}

// The skat's choice and putting away, and the game course's take-back and
// hint (hints and the course only at a table of this program).
void layOutMiddle(TableControlsLayout& layout, const TableSnapshot& table, const TableInputState& input,
                  const ControlFacts& facts)
{
    const InputMode mode = input.mode;
    layout.skatLies =
        (mode >= INPUT_CUT_DONE && mode <= INPUT_SKAT_OR_HAND && input.skatFromCut) || mode == INPUT_SKAT_OR_HAND;
    if (mode == INPUT_SKAT_OR_HAND) {
        show(layout, BUTTON_TAKE_SKAT, skat::text(TextKey::Button_Skataufnahme));
        show(layout, BUTTON_PLAY_HAND, skat::text(TextKey::Button_Handspielen));
        show(layout, BUTTON_SKAT_HELP);
    } else if (mode == INPUT_PUT_AWAY) {
        show(layout, BUTTON_PUT_AWAY, skat::text(TextKey::Button_Druecken), input.skatPlaces.isComplete());
    }
    // The small layout shows no game course (its tricks are not drawn either).
    if (table.isInCardPlayStrict() && !table.isNetworkGame() && facts.courseWanted && facts.kind != LayoutKind::Small) {
        show(layout, BUTTON_TAKE_BACK);
        show(layout, BUTTON_HINT);
    }
}

// Kontra, or Re after a Kontra, while the user is to play a card and may
// call it.
void layOutKontraRe(TableControlsLayout& layout, const TableSnapshot& table, const TableInputState& input,
                    const ControlFacts& facts)
{
    if (input.mode < INPUT_CARD_PLAY || !facts.awaitedHuman)
        return;
    const Seat seat = table.seatOf(facts.awaitedHuman);
    if (!table.record().KONTRA && !input.kontraCalled) {
        if (table.mayCallKontra(seat))
            show(layout, BUTTON_KONTRA, skat::text(TextKey::Element_Kontra));
    } else if (!table.record().RE && !input.reCalled && table.mayCallRe(seat)) {
        show(layout, BUTTON_RE, skat::text(TextKey::Element_Re));
    }
}

// The panel that answers the table's request to the user, whether or not
// the table shows itself meanwhile.
void layOutPanel(TableControlsLayout& layout, const TableSnapshot& table)
{
    const TableSnapshot::UserRequest& request = table.userRequest();
    switch (request.kind) {
    case REQUEST_ANNOUNCE: layout.panel = TablePanel::Announce; break;
    case REQUEST_ANNOUNCE_HAND: layout.panel = TablePanel::AnnounceHand; break;
    case REQUEST_CONFIRM_SETTLEMENT: layout.panel = TablePanel::Settlement; break;
    case REQUEST_CONFIRM_PASSED: layout.panel = TablePanel::Passed; break;
    default: return;
    }
    layout.panelSerial = request.serial;
}

} // namespace

TableControlsLayout layOutControls(const TableSnapshot* table, const TableInputState& input, const ControlFacts& facts)
{
    TableControlsLayout layout;
    for (int index : {BUTTON_SCORE_SHEET, BUTTON_SETTINGS, BUTTON_HELP, BUTTON_ASSISTANCE, BUTTON_FULL_SCREEN})
        show(layout, index);
    // Shortening only while cards are played.
    if (table && table->isInCardPlay())
        show(layout, BUTTON_SHORTEN);
    if (table) {
        layOutMiddle(layout, *table, input, facts);
        layOutPanel(layout, *table);
    }
    if (table && !facts.displayActive)
        return layout;
    if (table)
        layOutKontraRe(layout, *table, input, facts);
    if (facts.startButtons) {
        show(layout, BUTTON_NEW_LIST,
             skat::text(facts.continues ? TextKey::Button_Fortsetzen : TextKey::Button_Neues_Spiel));
        show(layout, BUTTON_EXERCISES, skat::text(TextKey::Button_Uebungspartien));
    }
    return layout;
}
