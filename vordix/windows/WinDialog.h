#pragma once
// The Qt dialog of a framework dialog: a QDialog filled from a dialog form.
// Game code addresses every control by its control id; user actions come
// back as calls of the owning VORDIX_DIALOG with the control id, and the
// dialog ends once a handler set the done flag. A dialog is modal (over a
// window or dialog), modeless (top-level), a popup that ends when the
// pointer leaves it, or embedded: a frameless child over a window's client.
// Free dialogs remember their positions per form id.

#include "vordix/Dialog.h"
#include "vordix/windows/EmbeddedPlace.h"
#include "vordix/windows/ParentFollower.h"
#include "vordix/windows/WindowPopup.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ClickThroughGuard;
class DialogControlFactory;
class PressBesidePopup;
class QPushButton;
class QTableWidgetItem;
class WIN_FENSTER;

// The remembered dialog positions under "DialogPositionen": one packed value
// (x << 16) + y per dialog form id, loaded once per process.
class CWindowPosition {
public:
    CWindowPosition();
    virtual ~CWindowPosition();

    static std::optional<std::uint32_t> rememberedPosition(int formId);
    // Stores the position (negative coordinates as 0) in the table and the store.
    static void rememberPosition(int formId, int x, int y);
    // Forgets the table; the next dialog loads it from the store again
    // (a new run, as far as the positions are concerned).
    static void reloadPositions();
};

class WIN_DIALOG : public QDialog,
                   public CWindowPosition,
                   public VORDIX_DIALOG_imp,
                   public ParentFollower,
                   public WindowPopup {
    Q_OBJECT
public:
    // A free (top-level, modeless) dialog.
    WIN_DIALOG(VORDIX_DIALOG* owner, int formId);
    // A modal or embedded dialog over a window (WIN_FENSTER) or another
    // dialog.
    WIN_DIALOG(VORDIX_DIALOG* owner, int formId, QWidget* parent);
    ~WIN_DIALOG() override;

    void show() override;
    void endDialog(int result) override;
    void reopen() override;
    void showAsPopup() override;
    void hide() override;
    bool isShown() const override { return isVisible(); }
    void syncWithGuiThread(int unused = 0) override;
    void setSlider(int controlId, int minimum, int maximum, int value) override;
    void setPosition(int dx, int dy, int a, int b, int c, int d, int e, int f) override;
    void setClientPlace(int x, int y) override;
    RECTANGLE placeInClient() const override;
    bool formPlace(RECTANGLE& place) const override;
    void updateControl(int controlId) override;
    void setControlCursor(int controlId, int kind) override;
    void showHtmlFile(int controlId, const VORDIX_FILE& file, const std::wstring& section) override;
    void setControlState(int controlId, OBSTATE state) override;
    void focusControl(int controlId) override;
    void checkGroupButton(int groupId, int buttonId) override;
    void uncheckGroup(int groupId) override;
    void setGroupButtonState(int groupId, int buttonId, OBSTATE state) override;
    void setControlText(int controlId, const std::wstring& text) override;
    void setControlImage(int controlId, int resourceStringId) override;
    void setGroupButtonText(int groupId, int buttonId, const std::wstring& text) override;
    void setToolTip(int controlId, const std::wstring& text) override;
    void setControlIcon(int controlId, int iconId) override;
    void setComboItems(int controlId, int resourceStringId, const std::wstring& current) override;
    void setCurrentIndex(int controlId, int index) override;
    void setTableRows(int controlId, const TableRows& rows) override;
    void postMessage(const PostedMessage& message) override;
    bool hasNativeWindow() override;
    bool hasControl(int controlId) override;
    bool isChecked(int controlId) override;
    std::wstring getControlText(int controlId) override;
    int getCheckedButton(int groupId) override;
    int getCurrentRow(int controlId) override;
    int getSliderValue(int controlId) override;
    RECTANGLE getControlScreenPos(int controlId) override;

    // How the dialog shows: free (top-level, modeless), modal over its
    // parent, or embedded in it (a free dialog counts as free whatever its
    // form says).
    enum class Kind { Free, Modal, Embedded };
    Kind kind() const { return modeless_ ? Kind::Free : embedded_ ? Kind::Embedded : Kind::Modal; }
    // An embedded dialog shown at a place its parent decides (centred, at an
    // edge, aligned with the client) goes there again: the parent was
    // resized or its menu bar came or went (GUI thread).
    void followParent() override;
    // A popup lying open over its window closes as when the pointer leaves
    // it (Escape on the window or in the popup). False when none was open.
    bool closePopup() override;
    void setOpener(const QRect& opener) override;

    // The child of type T that bears the control id's name; for the OK and
    // cancel ids (1, 2), which several names share, the first child whose
    // name maps to the id. Null when there is none.
    template <class T>
    T* findControl(int controlId) const;

public slots:
    void onButtonClicked(int controlId);
    void onCurrentIndexChanged(int index);
    void onCurrentItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void onItemDoubleClicked(QTableWidgetItem* item);
    void onLinkClicked(const QString& link);
    void onSliderValueChanged(int value);

protected:
    bool event(QEvent* event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void reject() override;

private:
    void initControls(VORDIX_DIALOG* owner, int formId);
    void run();
    void finishIfDone(int result);
    // The frame's close (and Escape): the cancel (else OK) id ends the
    // dialog unless that control is disabled. False when refused.
    bool closeByFrame();
    // Another program destroyed the native window (X lets any client).
    void nativeWindowLost();
    // A framed dialog without a cancel button does not open with its keys
    // on a push button (but the form's default): its focus would not show,
    // and Return would press it.
    void keepKeysOffPushButtons();
    // The push button drawn as the default; null when none is.
    QPushButton* shownDefault() const;
    int senderControlId() const;
    // Whether the pointer at the global point lies on what opened the popup.
    bool onOpener(const QPoint& global) const;

    bool initialised_ = false;
    bool hasCancel_ = false;
    bool hasOk_ = false;
    // The button the form made its default (else its OK, in a framed dialog
    // without a cancel button): the one shown as the default when it opens.
    QPointer<QPushButton> formDefault_;
    int formId_ = 0;
    bool modeless_ = false;
    std::unique_ptr<DialogControlFactory> form_;
    bool closeOnMouseLeave_ = false;
    // A popup's: what opened it, in the parent's client area; the pointer
    // that leaves the popup onto it leaves the popup open.
    QRect opener_;
    bool embedded_ = false;
    EmbeddedPlace embeddedPlace_;
    // A free dialog's: the window that had the focus when it opened.
    QPointer<QWidget> activeBefore_;
    // Keeps clicks meant for what lay under it off its buttons (a child).
    ClickThroughGuard* clickThrough_ = nullptr;
    // Once shown as a popup: a press beside it closes it while it is open.
    std::unique_ptr<PressBesidePopup> pressBeside_;
    // A modal dialog whose window was lost and that could not end: its loop
    // runs again in a new window.
    bool comeBack_ = false;
};
