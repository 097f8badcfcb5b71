// The table's owner-drawn button: hit tests, what a hidden or disabled
// button ignores, and its pressed look while it flashes.

#include "skat/ui/SkatButton.h"
#include "vordix/Bitmap.h"
#include "vordix/Message.h"
#include "vordix/Zeichenbereich.h"
#include "vordix/windows/WinBitmap.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Installs the default window implementor factory once for the whole suite, before any test runs;
// rendered() depends on this, since it casts each bitmap's implementor to WIN_BITMAP and returns a
// null image when that cast fails.
class SkatButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WIN_IMPLEMENTORFACTORY::installDefault(); }
};

// Builds a visible, labelled button at the given place and returns it by value, so that each test
// can change its visibility, enabled state or label afterwards.
SKAT_BUTTON labelled(int x, int y, int width)
{
    SKAT_BUTTON button;
    button.moveTo(x, y);
    button.setWidth(width);
    button.setLabel(L"Neues Spiel");
    button.setVisible(true);
    return button;
}

TEST_F(SkatButtonTest, LabelledHitTestExcludesEveryEdge)
{
    // Width 120 is drawn 168 wide; font size 13 makes it 52 high.
    const SKAT_BUTTON button = labelled(100, 200, 120);
    // Every edge in the cases below is placed from 168, so the test stops here if the drawn width
    // differs.
    ASSERT_EQ(button.drawnWidth(), 168);
    struct Case {
        int x, y;
        bool hit;
    };
    // The hit box spans x 100 to 267 and y 200 to 251, so its four corners (101,201) and (267,251)
    // are the innermost hits. All four edges miss, the left and top as well as the right and
    // bottom.
    const Case cases[] = {
        {101, 201, true},  {267, 251, true},  {180, 220, true},  {100, 220, false}, // left edge
        {268, 220, false},                                                          // right edge: 100 + 168
        {180, 200, false},                                                          // top edge
        {180, 252, false},                                                          // bottom edge: 200 + 4 * 13
        {99, 220, false},  {300, 220, false}, {180, 199, false}, {180, 260, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button.contains(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(SkatButtonTest, WidthIsTruncatedTowardTheLowerPixel)
{
    struct Case {
        int width, drawn;
    };
    // 1.4 as a float is a little below 1.4, so 1.4 * 5 stays 7 and 1.4 * 27 gives 37.
    for (const Case& c : {Case{0, 0}, Case{5, 7}, Case{27, 37}, Case{60, 84}, Case{80, 112}, Case{140, 196}}) {
        SKAT_BUTTON button = labelled(0, 0, c.width);
        // The drawn width is 1.4 times the width, cut down to a whole pixel: 60 gives 84, 140
        // gives 196, and 0 stays 0.
        EXPECT_EQ(button.drawnWidth(), c.drawn) << c.width;
    }
}

TEST_F(SkatButtonTest, ImageButtonIsHitOnItsImageOnly)
{
    // Painting an empty 36x46 canvas leaves a loaded bitmap of that size, which serves as the
    // button's only picture.
    VORDIX_BITMAP canvasTarget;
    VORDIX_ZEICHENBEREICH canvas(&canvasTarget, 36, 46);
    canvas.beginPaint();
    canvas.endPaint();
    ASSERT_TRUE(canvasTarget.isLoaded());

    SKAT_BUTTON button;
    // With this origin the image covers x -7 to 28 and y -5 to 40, so (28,40) is its last pixel
    // inside.
    button.moveTo(-7, -5);
    button.setWidth(27);
    button.setVisible(true);
    EXPECT_FALSE(button.contains(0, 0)) << "no label and no image: never hit";
    // Once a picture is set, the image decides the hit area, not setWidth. Width 27 would be drawn
    // 37 wide and would reach x 29, yet x 29 misses here.
    button.setPictures({&canvasTarget});
    EXPECT_TRUE(button.contains(0, 0));
    EXPECT_TRUE(button.contains(28, 40));
    EXPECT_FALSE(button.contains(29, 0)) << "right edge -7 + 36";
    EXPECT_FALSE(button.contains(0, 41)) << "bottom edge -5 + 46";
    EXPECT_FALSE(button.contains(-7, 0)) << "left edge";
}

TEST_F(SkatButtonTest, HiddenOrDisabledButtonsIgnorePressesAndFlashes)
{
    struct Case {
        bool visible, enabled;
    };
    // In each of these three combinations at least one of visible and enabled is false.
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SKAT_BUTTON button = labelled(0, 0, 100);
        button.setVisible(c.visible);
        button.setEnabled(c.enabled);
        // (50,20) lies inside the 140 by 52 box of a width-100 button, so only the hidden or
        // disabled state can make it miss.
        EXPECT_FALSE(button.press(50, 20));
        EXPECT_FALSE(button.pressed());
        button.flashPressed();
        EXPECT_FALSE(button.pressed());
    }
}

TEST_F(SkatButtonTest, APressBesideTheButtonLeavesItUnpressed)
{
    SKAT_BUTTON button = labelled(0, 0, 100);
    // The button starts pressed, so this checks that a miss clears the pressed state rather than
    // merely never setting it.
    button.setPressed(true);
    EXPECT_FALSE(button.press(500, 20));
    EXPECT_FALSE(button.pressed());
}

// The pixels a button leaves on a transparent canvas.
QImage rendered(SKAT_BUTTON& button)
{
    // The drawing area sits in its own block, so endPaint runs and the area goes out of scope
    // before the bitmap is read.
    VORDIX_BITMAP target;
    {
        VORDIX_ZEICHENBEREICH area(&target, 200, 80);
        area.beginPaint();
        button.draw(area);
        area.endPaint();
    }
    auto* platform = dynamic_cast<WIN_BITMAP*>(target.implementor());
    // The image is copied so that it outlives the local bitmap. A missing platform image yields a
    // null QImage, which the callers' checks catch.
    return platform && platform->image() ? platform->image()->copy() : QImage();
}

TEST_F(SkatButtonTest, HiddenButtonDrawsNothingAndPressedLooksDifferent)
{
    // Drawn 168 wide from x 10, the button spans x 10 to 177, so (20,14) lies on its face and
    // (190,30) lies beyond it.
    SKAT_BUTTON button = labelled(10, 10, 120);
    button.setVisible(false);
    const QImage hidden = rendered(button);
    ASSERT_FALSE(hidden.isNull());
    // Every pixel of the 200 by 80 canvas must stay fully transparent; the ASSERT stops at the
    // first drawn pixel.
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x)
            ASSERT_EQ(qAlpha(hidden.pixel(x, y)), 0) << x << "," << y;
    button.setVisible(true);
    const QImage normal = rendered(button);
    button.setPressed(true);
    const QImage pressed = rendered(button);
    // Same place, another look: the face of the button changes colour.
    EXPECT_NE(qAlpha(normal.pixel(20, 14)), 0);
    EXPECT_NE(normal.pixel(20, 14), pressed.pixel(20, 14));
    // Nothing is drawn beyond the button's 168 pixels.
    EXPECT_EQ(qAlpha(normal.pixel(190, 30)), 0);
}

// A disabled table button ("Drücken" before two cards are chosen) keeps its
// label readable on the grey inactive picture.
TEST_F(SkatButtonTest, ADisabledLabelStandsOutOnTheInactivePicture)
{
    // Reads a PNG from the build tree's graphics directory. Returns false when the file cannot be
    // opened or its data is not accepted by loadFromData.
    auto load = [](const char* name, VORDIX_BITMAP& bitmap) {
        QFile file(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Ressourcen/Grafik/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = file.readAll();
        return bitmap.loadFromData(reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<std::size_t>(data.size()));
    };
    VORDIX_BITMAP normal, inactive;
    ASSERT_TRUE(load("Button.png", normal));
    ASSERT_TRUE(load("Button_inactive.png", inactive));
    SKAT_BUTTON button = labelled(10, 10, 100);
    button.setPictures({&normal, nullptr, &inactive, true});
    button.setEnabled(false);
    button.setLabel(L"Dr\u00fccken");
    const QImage labelled = rendered(button);
    // The same disabled button is drawn again without its label, so the two images differ only
    // where the label is drawn.
    button.setLabel(L"");
    const QImage bare = rendered(button);
    ASSERT_EQ(labelled.size(), bare.size());
    // Holds the largest grey difference between the two images at any one pixel; qGray ranges from
    // 0 to 255.
    int strongest = 0;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            strongest = std::max(strongest, std::abs(qGray(labelled.pixel(x, y)) - qGray(bare.pixel(x, y))));
    EXPECT_GT(strongest, 110) << "the label hardly differs from the grey button";
}

} // namespace
