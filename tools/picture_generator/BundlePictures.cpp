// Pictures of the compiled-in bundle: window icons, toolbar icons, the help
// button's four states and the dialogs' backgrounds, balloons and symbols.

#include "Painting.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace pictures {
namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// A picture drawn into its whole rectangle.
Picture make(const QString& file, int w, int h, Draw draw)
{
    // The closure keeps its own copy of draw, so the function object outlives this call and can be
    // run later. The rectangle comes from the size of the image handed in, not from w and h, so
    // the drawing fills whatever image it is given. prepare runs on the painter before any
    // drawing, and the painter ends when the closure returns.
    return Picture{file, w, h, [draw](QImage& image) {
                       QPainter p(&image);
                       prepare(p);
                       draw(p, QRectF(0, 0, image.width(), image.height()));
                   }};
}

// Colours shared by several pictures: kGreen tints the play tile, kDarkGreen the emblem tile,
// kGold the cloth rim and the logo's name, and kInk the bid chart's numbers.
const QColor kGreen(26, 120, 62);
const QColor kDarkGreen(12, 70, 38);
const QColor kGold(236, 190, 70);
const QColor kInk(40, 44, 52);

// The program's emblem: a green rounded tile with two fanned cards.
void emblem(QPainter& p, const QRectF& r)
{
    // Every measure scales with the width s, so one function serves every icon size; the height is
    // never read, and every call here passes a square. For s = 48 the tile is inset 1.92 px, its
    // corner radius is 9.6, and the pen is max(1, 1.0) = 1 px wide.
    const double s = r.width();
    const QRectF tile = r.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04);
    // At 16 px neither shadow nor gloss is drawn, between 24 and 31 px only the gloss is drawn,
    // and from 32 px both are.
    if (s >= 32)
        softShadow(p, tile, s * 0.2, qMax(1, int(s / 32)), 80);
    roundedGradient(p, tile, s * 0.2, QColor(52, 160, 90), kDarkGreen, darker(kDarkGreen, 30), qMax(1.0, s / 48));
    if (s >= 24)
        gloss(p, tile, s * 0.2, 70);
    // A card 0.4·s wide and 0.56·s tall, centred on the tile; at s = 32 that is 12.8 × 17.92 px.
    const QRectF card(tile.center().x() - s * 0.2, tile.center().y() - s * 0.28, s * 0.4, s * 0.56);
    p.save();
    // Translate, rotate and translate back so the turn pivots on a point 0.1·s below the tile
    // centre rather than on the image origin. save/restore keeps this turn from reaching the
    // second card.
    p.translate(tile.center() + QPointF(0, s * 0.1));
    p.rotate(-14);
    p.translate(-tile.center() - QPointF(0, s * 0.1));
    // The left card is moved 0.08·s left and turned 14° the other way from the right card. Its
    // letter is drawn only from 32 px up; smaller sizes pass an empty string.
    miniCard(p, card.translated(-s * 0.08, 0), Suit::Hearts, s >= 32 ? QStringLiteral("A") : QString(), false);
    p.restore();
    p.save();
    p.translate(tile.center() + QPointF(0, s * 0.1));
    p.rotate(12);
    p.translate(-tile.center() - QPointF(0, s * 0.1));
    // Drawn second, so the right card, moved right and tilted 12°, lies over the left one.
    miniCard(p, card.translated(s * 0.08, 0), Suit::Clubs, s >= 32 ? QStringLiteral("B") : QString(), false);
    p.restore();
}

// Toolbar icons: a light glyph on a soft rounded tile.
void toolTile(QPainter& p, const QRectF& r, const QColor& colour)
{
    // Fixed 2 px insets and a 6 px radius, so this tile suits the 32 px toolbar pictures it is
    // used for. All three shades come from the one colour passed in.
    const QRectF tile = r.adjusted(2, 2, -2, -2);
    roundedGradient(p, tile, 6, lighter(colour, 25), darker(colour, 20), darker(colour, 45), 1.0);
    gloss(p, tile, 6, 80);
}

// A sheet with its top right corner cut off. The cut takes 0.3 of the width both across and down,
// so it runs at 45°. Text lines start at 40 % of the height, are spaced 16 % apart and stop 2 px
// above the bottom. For r = (7, 4, 18, 24) the cut is 5.4 px and lines fall at y = 13.6, 17.44,
// 21.28 and 25.12; the next, 28.96, passes the limit of 26.
void page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - r.width() * 0.3, r.top());
    path.lineTo(r.right(), r.top() + r.width() * 0.3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(80, 86, 96), 1));
    p.setBrush(QColor(252, 252, 250));
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 160, 175), 1));
    for (double y = r.top() + r.height() * 0.4; y < r.bottom() - 2; y += r.height() * 0.16)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// Each entry becomes a 32 × 32 picture under toolbars/ with the given name, in the order added.
// The glyphs use absolute coordinates in that 32 px space, and only the tile-based ones read r.
std::vector<Picture> toolbarPictures()
{
    std::vector<Picture> list;
    // add captures list by reference; it is used only inside this function, while list is alive.
    auto add = [&](const char* name, Draw draw) {
        list.push_back(make(QStringLiteral("toolbars/%1.png").arg(QLatin1String(name)), 32, 32, draw));
    };
    // A page with a green badge over its lower right corner. The plus is placed one pixel above
    // the circle's box.
    add("Neu", [](QPainter& p, const QRectF& r) {
        page(p, QRectF(7, 4, 18, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 70));
        p.drawEllipse(QRectF(16, 16, 14, 14));
        centredText(p, QRectF(16, 15, 14, 14), QStringLiteral("+"), 13, Qt::white);
        Q_UNUSED(r);
    });
    add("Oeffnen", [](QPainter& p, const QRectF&) {
        // Back of the folder first, then a page rising out of it, then the slanted front flap
        // last, so the flap covers the lower part of the page.
        roundedGradient(p, QRectF(3, 7, 26, 20), 3, QColor(250, 210, 110), QColor(215, 160, 50), QColor(150, 100, 20));
        page(p, QRectF(8, 4, 16, 14));
        QPainterPath front;
        front.moveTo(3, 27);
        front.lineTo(7, 13);
        front.lineTo(30, 13);
        front.lineTo(27, 27);
        front.closeSubpath();
        QLinearGradient g(0, 13, 0, 27);
        g.setColorAt(0, QColor(255, 226, 140));
        g.setColorAt(1, QColor(230, 175, 60));
        p.setBrush(g);
        p.setPen(QPen(QColor(150, 100, 20), 1));
        p.drawPath(front);
    });
    add("Speichern", [](QPainter& p, const QRectF&) {
        // Body, then the light top plate, a dark slot drawn over that plate, and the light lower
        // plate.
        roundedGradient(p, QRectF(4, 4, 24, 24), 3, QColor(80, 120, 200), QColor(30, 60, 140), QColor(20, 40, 100));
        roundedGradient(p, QRectF(9, 5, 14, 9), 1, QColor(245, 245, 245), QColor(210, 210, 215));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 140));
        p.drawRect(QRectF(18, 6, 3, 6));
        roundedGradient(p, QRectF(8, 17, 16, 10), 1, QColor(250, 250, 250), QColor(220, 220, 225));
    });
    add("Drucken", [](QPainter& p, const QRectF&) {
        // The sheet in the feed is drawn before the body so the body hides its lower part. The
        // output sheet is drawn in front, and a small green light is placed on the right.
        page(p, QRectF(9, 3, 14, 12));
        roundedGradient(p, QRectF(3, 12, 26, 12), 3, QColor(190, 195, 205), QColor(110, 115, 128), QColor(60, 64, 72));
        page(p, QRectF(8, 20, 16, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 90));
        p.drawEllipse(QRectF(23, 15, 3, 3));
    });
    add("Fortsetzen", [](QPainter& p, const QRectF& r) {
        // The triangle spans x 12 to 23 and y 9 to 23, roughly centred on the tile.
        toolTile(p, r, kGreen);
        QPainterPath tri;
        tri.moveTo(12, 9);
        tri.lineTo(23, 16);
        tri.lineTo(12, 23);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(tri);
    });
    add("Spielverlauf", [](QPainter& p, const QRectF&) {
        miniCard(p, QRectF(4, 5, 14, 20), Suit::Spades, QStringLiteral("7"), false);
        miniCard(p, QRectF(9, 7, 14, 20), Suit::Hearts, QStringLiteral("D"), false);
        // The gradient's centre (22, 20) lies one pixel above the dial's centre (22, 21), where
        // both hands start.
        QRadialGradient g(22, 20, 9);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(200, 210, 225));
        p.setBrush(g);
        p.setPen(QPen(QColor(50, 70, 110), 1.5));
        p.drawEllipse(QRectF(15, 14, 14, 14));
        p.setPen(QPen(QColor(50, 70, 110), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 21), QPointF(22, 16.5));
        p.drawLine(QPointF(22, 21), QPointF(25, 23));
    });
    add("Undo", [](QPainter& p, const QRectF&) { arrow(p, QRectF(3, 4, 26, 24), QColor(40, 90, 170), true); });
    add("Wiederholen", [](QPainter& p, const QRectF&) {
        p.setPen(QPen(QColor(30, 130, 70), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree, counted anticlockwise from three
        // o'clock. This arc starts at 30° and runs 270°, leaving the gap on the right side. The
        // head sits at the arc's upper right start.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(27, 4);
        head.lineTo(28, 14);
        head.lineTo(18, 12);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 130, 70));
        p.drawPath(head);
    });
    add("Nachspielen", [](QPainter& p, const QRectF&) {
        // A card with a green disc and a white play triangle over its lower right.
        miniCard(p, QRectF(4, 4, 16, 23), Suit::Clubs, QStringLiteral("B"), false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 130, 70));
        p.drawEllipse(QRectF(14, 13, 16, 16));
        QPainterPath tri;
        tri.moveTo(19.5, 17);
        tri.lineTo(26, 21);
        tri.lineTo(19.5, 25);
        tri.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(tri);
    });
    add("Verteilung_aendern", [](QPainter& p, const QRectF&) {
        miniCard(p, QRectF(3, 5, 15, 22), Suit::Diamonds, QStringLiteral("K"), false);
        miniCard(p, QRectF(9, 3, 15, 22), Suit::Spades, QStringLiteral("A"), false);
        p.save();
        // The pencil is drawn in a frame moved to (22, 20) and turned 45°. Its body runs from y
        // −11 to 7 and the tip from 7 to 11, so on screen the tip points down and left toward the
        // cards.
        p.translate(22, 20);
        p.rotate(45);
        roundedGradient(p, QRectF(-2.5, -11, 5, 18), 1, QColor(250, 200, 60), QColor(220, 150, 20),
                        QColor(120, 80, 10));
        QPainterPath tip;
        tip.moveTo(-2.5, 7);
        tip.lineTo(2.5, 7);
        tip.lineTo(0, 11);
        tip.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 50, 40));
        p.drawPath(tip);
        p.restore();
    });
    add("Fehler_melden", [](QPainter& p, const QRectF&) {
        // The text box starts at y = 9, so the mark sits in the lower, wider part of the triangle.
        QPainterPath tri;
        tri.moveTo(16, 3);
        tri.lineTo(30, 28);
        tri.lineTo(2, 28);
        tri.closeSubpath();
        QLinearGradient g(0, 3, 0, 28);
        g.setColorAt(0, QColor(255, 220, 90));
        g.setColorAt(1, QColor(240, 160, 20));
        p.setBrush(g);
        p.setPen(QPen(QColor(150, 90, 10), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tri);
        centredText(p, QRectF(2, 9, 28, 19), QStringLiteral("!"), 16, QColor(60, 40, 10));
    });
    add("Einstellungen", [](QPainter& p, const QRectF&) {
        // The second gear is inset 2 px on each side, lighter, and drawn over the first.
        gear(p, QRectF(3, 3, 26, 26), QColor(90, 98, 112));
        gear(p, QRectF(5, 5, 22, 22), QColor(150, 158, 172));
    });
    add("Trainingssituation", [](QPainter& p, const QRectF&) {
        // Each ring is inset 4.5 px per side, so the diameters are 26, 17 and 8, coloured red,
        // white and red. The line then runs from the centre toward the upper right.
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 == 0 ? QColor(200, 40, 40) : QColor(250, 250, 250));
            p.drawEllipse(QRectF(3 + i * 4.5, 3 + i * 4.5, 26 - i * 9, 26 - i * 9));
        }
        p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16), QPointF(28, 4));
    });
    add("Delete", [](QPainter& p, const QRectF& r) {
        // A white cross on a red tile, from the same tile helper as the play icon.
        toolTile(p, r, QColor(200, 50, 45));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
    });
    add("Fill", [](QPainter& p, const QRectF&) {
        // The three cards turn by −20°, 0° and 20° about (16, 26), which lies 2 px below their
        // lower edges, so they fan out from a common foot. Only the middle card is hearts.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(16, 26);
            p.rotate(-20 + i * 20);
            miniCard(p, QRectF(-7, -22, 14, 20), i == 1 ? Suit::Hearts : Suit::Clubs, QString(), false);
            p.restore();
        }
    });
    add("Rotieren", [](QPainter& p, const QRectF&) {
        p.setPen(QPen(QColor(40, 90, 170), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 100° and runs 250° anticlockwise, leaving a gap at the upper right.
        // The right-pointing head sits near the arc's start, just left of the top.
        p.drawArc(QRectF(5, 5, 22, 22), 100 * 16, 250 * 16);
        QPainterPath head;
        head.moveTo(10, 2);
        head.lineTo(18, 7);
        head.lineTo(10, 12);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        p.drawPath(head);
    });
    return list;
}

// The round help button in its four states.
void helpButton(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& mark, bool pressed)
{
    // The ball is inset 1 px. The gradient's centre sits at 30 % of its height, or 60 % when
    // pressed, with a radius of 0.75 of its width. For the 22 px buttons the ball is 20 × 20, so
    // the centre is at y = 7 or y = 13.
    const QRectF ball = r.adjusted(1, 1, -1, -1);
    // The pressed call below passes a dark top and a light bottom, so together with the lowered
    // centre the ball looks pushed in.
    QRadialGradient g(ball.center().x(), ball.top() + ball.height() * (pressed ? 0.6 : 0.3), ball.width() * 0.75);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(darker(bottom, 35), 1));
    p.drawEllipse(ball);
    // The white gloss is drawn only when not pressed. For a 20 px ball it covers (4, 2.5, 14, 9).
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QRectF(ball.left() + 3, ball.top() + 1.5, ball.width() - 6, ball.height() * 0.45));
    }
    // The mark moves down 1 px when pressed, together with the shading.
    questionMark(p, ball.translated(0, pressed ? 1 : 0), mark);
}

// A speech bubble: a rounded white box with a tail, soft shadow and a frame.
void bubble(QPainter& p, const QRectF& r, const QPointF& tailTip, double tailBase, double radius)
{
    // The tail's base centre bx is clamped to the straight part of the edge, between the rounded
    // corners. Example (Spielabkuerzung): r = (10, 4, 480, 128) with radius 30 allows bx from 40
    // to 460, so a tip at x = 22 gives bx = 40 and the tail slants left.
    QPainterPath box;
    box.addRoundedRect(r, radius, radius);
    QPainterPath tail;
    const double bx = qBound(r.left() + radius, tailTip.x(), r.right() - radius);
    // Any tip not below the bottom edge, including one beside the box, gets its base on the top
    // edge.
    const bool below = tailTip.y() > r.bottom();
    // The base sits 2 px inside the box so the united outline has no seam at the joint.
    const double by = below ? r.bottom() - 2 : r.top() + 2;
    tail.moveTo(bx - tailBase / 2, by);
    tail.quadTo(bx, by, tailTip.x(), tailTip.y());
    // The second curve's control point lies 0.1 of the base to the right of bx, while the first
    // lies at bx, so the two sides of the tail bend differently.
    tail.quadTo(bx + tailBase * 0.1, by, bx + tailBase / 2, by);
    tail.closeSubpath();
    const QPainterPath shape = box.united(tail);
    p.save();
    // The shadow is six strokes of the whole shape, shifted (1, 3), with widths 12 down to 2 and
    // alpha 10 each. Where they overlap near the outline the shade builds up. The body drawn after
    // them covers their inner halves.
    for (int i = 6; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, 10), i * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape.translated(1, 3));
    }
    // The gradient runs over the box only. A tail below the box takes the end colour, because Qt's
    // default spread pads beyond the stops.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(238, 242, 246));
    p.setBrush(g);
    p.setPen(QPen(QColor(90, 100, 115), 2));
    p.drawPath(shape);
    // save/restore hand the caller back its own pen and brush.
    p.restore();
}

// A framed panel of green cloth with a gold rim, for the embedded dialogs.
void clothPanel(QPainter& p, const QRectF& r, double radius)
{
    // The frame is inset 6 px at the sides, 4 at the top and 8 at the bottom, leaving extra room
    // below for the shadow. For 667 × 461 with radius 26 the frame is 655 × 449 and the cloth, 7
    // px further in, is 641 × 435.
    softShadow(p, r.adjusted(6, 6, -6, -6), radius, 6, 110);
    const QRectF frame = r.adjusted(6, 4, -6, -8);
    roundedGradient(p, frame, radius, QColor(120, 82, 42), QColor(70, 44, 20), QColor(40, 24, 10), 1.5);
    const QRectF cloth = frame.adjusted(7, 7, -7, -7);
    QRadialGradient g(cloth.center().x(), cloth.top() + cloth.height() * 0.35, cloth.width() * 0.75);
    g.setColorAt(0, QColor(48, 150, 84));
    g.setColorAt(1, QColor(14, 78, 42));
    p.setBrush(g);
    p.setPen(QPen(kGold, 1.5));
    // The corner radii shrink with each inset: radius − 5 for the cloth, radius − 8 for the inner
    // line. Every call here passes 22 to 30, so both stay positive.
    p.drawRoundedRect(cloth, radius - 5, radius - 5);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cloth.adjusted(5, 5, -5, -5), radius - 8, radius - 8);
}

// Coordinates are absolute in the 80 × 65 thumbnail space; r is used only for the fill and the
// frame.
void themeThumbnail(QPainter& p, const QRectF& r, const QString& theme)
{
    // A small view of the theme's table: its scenery and a green cloth.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    // Only three names get scenery. Any other name, such as Leer, takes the plain green branch.
    if (theme == QLatin1String("Berge")) {
        sky.setColorAt(0, QColor(120, 170, 225));
        sky.setColorAt(1, QColor(220, 235, 245));
        p.fillRect(r, sky);
        QPainterPath m;
        m.moveTo(0, 40);
        m.lineTo(18, 16);
        m.lineTo(32, 30);
        m.lineTo(50, 10);
        m.lineTo(80, 38);
        m.lineTo(80, 65);
        m.lineTo(0, 65);
        m.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(100, 120, 140));
        p.drawPath(m);
        p.setBrush(Qt::white);
        QPainterPath snow;
        snow.moveTo(44, 16);
        // The snow cap's apex meets the mountain's peak at (50, 10).
        snow.lineTo(50, 10);
        snow.lineTo(56, 16);
        snow.closeSubpath();
        p.drawPath(snow);
    } else if (theme == QLatin1String("Meer")) {
        sky.setColorAt(0, QColor(90, 180, 230));
        // Stops at 0.45 and 0.46 make an almost sharp horizon about 45 % down, where the pale sky
        // meets the dark sea.
        sky.setColorAt(0.45, QColor(200, 235, 250));
        sky.setColorAt(0.46, QColor(20, 130, 170));
        sky.setColorAt(1, QColor(60, 190, 200));
        p.fillRect(r, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 120));
        p.drawEllipse(QRectF(56, 6, 14, 14));
    } else if (theme == QLatin1String("Kneipe")) {
        sky.setColorAt(0, QColor(110, 60, 30));
        sky.setColorAt(1, QColor(60, 30, 14));
        p.fillRect(r, sky);
        // A glow centred near the top, fading to zero alpha within 30 px, painted over the whole
        // rectangle so only the area near (40, 4) brightens.
        QRadialGradient lamp(40, 4, 30);
        lamp.setColorAt(0, QColor(255, 220, 140, 200));
        lamp.setColorAt(1, QColor(255, 200, 120, 0));
        p.fillRect(r, lamp);
    } else {
        sky.setColorAt(0, QColor(40, 120, 70));
        sky.setColorAt(1, QColor(20, 80, 45));
        p.fillRect(r, sky);
    }
    // The table reaches y = 70, past the 65 px bottom, so only its upper part shows.
    QRectF table(8, 30, 64, 40);
    QRadialGradient felt(table.center(), 40);
    felt.setColorAt(0, QColor(50, 155, 85));
    felt.setColorAt(1, QColor(18, 90, 48));
    p.setBrush(felt);
    p.setPen(QPen(QColor(110, 70, 30), 3));
    p.drawEllipse(table);
    miniCard(p, QRectF(30, 38, 10, 15), Suit::Hearts, QString(), false);
    miniCard(p, QRectF(41, 39, 10, 15), Suit::Clubs, QString(), false);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    // The −1 adjustment keeps the 1 px frame's right and bottom edges inside the image.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The table of bid values: a slate with the four suit values and the
// multipliers, drawn as a neat chart.
void bidValues(QPainter& p, const QRectF& r)
{
    // A slate inset 1 px, radius 12, with a 2 px border.
    roundedGradient(p, r.adjusted(1, 1, -1, -1), 12, QColor(252, 252, 248), QColor(226, 230, 222), QColor(90, 100, 90),
                    2);
    const struct {
        Suit suit;
        int value;
    } rows[] = {{Suit::Diamonds, 9}, {Suit::Hearts, 10}, {Suit::Spades, 11}, {Suit::Clubs, 12}};
    // For the 404 px picture each column is (404 − 40) / 4 = 91 px. The cells start at x = 20,
    // 111, 202 and 293 and are 81 px wide, leaving 10 px gaps.
    const double colW = (r.width() - 40) / 4.0;
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(20 + i * colW, 20, colW - 10, 90);
        roundedGradient(p, cell, 10, QColor(255, 255, 255), QColor(238, 240, 236), QColor(160, 170, 160), 1);
        p.setPen(Qt::NoPen);
        p.setBrush(suitColor(rows[i].suit));
        p.drawPath(suitPath(rows[i].suit, QRectF(cell.left() + 8, cell.top() + 14, 30, 30)));
        centredText(p, QRectF(cell.left() + 38, cell.top() + 10, cell.width() - 42, 40), QString::number(rows[i].value),
                    24, kInk);
        // The second line lists the doubled, tripled and quadrupled values; for clubs, 12, it
        // reads "24, 36, 48".
        centredText(p, QRectF(cell.left(), cell.top() + 56, cell.width(), 28),
                    QStringLiteral("%1, %2, %3").arg(rows[i].value * 2).arg(rows[i].value * 3).arg(rows[i].value * 4),
                    11, QColor(90, 96, 104), false);
    }
    // Two boxes of width / 2 − 30 = 172 px. Grand starts at x = 20 and Null at width / 2 + 10 =
    // 212, so there is a 20 px gap between them and the Null box ends 20 px from the right edge.
    const QRectF grand(20, 122, r.width() / 2 - 30, 70);
    roundedGradient(p, grand, 10, QColor(255, 250, 230), QColor(240, 226, 180), QColor(170, 140, 60), 1);
    // The title takes the upper part of each box and the smaller line starts 38 px down. Both
    // texts are fixed strings, not computed like the suit rows.
    centredText(p, grand.adjusted(0, 4, 0, -28), QStringLiteral("Grand 24"), 22, kInk);
    centredText(p, grand.adjusted(0, 38, 0, 0), QStringLiteral("48, 72, 96 …"), 13, QColor(90, 96, 104), false);
    const QRectF null(r.width() / 2 + 10, 122, r.width() / 2 - 30, 70);
    roundedGradient(p, null, 10, QColor(235, 242, 255), QColor(200, 214, 240), QColor(90, 110, 160), 1);
    centredText(p, null.adjusted(0, 4, 0, -28), QStringLiteral("Null 23 · 35"), 20, kInk);
    centredText(p, null.adjusted(0, 38, 0, 0), QStringLiteral("46 · 59"), 14, QColor(90, 96, 104), false);
}

} // namespace

// Builds the full list in order: window icons, mouse icons, toolbar pictures, help button states,
// dialog pictures.
std::vector<Picture> bundlePictures()
{
    std::vector<Picture> list;
    // All four window icon sizes share emblem, whose measures scale with the size.
    for (int size : {16, 32, 48, 256})
        list.push_back(make(QStringLiteral("icons/Skat_%1.png").arg(size), size, size, emblem));
    // The left mouse picture exists at 48 px only; the right one comes in four sizes.
    list.push_back(make(QStringLiteral("icons/Maus_L_48.png"), 48, 48,
                        [](QPainter& p, const QRectF& r) { computerMouse(p, r, 0); }));
    for (int size : {16, 32, 48, 256})
        list.push_back(make(QStringLiteral("icons/Maus_R_%1.png").arg(size), size, size,
                            [](QPainter& p, const QRectF& r) { computerMouse(p, r, 1); }));

    // The vector returned by toolbarPictures lives for the whole loop, and each element is moved
    // out of it rather than copied.
    for (Picture& picture : toolbarPictures())
        list.push_back(std::move(picture));

    // The four states differ only in colours and in the pressed flag; only the down state sets
    // that flag.
    list.push_back(make(QStringLiteral("images/Hilfe_normal.png"), 22, 22, [](QPainter& p, const QRectF& r) {
        helpButton(p, r, QColor(120, 180, 255), QColor(30, 90, 190), Qt::white, false);
    }));
    list.push_back(make(QStringLiteral("images/Hilfe_hover.png"), 22, 22, [](QPainter& p, const QRectF& r) {
        helpButton(p, r, QColor(170, 215, 255), QColor(60, 130, 230), Qt::white, false);
    }));
    list.push_back(make(QStringLiteral("images/Hilfe_down.png"), 22, 22, [](QPainter& p, const QRectF& r) {
        helpButton(p, r, QColor(30, 80, 170), QColor(90, 150, 230), QColor(230, 240, 255), true);
    }));
    list.push_back(make(QStringLiteral("images/Hilfe_disabled.png"), 22, 22, [](QPainter& p, const QRectF& r) {
        helpButton(p, r, QColor(225, 225, 225), QColor(165, 165, 165), QColor(245, 245, 245), false);
    }));
    // Two grey 10 px squares on white form a 2 × 2 checker, so the 20 px tile repeats without a
    // visible seam.
    list.push_back(make(QStringLiteral("images/TransparentBackground.png"), 20, 20, [](QPainter& p, const QRectF&) {
        p.fillRect(QRectF(0, 0, 20, 20), QColor(255, 255, 255));
        p.fillRect(QRectF(0, 0, 10, 10), QColor(204, 204, 204));
        p.fillRect(QRectF(10, 10, 10, 10), QColor(204, 204, 204));
    }));
    list.push_back(make(QStringLiteral("images/Bonjour.bmp"), 88, 88, [](QPainter& p, const QRectF& r) {
        // Tables found on the local network: radio waves around a card table.
        QRadialGradient g(r.center(), 44);
        g.setColorAt(0, QColor(235, 245, 255));
        g.setColorAt(1, QColor(190, 215, 240));
        p.fillRect(r, g);
        p.setBrush(Qt::NoBrush);
        // Three arcs of diameter 30, 46 and 62 around (44, 40), with alpha 220, 170 and 120 fading
        // outward. Each covers 35° to 145°, the upper part, above the dot at the same centre.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(QColor(40, 110, 200, 220 - i * 50), 4, Qt::SolidLine, Qt::RoundCap));
            const double d = 30 + i * 16;
            p.drawArc(QRectF(44 - d / 2, 40 - d / 2, d, d), 35 * 16, 110 * 16);
        }
        p.setBrush(QColor(40, 110, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(38, 34, 12, 12));
        miniCard(p, QRectF(24, 52, 18, 27), Suit::Hearts, QStringLiteral("A"), false);
        miniCard(p, QRectF(46, 52, 18, 27), Suit::Clubs, QStringLiteral("B"), false);
    }));

    // Eight suit symbols, each 24 × 24 and drawn with a 1 px inset.
    const struct {
        const char* file;
        Suit suit;
    } suits[] = {{"Kreuz", Suit::Clubs},       {"Pik", Suit::Spades},    {"Coeur", Suit::Hearts},
                 {"Karo", Suit::Diamonds},     {"Eichel", Suit::Acorns}, {"Gruen", Suit::Leaves},
                 {"Herz", Suit::GermanHearts}, {"Schellen", Suit::Bells}};
    for (const auto& s : suits) {
        // The suit is copied into the closure by value because the local array is gone by the time
        // the picture is drawn.
        const Suit suit = s.suit;
        list.push_back(make(QStringLiteral("dialogues/%1.png").arg(QLatin1String(s.file)), 24, 24,
                            [suit](QPainter& p, const QRectF& r) { drawSuit(p, suit, r.adjusted(1, 1, -1, -1)); }));
    }
    // Two dialog backgrounds of different size share the same panel and radius.
    list.push_back(make(QStringLiteral("dialogues/Hintergrund-Abrechnung.png"), 667, 461,
                        [](QPainter& p, const QRectF& r) { clothPanel(p, r, 26); }));
    list.push_back(make(QStringLiteral("dialogues/Hintergrund-Eingepasst.png"), 620, 500,
                        [](QPainter& p, const QRectF& r) { clothPanel(p, r, 26); }));
    list.push_back(make(QStringLiteral("dialogues/ListeKomplett.png"), 480, 320, [](QPainter& p, const QRectF& r) {
        clothPanel(p, r, 22);
        // A small trophy in the corner.
        const QRectF cup(r.right() - 78, 22, 48, 40);
        // The gradient runs across the cup, with a light middle stop giving it a round look.
        QLinearGradient g(cup.topLeft(), cup.topRight());
        g.setColorAt(0, QColor(250, 220, 120));
        g.setColorAt(0.5, QColor(255, 245, 190));
        g.setColorAt(1, QColor(200, 150, 40));
        p.setBrush(g);
        p.setPen(QPen(QColor(140, 100, 20), 1));
        QPainterPath bowl;
        bowl.moveTo(cup.left(), cup.top());
        bowl.lineTo(cup.right(), cup.top());
        // Both control points sit at the bottom corners, and the curve returns to the top left,
        // giving a U-shaped bowl. For the 480 px picture the cup spans x 402 to 450 and y 22 to
        // 62.
        bowl.cubicTo(cup.right(), cup.bottom(), cup.left(), cup.bottom(), cup.left(), cup.top());
        p.drawPath(bowl);
        // A 6 px stem starting 8 px above the bowl's bottom, then a 28 × 7 foot 4 px below it.
        p.drawRect(QRectF(cup.center().x() - 3, cup.bottom() - 8, 6, 12));
        p.drawRoundedRect(QRectF(cup.center().x() - 14, cup.bottom() + 4, 28, 7), 2, 2);
    }));
    list.push_back(make(QStringLiteral("dialogues/Titellogo.png"), 681, 464, [](QPainter& p, const QRectF& r) {
        clothPanel(p, r, 30);
        // The about box writes its texts in white on three columns and two
        // lines across the top; the logo keeps to the free lower right
        // corner: four cards fanned above the name, suit symbols only.
        const Suit fan[] = {Suit::Diamonds, Suit::Hearts, Suit::Spades, Suit::Clubs};
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(560, 372);
            // Angles of −27°, −9°, 9° and 27° about (560, 372). Each card is 72 × 108 and stands
            // 52 to 160 px above the pivot, so the fan spreads upward above the name's box.
            p.rotate(-27 + i * 18);
            miniCard(p, QRectF(-36, -160, 72, 108), fan[i], QString(), false);
            p.restore();
        }
        outlinedText(p, QRectF(420, 362, 240, 70), QStringLiteral("Skat"), 64, kGold, QColor(70, 40, 0));
    }));
    list.push_back(
        make(QStringLiteral("dialogues/Sprechblase-Abrechnung.png"), 190, 110,
             [](QPainter& p, const QRectF&) { bubble(p, QRectF(6, 6, 176, 80), QPointF(40, 104), 30, 22); }));
    // The tip (274, 344) lies below the box's bottom at 308, so the tail grows from the bottom
    // edge. bx stays 274, inside the allowed 48 to 500.
    list.push_back(
        make(QStringLiteral("dialogues/Sprechblase-Spielansage.png"), 550, 350,
             // The user announces: the panel stands centred over the table and
             // points straight down at the user's own hand.
             [](QPainter& p, const QRectF&) { bubble(p, QRectF(8, 8, 532, 300), QPointF(274, 344), 60, 40); }));
    list.push_back(
        make(QStringLiteral("dialogues/Sprechblase-Spielabkuerzung.png"), 500, 147,
             // Round both buttons and their texts, pointing down to ">>" in the table's corner.
             [](QPainter& p, const QRectF&) { bubble(p, QRectF(10, 4, 480, 128), QPointF(22, 146), 40, 30); }));
    // The tip at y = 1 lies above the box's top at 18, so the tail's base goes on the top edge, at
    // y = 20.
    list.push_back(make(QStringLiteral("dialogues/Sprechblase-Tutor.png"), 308, 327, [](QPainter& p, const QRectF&) {
        // Round every control of the panel, pointing up to the bulb above it.
        bubble(p, QRectF(8, 18, 292, 302), QPointF(172, 1), 40, 34);
    }));
    list.push_back(make(QStringLiteral("dialogues/Maus_Tutor.png"), 80, 80,
                        [](QPainter& p, const QRectF& r) { computerMouse(p, r.adjusted(4, 4, -4, -4), 1); }));
    // The history button of the panels: a clock on a plate; where the
    // history cannot be shown (a network game's panels) the same, flat and
    // grey, so that it does not look as if it could be pressed.
    const auto historyClock = [](QPainter& p, const QRectF& r, bool enabled) {
        if (enabled)
            roundedGradient(p, r.adjusted(1, 1, -1, -1), 7, QColor(255, 255, 255), QColor(215, 222, 232),
                            QColor(90, 100, 120));
        else
            roundedGradient(p, r.adjusted(1, 1, -1, -1), 7, QColor(205, 205, 205), QColor(205, 205, 205),
                            QColor(160, 160, 160));
        const QColor hands = enabled ? QColor(40, 70, 120) : QColor(150, 150, 150);
        p.setPen(QPen(hands, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(6, 6, 18, 18));
        p.setPen(QPen(hands, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(15, 9));
        p.drawLine(QPointF(15, 15), QPointF(19, 18));
    };
    // Each picture holds its own copy of historyClock and differs only in the enabled flag.
    list.push_back(make(QStringLiteral("dialogues/Spielverlauf.png"), 30, 30,
                        [historyClock](QPainter& p, const QRectF& r) { historyClock(p, r, true); }));
    list.push_back(make(QStringLiteral("dialogues/Spielverlauf_inaktiv.png"), 30, 30,
                        [historyClock](QPainter& p, const QRectF& r) { historyClock(p, r, false); }));
    list.push_back(make(QStringLiteral("dialogues/Pan48.png"), 48, 48, [](QPainter& p, const QRectF&) {
        // A hand for moving the picture: four arrows.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 90, 160));
        // One arrow is drawn pointing up and then repeated by turning 90° at a time about the
        // centre (24, 24). Each has a head from y −22 to −12 and a shaft reaching to −2, next to
        // the 10 px centre dot.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(24, 24);
            p.rotate(90 * i);
            QPainterPath head;
            head.moveTo(0, -22);
            head.lineTo(8, -12);
            head.lineTo(-8, -12);
            head.closeSubpath();
            p.drawPath(head);
            p.drawRect(QRectF(-2.5, -13, 5, 11));
            p.restore();
        }
        p.drawEllipse(QRectF(19, 19, 10, 10));
    }));
    list.push_back(make(QStringLiteral("dialogues/Eraser48.png"), 48, 48, [](QPainter& p, const QRectF&) {
        // The turn is never undone here, because the painter ends when this closure returns.
        p.translate(24, 24);
        p.rotate(-40);
        roundedGradient(p, QRectF(-18, -9, 22, 18), 3, QColor(255, 160, 170), QColor(220, 90, 110), QColor(140, 40, 60),
                        1.5);
        // The blue block starts at x = 2, overlapping the pink one by 2 px, and is drawn over it.
        roundedGradient(p, QRectF(2, -9, 16, 18), 3, QColor(150, 190, 255), QColor(60, 110, 200), QColor(30, 60, 130),
                        1.5);
    }));
    // Two sizes of the same head; r follows each image's own size, 9 × 8 or 16 × 13.
    list.push_back(make(QStringLiteral("dialogues/head_small.png"), 9, 8,
                        [](QPainter& p, const QRectF& r) { personHead(p, r, QColor(60, 70, 90)); }));
    list.push_back(make(QStringLiteral("dialogues/head_large.png"), 16, 13,
                        [](QPainter& p, const QRectF& r) { personHead(p, r, QColor(60, 70, 90)); }));
    for (const char* theme : {"Kneipe", "Meer", "Berge", "Leer"}) {
        // The name is copied into the closure as a QString, so it outlives the loop variable.
        const QString name = QLatin1String(theme);
        list.push_back(make(QStringLiteral("dialogues/Theme_Thumbnail_%1.bmp").arg(name), 80, 65,
                            [name](QPainter& p, const QRectF& r) { themeThumbnail(p, r, name); }));
    }
    // clang-format off
    const struct { const char* name; Suit suit; bool four; } decks[] = {
        {"Deutsch", Suit::Acorns, false}, {"Franzoesisch", Suit::Clubs, false}, {"Turnier", Suit::Spades, true}};
    // clang-format on
    for (const auto& d : decks) {
        // Copied for the closure for the same reason as the suits above. Only the Turnier entry
        // passes true for four.
        const Suit suit = d.suit;
        const bool four = d.four;
        list.push_back(make(QStringLiteral("dialogues/Blatt_Thumbnail_%1.bmp").arg(QLatin1String(d.name)), 35, 50,
                            [suit, four](QPainter& p, const QRectF& r) {
                                // A light grey ground, with the card inset 3 px on every side.
                                p.fillRect(r, QColor(236, 238, 240));
                                miniCard(p, r.adjusted(3, 3, -3, -3), suit, QStringLiteral("B"), four);
                            }));
    }
    // The bid chart is drawn with the 404 × 211 layout worked out in bidValues.
    list.push_back(make(QStringLiteral("dialogues/Reizwerte.png"), 404, 211, bidValues));
    // The 128 px dialog picture reuses the window icon emblem, so it gets the shadow, gloss and
    // card letters.
    list.push_back(make(QStringLiteral("dialogues/Skat.png"), 128, 128, emblem));
    return list;
}

} // namespace pictures
