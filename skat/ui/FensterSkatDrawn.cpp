// The game window's record of what it drew where (DrawnElements.h): the
// card views and the menu bar, beside what the paints noted.

#include "skat/ui/DrawnElements.h"
#include "skat/ui/FensterSkat.h"
#include "vordix/ImageView.h"
#include "vordix/Screen.h"

void FENSTER_SKAT::recordDrawnViews()
{
    DrawnElements* drawn = DrawnElements::active();
    if (!drawn || !implementor())
        return;
    std::vector<DrawnElement> views;
    // Each card as it lies, turned about its middle.
    auto card = [&](const char* kind, std::string name, const VORDIX_IMAGEVIEW& view) {
        views.push_back({kind, std::move(name), view.rectangle(), view.rotation()});
    };
    // (A hand hidden at the settlement is not drawn.)
    const auto& own = views_.ownHandView().cardViews();
    for (std::size_t i = 0; i < own.size() && views_.ownHandView().cardsShown(); ++i)
        card("hand", std::to_string(i), *own[i]);
    // An open side hand's faces must stay readable: its name says so.
    for (int side = 1; side < 3; ++side)
        if (const PLAYER_EINBLATT_VIEW& hand = views_.handViews()[side]; hand.cardsShown())
            for (const auto& view : hand.cardViews())
                card("side", std::string(side == 1 ? "left" : "right") + (hand.faceDown() ? "" : "_open"), *view);
    for (int slot = 0; slot < 3; ++slot)
        if (const VORDIX_IMAGEVIEW* view = views_.trickCards().view(slot))
            card("trick", std::to_string(slot), *view);
    if (const RECTANGLE panel = openPanel(); panel.width > 0)
        views.push_back({"dialog", "open", panel});
    views.push_back({"table", "felt", geometry().feltArea()});
    if (statusBoxShown_)
        views.push_back({"panel", "status", tutorTextRect_});
    const RECTANGLE client = implementor()->mapToGlobal();
    if (auto main = mainImplementor()) {
        RECTANGLE menu = main->menuBarGeometry();
        if (menu.width > 0) {
            // In client coordinates, like every other element.
            menu.x -= client.x;
            menu.y -= client.y;
            views.push_back({"menu", "bar", menu});
        }
    }
    drawn->setViews(std::move(views));
    RECTANGLE screen{};
    if (VORDIX_SCREEN_imp* platform = VORDIX_SCREEN::instance().implementor())
        screen = platform->getScreenSize();
    drawn->write(screen, implementor()->getFrameGeometry(), client);
}
