#pragma once
// Waits until the cards of the game window's three hands have reached their
// places (no card view runs an animation any more).

#include "skat/ui/FensterSkat.h"
#include "vordix/windows/WinImageView.h"

#include <QTest>

#include <gtest/gtest.h>

inline void handCardsSettle(FENSTER_SKAT& window)
{
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const PLAYER_EINBLATT_VIEW& hand : window.views().handViews())
            for (const auto& card : hand.cardViews())
                if (const auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(card->implementor().get());
                    widget && widget->runningAnimation())
                    return false;
        return true;
    }));
}
