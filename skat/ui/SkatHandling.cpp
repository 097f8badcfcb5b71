// The human declarer and the skat: taking it or playing hand, the two skat
// places filled from the hand and emptied again, and the flight of the two
// cards put away to the declarer's pile. The choices are reported to the
// controller's handler, which answers the table.

#include "skat/app/Bilder.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/HelpPages.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 202;
constexpr int KEY_RIGHT = 203;

} // namespace

// ---------------------------------------------------------------- places

RECTANGLE FENSTER_SKAT_CONTROLLER::skatPlaceRect(int place) const
{
    return view() ? view()->geometry().skatPlace(place) : RECTANGLE{};
}

void FENSTER_SKAT_CONTROLLER::hidePutAwayCards()
{
    if (!view() || (input_.mode != INPUT_PUT_AWAY && input_.mode != INPUT_SKAT_SHOWN))
        return;
    PLAYER_EINBLATT_CONTROLLER& own = view()->views().ownHand();
    for (int place = 1; place <= 2; ++place) {
        const CardId card = input_.skatPlaces.cardId(place);
        if (isRealCard(card) && own.shownHand().positionOf(card) >= 0)
            own.removeCard(card);
    }
}

// ---------------------------------------------------------------- skat or hand

void FENSTER_SKAT_CONTROLLER::beginSkatOrHand()
{
    if (!view())
        return;
    input_.mode = INPUT_SKAT_OR_HAND;
    view()->buttons()[BUTTON_TAKE_SKAT].setPressed(false);
    view()->buttons()[BUTTON_PLAY_HAND].setPressed(false);
    updateView();
}

void FENSTER_SKAT_CONTROLLER::onSkatOrHandKey(int key)
{
    if (!view())
        return;
    SKAT_BUTTON& take = view()->buttons()[BUTTON_TAKE_SKAT];
    SKAT_BUTTON& hand = view()->buttons()[BUTTON_PLAY_HAND];
    if (key == KEY_RIGHT || key == KEY_LEFT) {
        // The pressed look marks the choice that Enter takes.
        take.setPressed(key == KEY_LEFT);
        hand.setPressed(key == KEY_RIGHT);
        view()->invalidate();
        return;
    }
    if (key == KEY_ENTER) {
        SKAT_BUTTON* chosen = take.pressed() ? &take : hand.pressed() ? &hand : nullptr;
        if (!chosen)
            return;
        chosen->flashPressed();
        report(UserAction::of(chosen == &hand ? UserAction::PLAY_HAND : UserAction::TAKE_SKAT));
    }
}

void FENSTER_SKAT_CONTROLLER::addSkatOrHandRegions(std::vector<HitRegion>& regions)
{
    if (!view())
        return;
    SKAT_BUTTON& take = view()->buttons()[BUTTON_TAKE_SKAT];
    SKAT_BUTTON& hand = view()->buttons()[BUTTON_PLAY_HAND];
    SKAT_BUTTON& help = view()->buttons()[BUTTON_SKAT_HELP];
    regions.push_back(actingRegion(
        "skat help", [&help](int x, int y) { return help.visible() && help.contains(x, y); },
        [this, &help](int, int) {
            help.invalidate();
            report(UserAction::of(UserAction::OPEN_HELP, static_cast<int>(HelpPage::HandGame)));
        }));
    for (SKAT_BUTTON* button : {&take, &hand}) {
        const bool playHand = button == &hand;
        HitRegion region = buttonRegion(playHand ? "play hand" : "take skat", *button, {}, [this, playHand] {
            report(UserAction::of(playHand ? UserAction::PLAY_HAND : UserAction::TAKE_SKAT));
        });
        // A press clears the choice that the keys marked.
        region.pressed = [&take, &hand, pressed = std::move(region.pressed)](int x, int y) {
            take.setPressed(false);
            hand.setPressed(false);
            return pressed(x, y);
        };
        regions.push_back(std::move(region));
    }
    // Anywhere else the choice is cleared, and nothing below takes the press.
    regions.push_back(actingRegion(
        "skat or hand", [](int, int) { return true; },
        [&take, &hand](int, int) {
            take.invalidate();
            hand.invalidate();
        }));
}

// ---------------------------------------------------------------- taking up and putting away

void FENSTER_SKAT_CONTROLLER::takeUpSkat(const SKAT& proposal)
{
    if (!view() || !hasTable())
        return;
    const SKAT skat = TableSnapshot(*table()).cards().skat;
    // The skat lies face up on its places for a moment, then joins the hand.
    input_.skatPlaces = skat;
    input_.discardProposal = proposal;
    input_.mode = INPUT_SKAT_SHOWN;
    // The others' last words of the bidding would cover the skat's places.
    hideOverlayMessage();
    view()->texts().balloons().clearSeatTexts();
    updateView();
    view()->redrawNow();
    const int pause = USER_PREFS::instance().settings().playDelayMs;
    view()->views().skatAnimations().run(
        table_animation::duration(pause), [](double) {},
        [this] {
            if (input_.mode == INPUT_SKAT_SHOWN)
                beginDiscard();
        });
}

void FENSTER_SKAT_CONTROLLER::beginDiscard()
{
    if (!view())
        return;
    // The skat's cards fly from their places into the fan.
    PLAYER_EINBLATT_VIEW& fan = view()->views().handAt(1);
    for (int place = 0; place < 2; ++place) {
        const CardId card = input_.skatPlaces.cardId(place + 1);
        input_.skatPlaces.setCard(place + 1, NO_CARD);
        if (isRealCard(card))
            fan.takeCardFromSkat(card, place);
    }
    input_.skatPlaces.clear();
    input_.mode = INPUT_PUT_AWAY;
    hideOverlayMessage();
    view()->texts().balloons().clearSeatTexts();
    updateView();
    // The hand chooses cards as in card play, so that a card dragged up
    // reaches the skat's places and is put away there.
    PLAYER_EINBLATT_CONTROLLER& own = view()->views().ownHand();
    own.setInputMode(HAND_INPUT_PLAY);
    // With hints, or in an exercise still on its stored play (whose cards
    // put away are the proposal), the first card to put away stands raised.
    bool exerciseOnTrack = false;
    if (SKATTISCH* shownTable = table()) {
        const TableSnapshot shown(*shownTable);
        exerciseOnTrack = shown.modus().exerciseOnTrack();
    }
    if ((analysisWanted_ || exerciseOnTrack) && isRealCard(input_.discardProposal.cardId(1)))
        own.setHighlightedCard(input_.discardProposal.cardId(1));
    // The advice now names the cards to put away.
    view()->updateInfoText();
    view()->redrawNow();
}

bool FENSTER_SKAT_CONTROLLER::putAway(CardId card)
{
    if (!view() || !isRealCard(card))
        return false;
    for (int place = 1; place <= 2; ++place) {
        if (isRealCard(input_.skatPlaces.cardId(place)))
            continue;
        input_.skatPlaces.setCard(place, card);
        view()->views().handAt(1).moveCardToSkat(card, place - 1);
        view()->views().ownHand().choose(NO_CARD);
        // With both places taken the advice on what to put away is done.
        view()->updateInfoText();
        view()->invalidate();
        return true;
    }
    return false;
}

void FENSTER_SKAT_CONTROLLER::takeBack(int place)
{
    const CardId card = input_.skatPlaces.cardId(place + 1);
    if (!view() || !isRealCard(card))
        return;
    input_.skatPlaces.setCard(place + 1, NO_CARD);
    view()->views().handAt(1).takeCardFromSkat(card, place);
    view()->views().ownHand().setHighlightedCard(card);
    view()->updateInfoText();
    view()->invalidate();
}

bool FENSTER_SKAT_CONTROLLER::takesDiscardInput() const
{
    return view() && hasTable() && HUMAN_PLAYER::awaited() && !input_.discardFlying;
}

void FENSTER_SKAT_CONTROLLER::onDiscardKey(int key)
{
    if (!takesDiscardInput())
        return;
    PLAYER_EINBLATT_CONTROLLER& own = view()->views().ownHand();
    bool confirm = false;
    if (key == KEY_ENTER || key == KEY_UP) {
        if (input_.skatPlaces.isComplete()) {
            if (key == KEY_ENTER) {
                view()->buttons()[BUTTON_PUT_AWAY].flashPressed();
                confirm = true;
            }
        } else if (own.highlighted() != NO_CARD) {
            const CardId card = own.highlighted();
            const int position = own.shownHand().positionOf(card);
            putAway(card);
            // The highlight stays at the same place of the hand.
            const int n = own.shownHand().cardCount();
            if (n > 0)
                own.setHighlightedCard(own.shownHand().cardIdAt(std::clamp(position, 1, n)));
        }
    }
    view()->redrawNow();
    if (confirm)
        report(UserAction::putAway(input_.skatPlaces));
}

void FENSTER_SKAT_CONTROLLER::addDiscardRegions(std::vector<HitRegion>& regions,
                                                std::shared_ptr<const TableSnapshot> shown)
{
    if (!view())
        return;
    // Nothing is taken while no human waits or the cards fly.
    regions.push_back(actingRegion(
        "put away: not now", [this](int, int) { return !takesDiscardInput(); }, [](int, int) {}));
    // A card on a skat place goes back into the hand.
    for (int place = 0; place < 2; ++place)
        regions.push_back(actingRegion(
            "skat place",
            [this, place](int x, int y) {
                const RECTANGLE r = skatPlaceRect(place);
                return x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
            },
            [this, place](int, int) {
                takeBack(place);
                view()->redrawNow();
            }));
    regions.push_back(buttonRegion(
        "put away", view()->buttons()[BUTTON_PUT_AWAY], [this] { return input_.skatPlaces.isComplete(); },
        [this] {
            view()->redrawNow();
            report(UserAction::putAway(input_.skatPlaces));
        }));
    // A card of the hand: a click goes to the first free place, a drag
    // sideways reorders the hand (the fan reports the card, PUT_CARD_AWAY).
    regions.push_back(view()->views().ownHandView().cardRegion(std::move(shown)));
    // Anywhere else nothing below takes the press.
    regions.push_back(actingRegion(
        "put away", [](int, int) { return true; }, [this](int, int) { view()->redrawNow(); }));
}

// ---------------------------------------------------------------- the flight

void FENSTER_SKAT::animateDiscard(const SKAT& pair, std::function<void()> done)
{
    // Both cards fly to the declarer's pile and shrink on the way; a short
    // pause follows before the answer goes to the table.
    const int targetX = placement_.originX + currentLayout_[TableLayout::PILE_RIGHT];
    const int targetY = placement_.originY + currentLayout_[21] + currentLayout_[18] - 10;
    const int ms = table_animation::duration(USER_PREFS::instance().settings().playDelayMs / 4 + 50);
    // The places look empty while their cards fly.
    controller()->discardFlies();
    invalidate();
    BILDER& images = BILDER::instance();
    for (int place = 0; place < 2; ++place) {
        const RECTANGLE from = controller()->skatPlaceRect(place);
        const RECTANGLE to{targetX, targetY, from.width / 8, from.height / 8};
        views_.skatAnimations().fly(this, &images.cardFace(pair.cardId(place + 1)), from, 0.0f, to, 0.0f, ms);
    }
    views_.skatAnimations().runSteps({{ms, nullptr, nullptr}, {ms > 0 ? 100 : 0, nullptr, nullptr}}, [this, done] {
        controller()->discardLanded();
        invalidate();
        done();
    });
}
