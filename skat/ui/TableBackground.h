#pragma once
// The picture under everything on the game table: the theme's table in the
// client area (the small layout's within the room of the large picture),
// the glow of the seat to act and the two other players' own pictures in
// their frames. It is kept as a bitmap and painted anew only when what it
// shows changed. GUI thread only.

#include "skat/ui/TableLayout.h"
#include "vordix/Bitmap.h"

class TableSnapshot;
class VORDIX_ZEICHENBEREICH;
struct BackgroundFit;

class TableBackground {
public:
    // The theme's table picture in the image cache.
    static constexpr int PICTURE = 1;

    // What the picture depends on besides the pictures themselves: any
    // change paints it anew.
    struct Key {
        int width = -1;
        int height = -1;
        bool displayActive = false;
        bool hasTable = false;
        int activeSeat = -2;
        int theme = 0;
        bool cardPlay = false;
        // Where the layout in force puts the table.
        int designWidth = 0;
        int originX = 0;
        int originY = 0;
        bool operator==(const Key&) const = default;
    };

    // Draws the picture (key.width × key.height) at the area's corner; glow
    // is the screen position whose glow shows (-1: none), table the paint's
    // reading of the table whose players' pictures show (null: none).
    void draw(VORDIX_ZEICHENBEREICH& area, const Key& key, const TableGeometry& where, int glow,
              const TableSnapshot* table);
    // A player's own picture changed: the next draw paints anew.
    void forget() { key_ = Key{}; }
    // How often the picture was painted anew.
    int paints() const { return paints_; }

private:
    void paint(VORDIX_ZEICHENBEREICH& area, int W, int H, const TableGeometry& where, int glow,
               const TableSnapshot* table);
    // The large table picture of the theme, which the small layout shows
    // around its design area (loaded on first use).
    VORDIX_BITMAP& smallLayoutRoom();
    // The two other players' own pictures in their frames; true when one
    // was drawn.
    static bool paintSeatPictures(VORDIX_ZEICHENBEREICH& area, const BackgroundFit& fit, const TableGeometry& where,
                                  const TableSnapshot* table);

    Key key_;
    VORDIX_BITMAP picture_;
    VORDIX_BITMAP smallLayoutRoom_;
    int smallLayoutRoomTheme_ = 0;
    int paints_ = 0;
    // The lit part of the glow in the picture (empty without one), and the
    // screen position it lights.
    RECTANGLE light_;
    int lightPosition_ = -1;
};
