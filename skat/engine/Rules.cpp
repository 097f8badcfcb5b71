/*
 * Keeps three things behind one mutex: the rules in force, rules waiting for the next game, and
 * one piece of work for the next game start. Every reader and setter copies under that lock, so
 * any thread may call them. startGameRules promotes waiting rules and takes the pending work under
 * the lock, then runs the work after the lock is released.
 */
#include "skat/engine/Rules.h"

#include <mutex>
#include <optional>

namespace {

std::mutex& rulesMutex()
{
    static std::mutex mutex;
    return mutex;
}

RuleSettings& rulesInForce()
{
    static RuleSettings rules;
    return rules;
}

std::optional<RuleSettings>& rulesOfNextGame()
{
    // Empty means no change waits; has_value is exactly what rulesWaitForNextGame reports.
    static std::optional<RuleSettings> rules;
    return rules;
}

std::function<void()>& workOfNextGame()
{
    static std::function<void()> work;
    return work;
}

} // namespace

RuleSettings currentRules()
{
    std::lock_guard lock(rulesMutex());
    return rulesInForce();
}

void setCurrentRules(const RuleSettings& rules)
{
    std::lock_guard lock(rulesMutex());
    rulesInForce() = rules;
    // Rules set directly win over any that were waiting, so startGameRules will not overwrite them
    // later.
    rulesOfNextGame().reset();
}

void setRulesForNextGame(const RuleSettings& rules)
{
    std::lock_guard lock(rulesMutex());
    rulesOfNextGame() = rules;
}

void startGameRules()
{
    std::function<void()> work;
    {
        std::lock_guard lock(rulesMutex());
        if (rulesOfNextGame()) {
            rulesInForce() = *rulesOfNextGame();
            rulesOfNextGame().reset();
        }
        // Swapping leaves the stored slot empty, so each piece of work runs at most once.
        work.swap(workOfNextGame());
    }
    // Outside the lock: the work may read the rules.
    if (work)
        work();
}

void atNextGameStart(std::function<void()> work)
{
    std::lock_guard lock(rulesMutex());
    workOfNextGame() = std::move(work);
}

bool rulesWaitForNextGame()
{
    std::lock_guard lock(rulesMutex());
    return rulesOfNextGame().has_value();
}
