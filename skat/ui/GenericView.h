#pragma once
// The pairing of a table view (geometry and drawing, inside a host window's
// drawing area) with its controller (the state the game changes). Neither
// owns the other; whoever hosts them wires both pointers once, through
// GENERIC_VIEW::connect, the one writer of the pair's links.

#include <cstdint>
#include <type_traits>

class VORDIX_FENSTER;
class VORDIX_ZEICHENBEREICH;
struct VORDIX_MESSAGE;

template <class CONTROLLER, class VIEW>
class GENERIC_VIEW;

template <class VIEW>
class GENERIC_CONTROLLER {
public:
    virtual ~GENERIC_CONTROLLER() = default;
    VIEW* view() const { return view_; }

private:
    template <class, class>
    friend class GENERIC_VIEW;
    VIEW* view_ = nullptr; // not owned
};

template <class CONTROLLER, class VIEW>
class GENERIC_VIEW {
public:
    virtual ~GENERIC_VIEW() = default;
    virtual void setPosition(std::int32_t newX, std::int32_t newY) = 0;
    virtual void redrawNow() = 0;
    virtual void invalidate() = 0;
    virtual void draw(VORDIX_ZEICHENBEREICH& area) = 0;
    virtual void onMouse(VORDIX_MESSAGE& message) = 0;
    virtual void onKey(VORDIX_MESSAGE& message) = 0;

    // The view draws in its host window, for its controller, at (x, y).
    VORDIX_FENSTER* hostWindow() const { return hostWindow_; }
    CONTROLLER* controller() const { return controller_; }
    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }

    // Links a view to the window it draws in and to its controller, and the
    // controller back to the view (none, to part them).
    static void connect(GENERIC_VIEW& view, VORDIX_FENSTER* hostWindow, std::type_identity_t<CONTROLLER>* controller)
    {
        view.hostWindow_ = hostWindow;
        view.controller_ = controller;
        if (controller)
            controller->view_ = dynamic_cast<VIEW*>(&view);
    }

protected:
    // The view's own setPosition keeps where it stands.
    void placeAt(std::int32_t newX, std::int32_t newY)
    {
        x_ = newX;
        y_ = newY;
    }

private:
    VORDIX_FENSTER* hostWindow_ = nullptr; // not owned
    CONTROLLER* controller_ = nullptr;     // not owned
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};
