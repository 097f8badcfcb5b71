#include "vordix/windows/WinDialog.h"

#include "vordix/File.h"
#include "vordix/Preference.h"
#include "vordix/ResourceStrings.h"
#include "vordix/windows/ClickThroughGuard.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/ControlFactories.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/DialogLinks.h"
#include "vordix/windows/DialogPlacement.h"
#include "vordix/windows/EventHandoff.h"
#include "vordix/windows/FittedLabel.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/LostWindowWatch.h"
#include "vordix/windows/MessageQueue.h"
#include "vordix/windows/ModalFocus.h"
#include "vordix/windows/OverOwnerWindow.h"
#include "vordix/windows/PixmapWidget.h"
#include "vordix/windows/PressBesidePopup.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinCommunication.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinPreference.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>

#include <map>
#include <mutex>

namespace pl = vordix::placement;

// ---------------------------------------------------------------------------
// Remembered positions

namespace {

struct PositionTable {
    std::mutex mutex;
    bool loaded = false;
    std::map<int, std::uint32_t> positions;
};

PositionTable& positionTable()
{
    static PositionTable table;
    return table;
}

void loadPositionsLocked(PositionTable& table)
{
    if (table.loaded)
        return;
    table.loaded = true;
    table.positions.clear();
    WIN_PREFERENCE store(DIALOG_POSITIONS_KEY);
    for (const std::wstring& name : store.valueNames()) {
        bool isNumber = false;
        const int formId = QString::fromStdWString(name).toInt(&isNumber);
        const auto value = store.readNumber(name);
        if (isNumber && value)
            table.positions[formId] = static_cast<std::uint32_t>(*value);
    }
}

} // namespace

CWindowPosition::CWindowPosition()
{
    PositionTable& table = positionTable();
    std::lock_guard lock(table.mutex);
    loadPositionsLocked(table);
}

CWindowPosition::~CWindowPosition() = default;

std::optional<std::uint32_t> CWindowPosition::rememberedPosition(int formId)
{
    PositionTable& table = positionTable();
    std::lock_guard lock(table.mutex);
    loadPositionsLocked(table);
    const auto it = table.positions.find(formId);
    if (it == table.positions.end())
        return std::nullopt;
    return it->second;
}

void CWindowPosition::rememberPosition(int formId, int x, int y)
{
    const std::uint32_t packed = pl::packPosition(x, y);
    PositionTable& table = positionTable();
    {
        std::lock_guard lock(table.mutex);
        loadPositionsLocked(table);
        const auto it = table.positions.find(formId);
        if (it != table.positions.end() && it->second == packed)
            return; // nothing new to write
        table.positions[formId] = packed;
    }
    // A store that cannot be written leaves the position unremembered, silently.
    WIN_PREFERENCE(DIALOG_POSITIONS_KEY).writeNumber(std::to_wstring(formId), packed);
}

void CWindowPosition::reloadPositions()
{
    PositionTable& table = positionTable();
    std::lock_guard lock(table.mutex);
    table.loaded = false;
    table.positions.clear();
}

// ---------------------------------------------------------------------------
// Construction

WIN_DIALOG::WIN_DIALOG(VORDIX_DIALOG* owner, int formId) : QDialog(nullptr)
{
    modeless_ = true;
    initControls(owner, formId);
}

WIN_DIALOG::WIN_DIALOG(VORDIX_DIALOG* owner, int formId, QWidget* parent) : QDialog(parent)
{
    initControls(owner, formId);
}

WIN_DIALOG::~WIN_DIALOG() { owner_ = nullptr; }

void WIN_DIALOG::initControls(VORDIX_DIALOG* owner, int formId)
{
    formId_ = formId;
    if (auto create = FormRegistry::findDialogForm(formId))
        form_.reset(create());
    if (form_) {
        form_->setup(this);
        winId();
        QPushButton* ok = nullptr;
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            const int id = ControlIds::idOf(button->objectName());
            if (id == 2)
                hasCancel_ = true;
            if (id == 1) {
                hasOk_ = true;
                ok = qobject_cast<QPushButton*>(button);
            }
        }
        // Before the first showing, where Qt makes a push button the default
        // of a dialog that has none.
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isDefault())
                formDefault_ = button;
        const QVariant embedded = property("isEmbedded");
        embedded_ = embedded.isValid() && embedded.typeId() == QMetaType::Bool && embedded.toBool();
        // A framed dialog without a cancel button answers Return with its
        // OK where the form names no default, and OK shows that it does.
        if (!formDefault_ && !hasCancel_ && !embedded_ && ok) {
            ok->setDefault(true);
            formDefault_ = ok;
        }
        // An embedded panel never takes the keys from the window it lies in,
        // not even by a press on one of its buttons: the window's handler
        // gives Return the panel's answer, and an arrow key cannot walk the
        // focus off the panel to where Return does nothing.
        if (embedded_)
            for (QWidget* child : findChildren<QWidget*>())
                child->setFocusPolicy(Qt::NoFocus);
        embeddedPlace_.readForm(*this);
    }
    clickThrough_ = new ClickThroughGuard(*this);
    new LostWindowWatch(*this, [this] { nativeWindowLost(); });
    VORDIX_DIALOG_imp::setDone(false);
    owner_ = owner;
}

// ---------------------------------------------------------------------------
// Showing, placing, ending

namespace {

// The widget that takes a dialog's keys as it opens: the one that had them,
// else the first of its focus chain that Tab reaches.
QWidget* openingFocus(QDialog& dialog)
{
    if (QWidget* had = dialog.focusWidget(); had && had != &dialog)
        return had;
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog) && w->window() == &dialog)
            return w;
    return nullptr;
}

// Without a window of the program showing, a free or modal dialog goes
// where it was last (kept inside the work area); a free one without a
// remembered place is centred.
void placeOnScreen(QDialog& dialog, int formId, bool modeless)
{
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const pl::Area work{available.x(), available.y(), available.width(), available.height()};
    const QSize frame = dialog.frameGeometry().size();

    if (const auto packed = CWindowPosition::rememberedPosition(formId)) {
        const pl::Point stored = pl::unpackPosition(*packed);
        if (stored.x >= 0 && stored.y >= 0) {
            const pl::Point p = pl::clampToWorkArea(stored, frame.width(), frame.height(), work);
            dialog.move(p.x, p.y);
            return;
        }
    }
    if (modeless) {
        const pl::Point p = pl::centreInWorkArea(frame.width(), frame.height(), work);
        dialog.move(p.x, p.y);
    }
    // A modal dialog without a remembered place goes where Qt puts it.
}

} // namespace

void WIN_DIALOG::show()
{
    runOnGuiThread([this] { run(); });
}

void WIN_DIALOG::reopen() { show(); }

void WIN_DIALOG::setOpener(const QRect& opener)
{
    runOnGuiThread([this, opener] { opener_ = opener; });
}

void WIN_DIALOG::showAsPopup()
{
    runOnGuiThread([this] {
        closeOnMouseLeave_ = true;
        run();
        if (!pressBeside_)
            pressBeside_ = std::make_unique<PressBesidePopup>(*this, *this);
    });
}

void WIN_DIALOG::hide()
{
    runOnGuiThread([this] { QWidget::hide(); });
}

void WIN_DIALOG::endDialog(int value)
{
    runOnGuiThread([this, value] {
        VORDIX_DIALOG_imp::setResultId(value);
        QWidget::hide();
        QDialog::done(value);
    });
}

void WIN_DIALOG::syncWithGuiThread(int)
{
    runOnGuiThread([] {});
}

void WIN_DIALOG::run()
{
    if (!initialised_) {
        if (owner_)
            owner_->initDialog();
    } else if (embedded_ && owner_) {
        owner_->initDialog();
    }
    if (!embedded_ && !isVisible()) {
        // Each opening stands over the window it belongs to, as that window
        // is now; with none showing, the first goes where it was last.
        if (!placeOverOwnerWindow(*this) && !initialised_)
            placeOnScreen(*this, formId_, modeless_);
    }
    initialised_ = true;
    VORDIX_DIALOG_imp::setDone(false);
    keepKeysOffPushButtons();

    if (modeless_) {
        // Opened from a modal dialog (a help page from its "?"), it would be
        // blocked by it: it stands over that dialog, modal itself, instead.
        QWidget* modal = QApplication::activeModalWidget();
        const Qt::WindowModality modality = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != modality) {
            QWidget::hide(); // the modality changes with the next show only
            setWindowModality(modality);
        }
        if (!isVisible() && QApplication::activeWindow() != this)
            activeBefore_ = QApplication::activeWindow();
        QDialog::show();
        raise();
        activateWindow();
    } else if (embedded_) {
        // A frameless child over the parent's client area; no loop of its own.
        if (windowFlags() != Qt::WindowFlags(Qt::FramelessWindowHint))
            setWindowFlags(Qt::FramelessWindowHint);
        embeddedPlace_.place(*this, 0, 0, false);
        QDialog::show();
        raise();
    } else {
        do {
            comeBack_ = false;
            execGivingFocusBack(*this);
        } while (comeBack_);
    }
}

void WIN_DIALOG::keepKeysOffPushButtons()
{
    if (embedded_ || hasCancel_)
        return;
    // The dialog itself takes them (Return still presses the default): Tab
    // brings them to the first control, whose focus shows then.
    if (auto* button = qobject_cast<QPushButton*>(openingFocus(*this)); button && button != formDefault_)
        setFocus(Qt::OtherFocusReason);
}

QPushButton* WIN_DIALOG::shownDefault() const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->window() == this && button->isDefault() && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

void WIN_DIALOG::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible || embedded_ || hasCancel_)
        return;
    // Showing, Qt makes the first push button the default of a dialog that
    // names none, and draws it so: a framed dialog without a cancel button
    // shows no default that Return would not press (the about box's help,
    // the high scores' "Löschen").
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->window() == this && button->isDefault() && button != formDefault_ && !button->hasFocus())
            button->setDefault(false);
}

void WIN_DIALOG::nativeWindowLost()
{
    if (embedded_) {
        // X destroys a panel's window with the window it lies in: that
        // window's coming back brings the panel along.
        if (LostWindowWatch* around = LostWindowWatch::of(*window()); around && around->lossPending()) {
            around->settleLoss();
            return;
        }
        // A panel has no frame to end it by: it comes back as it stood.
        const bool shown = isVisible();
        if (shown)
            QWidget::hide();
        {
            const DialogsKept dialogs(*this);
            QWidget::destroy(true, true);
        }
        if (shown) {
            QDialog::show();
            raise();
        }
        return;
    }
    // Ended as by its frame, whoever waits on it goes on.
    const bool ended = !isVisible() || closeByFrame();
    if (!ended)
        QWidget::hide(); // a modal one's loop ends, to run again
    // The dead window is let go: the next showing makes a new one.
    {
        const DialogsKept dialogs(*this);
        QWidget::destroy(true, true);
    }
    if (ended)
        return;
    // One that cannot end so comes back.
    if (modeless_)
        QDialog::show();
    else
        comeBack_ = true;
}

void WIN_DIALOG::followParent()
{
    // A hidden one follows when it is shown again.
    if (embedded_ && isVisible())
        embeddedPlace_.place(*this, 0, 0, false);
}

void WIN_DIALOG::setPosition(int dx, int dy, int, int, int, int, int, int)
{
    runOnGuiThread([this, dx, dy] {
        if (embedded_)
            embeddedPlace_.place(*this, dx, dy, true);
    });
}

void WIN_DIALOG::setClientPlace(int x, int y)
{
    runOnGuiThread([this, x, y] { embeddedPlace_.setClientPlace(*this, x, y, embedded_ && isVisible()); });
}

RECTANGLE WIN_DIALOG::placeInClient() const
{
    if (!embedded_ || !isVisible())
        return {};
    const auto* window = qobject_cast<const WIN_FENSTER*>(parentWidget());
    const ClientFenster* client = window ? window->clientWidget() : nullptr;
    const QPoint at = pos() - (client ? client->pos() : QPoint());
    return {at.x(), at.y(), width(), height()};
}

bool WIN_DIALOG::formPlace(RECTANGLE& place) const
{
    int x = 0;
    int y = 0;
    if (!embedded_ || !embeddedPlace_.formOffset(x, y))
        return false;
    place = {x, y, width(), height()};
    return true;
}

void WIN_DIALOG::finishIfDone(int value)
{
    if (!VORDIX_DIALOG_imp::isDone())
        return;
    VORDIX_DIALOG_imp::setResultId(value);
    QWidget::hide();
    if (!modeless_)
        QDialog::done(value);
    if (owner_)
        owner_->onClosed();
}

bool WIN_DIALOG::closeByFrame()
{
    int value = 0;
    if (hasCancel_ || hasOk_) {
        const int id = hasCancel_ ? 2 : 1;
        auto* button = findControl<QAbstractButton>(id);
        if (button && !button->isEnabled())
            return false;
        value = id;
    }
    VORDIX_DIALOG_imp::setResultId(value);
    if (modeless_)
        QWidget::hide();
    else
        QDialog::done(value);
    if (owner_)
        owner_->onClosed();
    return true;
}

void WIN_DIALOG::closeEvent(QCloseEvent* event)
{
    if (closeByFrame())
        event->accept();
    else
        event->ignore();
}

void WIN_DIALOG::reject()
{
    // Escape ends the dialog as the frame's close does.
    closeByFrame();
}

void WIN_DIALOG::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && closePopup())
        return;
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (hasCancel_) {
        QDialog::keyPressEvent(event); // Return presses the default button
    } else if (!embedded_ && isReturn) {
        // The button shown as the default, or nothing (a push button with the
        // keys took Return before).
        if (QPushButton* shown = shownDefault())
            shown->click();
    } else if (!embedded_ && event->key() == Qt::Key_Escape) {
        closeByFrame(); // a dialog with a frame closes as by that frame
    } else {
        event->ignore(); // an embedded panel leaves its keys to the table
    }
}

void WIN_DIALOG::hideEvent(QHideEvent* event)
{
    if (embedded_) {
        if (auto* window = qobject_cast<WIN_FENSTER*>(parentWidget()))
            if (ClientFenster* client = window->clientWidget())
                client->setFocus();
    }
    QDialog::hideEvent(event);
    // A free dialog (the exercise list, the help) hands the focus back as it
    // goes, however it ends; without a window manager the game window's keys
    // would do nothing until a click.
    if (modeless_ && !event->spontaneous() && activeBefore_)
        giveFocusBack(activeBefore_, *this);
}

void WIN_DIALOG::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Embedded dialogs sit at a place of their parent's choosing.
    if (!embedded_ && isWindow())
        rememberPosition(formId_, x(), y());
}

void WIN_DIALOG::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    if (!closeOnMouseLeave_ || !isVisible())
        return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at))
        return; // onto a child of ours
    // Onto the icon that opened it (the bulb it hangs from): it stays
    // there, where a press closes it as any press beside it does. Anywhere
    // else (the icons beside that one, the own hand) it goes.
    if (onOpener(QCursor::pos()))
        return;
    if (closePopup() && pressBeside_)
        pressBeside_->leftTo(QCursor::pos());
}

bool WIN_DIALOG::onOpener(const QPoint& global) const
{
    if (opener_.isEmpty())
        return false;
    const auto* window = qobject_cast<const WIN_FENSTER*>(parentWidget());
    const QWidget* client = window && window->clientWidget() ? window->clientWidget() : parentWidget();
    return client && opener_.contains(client->mapFromGlobal(global));
}

bool WIN_DIALOG::closePopup()
{
    if (!closeOnMouseLeave_ || !isVisible())
        return false;
    VORDIX_DIALOG_imp::setDone(true);
    finishIfDone(-1);
    return true;
}

bool WIN_DIALOG::event(QEvent* event)
{
    vordix::windows::eventTakenOver(event);
    if (event->type() == CCustomMessageQueue::instance().registeredMessage()) {
        const auto* posted = static_cast<PostedRecordEvent*>(event);
        const PostedMessage record = CCustomMessageQueue::instance().take(posted->id());
        if (owner_)
            owner_->onNotify(record);
        return true;
    }
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Show && clickThrough_)
        clickThrough_->dialogShown();
    return handled;
}

// ---------------------------------------------------------------------------
// Slots

int WIN_DIALOG::senderControlId() const
{
    const QObject* from = sender();
    return from ? ControlIds::idOf(from->objectName()) : 0;
}

void WIN_DIALOG::onButtonClicked(int controlId)
{
    if (!initialised_)
        return;
    if (controlId > 0 && owner_)
        owner_->onCommand(controlId);
    finishIfDone(controlId);
}

void WIN_DIALOG::onCurrentIndexChanged(int)
{
    const int id = senderControlId();
    if (owner_)
        owner_->onCommand(id);
    finishIfDone(id);
}

void WIN_DIALOG::onSliderValueChanged(int)
{
    const int id = senderControlId();
    if (owner_)
        owner_->onCommand(id);
    finishIfDone(id);
}

void WIN_DIALOG::onCurrentItemChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    if (!current || !current->tableWidget())
        return;
    const int id = ControlIds::idOf(current->tableWidget()->objectName());
    if (owner_)
        owner_->onCommand(id);
    finishIfDone(id);
}

void WIN_DIALOG::onItemDoubleClicked(QTableWidgetItem* item)
{
    if (!initialised_ || !item || !item->tableWidget())
        return;
    const int id = ControlIds::idOf(item->tableWidget()->objectName());
    if (owner_)
        owner_->onDoubleClick(id);
    finishIfDone(id);
}

namespace {

QString resourcesFolder()
{
    QString program;
    if (const WIN_APPLICATION* app = WIN_APPLICATION::existing())
        program = QString::fromStdWString(app->programFolder());
    else
        program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return QDir(program).filePath(QStringLiteral("Ressourcen"));
}

} // namespace

void WIN_DIALOG::onLinkClicked(const QString& link)
{
    if (!initialised_)
        return;
    using vordix::windows::LinkAction;
    switch (vordix::windows::classifyLink(link, resourcesFolder())) {
    case LinkAction::Command: {
        const int id = senderControlId();
        if (owner_)
            owner_->onCommand(id);
        finishIfDone(id);
        break;
    }
    case LinkAction::Open: WIN_COMMUNICATION().openUrl(link.toStdWString()); break;
    case LinkAction::Ignore: break;
    }
}

// ---------------------------------------------------------------------------
// Controls by id

template <class T>
T* WIN_DIALOG::findControl(int controlId) const
{
    if (controlId == 1 || controlId == 2) {
        for (T* child : findChildren<T*>())
            if (ControlIds::idOf(child->objectName()) == controlId)
                return child;
        return nullptr;
    }
    const QString name = ControlIds::qNameOf(controlId);
    return name.isEmpty() ? nullptr : findChild<T*>(name);
}

namespace {

QAbstractButton* groupButton(QButtonGroup* group, int buttonId)
{
    if (!group)
        return nullptr;
    for (QAbstractButton* button : group->buttons()) {
        if (buttonId == 1 || buttonId == 2) {
            if (ControlIds::idOf(button->objectName()) == buttonId)
                return button;
        } else if (button->objectName() == ControlIds::qNameOf(buttonId) && !button->objectName().isEmpty()) {
            return button;
        }
    }
    return nullptr;
}

void applyButtonState(QAbstractButton* button, VORDIX_DIALOG::OBSTATE state)
{
    if (!button)
        return;
    switch (state) {
    case VORDIX_DIALOG::OB_UNCHECKED:
    case VORDIX_DIALOG::OB_CHECKED:
        if (button->isCheckable())
            button->setChecked(state == VORDIX_DIALOG::OB_CHECKED);
        break;
    case VORDIX_DIALOG::OB_ENABLED:
    case VORDIX_DIALOG::OB_DISABLED: button->setEnabled(state == VORDIX_DIALOG::OB_ENABLED); break;
    case VORDIX_DIALOG::OB_VISIBLE:
    case VORDIX_DIALOG::OB_HIDDEN: button->setVisible(state == VORDIX_DIALOG::OB_VISIBLE); break;
    }
}

QString text(const std::wstring& value) { return QString::fromStdWString(value); }

} // namespace

void WIN_DIALOG::setSlider(int controlId, int minimum, int maximum, int value)
{
    runOnGuiThread([=, this] {
        if (auto* slider = findControl<QAbstractSlider>(controlId)) {
            slider->setMinimum(minimum);
            slider->setMaximum(maximum);
            slider->setValue(value);
        }
    });
}

void WIN_DIALOG::updateControl(int controlId)
{
    runOnGuiThread([this, controlId] {
        if (auto* widget = findControl<PixmapWidget>(controlId))
            widget->update();
    });
}

void WIN_DIALOG::setControlCursor(int controlId, int kind)
{
    runOnGuiThread([this, controlId, kind] {
        auto* widget = findControl<PixmapWidget>(controlId);
        const WIN_APPLICATION* app = WIN_APPLICATION::existing();
        if (!widget || !app)
            return;
        if (kind == 1)
            widget->setCursor(app->panCursor());
        if (kind == 2)
            widget->setCursor(app->eraserCursor());
    });
}

void WIN_DIALOG::showHtmlFile(int controlId, const VORDIX_FILE& file, const std::wstring& section)
{
    QUrl url = QUrl::fromLocalFile(text(file.fullPath()));
    // The browser scrolls to the anchor (once it is shown), or to the top.
    if (!section.empty())
        url.setFragment(text(section));
    runOnGuiThread([this, controlId, url] {
        if (auto* browser = findControl<QTextBrowser>(controlId))
            browser->setSource(url);
    });
}

void WIN_DIALOG::setControlState(int controlId, OBSTATE state)
{
    runOnGuiThread([this, controlId, state] {
        switch (state) {
        case VORDIX_DIALOG::OB_UNCHECKED:
        case VORDIX_DIALOG::OB_CHECKED:
            if (auto* button = findControl<QAbstractButton>(controlId))
                if (button->isCheckable())
                    button->setChecked(state == VORDIX_DIALOG::OB_CHECKED);
            break;
        case VORDIX_DIALOG::OB_ENABLED:
        case VORDIX_DIALOG::OB_DISABLED:
            if (auto* widget = findControl<QWidget>(controlId))
                widget->setEnabled(state == VORDIX_DIALOG::OB_ENABLED);
            else if (auto* group = findControl<QButtonGroup>(controlId))
                for (QAbstractButton* button : group->buttons())
                    button->setEnabled(state == VORDIX_DIALOG::OB_ENABLED);
            break;
        case VORDIX_DIALOG::OB_VISIBLE:
        case VORDIX_DIALOG::OB_HIDDEN:
            if (auto* widget = findControl<QWidget>(controlId))
                widget->setVisible(state == VORDIX_DIALOG::OB_VISIBLE);
            break;
        }
    });
}

void WIN_DIALOG::focusControl(int controlId)
{
    runOnGuiThread([this, controlId] {
        if (auto* widget = findControl<QWidget>(controlId))
            widget->setFocus(Qt::OtherFocusReason);
    });
}

void WIN_DIALOG::checkGroupButton(int groupId, int buttonId)
{
    setGroupButtonState(groupId, buttonId, VORDIX_DIALOG::OB_CHECKED);
}

void WIN_DIALOG::uncheckGroup(int groupId)
{
    runOnGuiThread([this, groupId] {
        auto* group = findControl<QButtonGroup>(groupId);
        if (!group)
            return;
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(false);
        group->setExclusive(exclusive);
    });
}

void WIN_DIALOG::setGroupButtonState(int groupId, int buttonId, OBSTATE state)
{
    runOnGuiThread([=, this] { applyButtonState(groupButton(findControl<QButtonGroup>(groupId), buttonId), state); });
}

void WIN_DIALOG::setControlText(int controlId, const std::wstring& value)
{
    runOnGuiThread([this, controlId, value] {
        const QString t = text(value);
        if (auto* button = findControl<QAbstractButton>(controlId))
            button->setText(t);
        else if (auto* edit = findControl<QTextEdit>(controlId))
            edit->setPlainText(t);
        else if (auto* line = findControl<QLineEdit>(controlId)) {
            line->setText(t);
            // Shown from its start (a long name, not its last letters),
            // unless the user is in the field.
            if (!line->hasFocus())
                line->home(false);
        } else if (auto* label = findControl<QLabel>(controlId)) {
            label->setText(t);
            vordix::windows::fitLabelText(*label);
        }
        // A text under a second name of the id (a table naming what the
        // id's button names) says the same.
        if (controlId <= 2)
            return; // OK and cancel share their ids by kind, not by meaning
        const QString name = ControlIds::qNameOf(controlId);
        for (QLabel* label : findChildren<QLabel*>())
            if (label->objectName() != name && ControlIds::idOf(label->objectName()) == controlId) {
                label->setText(t);
                vordix::windows::fitLabelText(*label);
            }
    });
}

void WIN_DIALOG::setControlImage(int controlId, int resourceStringId)
{
    const QString file = text(ResourceStrings::instance().get(resourceStringId));
    runOnGuiThread([this, controlId, file] {
        if (auto* label = findControl<QLabel>(controlId)) {
            label->setPixmap(QPixmap(file));
        } else if (auto* button = findControl<QAbstractButton>(controlId)) {
            QIcon icon;
            icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
            button->setIcon(icon);
        }
    });
}

void WIN_DIALOG::setGroupButtonText(int groupId, int buttonId, const std::wstring& value)
{
    runOnGuiThread([=, this] {
        if (auto* button = groupButton(findControl<QButtonGroup>(groupId), buttonId))
            button->setText(text(value));
    });
}

void WIN_DIALOG::setToolTip(int controlId, const std::wstring& value)
{
    runOnGuiThread([this, controlId, value] {
        if (auto* widget = findControl<QWidget>(controlId))
            widget->setToolTip(text(value));
    });
}

void WIN_DIALOG::setControlIcon(int controlId, int iconId)
{
    // The icon's id names its picture in the resource strings; the
    // control-id table only knows the icon's name, which is no file.
    ResourceStrings& pictures = ResourceStrings::instance();
    const QString file = pictures.contains(iconId) ? text(pictures.get(iconId)) : QString();
    runOnGuiThread([this, controlId, file] {
        auto* button = findControl<QAbstractButton>(controlId);
        if (!button || file.isEmpty())
            return;
        QIcon icon;
        icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
        button->setIcon(icon);
    });
}

void WIN_DIALOG::setComboItems(int controlId, int resourceStringId, const std::wstring& current)
{
    const QString items = text(ResourceStrings::instance().get(resourceStringId));
    runOnGuiThread([this, controlId, items, current] {
        auto* combo = findControl<QComboBox>(controlId);
        if (!combo)
            return;
        combo->clear();
        if (!items.isEmpty())
            combo->addItems(items.split(QLatin1Char('|')));
        const int index = combo->findText(text(current), Qt::MatchFixedString);
        if (index >= 0)
            combo->setCurrentIndex(index);
    });
}

void WIN_DIALOG::setCurrentIndex(int controlId, int index)
{
    runOnGuiThread([this, controlId, index] {
        if (auto* combo = findControl<QComboBox>(controlId))
            combo->setCurrentIndex(index);
        else if (auto* table = findControl<QTableWidget>(controlId); table && index >= 0 && index < table->rowCount())
            table->selectRow(index);
    });
}

void WIN_DIALOG::setTableRows(int controlId, const TableRows& rows)
{
    runOnGuiThread([this, controlId, &rows] {
        auto* table = findControl<QTableWidget>(controlId);
        if (!table)
            return;
        const bool sorting = table->isSortingEnabled();
        table->setSortingEnabled(false);
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& cells = rows[static_cast<size_t>(r)];
            if (table->columnCount() < static_cast<int>(cells.size()))
                table->setColumnCount(static_cast<int>(cells.size()));
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                table->setItem(r, c, new QTableWidgetItem(text(cells[static_cast<size_t>(c)])));
        }
        if (!rows.empty())
            table->selectRow(0);
        table->setSortingEnabled(sorting);
    });
}

void WIN_DIALOG::postMessage(const PostedMessage& message) { CCustomMessageQueue::instance().post(this, message); }

bool WIN_DIALOG::hasNativeWindow() { return internalWinId() != 0; }

bool WIN_DIALOG::hasControl(int controlId)
{
    return runOnGuiThreadWithResult([this, controlId] { return findControl<QWidget>(controlId) != nullptr; });
}

bool WIN_DIALOG::isChecked(int controlId)
{
    return runOnGuiThreadWithResult([this, controlId] {
        auto* button = findControl<QAbstractButton>(controlId);
        return button && button->isCheckable() && button->isChecked();
    });
}

std::wstring WIN_DIALOG::getControlText(int controlId)
{
    std::wstring value;
    runOnGuiThread([this, controlId, &value] {
        QString t;
        if (auto* button = findControl<QAbstractButton>(controlId))
            t = button->text();
        else if (auto* edit = findControl<QTextEdit>(controlId))
            t = edit->toPlainText();
        else if (auto* line = findControl<QLineEdit>(controlId))
            t = line->text();
        else if (auto* label = findControl<QLabel>(controlId))
            t = label->text();
        else if (auto* combo = findControl<QComboBox>(controlId))
            t = combo->currentText();
        value = t.toStdWString();
    });
    return value;
}

// -1 when no member is checked and also when the form has no such group, so a
// caller can never mistake the group's own id for a chosen button.
int WIN_DIALOG::getCheckedButton(int groupId)
{
    int checked = -1;
    runOnGuiThread([this, groupId, &checked] {
        auto* group = findControl<QButtonGroup>(groupId);
        if (!group)
            return;
        for (QAbstractButton* button : group->buttons())
            if (button->isChecked()) {
                checked = ControlIds::idOf(button->objectName());
                return;
            }
    });
    return checked;
}

int WIN_DIALOG::getCurrentRow(int controlId)
{
    int row = 0;
    runOnGuiThread([this, controlId, &row] {
        if (auto* table = findControl<QTableWidget>(controlId))
            row = table->currentRow() + 1;
    });
    return row;
}

int WIN_DIALOG::getSliderValue(int controlId)
{
    int value = 0;
    runOnGuiThread([this, controlId, &value] {
        if (auto* slider = findControl<QAbstractSlider>(controlId))
            value = slider->value();
    });
    return value;
}

RECTANGLE WIN_DIALOG::getControlScreenPos(int controlId)
{
    RECTANGLE rect;
    runOnGuiThread([this, controlId, &rect] {
        auto* widget = findControl<PixmapWidget>(controlId);
        if (!widget)
            return;
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        rect = {origin.x(), origin.y(), widget->width(), widget->height()};
    });
    return rect;
}
