/*
 * Shows the high-score list and the player statistics, both filled by fill from the sources handed
 * in. High-score entries are copied under their mutex, and the statistics are computed from the
 * history sheet. The first show fills through initDialog, so run fills again only on later shows.
 * Delete asks on the yes/no sheet that fill creates, then clears and saves both sources and fills
 * again.
 */
#include "skat/ui/DialogSpielerstatistik.h"

#include "skat/app/Bestenliste.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Liste.h"
#include "skat/net/HistorySheet.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/PlayerStatistics.h"
#include "vordix/MessageSink.h"

DIALOG_SPIELERSTATISTIK::DIALOG_SPIELERSTATISTIK(VORDIX_FENSTER* parent, STATISTICS_SOURCES sources)
    : VORDIX_DIALOG(parent, FORM_ID)
    , sources_(sources)
{
}

DIALOG_SPIELERSTATISTIK::~DIALOG_SPIELERSTATISTIK() = default;

void DIALOG_SPIELERSTATISTIK::run()
{
    if (!implementor())
        return;
    // The first show fills it through initDialog.
    if (filled_)
        fill();
    implementor()->show();
}

void DIALOG_SPIELERSTATISTIK::initDialog() { fill(); }

void DIALOG_SPIELERSTATISTIK::onCommand(int controlId)
{
    const auto& imp = implementor();
    if (!imp)
        return;
    if (controlId == 2) {
        imp->setDone(true);
        return;
    }
    // Delete does nothing until fill has created the question.
    if (controlId != DELETE || !deleteQuestion_)
        return;
    if (deleteQuestion_->ask(skat::text(TextKey::Dialog_Spielerstatisik_loeschen_jn)))
        deleteAll();
}

void DIALOG_SPIELERSTATISTIK::fill()
{
    // The question sheet is recreated at every fill.
    deleteQuestion_ = std::make_unique<SHEET_JA_NEIN>(this);
    const auto& imp = implementor();
    std::vector<BESTENLISTE::SKATENTRY> best;
    // Entries are read only when both the list and its mutex are given, and they are copied under
    // the lock so the controls are written after it is released.
    if (sources_.highScores && sources_.highScoreMutex) {
        std::lock_guard lock(*sources_.highScoreMutex);
        best = bestEntries(*sources_.highScores);
    }
    PlayerStatistics statistics;
    if (sources_.history)
        sources_.history->withStatisticsSheet([&](LISTE& sheet) { statistics = playerStatistics(sheet); });
    // Without an implementor the dialog still counts as filled, so the next run fills it again.
    if (!imp) {
        filled_ = true;
        return;
    }
    // Rows beyond the available entries are blanked, and entries beyond ten are not shown.
    for (int row = 0; row < LIST_ROWS; ++row) {
        const bool shown = row < static_cast<int>(best.size());
        const auto* entry = shown ? &best[static_cast<std::size_t>(row)] : nullptr;
        imp->setControlText(LIST_NAME + row, entry ? entry->name : L"");
        imp->setControlText(LIST_SCORE + row, entry ? entry->pointsText : L"");
        imp->setControlText(LIST_DATE + row, entry ? entry->date : L"");
    }
    const auto& names = USER_PREFS::instance().settings().playerNames;
    for (int rank = 0; rank < 3; ++rank) {
        const PlayerStatisticsRow& r = statistics.ranked[static_cast<std::size_t>(rank)];
        // Each rank row's name is looked up by the player index stored in the row.
        imp->setControlText(RANK_NAME + rank, names[static_cast<std::size_t>(r.player)]);
        imp->setControlText(RANK_GAMES + rank, std::to_wstring(r.won + r.lost));
        imp->setControlText(RANK_WON_LOST + rank,
                            L"(" + std::to_wstring(r.won) + L"/" + std::to_wstring(r.lost) + L")");
        imp->setControlText(RANK_POINTS + rank, std::to_wstring(r.points));
        imp->setControlText(RANK_TOTAL + rank, std::to_wstring(r.total));
        imp->setControlText(RANK_AVERAGE + rank, std::to_wstring(r.score));
    }
    imp->setControlText(RECORDED, std::to_wstring(statistics.games));
    imp->setControlText(PASSED_IN, std::to_wstring(statistics.passedIn));
    // Delete is disabled when there is neither a high-score entry nor a recorded game.
    const bool nothing = best.empty() && statistics.games == 0;
    imp->setControlState(DELETE, nothing ? OB_DISABLED : OB_ENABLED);
    filled_ = true;
}

void DIALOG_SPIELERSTATISTIK::deleteAll()
{
    {
        // A failed save is told once the lock is released: the end of a
        // list may be waiting for it on the game's thread.
        const vordix::HeldMessages held;
        if (sources_.highScores && sources_.highScoreMutex) {
            std::lock_guard lock(*sources_.highScoreMutex);
            sources_.highScores->clear();
            sources_.highScores->save();
        }
    }
    // The history sheet is reset and saved outside the held-messages block.
    if (sources_.history) {
        sources_.history->resetStatisticsSheet();
        sources_.history->saveStatisticsSheet();
    }
    fill();
}
