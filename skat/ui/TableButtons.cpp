/*
 * Sets up the table's fixed array of owner-drawn buttons. The constructor hands each button the
 * host, and place moves and sizes those the placement marks as placed. bindImages and
 * bindCardSetImages assign picture sets from the image cache, show applies a controls layout's
 * visibility, enabled state and labels, and draw paints the listed buttons in order. The UiImage
 * values select the cache's user-interface images.
 */
#include "skat/ui/TableButtons.h"

#include "skat/app/Bilder.h"

namespace {

// User-interface images of the image cache.
enum UiImage {
    UI_SCORE_SHEET = 1,
    UI_SETTINGS = 2,
    UI_ENTER_FULL_SCREEN = 3,
    UI_LEAVE_FULL_SCREEN = 4,
    UI_BUTTON = 5,
    UI_BUTTON_DOWN = 6,
    UI_BUTTON_INACTIVE = 7,
    UI_SKAT_HELP = 8,
    UI_SKAT_HELP_SELECTED = 9,
    UI_UNDO = 10,
    UI_UNDO_SELECTED = 11,
    UI_REDO = 12,
    UI_REDO_SELECTED = 13,
    UI_HELP = 14,
    UI_SCORE_SHEET_SELECTED = 18,
    UI_SETTINGS_SELECTED = 19,
    UI_HELP_SELECTED = 20,
    UI_ASSISTANCE = 21,
    UI_ASSISTANCE_SELECTED = 22,
    UI_SHORTEN = 23,
    UI_SHORTEN_SELECTED = 24
};

} // namespace

TableButtons::TableButtons(TABLE_VIEW_HOST& host)
{
    for (SKAT_BUTTON& button : buttons_)
        button.setHost(&host);
}

void TableButtons::place(const TablePlacement& placement)
{
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        const ButtonPlace& place = placement.buttons[i];
        // Buttons the placement leaves unplaced keep their previous position and width.
        if (!place.placed)
            continue;
        SKAT_BUTTON& button = (*this)[i];
        button.moveTo(place.x, place.y);
        button.setWidth(place.width);
    }
}

void TableButtons::bindImages(bool fullScreen)
{
    BILDER& images = BILDER::instance();
    // These indices get the three-state labelled frame (normal, down, inactive, trailing true).
    // Icons get no inactive picture and false.
    for (int index : {0, 1, 10, 11, 12, 13, 14, 15, 16})
        (*this)[index].setPictures(
            {&images.uiImage(UI_BUTTON), &images.uiImage(UI_BUTTON_DOWN), &images.uiImage(UI_BUTTON_INACTIVE), true});
    auto icon = [&](int index, int normal, int selected) {
        (*this)[index].setPictures({&images.uiImage(normal), &images.uiImage(selected), nullptr, false});
    };
    icon(BUTTON_SKAT_HELP, UI_SKAT_HELP, UI_SKAT_HELP_SELECTED);
    const int fullScreenIcon = fullScreen ? UI_LEAVE_FULL_SCREEN : UI_ENTER_FULL_SCREEN;
    // The full-screen icon uses one picture for both states, chosen by the current mode, so
    // bindImages has to run again after the mode changes.
    icon(BUTTON_FULL_SCREEN, fullScreenIcon, fullScreenIcon);
    icon(BUTTON_SETTINGS, UI_SETTINGS, UI_SETTINGS_SELECTED);
    icon(BUTTON_HELP, UI_HELP, UI_HELP_SELECTED);
    icon(BUTTON_ASSISTANCE, UI_ASSISTANCE, UI_ASSISTANCE_SELECTED);
    icon(BUTTON_SCORE_SHEET, UI_SCORE_SHEET, UI_SCORE_SHEET_SELECTED);
    icon(BUTTON_SHORTEN, UI_SHORTEN, UI_SHORTEN_SELECTED);
}

void TableButtons::bindCardSetImages()
{
    BILDER& images = BILDER::instance();
    (*this)[BUTTON_TAKE_BACK].setPictures(
        {&images.uiImage(UI_UNDO), &images.uiImage(UI_UNDO_SELECTED), nullptr, false});
    (*this)[BUTTON_HINT].setPictures({&images.uiImage(UI_REDO), &images.uiImage(UI_REDO_SELECTED), nullptr, false});
}

void TableButtons::show(const TableControlsLayout& layout)
{
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        const ShownButton& shown = layout.buttons[static_cast<std::size_t>(i)];
        SKAT_BUTTON& button = (*this)[i];
        // Visibility is set for every button. Hidden buttons skip the enabled state and label, and
        // an empty label keeps the previous one.
        button.setVisible(shown.shown);
        if (!shown.shown)
            continue;
        button.setEnabled(shown.enabled);
        if (!shown.label.empty())
            button.setLabel(shown.label);
    }
}

void TableButtons::draw(VORDIX_ZEICHENBEREICH& area, std::initializer_list<int> indices)
{
    for (int index : indices)
        (*this)[index].draw(area);
}

int TableButtons::rightOfShortenIcon() const
{
    const SKAT_BUTTON& shorten = (*this)[BUTTON_SHORTEN];
    // Gives the right edge plus a 4-pixel gap, so x 10 with a 32-wide picture gives 46; the result
    // is 0 while the image is missing or not loaded.
    return shorten.image() && shorten.image()->isLoaded() ? shorten.x() + shorten.image()->getWidth() + 4 : 0;
}
