#pragma once
// A child of a window that keeps a place the window decides (an embedded
// dialog centred or aligned with the client): the window tells it when its
// size or its menu bar changed. The dialog implementor derives from it.

class ParentFollower {
public:
    virtual ~ParentFollower() = default;
    // Goes to its place again, when shown (GUI thread).
    virtual void followParent() = 0;
};
