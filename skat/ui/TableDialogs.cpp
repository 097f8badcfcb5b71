#include "skat/ui/TableDialogs.h"

#include "skat/engine/Skattisch.h"
#include "skat/ui/DialogAbrechnung.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/DialogSpielansage.h"
#include "skat/ui/TableControls.h"
#include "skat/ui/TableDialogSupport.h"

#include "vordix/windows/ControlIds.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one panel's widget (and goes with it) for its showing and hiding.
class PanelWatch : public QObject {
public:
    PanelWatch(QWidget& panel, std::function<void()> cameOrWent) : QObject(&panel), cameOrWent_(std::move(cameOrWent))
    {
        panel.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, cameOrWent_);
        return false;
    }

private:
    std::function<void()> cameOrWent_;
};

} // namespace

TABLE_DIALOGS::TABLE_DIALOGS(VORDIX_FENSTER& parent, std::function<void()> cameOrWent)
    : announce(std::make_unique<DIALOG_SPIEL_EINFACH>(&parent))
    , announceHand(std::make_unique<DIALOG_SPIEL_HAND>(&parent))
    , settlement(std::make_unique<DIALOG_ABRECHNUNG>(&parent))
    , passed(std::make_unique<DIALOG_EINGEPASST>(&parent))
{
    if (!cameOrWent)
        return;
    for (VORDIX_DIALOG* dialog :
         std::initializer_list<VORDIX_DIALOG*>{announce.get(), announceHand.get(), settlement.get(), passed.get()})
        if (auto* widget = dynamic_cast<QWidget*>(dialog->implementor().get()))
            new PanelWatch(*widget, cameOrWent);
}

TABLE_DIALOGS::~TABLE_DIALOGS()
{
    calculator.reset();
    for (VORDIX_DIALOG* dialog :
         std::initializer_list<VORDIX_DIALOG*>{announce.get(), announceHand.get(), settlement.get(), passed.get()})
        if (activeTableDialog == dialog)
            activeTableDialog = nullptr;
}

void TABLE_DIALOGS::stand(TablePanel panel, std::uint32_t serial, const std::function<void(VORDIX_DIALOG&)>& place)
{
    struct Panel {
        VORDIX_DIALOG* dialog;
        TablePanel kind;
        PlayerRequest request;
        std::uint32_t answers;
    };
    const Panel panels[] = {
        {announce.get(), TablePanel::Announce, REQUEST_ANNOUNCE, announce->answersSerial()},
        {announceHand.get(), TablePanel::AnnounceHand, REQUEST_ANNOUNCE_HAND, announceHand->answersSerial()},
        {settlement.get(), TablePanel::Settlement, REQUEST_CONFIRM_SETTLEMENT, settlement->answersSerial()},
        {passed.get(), TablePanel::Passed, REQUEST_CONFIRM_PASSED, passed->answersSerial()},
    };
    for (const Panel& p : panels) {
        auto* widget = dynamic_cast<QWidget*>(p.dialog->implementor().get());
        if (!widget)
            continue;
        // The layout may be that of the last reading of the table: the
        // request must still be awaited now, or the user has answered it.
        const bool stands = staged != TablePanel::None
                                ? p.kind == staged
                                : p.kind == panel && p.answers == serial && stillAwaited(p.request, serial);
        if (stands && !widget->isVisible()) {
            place(*p.dialog);
            p.dialog->implementor()->show();
        } else if (!stands && widget->isVisible()) {
            // The request is gone with the game: closing answers nothing.
            if (activeTableDialog == p.dialog)
                activeTableDialog = nullptr;
            p.dialog->implementor()->hide();
        }
    }
}

// ---------------------------------------------------------------- keys and commands

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 201;
constexpr int KEY_LEFT = 202;
constexpr int KEY_RIGHT = 203;
constexpr int COMMAND_QUIT = 473; // Spi_ende

// Clicks the dialog's button as the user would; false when it has none
// of that id or the button is disabled or hidden.
bool clickButton(VORDIX_DIALOG& dialog, int controlId)
{
    auto* widget = dynamic_cast<QWidget*>(dialog.implementor().get());
    if (!widget)
        return false;
    // Several names share the OK id: the button is found by its id.
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
        if (ControlIds::idOf(button->objectName()) != controlId)
            continue;
        if (!button->isEnabled() || !button->isVisibleTo(widget))
            return false;
        button->click();
        return true;
    }
    return false;
}

// Left and Right step through the game buttons first..first+5.
void stepGame(VORDIX_DIALOG& dialog, int group, int first, int key)
{
    const int checked = dialog.implementor()->getCheckedButton(group);
    int index = checked >= first && checked < first + 6 ? checked - first : (key == KEY_RIGHT ? -1 : 6);
    index = (index + (key == KEY_RIGHT ? 1 : 5)) % 6;
    clickButton(dialog, first + index);
}

} // namespace

bool TABLE_DIALOGS::handleKey(int key)
{
    VORDIX_DIALOG* dialog = activeTableDialog;
    if (!dialog)
        return false;
    auto* widget = dynamic_cast<QWidget*>(dialog->implementor().get());
    if (!widget || !widget->isVisible())
        return false;
    if (dialog == announce.get() || dialog == announceHand.get()) {
        const bool hand = dialog == announceHand.get();
        if (key == KEY_LEFT || key == KEY_RIGHT)
            stepGame(*dialog, hand ? int{DIALOG_SPIEL_HAND::GROUP} : int{DIALOG_SPIEL_EINFACH::GROUP},
                     hand ? int{DIALOG_SPIEL_HAND::CLUBS} : int{DIALOG_SPIEL_EINFACH::CLUBS}, key);
        else if (key == KEY_ENTER)
            clickButton(*dialog, DIALOG_SPIEL_EINFACH::OK);
        // After the skat Up and Down count on Schneider or Schwarz while those
        // boxes show. In a hand game they do nothing: players press arrow keys
        // out of habit before Return, and an announcement is no habit.
        else if (key == KEY_UP && !hand)
            clickButton(*dialog, DIALOG_SPIEL_EINFACH::SCHNEIDER);
        else if (key == KEY_DOWN && !hand)
            clickButton(*dialog, DIALOG_SPIEL_EINFACH::SCHWARZ);
        return true;
    }
    if (dialog == settlement.get()) {
        if (key == KEY_ENTER)
            clickButton(*dialog, DIALOG_ABRECHNUNG::NEXT);
        return true;
    }
    if (dialog == passed.get()) {
        if (key == KEY_ENTER)
            clickButton(*dialog, DIALOG_EINGEPASST::NEXT);
        return true;
    }
    return false;
}

bool confirmQuit(TABLE_DIALOG_HOST* host)
{
    SKATTISCH* table = host ? host->gameTable() : nullptr;
    auto* server = dynamic_cast<SKATTISCH_SERVER*>(table);
    // A guest's game runs at the host: the state the host sent tells that
    // it runs, and quitting ends it for everyone as a host's would.
    const bool guest = table && table->isClientTable();
    if (!(guest || (server && server->isLoopRunning())))
        return true;
    const int state = table->currentIndex();
    if (state < STATE_ABHEBEN_UND_GEBEN || state >= STATE_ABRECHNUNG)
        return true;
    // All passed, the passed-in game is on the sheet already: only the
    // evening ends.
    const DIALOG_ABBRUCH::Note note = !(guest || !server->savesFiles()) ? DIALOG_ABBRUCH::GAME_KEPT
                                      : state == STATE_EINGEPASST       ? DIALOG_ABBRUCH::NETWORK_PASSED_IN_KEPT
                                                                        : DIALOG_ABBRUCH::NETWORK_GAME_LOST;
    DIALOG_ABBRUCH::Unsaved unsaved;
    if (note == DIALOG_ABBRUCH::GAME_KEPT) {
        const SKATTISCH_SERVER::FailedSaves failed = server->failedSaves();
        unsaved = {failed.sheet, failed.runningGame};
    }
    DIALOG_ABBRUCH question(host->dialogParent(), note, unsaved);
    return question.confirm();
}

bool handleTableCommand(int commandId, TABLE_DIALOG_HOST* host)
{
    if (commandId == COMMAND_QUIT)
        return !confirmQuit(host);
    return false;
}

void TABLE_DIALOGS::openCalculator(CardSet hand)
{
    if (!calculator)
        calculator = std::make_unique<DIALOG_REIZWERTE_KALKULATOR>();
    calculator->setHand(hand);
    calculator->nameSuits();
    if (calculator->implementor())
        calculator->implementor()->show();
}
