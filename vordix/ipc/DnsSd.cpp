/*
 * Loads a DNS Service Discovery library at run time and uses it to register a TCP service, browse
 * for others and resolve one to host, port and IPv4 address. CDnsSdLibrary wraps the looked-up
 * functions and returns SERVICE_NOT_RUNNING when the library is missing. Each operation yields a
 * reference whose socket a CSocketSelectThread watches, calling processResult so that the library
 * delivers its callbacks on that thread. CServiceBrowser keeps the known services for its
 * observers, and CAddressResolver chains a resolve and an address query, calling its completion
 * for each result. A reference is deallocated only after any thread watching it has stopped.
 */
#include "vordix/ipc/DnsSd.h"

#include "vordix/Utf8.h"

#include <arpa/inet.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace VORDIX_IPC {

namespace {

using RegisterFn = int32_t (*)(CDnsSdLibrary::Ref*, uint32_t, uint32_t, const char*, const char*, const char*,
                               const char*, uint16_t, uint16_t, const void*, CDnsSdLibrary::RegisterReply, void*);
using BrowseFn = int32_t (*)(CDnsSdLibrary::Ref*, uint32_t, uint32_t, const char*, const char*,
                             CDnsSdLibrary::BrowseReply, void*);
using ResolveFn = int32_t (*)(CDnsSdLibrary::Ref*, uint32_t, uint32_t, const char*, const char*, const char*,
                              CDnsSdLibrary::ResolveReply, void*);
using QueryFn = int32_t (*)(CDnsSdLibrary::Ref*, uint32_t, uint32_t, const char*, uint16_t, uint16_t,
                            CDnsSdLibrary::QueryReply, void*);
using SockFdFn = int (*)(CDnsSdLibrary::Ref);
using ProcessFn = int32_t (*)(CDnsSdLibrary::Ref);
using DeallocateFn = void (*)(CDnsSdLibrary::Ref);

// Casts a symbol found by dlsym to the function type it is called through.
template <class Fn>
Fn as(void* symbol)
{
    return reinterpret_cast<Fn>(symbol);
}

// Shared by every browser, so observer ids are unique in the process; the first id is 1.
std::atomic<int> observerCounter{0};

// A null text from the library becomes empty.
std::string text(const char* value) { return value ? value : ""; }

} // namespace

std::string registrationType(const std::wstring& serviceType)
{
    // Example: L"game" gives "_game._tcp."; the type is cut to its first 14 characters before
    // encoding.
    return "_" + vordix::toUtf8(serviceType.substr(0, 14)) + "._tcp.";
}

// ---------------------------------------------------------------- library

CDnsSdLibrary& CDnsSdLibrary::instance()
{
    // Created once on first use and never deleted, so the library stays loaded until exit; an
    // environment variable can name another library file.
    static CDnsSdLibrary* library = [] {
        const char* chosen = std::getenv("SKAT_DNSSD_LIBRARY");
        return new CDnsSdLibrary(chosen && *chosen ? chosen : "libdns_sd.so.1");
    }();
    return *library;
}

CDnsSdLibrary::CDnsSdLibrary(const std::string& file)
{
    // On failure every pointer stays null, and the wrappers below then return SERVICE_NOT_RUNNING,
    // -1 or do nothing.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    m_register = ::dlsym(handle, "DNSServiceRegister");
    m_browse = ::dlsym(handle, "DNSServiceBrowse");
    m_resolve = ::dlsym(handle, "DNSServiceResolve");
    m_sockFd = ::dlsym(handle, "DNSServiceRefSockFD");
    m_process = ::dlsym(handle, "DNSServiceProcessResult");
    m_deallocate = ::dlsym(handle, "DNSServiceRefDeallocate");
    // All six functions are required; on a partial match the library is closed and the object acts
    // as if it had not loaded.
    if (!m_register || !m_browse || !m_resolve || !m_sockFd || !m_process || !m_deallocate) {
        ::dlclose(handle);
        m_register = m_browse = m_resolve = m_sockFd = m_process = m_deallocate = nullptr;
        return;
    }
    m_handle = handle;
    // The record query is optional: only queryRecord checks it, so a library without it still
    // browses and resolves.
    m_query = ::dlsym(handle, "DNSServiceQueryRecord");
}

CDnsSdLibrary::~CDnsSdLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

int32_t CDnsSdLibrary::registerService(Ref* ref, uint32_t flags, uint32_t interfaceIndex, const char* name,
                                       const char* regType, const char* domain, const char* host,
                                       uint16_t portInNetworkOrder, RegisterReply reply, void* context) const
{
    if (!m_handle)
        return SERVICE_NOT_RUNNING;
    // No TXT record: length 0 and a null pointer.
    return as<RegisterFn>(m_register)(ref, flags, interfaceIndex, name, regType, domain, host, portInNetworkOrder, 0,
                                      nullptr, reply, context);
}

int32_t CDnsSdLibrary::browse(Ref* ref, uint32_t flags, uint32_t interfaceIndex, const char* regType,
                              const char* domain, BrowseReply reply, void* context) const
{
    if (!m_handle)
        return SERVICE_NOT_RUNNING;
    return as<BrowseFn>(m_browse)(ref, flags, interfaceIndex, regType, domain, reply, context);
}

int32_t CDnsSdLibrary::resolve(Ref* ref, uint32_t flags, uint32_t interfaceIndex, const char* name, const char* regType,
                               const char* domain, ResolveReply reply, void* context) const
{
    if (!m_handle)
        return SERVICE_NOT_RUNNING;
    return as<ResolveFn>(m_resolve)(ref, flags, interfaceIndex, name, regType, domain, reply, context);
}

int32_t CDnsSdLibrary::queryRecord(Ref* ref, uint32_t flags, uint32_t interfaceIndex, const char* fullName,
                                   uint16_t recordType, uint16_t recordClass, QueryReply reply, void* context) const
{
    if (!m_handle || !m_query)
        return SERVICE_NOT_RUNNING;
    return as<QueryFn>(m_query)(ref, flags, interfaceIndex, fullName, recordType, recordClass, reply, context);
}

// Gives -1 without a library or without a reference.
int CDnsSdLibrary::socketOf(Ref ref) const { return m_handle && ref ? as<SockFdFn>(m_sockFd)(ref) : -1; }

int32_t CDnsSdLibrary::processResult(Ref ref) const
{
    return m_handle && ref ? as<ProcessFn>(m_process)(ref) : SERVICE_NOT_RUNNING;
}

void CDnsSdLibrary::deallocate(Ref ref) const
{
    if (m_handle && ref)
        as<DeallocateFn>(m_deallocate)(ref);
}

// ---------------------------------------------------------------- registering

namespace {

// One registration: its reference and the select thread that processes it.
struct Registration {
    CDnsSdLibrary& library;
    CDnsSdLibrary::Ref ref = nullptr;
    CSocketSelectThread thread;

    explicit Registration(CDnsSdLibrary& lib) : library(lib) { }
    ~Registration()
    {
        // The thread is stopped first, so processResult never runs on a deallocated reference;
        // deallocate ignores a null one.
        thread.stop();
        library.deallocate(ref);
    }
};

// Registration results are dropped.
void ignoreRegisterReply(CDnsSdLibrary::Ref, uint32_t, int32_t, const char*, const char*, const char*, void*) { }

} // namespace

// The returned handle keeps the service registered; dropping its last copy stops the thread and
// deallocates the reference. Null on failure.
std::shared_ptr<void> CDnsSdRegistrar::registerService(uint16_t port, const std::wstring& instanceName,
                                                       const std::wstring& serviceType)
{
    auto registration = std::make_shared<Registration>(m_library);
    const std::string name = vordix::toUtf8(instanceName);
    const std::string type = registrationType(serviceType);
    // An empty instance name is passed as null rather than as an empty string; the port goes in
    // network byte order.
    if (m_library.registerService(&registration->ref, 0, 0, name.empty() ? nullptr : name.c_str(), type.c_str(),
                                  nullptr, nullptr, htons(port), ignoreRegisterReply, nullptr)
            != 0
        || !registration->ref) {
        // Cleared so the destructor, run when the null return drops the registration, deallocates
        // nothing.
        registration->ref = nullptr;
        return nullptr;
    }
    CDnsSdLibrary& library = m_library;
    const CDnsSdLibrary::Ref ref = registration->ref;
    // The callback captures the library and the reference, not the registration, so the thread
    // owns no part of it. If the thread cannot start, the null return drops the registration and
    // its destructor deallocates the reference.
    if (!registration->thread.start(library.socketOf(ref), [&library, ref] { library.processResult(ref); }))
        return nullptr;
    return registration;
}

// ---------------------------------------------------------------- browsing

CServiceBrowser::CServiceBrowser(CDnsSdLibrary& library, std::wstring instanceName, const std::wstring& serviceType)
    : m_library(library)
    , m_instanceName(std::move(instanceName))
    , m_regType(registrationType(serviceType))
{
}

CServiceBrowser::~CServiceBrowser()
{
    // Waits until no start or stop is in progress, since those run with the lock released.
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_changing; });
    // Cleared first, so news arriving while browsing stops reach no observer.
    m_observers.clear();
    stopBrowsing(lock);
}

// The library is never called with the list's lock held: it holds a lock of
// its own while it delivers news, and the news take the list's lock.
int CServiceBrowser::addObserver(IObserver* observer)
{
    if (!observer)
        return -1;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_changing; });
    // Browsing starts with the first observer.
    if (!m_ref && !startBrowsing(lock))
        return -1;
    const int id = ++observerCounter;
    m_observers[id] = observer;
    // A new observer is reset and then gets every known service; the more flag is true for all but
    // the last, for example true, true, false for three services.
    observer->resetServices();
    for (std::size_t i = 0; i < m_known.size(); ++i)
        observer->serviceAdded(i + 1 < m_known.size(), m_known[i]);
    return id;
}

void CServiceBrowser::removeObserver(int observerId)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_changing; });
    m_observers.erase(observerId);
    // The last observer leaving stops browsing and empties the known list.
    if (m_observers.empty())
        stopBrowsing(lock);
}

bool CServiceBrowser::startBrowsing(std::unique_lock<std::mutex>& lock)
{
    // m_changing marks the window in which the lock is released; addObserver, removeObserver and
    // the destructor wait on m_changed until it ends.
    m_changing = true;
    lock.unlock();
    CDnsSdLibrary::Ref ref = nullptr;
    bool started =
        m_library.browse(&ref, 0, 0, m_regType.c_str(), nullptr, &CServiceBrowser::onBrowse, this) == 0 && ref;
    if (started) {
        // Known before the select thread delivers the first news.
        lock.lock();
        m_ref = ref;
        lock.unlock();
        CDnsSdLibrary& library = m_library;
        // The thread is started without the lock, since the callbacks it runs take it.
        started = m_thread.start(library.socketOf(ref), [&library, ref] { library.processResult(ref); });
        if (!started) {
            lock.lock();
            // m_ref is cleared before the reference is deallocated, so a late callback finds no
            // match.
            m_ref = nullptr;
            lock.unlock();
            library.deallocate(ref);
        }
    }
    // Returns with the lock held again, as the callers need it.
    lock.lock();
    m_changing = false;
    m_changed.notify_all();
    return started;
}

void CServiceBrowser::stopBrowsing(std::unique_lock<std::mutex>& lock)
{
    const CDnsSdLibrary::Ref stopped = m_ref;
    // m_ref and the list are cleared while the lock is held, so any callback that takes the lock
    // afterwards fails the ref check and leaves the list empty.
    m_ref = nullptr;
    m_known.clear();
    if (!stopped)
        return;
    m_changing = true;
    // The select thread may be waiting for the lock in a callback.
    lock.unlock();
    // Stopping the thread before deallocate keeps processResult off a freed reference.
    m_thread.stop();
    m_library.deallocate(stopped);
    lock.lock();
    m_changing = false;
    m_changed.notify_all();
}

void CServiceBrowser::onBrowse(CDnsSdLibrary::Ref ref, uint32_t flags, uint32_t interfaceIndex, int32_t error,
                               const char* name, const char* regType, const char* domain, void* context)
{
    // context is the browser that startBrowsing passed to browse.
    auto* browser = static_cast<CServiceBrowser*>(context);
    if (error != 0 || !browser)
        return;
    std::lock_guard lock(browser->m_mutex);
    // News of a browse that has just been stopped would stay in the list.
    if (ref != browser->m_ref)
        return;
    CService service;
    service.name = vordix::fromUtf8(text(name));
    service.regType = text(regType);
    service.domain = vordix::fromUtf8(text(domain));
    service.interfaceIndex = interfaceIndex;
    // With an instance name set, only services of exactly that name are kept.
    if (!browser->m_instanceName.empty() && service.name != browser->m_instanceName)
        return;
    // Libraries differ in the final dot of the type.
    const auto bare = [](std::string type) {
        while (!type.empty() && type.back() == '.')
            type.pop_back();
        return type;
    };
    // Example: "_game._tcp." and "_game._tcp" both compare as "_game._tcp".
    if (bare(service.regType) != bare(browser->m_regType))
        return;
    const bool added = (flags & CDnsSdLibrary::FLAG_ADD) != 0;
    const bool more = (flags & CDnsSdLibrary::FLAG_MORE_COMING) != 0;
    auto& known = browser->m_known;
    // Any listed entry sameAs the news is dropped first, so a repeated add leaves one entry and a
    // removal takes it out.
    std::erase_if(known, [&](const CService& listed) { return listed.sameAs(service); });
    if (added)
        known.push_back(service);
    // Observers are told on the select thread while m_mutex is held.
    for (auto& [id, observer] : browser->m_observers) {
        if (added)
            observer->serviceAdded(more, service);
        else
            observer->serviceRemoved(more, service);
    }
}

// ---------------------------------------------------------------- resolving

// The library is called without the resolver's lock: it holds a lock of
// its own while it delivers results, and the results take the resolver's.
bool CAddressResolver::resolve(const CService& service, Completion completion)
{
    // A running resolve is cancelled first; its completion is dropped and not called again.
    cancel();
    {
        std::lock_guard lock(m_mutex);
        m_service = service;
        m_service.address.clear(); // asked anew
        m_completion = std::move(completion);
    }
    const std::string name = vordix::toUtf8(service.name);
    const std::string domain = vordix::toUtf8(service.domain);
    CDnsSdLibrary::Ref ref = nullptr;
    // An empty domain falls back to local.
    if (m_library.resolve(&ref, 0, service.interfaceIndex, name.c_str(), service.regType.c_str(),
                          domain.empty() ? "local." : domain.c_str(), &CAddressResolver::onResolve, this)
            != 0
        || !ref) {
        cancel();
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        // Stored only after the resolve call succeeded; if the thread then fails to start, cancel
        // deallocates it.
        m_ref = ref;
    }
    CDnsSdLibrary& library = m_library;
    if (!m_thread.start(library.socketOf(ref), [&library, ref] { library.processResult(ref); })) {
        cancel();
        return false;
    }
    return true;
}

void CAddressResolver::cancel()
{
    // The resolve thread first: its callback starts the address query.
    m_thread.stop();
    m_queryThread.stop();
    // The references are taken out under the lock and deallocated outside it; deallocate ignores a
    // null one, so cancel may run when nothing is pending.
    CDnsSdLibrary::Ref resolving = nullptr, querying = nullptr;
    {
        std::lock_guard lock(m_mutex);
        std::swap(resolving, m_ref);
        std::swap(querying, m_queryRef);
        // Clearing the completion makes any callback that still gets the lock return at once.
        m_completion = nullptr;
    }
    m_library.deallocate(resolving);
    m_library.deallocate(querying);
}

// On the resolve thread, without the resolver's lock.
void CAddressResolver::queryAddress(const std::string& hostTarget)
{
    // Nothing is asked without a host name or when canQueryRecords says no.
    if (hostTarget.empty() || !m_library.canQueryRecords())
        return;
    CDnsSdLibrary::Ref ref = nullptr;
    if (m_library.queryRecord(&ref, 0, m_service.interfaceIndex, hostTarget.c_str(), CDnsSdLibrary::RECORD_TYPE_A,
                              CDnsSdLibrary::RECORD_CLASS_IN, &CAddressResolver::onAddress, this)
            != 0
        || !ref)
        return;
    bool keep;
    {
        std::lock_guard lock(m_mutex);
        // Kept only when no query is running yet and the resolve was not cancelled meanwhile;
        // otherwise the new reference is deallocated at once.
        keep = !m_queryRef && m_completion;
        if (keep)
            m_queryRef = ref;
    }
    if (!keep) {
        m_library.deallocate(ref);
        return;
    }
    // Should the thread not start, cancel() deallocates the reference.
    CDnsSdLibrary& library = m_library;
    m_queryThread.start(library.socketOf(ref), [&library, ref] { library.processResult(ref); });
}

void CAddressResolver::onResolve(CDnsSdLibrary::Ref, uint32_t, uint32_t, int32_t error, const char*,
                                 const char* hostTarget, uint16_t port, uint16_t, const unsigned char*, void* context)
{
    auto* resolver = static_cast<CAddressResolver*>(context);
    if (!resolver)
        return;
    bool ask = false;
    {
        std::lock_guard lock(resolver->m_mutex);
        // A cancelled resolver ignores late results.
        if (!resolver->m_completion)
            return;
        if (error == 0) {
            resolver->m_service.host = vordix::fromUtf8(text(hostTarget));
            resolver->m_service.port = ntohs(port);
        }
        // The completion runs under the lock once for the resolve, with success or failure; on
        // failure host and port stay as they were.
        resolver->m_completion(error == 0, resolver->m_service);
        // Only when no query is running yet; queryAddress checks again under the lock.
        ask = error == 0 && !resolver->m_queryRef;
    }
    // Called after the lock is released, since the library must not be called with it held.
    if (ask)
        resolver->queryAddress(text(hostTarget));
}

void CAddressResolver::onAddress(CDnsSdLibrary::Ref, uint32_t flags, uint32_t, int32_t error, const char*,
                                 uint16_t recordType, uint16_t recordClass, uint16_t dataLength, const void* data,
                                 uint32_t, void* context)
{
    auto* resolver = static_cast<CAddressResolver*>(context);
    // Only added IPv4 records of class IN with exactly four bytes count; removals and other
    // records are ignored.
    if (!resolver || error != 0 || !(flags & CDnsSdLibrary::FLAG_ADD) || recordType != CDnsSdLibrary::RECORD_TYPE_A
        || recordClass != CDnsSdLibrary::RECORD_CLASS_IN || dataLength != 4 || !data)
        return;
    char dotted[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, data, dotted, sizeof dotted))
        return;
    std::lock_guard lock(resolver->m_mutex);
    // A repeated answer with the same address does not call the completion again.
    if (!resolver->m_completion || resolver->m_service.address == vordix::fromUtf8(dotted))
        return;
    resolver->m_service.address = vordix::fromUtf8(dotted);
    // Another call of the completion, now with the address filled in.
    resolver->m_completion(true, resolver->m_service);
}

} // namespace VORDIX_IPC
