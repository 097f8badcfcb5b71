#pragma once
// The client widget of every framework window: the central widget of each
// window form. It paints through the owning window and turns mouse and key
// input into VORDIX_MESSAGEs for the window's handler.

#include <QWidget>

#include <map>
#include <set>

class VORDIX_FENSTER;
class WIN_CONTROL;

class ClientFenster : public QWidget {
    Q_OBJECT
public:
    explicit ClientFenster(QWidget* parent = nullptr);
    ~ClientFenster() override;

    // Makes the widget the window's input view: a child filling the whole
    // client area, tracking the mouse, above its siblings.
    void setInputView(QWidget* view);
    QWidget* inputView() const { return inputView_; }

    // The window whose handler gets the input (set by the window implementor).
    VORDIX_FENSTER* owner() const { return ownerWindow_; }
    void setOwner(VORDIX_FENSTER* window) { ownerWindow_ = window; }

    // The edit controls on this client by control id; a control unregisters
    // itself only while the id is still its own.
    void addEditControl(int controlId, WIN_CONTROL* control) { editControls_[controlId] = control; }
    void removeEditControl(int controlId, const WIN_CONTROL* control);
    bool hasEditControl(int controlId) const { return editControls_.count(controlId) != 0; }

    // Follows the main window's full-screen state.
    void setFollowsFullScreen(bool on) { fullScreen_ = on; }
    bool followsFullScreen() const { return fullScreen_; }

signals:
    // Pointer y relative to the client's top, reported only in full screen.
    void mouseMoved(int y);

public slots:
    // An edit control changed its text; Enter at its end becomes key 13.
    void onTextChangedInEditControl(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Keys whose press reached this client and whose release is still to
    // come (Qt key values). A release counts only after its own press: the
    // press that closed a dialog must not act on the table as well.
    std::set<int> keysDown_;
    VORDIX_FENSTER* ownerWindow_ = nullptr; // not owned
    std::map<int, WIN_CONTROL*> editControls_;
    bool fullScreen_ = false;
    QWidget* inputView_ = nullptr; // not owned
};
