/*
 * Shows one game's course in the tricks window and turns the toolbar's replay, free-play, editor
 * and bug-report actions into calls on the table server through TRICKS_WINDOW_COMMANDS. refresh
 * loads the table's current game and showListGame a score-sheet row. Each of them sets the title,
 * decides whether repeating is offered and enables the actions from what the shown game allows.
 * onMessage then acts on the shown game: the renderer's list entry, or, when none is shown, a row
 * built from the table's pile and record. shownDeal recovers the deal from a stored deal, from ten
 * tricks plus the skat, or from the snapshot that refresh took.
 */
#include "skat/ui/FensterStiche.h"

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Skattisch.h"
#include "skat/net/SkatServer.h"
#include "skat/ui/DialogBugreport.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/ui/TableSnapshot.h"
#include "vordix/Dialog.h"
#include "vordix/Message.h"

void TRICKS_WINDOW_COMMANDS::repeatTableGame() { SKAT_SERVER::instance().commands().repeatGame(); }

void TRICKS_WINDOW_COMMANDS::replayStoredGame(const EIN_SPIEL& game)
{
    SPIELKARTEN cards;
    // The stored cards are set up as a deck before the server deals them again.
    cards.setUpFromGame(game.storedCards());
    SKAT_SERVER::instance().commands().replayGame(cards);
}

void TRICKS_WINDOW_COMMANDS::playGivenGame(const EIN_SPIEL& game)
{
    SKAT_SERVER::instance().commands().playGivenGame(game, 0);
}

void TRICKS_WINDOW_COMMANDS::playExercise(const EIN_SPIEL& game)
{
    SKAT_SERVER::instance().commands().playExerciseGame(game);
}

namespace {

// Whether the table in front is a network table (hosted or joined).
bool networkTableInFront()
{
    const SKATTISCH* table = currentTable();
    // With no table in front there is no network table either.
    return table && table->isNetworkGame();
}

} // namespace

FENSTER_STICHE::FENSTER_STICHE() = default;
FENSTER_STICHE::~FENSTER_STICHE() = default;

void FENSTER_STICHE::enable(int id, bool on)
{
    // Does nothing until the window is open and has an implementor, so the show methods may run
    // before create without touching the toolbar.
    if (isOpen() && implementor())
        implementor()->enableAction(id, on);
}

void FENSTER_STICHE::create()
{
    auto imp = implementor();
    if (!imp)
        return;
    imp->createFromForm(FORM_ID);
    // Marked open before the actions are disabled below, because enable skips windows that are not
    // open.
    markOpen();
    imp->setTitle(skat::text(TextKey::Fenstername_Letzte_Stiche));
    imp->resize(WIDTH, HEIGHT);
    view_.resize(WIDTH, VERLAUF_RENDERER::HEIGHT);
    imp->embedInScrollArea(&view_, 0, 0, 0, 0);
    bugReport_ = std::make_unique<DIALOG_BUGREPORT>(this);
    // Nothing shown yet.
    for (int id : {ACTION_REPEAT, ACTION_REPLAY_FREE, ACTION_EDITOR})
        enable(id, false);
}

void FENSTER_STICHE::hideExercise()
{
    if (showsExercise_ && isOpen() && implementor())
        implementor()->hide();
}

void FENSTER_STICHE::refresh(SKATTISCH& table)
{
    showsExercise_ = false;
    view_.renderer().loadFromTable(table);
    // The table's deal is kept here so that shownDeal can still give it after the table has moved
    // on to another game.
    tableDeal_ = TableSnapshot(table).cards().dealAsDealt;
    if (isOpen() && implementor())
        implementor()->setTitle(skat::text(TextKey::Fenstername_Letzte_Stiche));
    // A game of a network table is not played again from here: it would end
    // the network game for everyone (its settlement offers no repeat either).
    offersRepeat_ = !table.isNetworkGame();
    enable(ACTION_REPEAT, offersRepeat_);
    // The table's own game offers no free replay from here; only showListGame enables it, for a
    // replayable row.
    enable(ACTION_REPLAY_FREE, false);
    KARTENVERTEILUNG deal;
    // The editor action needs both an editor given by the application and a deal that can be told;
    // the deal found here is thrown away.
    enable(ACTION_EDITOR, editDeal_ && shownDeal(deal));
}

void FENSTER_STICHE::showListGame(LISTE& list, int index, TextKey titleKey)
{
    // An index out of range leaves the window as it was, with its title and actions unchanged.
    if (index < 0 || index >= list.rowCount())
        return;
    // Only the exercise title marks the window as showing an exercise, so hideExercise hides
    // nothing else.
    showsExercise_ = titleKey == TextKey::Verlauf_Titel_Uebungspartie;
    // Rows are numbered from one: index 0 is titled as game 1.
    if (isOpen() && implementor())
        implementor()->setTitle(skat::formatText(titleKey, {index + 1}));
    view_.renderer().showListEntry(&list.rowAt(index), 0, index);
    view_.renderer().nameSeatsFrom(list);
    view_.updateRect(0, 0, -1, -1);
    const bool replayable = shownGameReplayable();
    // A network sheet's row may not be repeated while a network table is in front, but it can
    // still be played again freely.
    offersRepeat_ = replayable && !(list.isNetworkSheet() && networkTableInFront());
    enable(ACTION_REPEAT, offersRepeat_);
    enable(ACTION_REPLAY_FREE, replayable);
    KARTENVERTEILUNG deal;
    enable(ACTION_EDITOR, editDeal_ && shownDeal(deal));
}

void FENSTER_STICHE::showExercise(LISTE& list, int index)
{
    showListGame(list, index, TextKey::Verlauf_Titel_Uebungspartie);
}

void FENSTER_STICHE::showExerciseForReplay(LISTE& list, int index)
{
    if (index < 0 || index >= list.rowCount())
        return;
    // Hidden before the table plays the exercise, so its course is not on screen during play.
    hideExercise();
    commands_->playExercise(list.rowAt(index));
}

void FENSTER_STICHE::onMessage(VORDIX_MESSAGE& message)
{
    if (message.kind != MESSAGE_COMMAND) {
        // Every message other than a command repaints the window and goes no further.
        if (isOpen())
            updateRect(0, 0, -1, -1);
        return;
    }
    const VERLAUF_RENDERER& shown = view_.renderer();
    switch (message.commandId) {
    case ACTION_REPEAT:
        // The flag set by refresh and showListGame is checked again, so a repeat that is not
        // offered does nothing.
        if (!offersRepeat_)
            break;
        // The table's current game goes back to the server to be repeated; a stored game is dealt
        // again from its own cards, and only when it is replayable.
        if (shown.showsCurrentGame()) {
            commands_->repeatTableGame();
        } else if (shownGameReplayable()) {
            hideExercise();
            commands_->replayStoredGame(shownGame());
        }
        break;
    case ACTION_REPLAY_FREE:
        if (shown.showsTableGame() || shownGameReplayable()) {
            hideExercise();
            commands_->playGivenGame(shownGame());
        }
        break;
    case ACTION_EDITOR: {
        KARTENVERTEILUNG deal;
        // The deal is worked out again when the command arrives, so it matches the game shown now.
        if (editDeal_ && shownDeal(deal))
            editDeal_(deal);
        break;
    }
    case ACTION_BUGREPORT:
        if (!bugReport_)
            break;
        // shownGame may build the row in the member reported_, so the pointer given to the dialog
        // stays valid after this call returns.
        bugReport_->prepare(&shownGame());
        if (bugReport_->implementor())
            bugReport_->implementor()->show();
        break;
    default: break;
    }
}

bool FENSTER_STICHE::shownGameReplayable() const
{
    const EIN_SPIEL* entry = view_.renderer().entry();
    // A stored row counts when it holds all ten tricks or a valid deal; the table's game counts
    // only when ten tricks lie in the pile.
    if (entry)
        return entry->trickCount() == 10 || entry->deal.isValid();
    return view_.renderer().pile().trickCount() == 10;
}

const EIN_SPIEL& FENSTER_STICHE::shownGame()
{
    if (view_.renderer().entry())
        return *view_.renderer().entry();
    // Reset first so that nothing from an earlier built row remains; only the pile, the record and
    // the dealt skat are filled in.
    reported_ = EIN_SPIEL();
    reported_.pile = view_.renderer().pile();
    reported_.record = view_.renderer().record();
    reported_.deal.skat = view_.renderer().skatAsDealt();
    return reported_;
}

bool FENSTER_STICHE::shownDeal(KARTENVERTEILUNG& deal) const
{
    const EIN_SPIEL* entry = view_.renderer().entry();
    if (!entry) {
        // Without an entry the table's game is shown, and its deal is the snapshot taken by
        // refresh.
        deal = tableDeal_;
        return deal.isValid();
    }
    if (entry->deal.isValid()) {
        deal = entry->deal;
        return true;
    }
    if (entry->pile.trickCount() != 10)
        return false;
    // Without a stored deal, a game played to its end is rebuilt from its pile, its skat and its
    // declarer.
    deal.assignFromGame(entry->pile, entry->deal.skat, entry->record.declarer());
    return deal.isValid();
}
