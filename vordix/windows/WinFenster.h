#pragma once
// The Qt window of a framework window: a QMainWindow filled from a window
// form whose central widget is the ClientFenster. Every operation may be
// called from any thread; the widget work runs on the GUI thread.

#include "vordix/Fenster.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class ClickThroughGuard;
class ClientFenster;
class QScrollArea;
class WindowControlFactory;

class WIN_FENSTER : public QMainWindow, public virtual VORDIX_FENSTER_imp {
    Q_OBJECT
public:
    explicit WIN_FENSTER(VORDIX_FENSTER* owner);
    ~WIN_FENSTER() override;

    void createFromForm(int formId) override;
    void close() override;
    void show() override;
    void hide() override;
    void move(int x, int y) override;
    void resize(int clientWidth, int clientHeight) override;
    void setTitle(const std::wstring& title) override;
    void embedInScrollArea(VORDIX_VIEW* view, int x, int y, int rightMargin, int bottomMargin) override;
    void setSizingHandler(SizingHandler handler) override;
    void enableAction(int controlId, bool enabled) override;
    void setFixedSize(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    void setFocus(VORDIX_VIEW* view) override;
    void showControl(int controlId) override;
    void hideControl(int controlId) override;
    void setControlGeometry(int controlId, int x, int y, int width, int height) override;
    void setControlText(int controlId, const std::wstring& text) override;
    void bringToFront() override;
    void repaintRect(int x, int y, int width, int height) override;
    void updateRectNow(int x, int y, int width, int height) override;
    void updateRect(int x, int y, int width, int height) override;
    bool isVisible() override;
    RECTANGLE mapToGlobal() override;
    RECTANGLE getFrameGeometry() override;
    int getSystemMetric() override;
    RECTANGLE getVisibleRect(VORDIX_VIEW* view) override;
    bool queryFlag() override { return false; }

    ClientFenster* clientWidget() const { return client_; }

public slots:
    // A menu or toolbar action of the form: a command message with its id.
    void onActionTriggered(int controlId);

protected:
    // A tool window (score sheet, history, deal editor) closes on Escape as
    // by its frame's close button; the main window leaves the key to the game.
    virtual bool closesOnEscape() const { return true; }

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Builds a message of the kind and hands it to the owner.
    void deliver(int kind, int commandId = 0);
    // The client rectangle a repaint or update means (negative extents run
    // to the far edge); empty without a client widget.
    QRect clientRect(int x, int y, int width, int height) const;
    // The sizing handler's correction of the client size, once the layout
    // has settled after a resize.
    void applySizingHandler();
    // The embedded dialogs shown over the window go to their places again.
    void placeEmbeddedDialogs();
    QWidget* namedWidget(int controlId) const;
    // Another program destroyed the native window (X lets any client): Qt
    // would go on drawing into it, and the window would never show again.
    // It comes back in a new one where it stood, with the keys if it had
    // them, or makes one when it next shows.
    void nativeWindowLost();

    bool eventsEnabled_ = true;
    // The program gave the window its place; else it opens over its owner.
    bool placedByProgram_ = false;
    std::unique_ptr<WindowControlFactory> form_;
    ClientFenster* client_ = nullptr;
    SizingHandler sizingHandler_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    bool sizingCheckPending_ = false;
    // The window that had the focus when this one opened beside it.
    QPointer<QWidget> activeBefore_;
    // Keeps clicks meant for the window below off its buttons (a child, made
    // when it first opens beside the main window, with its toolbars).
    ClickThroughGuard* clickThrough_ = nullptr;
};
