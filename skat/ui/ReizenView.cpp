/*
 * Drives the bidding panel. The controller keeps the table's offer (mode, prompt, value and button
 * label) and reports the user's bid or pass as a USER_ACTION. The view places, labels and draws
 * the bid, pass and calculator buttons. offerBid and refresh change the controller's state, then
 * ask the view to update its buttons and repaint through the host, whose layout step calls
 * showButtons. Input arrives by two paths: hit regions from the table's press machine, and keys,
 * where up and down only mark an answer and Enter then decides by that mark.
 */
#include "skat/ui/ReizenView.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/engine/BidTable.h"
#include "skat/ui/TableViewHost.h"
#include "skat/ui/UserActions.h"
#include "vordix/Message.h"

#include <cwchar>

namespace {
constexpr int UI_BUTTON = 5;
constexpr int UI_BUTTON_DOWN = 6;
constexpr int UI_BUTTON_INACTIVE = 7;
} // namespace

std::wstring bidLabel(int value)
{
    // Thirteen wide characters hold the blanks, the digits and the terminator: 18 gives two
    // blanks, 18 and a blank, and 264 gives a blank, 264 and a blank.
    wchar_t text[13];
    std::swprintf(text, 13, L" %3d ", value);
    return text;
}

void REIZEN_CONTROLLER::offerBid(const std::wstring& newPrompt, int newMode, int bidIndex)
{
    prompt_ = newPrompt;
    // updateButtons clears both pressed marks, so each new offer starts with neither answer
    // chosen.
    if (view())
        view()->updateButtons();
    if (newMode == MODE_NAME) {
        // Naming offers the bid table's value after the index; holding answers the value at the
        // index itself.
        value_ = bidValueAt(bidIndex + 1);
        bidText_ = bidLabel(value_);
    } else if (newMode == MODE_HOLD) {
        value_ = bidValueAt(bidIndex);
        bidText_ = skat::text(TextKey::Button_Ja);
    } else {
        // Any other mode keeps the new prompt but leaves mode, value and label as they were.
        return;
    }
    // The mode is written after value and label, so showButtons never pairs a new mode with an old
    // label.
    mode_ = newMode;
    if (view())
        view()->invalidate();
}

void REIZEN_CONTROLLER::refresh()
{
    prompt_.clear();
    bidText_.clear();
    value_ = 0;
    mode_ = MODE_IDLE;
    if (view())
        view()->updateButtons();
}

// Without a view, or with the pass button marked, this reports a pass; only the bid button marked
// alone reports a bid.
void REIZEN_CONTROLLER::decide() { choose(view() && view()->bidButton().pressed() && !view()->passButton().pressed()); }

void REIZEN_CONTROLLER::choose(bool hold)
{
    // The controller goes idle before reporting, so onKey ignores further keys and the buttons
    // hide on the next layout.
    refresh();
    if (view())
        view()->invalidate();
    if (actions_)
        actions_->report(UserAction::of(hold ? UserAction::BID : UserAction::PASS));
}

void REIZEN_VIEW::setPosition(std::int32_t newX, std::int32_t newY)
{
    placeAt(newX, newY);
    // Landscape defaults, relative to the view's origin; the pass button stands 75 below the bid
    // button in every layout.
    int bx = 460, by = 421, py = 496;
    if (host_) {
        switch (host_->geometry().kind()) {
        case LayoutKind::Portrait:
            bx = 320;
            by = 451;
            py = 526;
            break;
        case LayoutKind::Small:
            bx = 180;
            by = 50;
            py = 125;
            break;
        case LayoutKind::Landscape: break;
        }
    }
    BILDER& images = BILDER::instance();
    for (SKAT_BUTTON* button : {&bidButton_, &passButton_}) {
        button->setHost(host_);
        button->setWidth(88);
        button->setPictures(
            {&images.uiImage(UI_BUTTON), &images.uiImage(UI_BUTTON_DOWN), &images.uiImage(UI_BUTTON_INACTIVE), true});
    }
    bidButton_.moveTo(x() + bx, y() + by);
    passButton_.moveTo(x() + bx, y() + py);
    calculatorButton_.setHost(host_);
    calculatorButton_.setWidth(28);
    // Only the small layout sets bx to 180. There the calculator goes to (x + 148, y + 99): (50 +
    // 125 + 52) / 2 - 14 = 99.
    if (bx == 180) {
        // The small layout's area ends far above 474, and right of the
        // buttons lies the right hand: the calculator stands left of them.
        calculatorButton_.moveTo(x() + bx - 32, y() + (by + py + 52) / 2 - 14);
    } else {
        calculatorButton_.moveTo(x() + bx + 140, y() + 474);
    }
}

void REIZEN_VIEW::updateButtons()
{
    // The calculator button's own pictures, loaded on first use.
    if (!calculatorImage_.isLoaded())
        calculatorImage_.load(skat::resourceFile({L"Grafik"}, L"Reizrechner_Normal.png"));
    if (!calculatorPressedImage_.isLoaded())
        calculatorPressedImage_.load(skat::resourceFile({L"Grafik"}, L"Reizrechner_Selected.png"));
    // The calculator has no inactive picture.
    calculatorButton_.setPictures({&calculatorImage_, &calculatorPressedImage_, nullptr, false});
    calculatorButton_.setPressed(false);
    showPressed(false, false);
    invalidate();
}

void REIZEN_VIEW::invalidate()
{
    // The window lays its buttons out again (ours among them) and draws them.
    if (host_)
        host_->repaintOverlay();
}

void REIZEN_VIEW::showButtons()
{
    // Both the naming and the holding mode show all three buttons.
    const bool shown = controller() && controller()->mode() > REIZEN_CONTROLLER::MODE_IDLE;
    bidButton_.setVisible(shown);
    passButton_.setVisible(shown);
    calculatorButton_.setVisible(shown);
    if (!shown)
        return;
    bidButton_.setLabel(controller()->bidText());
    passButton_.setLabel(skat::text(TextKey::Button_Passe));
}

void REIZEN_VIEW::showPressed(bool bid, bool pass)
{
    bidButton_.setPressed(bid);
    passButton_.setPressed(pass);
}

void REIZEN_VIEW::draw(VORDIX_ZEICHENBEREICH& area)
{
    bidButton_.draw(area);
    passButton_.draw(area);
    calculatorButton_.draw(area);
}

void REIZEN_VIEW::addHitRegions(std::vector<HitRegion>& regions)
{
    auto offered = [this] { return controller() && controller()->mode() != REIZEN_CONTROLLER::MODE_IDLE; };
    regions.push_back(buttonRegion("bid calculator", calculatorButton_, offered, [this] {
        invalidate();
        if (controller()->actions())
            controller()->actions()->report(UserAction::of(UserAction::OPEN_BID_CALCULATOR));
    }));
    // Of the two answers only the one pressed now looks pressed.
    for (SKAT_BUTTON* button : {&bidButton_, &passButton_}) {
        HitRegion region = buttonRegion(button == &bidButton_ ? "bid" : "pass", *button, offered, [this, button] {
            invalidate();
            controller()->choose(button == &bidButton_);
        });
        // A mouse press clears any answer marked by key before the original handler runs.
        region.pressed = [this, pressed = std::move(region.pressed)](int px, int py) {
            showPressed(false, false);
            return pressed(px, py);
        };
        regions.push_back(std::move(region));
    }
}

void REIZEN_VIEW::onKey(VORDIX_MESSAGE& message)
{
    if (!controller() || controller()->mode() == REIZEN_CONTROLLER::MODE_IDLE)
        return;
    switch (message.keyCode) {
    // Up marks the bid and down marks the pass; nothing is reported until Enter.
    case KEY_UP:
        showPressed(true, false);
        invalidate();
        return;
    case KEY_DOWN:
        showPressed(false, true);
        invalidate();
        return;
    case KEY_ENTER:
        // Enter with neither answer marked does nothing.
        if (bidButton_.pressed() || passButton_.pressed())
            controller()->decide();
        return;
    default: return;
    }
}
