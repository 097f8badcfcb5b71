/*
 * Answers the table's and the score sheet's questions from the running program. Most setting
 * queries read the current user preferences on each call, so a changed setting takes effect at the
 * next query. Event pumping goes to the platform application when one is present. Random draws use
 * the application's own generator under the mutex the application passes in. History entries and
 * the server id are forwarded to the table server singleton. The high-score list is loaded lazily,
 * at most once, under highScoreMutex, by whichever of addHighScore, loadHighScores or
 * lendHighScores runs first.
 */
#include "skat/shell/ShellServices.h"

#include "skat/app/PdfExport.h"
#include "skat/app/UserPrefs.h"
#include "skat/net/SkatServer.h"
#include "vordix/Application.h"
#include "vordix/MessageSink.h"
#include "vordix/Random.h"

SHELL_TABLE_SERVICES::SHELL_TABLE_SERVICES(VORDIX_APPLICATION_imp* platform, VORDIX_RANDOM& random,
                                           std::mutex& randomMutex)
    : platform_(platform)
    , random_(random)
    , randomMutex_(randomMutex)
{
}

void SHELL_TABLE_SERVICES::processEvents(int ms)
{
    // A zero or negative wait returns at once, neither pumping events nor sleeping.
    if (ms <= 0)
        return;
    // Off the GUI thread the platform only sleeps.
    if (platform_)
        platform_->processEvents(static_cast<std::uint16_t>(ms));
    else
        sleepMs(ms);
}

int SHELL_TABLE_SERVICES::playDelayMs() const { return USER_PREFS::instance().settings().playDelayMs; }

std::wstring SHELL_TABLE_SERVICES::seatName(int playerId) const
{
    const auto& names = USER_PREFS::instance().settings().playerNames;
    // Only seats 0 to 2 take their name from the preferences, though the stored array holds four
    // names; any other id gets the base class's name.
    if (playerId < 0 || playerId >= 3)
        return TABLE_SERVICES::seatName(playerId);
    return names[static_cast<std::size_t>(playerId)];
}

bool SHELL_TABLE_SERVICES::manualCut() const { return USER_PREFS::instance().settings().manualCut; }

bool SHELL_TABLE_SERVICES::confirmTricksByClick() const
{
    return USER_PREFS::instance().settings().manualTrickClearing;
}

// "Kommentare der Mitspieler" in the settings, kept as the mouse option.
bool SHELL_TABLE_SERVICES::playerComments() const { return USER_PREFS::instance().settings().mouseOption; }

int SHELL_TABLE_SERVICES::tableTheme() const { return USER_PREFS::instance().settings().tableTheme; }

int SHELL_TABLE_SERVICES::drawApplicationRandom(int n)
{
    // The generator is shared with the application object, which locks the same mutex, so draws
    // from the game loop and from the GUI thread never interleave.
    std::lock_guard lock(randomMutex_);
    return static_cast<int>(random_.next(n));
}

void SHELL_TABLE_SERVICES::addHighScore(const std::wstring& name, int total, const std::wstring& dateText)
{
    // A failed save is told after the lock is released: the statistics
    // dialog takes it on the GUI thread.
    const vordix::HeldMessages held;
    // The list is loaded before the new entry is added, so save writes the stored entries together
    // with the new one.
    std::lock_guard lock(highScoreMutex);
    loadHighScoresOnce();
    highScores.addEntry(total, name, dateText);
    highScores.save();
}

void SHELL_TABLE_SERVICES::loadHighScores()
{
    const vordix::HeldMessages held;
    std::lock_guard lock(highScoreMutex);
    loadHighScoresOnce();
}

void SHELL_TABLE_SERVICES::lendHighScores(BESTENLISTE*& list, std::mutex*& lock)
{
    {
        const vordix::HeldMessages held;
        // The lock is released at the end of this block, before the pointers are handed out; the
        // statistics dialog takes the lent mutex itself whenever it reads.
        std::lock_guard loading(highScoreMutex);
        loadHighScoresOnce();
    }
    list = &highScores;
    lock = &highScoreMutex;
}

void SHELL_TABLE_SERVICES::loadHighScoresOnce()
{
    // The flag is read and set only under highScoreMutex. It is set after load returns, whatever
    // load found, so a later call never loads the list again.
    if (highScoresLoaded_)
        return;
    highScores.load();
    highScoresLoaded_ = true;
}

void SHELL_TABLE_SERVICES::addToStatisticsSheet(const SPIELSTRUCT& record, const SPIELKARTEN& cards)
{
    // The sheet kept by the server's history, not the high-score list held here.
    SKAT_SERVER::instance().history().addToStatisticsSheet(record, cards);
}

void SHELL_TABLE_SERVICES::saveStatisticsSheet() { SKAT_SERVER::instance().history().saveStatisticsSheet(); }

std::wstring SHELL_TABLE_SERVICES::serverId() const { return SKAT_SERVER::instance().idString(); }

std::array<std::wstring, 4> SHELL_SHEET_SERVICES::playerNames() const
{
    // Returns a copy of all four stored names, whereas seatName covers only seats 0 to 2.
    return USER_PREFS::instance().settings().playerNames;
}

bool SHELL_SHEET_SERVICES::enterFreeGames() const { return USER_PREFS::instance().settings().enterFreeGames; }

bool SHELL_SHEET_SERVICES::exportPdf(const LISTE& sheet) const { return printScoreSheetForUser(sheet); }
