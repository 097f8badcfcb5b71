/*
 * Passes a press on the table to the first region that covers the point, and keeps that region's
 * follower so that later moves, the release or a cancel reach it. actingRegion acts on the press
 * itself and keeps no follower. buttonRegion presses an SKAT_BUTTON and acts only when the button
 * takes the release. Each new press cancels the follower before it, so at most one follower is
 * live.
 */
#include "skat/ui/TablePress.h"

#include "skat/ui/SkatButton.h"

HitRegion actingRegion(std::string name, std::function<bool(int x, int y)> covers,
                       std::function<void(int x, int y)> act)
{
    HitRegion region;
    region.name = std::move(name);
    region.covers = std::move(covers);
    // No follower is returned, so later moves and the release of this press go nowhere.
    region.pressed = [act = std::move(act)](int x, int y) -> std::optional<PressFollower> {
        act(x, y);
        return std::nullopt;
    };
    return region;
}

HitRegion buttonRegion(std::string name, SKAT_BUTTON& button, std::function<bool()> active, std::function<void()> act)
{
    HitRegion region;
    region.name = std::move(name);
    // An empty active counts as active. A hidden or disabled button covers no point, so the search
    // goes on to the later regions.
    region.covers = [&button, active = std::move(active)](int x, int y) {
        return (!active || active()) && button.visible() && button.enabled() && button.contains(x, y);
    };
    region.pressed = [&button, act = std::move(act)](int x, int y) -> std::optional<PressFollower> {
        // A declined press keeps no follower, yet press still returns this region's name.
        if (!button.press(x, y))
            return std::nullopt;
        PressFollower follower;
        follower.moved = [&button](int px, int py) { button.follow(px, py); };
        follower.released = [&button, act](int px, int py) {
            if (button.release(px, py))
                act();
        };
        follower.cancelled = [&button] { button.invalidate(); };
        return follower;
    };
    return region;
}

std::string TABLE_PRESS::press(const std::vector<HitRegion>& regions, int x, int y)
{
    cancel();
    // The first covering region wins, even when its pressed returns no follower.
    for (const HitRegion& region : regions) {
        if (!region.covers || !region.covers(x, y))
            continue;
        if (region.pressed)
            follower_ = region.pressed(x, y);
        return region.name;
    }
    return {};
}

void TABLE_PRESS::move(int x, int y)
{
    if (follower_ && follower_->moved)
        follower_->moved(x, y);
}

void TABLE_PRESS::cancel()
{
    if (!follower_)
        return;
    // The follower is cleared before its callback runs, so any call back into this object from
    // that callback finds none.
    const PressFollower follower = std::move(*follower_);
    follower_.reset();
    if (follower.cancelled)
        follower.cancelled();
}

void TABLE_PRESS::release(int x, int y)
{
    if (!follower_)
        return;
    // Taken out first: the release may open a dialog, and presses on it
    // must not reach this follower again.
    const PressFollower follower = std::move(*follower_);
    follower_.reset();
    if (follower.released)
        follower.released(x, y);
}
