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
        button.host = &host;
}

void TableButtons::place(const TablePlacement& placement)
{
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        const ButtonPlace& place = placement.buttons[i];
        if (!place.placed)
            continue;
        SKAT_BUTTON& button = (*this)[i];
        button.x = place.x;
        button.y = place.y;
        button.width = place.width;
    }
}

void TableButtons::bindImages(bool fullScreen)
{
    BILDER& images = BILDER::instance();
    for (int index : {0, 1, 10, 11, 12, 13, 14, 15, 16}) {
        SKAT_BUTTON& b = (*this)[index];
        b.image = &images.uiImage(UI_BUTTON);
        b.pressedImage = &images.uiImage(UI_BUTTON_DOWN);
        b.disabledImage = &images.uiImage(UI_BUTTON_INACTIVE);
        b.stretched = true;
    }
    auto icon = [&](int index, int normal, int selected) {
        SKAT_BUTTON& b = (*this)[index];
        b.image = &images.uiImage(normal);
        b.pressedImage = &images.uiImage(selected);
        b.stretched = false;
    };
    icon(BUTTON_SKAT_HELP, UI_SKAT_HELP, UI_SKAT_HELP_SELECTED);
    const int fullScreenIcon = fullScreen ? UI_LEAVE_FULL_SCREEN : UI_ENTER_FULL_SCREEN;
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
    SKAT_BUTTON& takeBack = (*this)[BUTTON_TAKE_BACK];
    takeBack.image = &images.uiImage(UI_UNDO);
    takeBack.pressedImage = &images.uiImage(UI_UNDO_SELECTED);
    takeBack.stretched = false;
    SKAT_BUTTON& hint = (*this)[BUTTON_HINT];
    hint.image = &images.uiImage(UI_REDO);
    hint.pressedImage = &images.uiImage(UI_REDO_SELECTED);
    hint.stretched = false;
}

void TableButtons::show(const TableControlsLayout& layout)
{
    for (int i = 0; i < TABLE_BUTTON_COUNT; ++i) {
        const ShownButton& shown = layout.buttons[static_cast<std::size_t>(i)];
        SKAT_BUTTON& button = (*this)[i];
        button.visible = shown.shown;
        if (!shown.shown)
            continue;
        button.enabled = shown.enabled;
        if (!shown.label.empty()) {
            button.text = shown.label;
            button.fontSize = 13;
        }
    }
}

void TableButtons::draw(VORDIX_ZEICHENBEREICH& area, std::initializer_list<int> indices)
{
    for (int index : indices)
        (*this)[index].draw(area);
}
