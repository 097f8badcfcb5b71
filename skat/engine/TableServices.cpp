/*
 * Default table services for a program without windows, and the one slot holding the services in
 * force. Every caller fetches the current instance through tableServices(), and
 * installTableServices replaces it; both take servicesMutex, so the slot is never read
 * half-written. The suppression flag and the application random generator live at file scope, so
 * every instance that keeps these defaults shares them.
 */
#include "skat/engine/TableServices.h"

#include "vordix/Random.h"
#include "vordix/Utf8.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {
// Atomic so that a stopped loop may set it and the shell's handler may clear it from different
// threads without a lock.
std::atomic<bool> suppressCallbacks{false};
// The generator is one for all callers on any thread; this mutex serializes each draw.
std::mutex randomMutex;
VORDIX_RANDOM applicationRandom;
std::mutex servicesMutex;
std::shared_ptr<TABLE_SERVICES>& slot()
{
    // A function-local static is built on first use, so a default exists before any install and
    // the slot is never null.
    static std::shared_ptr<TABLE_SERVICES> services = std::make_shared<TABLE_SERVICES>();
    return services;
}
} // namespace

TABLE_SERVICES::~TABLE_SERVICES() = default;

bool TABLE_SERVICES::applicationClosing() const { return false; }
void TABLE_SERVICES::setSuppressTableCallbacks(bool on) { suppressCallbacks = on; }
bool TABLE_SERVICES::suppressTableCallbacks() const { return suppressCallbacks; }

void TABLE_SERVICES::processEvents(int ms) { sleepMs(ms); }
void TABLE_SERVICES::sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int TABLE_SERVICES::playDelayMs() const { return 0; }

int TABLE_SERVICES::trickHoldMs() const
{
    constexpr int LOOK_MS = 1000;
    const int delay = playDelayMs();
    // A delay of 500 gives 1500 ms; a delay of 0, or below it, gives 0, so the trick is not held.
    return delay > 0 ? delay + LOOK_MS : 0;
}

std::wstring TABLE_SERVICES::seatName(int playerId) const
{
    // Id 0 gives "Spieler 1"; widening to long long keeps the +1 from overflowing at the int
    // maximum.
    return L"Spieler " + std::to_wstring(static_cast<long long>(playerId) + 1); // any id, no overflow
}

bool TABLE_SERVICES::manualCut() const { return false; }
bool TABLE_SERVICES::confirmTricksByClick() const { return false; }
bool TABLE_SERVICES::playerComments() const { return true; }
int TABLE_SERVICES::tableTheme() const { return 3; }

int TABLE_SERVICES::drawApplicationRandom(int n)
{
    std::lock_guard lock(randomMutex);
    return applicationRandom.next(n);
}

void TABLE_SERVICES::addHighScore(const std::wstring&, int, const std::wstring&) { }
void TABLE_SERVICES::addToStatisticsSheet(const SPIELSTRUCT&, const SPIELKARTEN&) { }
void TABLE_SERVICES::saveStatisticsSheet() { }

// Never "local": a peer must not take our messages for its own traffic.
std::wstring TABLE_SERVICES::serverId() const { return L"host"; }
bool TABLE_SERVICES::sendToConnection(std::uint32_t, const std::string&) { return false; }
bool TABLE_SERVICES::sendToHost(const std::string&) { return false; }
void TABLE_SERVICES::disconnectHost() { }

// The text is converted to UTF-8 and written to stderr, one line per note.
void TABLE_SERVICES::log(const std::wstring& text) { std::fprintf(stderr, "%s\n", vordix::toUtf8(text).c_str()); }

std::shared_ptr<TABLE_SERVICES> tableServices()
{
    std::lock_guard lock(servicesMutex);
    // The caller gets a copy of the shared pointer, which keeps these services alive even if
    // another thread installs new ones meanwhile.
    return slot();
}

void installTableServices(std::shared_ptr<TABLE_SERVICES> services)
{
    std::lock_guard lock(servicesMutex);
    // A null argument gets a fresh default instance, so the slot stays non-null.
    slot() = services ? std::move(services) : std::make_shared<TABLE_SERVICES>();
}
