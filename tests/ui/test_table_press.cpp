// The table's press machine: the first region that covers a press takes
// it, a button follows the pointer and acts only when released over
// itself, and a press whose release was lost is cancelled, not acted on.

#include "skat/ui/SkatButton.h"
#include "skat/ui/TablePress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a visible button with its top left at (x, y); at 140 by 52 it covers x 100 to 239 and y
// 100 to 151 when placed at (100, 100), so (150, 120) lies inside and (150, 300) below it.
SKAT_BUTTON labelled(int x, int y)
{
    SKAT_BUTTON button;
    button.moveTo(x, y);
    button.setWidth(100); // 140 wide, 52 high
    button.setLabel(L"Weiter");
    button.setVisible(true);
    return button;
}

// Records, in order, the name of every callback that ran; actAt also appends the press point,
// giving entries such as "corner@10,20". The callbacks capture this, so the Log must outlive the
// regions that hold them.
struct Log {
    std::vector<std::string> acts;
    std::function<void()> act(const std::string& name)
    {
        return [this, name] { acts.push_back(name); };
    }
    std::function<void(int, int)> actAt(const std::string& name)
    {
        return [this, name](int x, int y) { acts.push_back(name + "@" + std::to_string(x) + "," + std::to_string(y)); };
    }
};

// The regions are tried in vector order: the corner acts at once, the button only takes a press
// while its activity check returns true, and "anywhere" covers every point, so it catches each
// press the first two decline.
TEST(TablePress, TheFirstRegionThatCoversThePressTakesIt)
{
    Log log;
    SKAT_BUTTON button = labelled(100, 100);
    bool buttonActive = true;
    const std::vector<HitRegion> regions = {
        actingRegion(
            "corner", [](int x, int y) { return x < 50 && y < 50; }, log.actAt("corner")),
        buttonRegion(
            "button", button, [&] { return buttonActive; }, log.act("button")),
        actingRegion(
            "anywhere", [](int, int) { return true; }, log.actAt("anywhere")),
    };
    struct Case {
        const char* name;
        int x, y;
        bool active;
        std::string taker;
        std::vector<std::string> acts; // right after the press
    };
    const Case cases[] = {
        {"the corner acts at once", 10, 20, true, "corner", {"corner@10,20"}},
        {"the button waits for its release", 150, 120, true, "button", {}},
        {"an inactive button lets the press through", 150, 120, false, "anywhere", {"anywhere@150,120"}},
        {"beside the button", 400, 300, true, "anywhere", {"anywhere@400,300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty log and a fresh TABLE_PRESS, so the expected acts are
        // only those of this press.
        log.acts.clear();
        buttonActive = c.active;
        TABLE_PRESS press;
        EXPECT_EQ(press.press(regions, c.x, c.y), c.taker);
        EXPECT_EQ(log.acts, c.acts);
        EXPECT_EQ(press.following(), c.taker == "button");
        // Ends a press still following the button, so the shared button does not carry a pressed
        // state into the next case.
        press.cancel();
    }
    TABLE_PRESS press;
    // With no regions nothing covers the point, and press returns an empty name.
    EXPECT_EQ(press.press({}, 10, 10), "") << "no region: nobody takes it";
}

TEST(TablePress, AButtonActsOnlyWhenReleasedOverItself)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> moves;
        std::pair<int, int> release;
        bool acts;
    };
    const std::pair<int, int> inside{150, 120}, outside{150, 300};
    const Case cases[] = {
        {"a click", {}, inside, true},
        {"released outside", {outside}, outside, false},
        {"out and back", {outside, inside}, inside, true},
        {"moved out, released outside after coming back", {outside, inside, outside}, outside, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        SKAT_BUTTON button = labelled(100, 100);
        // The button region is built with an empty activity check, and the assertion below
        // requires it to take the press anyway.
        const std::vector<HitRegion> regions = {buttonRegion("button", button, {}, log.act("button"))};
        TABLE_PRESS press;
        ASSERT_EQ(press.press(regions, inside.first, inside.second), "button");
        EXPECT_TRUE(button.pressed());
        for (const auto& [x, y] : c.moves) {
            press.move(x, y);
            // While the press follows the button, each move sets its pressed state to whether the
            // pointer is over it.
            EXPECT_EQ(button.pressed(), button.contains(x, y)) << "pressed while the pointer is over it";
        }
        EXPECT_TRUE(log.acts.empty()) << "nothing before the release";
        press.release(c.release.first, c.release.second);
        EXPECT_EQ(log.acts.size(), c.acts ? 1u : 0u);
        EXPECT_FALSE(button.pressed());
        EXPECT_FALSE(press.following());
        // The first release already ended the press, so repeating it must add no act.
        press.release(c.release.first, c.release.second);
        EXPECT_EQ(log.acts.size(), c.acts ? 1u : 0u) << "a second release does nothing";
    }
}

TEST(TablePress, APressWhoseReleaseWasLostIsCancelled)
{
    Log log;
    SKAT_BUTTON first = labelled(100, 100);
    SKAT_BUTTON second = labelled(300, 100);
    // The buttons lie 200 pixels apart, so (350, 120) falls only inside the second one, which
    // covers x 300 to 439.
    const std::vector<HitRegion> regions = {buttonRegion("first", first, {}, log.act("first")),
                                            buttonRegion("second", second, {}, log.act("second"))};
    TABLE_PRESS press;
    press.press(regions, 150, 120);
    ASSERT_TRUE(first.pressed());
    // The next press comes before the first one's release: the first
    // button is not clicked by it.
    press.press(regions, 350, 120);
    EXPECT_FALSE(first.pressed());
    EXPECT_TRUE(second.pressed());
    press.release(350, 120);
    // Only the second button acted; the first press was dropped without a click.
    EXPECT_EQ(log.acts, std::vector<std::string>{"second"});
}

} // namespace
