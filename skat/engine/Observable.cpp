/*
 * Keeps a mutex-guarded list of observer pointers: registering ignores null and duplicates, and
 * the destructor empties the list and then tells each former observer that the source is going
 * away.
 */
#include "skat/engine/Observable.h"

#include <algorithm>

OBSERVER::~OBSERVER() = default;

OBSERVABLE::~OBSERVABLE()
{
    std::vector<OBSERVER*> observers;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the shared list, so a removal made during update finds nothing to
        // erase.
        observers.swap(observers_);
    }
    // Outside the lock: an observer may unregister itself while told.
    for (OBSERVER* observer : observers)
        observer->update(this);
}

void OBSERVABLE::addObserver(OBSERVER* observer) const
{
    std::lock_guard lock(mutex_);
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void OBSERVABLE::removeObserver(OBSERVER* observer) const
{
    std::lock_guard lock(mutex_);
    std::erase(observers_, observer);
}

std::size_t OBSERVABLE::observerCount() const
{
    std::lock_guard lock(mutex_);
    return observers_.size();
}
