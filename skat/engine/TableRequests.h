#pragma once
// The windows' requests to the running game: take back the last card or
// trick, play the rest for the user, lay the cards down. The windows set
// them from the GUI thread; the game flow reads them between requests on the
// loop thread and clears them where they no longer apply (atomics: no lock).

#include <atomic>

class TableRequests {
public:
    void requestTakeBack() { takeBack_ = true; }
    bool takeBackRequested() const { return takeBack_; }
    void clearTakeBack() { takeBack_ = false; }

    void requestPlayTheRest() { playTheRest_ = true; }
    bool playTheRestRequested() const { return playTheRest_; }
    void requestEndCardPlay() { endCardPlay_ = true; }
    bool endCardPlayRequested() const { return endCardPlay_; }
    // Neither shortening applies any more (a new game, or the card play ended).
    void clearShortening()
    {
        playTheRest_ = false;
        endCardPlay_ = false;
    }

    // An aid ticked at the settlement of a game already on the sheet: that
    // game stays booked, the next one is dealt as a free game.
    void requestNextGameFree() { nextGameFree_ = true; }
    bool nextGameFreeRequested() const { return nextGameFree_; }
    bool takeNextGameFree() { return nextGameFree_.exchange(false); }

private:
    std::atomic<bool> takeBack_{false};
    std::atomic<bool> nextGameFree_{false};
    std::atomic<bool> playTheRest_{false};
    std::atomic<bool> endCardPlay_{false};
};
