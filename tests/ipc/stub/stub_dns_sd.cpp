// A stand-in for the DNS-SD client library: the operations the program
// binds, over one in-process registry; every service lives on the host
// "stubhost.local.", whose address is 127.0.0.1. Every reference has a pipe that turns
// readable while results wait; processing a result delivers them, with the
// library's lock held. A few extra functions let tests see what a
// registration was given.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using RegisterReply = void (*)(void*, uint32_t, int32_t, const char*, const char*, const char*, void*);
using BrowseReply = void (*)(void*, uint32_t, uint32_t, int32_t, const char*, const char*, const char*, void*);
using ResolveReply = void (*)(void*, uint32_t, uint32_t, int32_t, const char*, const char*, uint16_t, uint16_t,
                              const unsigned char*, void*);
using QueryReply = void (*)(void*, uint32_t, uint32_t, int32_t, const char*, uint16_t, uint16_t, uint16_t, const void*,
                            uint32_t, void*);

const char* const STUB_HOST = "stubhost.local.";

// One per handle handed out; the handle the caller keeps is this pointer. pending holds results
// not yet delivered, and the pipe carries one byte per queued result, so each
// DNSServiceProcessResult call consumes one byte and delivers at most one result.
struct Ref {
    enum Kind { REGISTER, BROWSE, RESOLVE, QUERY } kind;
    explicit Ref(Kind k) : kind(k) { }
    int pipe[2] = {-1, -1};
    std::string name, regType, domain;
    uint16_t port = 0; // network order
    void* callback = nullptr;
    void* context = nullptr;
    std::deque<std::function<void()>> pending;
};

// Recursive so that a callback, which runs with this lock held, can call back into these functions
// on the same thread, for example to deallocate its own reference, without deadlocking.
std::recursive_mutex mutex;
std::vector<Ref*> refs;
// These start values are what the getters at the end report before any registration.
uint32_t lastFlags = 0xFFFFFFFF;
bool lastNameWasNull = false;
uint16_t lastPort = 0;

void wake(Ref* ref)
{
    const char byte = 1;
    (void)!::write(ref->pipe[1], &byte, 1);
}

// Name and type are copied into the closure, so the announcement stays valid after the service is
// deallocated. The domain is always "local.", whatever was registered. add sets 0x2 and more sets
// 0x1 in the flags. Callers must hold the lock.
void announce(Ref* browser, Ref* service, bool add, bool more)
{
    const std::string name = service->name, type = service->regType, domain = "local.";
    const auto reply = reinterpret_cast<BrowseReply>(browser->callback);
    void* context = browser->context;
    browser->pending.push_back([=] {
        reply(browser, (add ? 0x2u : 0u) | (more ? 0x1u : 0u), 1, 0, name.c_str(), type.c_str(), domain.c_str(),
              context);
    });
    wake(browser);
}

// The caller holds the lock. A failed pipe gives nullptr, which every caller turns into an error
// return.
Ref* newRef(Ref::Kind kind)
{
    auto* ref = new Ref{kind};
    if (::pipe(ref->pipe) != 0) {
        delete ref;
        return nullptr;
    }
    refs.push_back(ref);
    return ref;
}

} // namespace

extern "C" {

int32_t DNSServiceRegister(void** sdRef, uint32_t flags, uint32_t, const char* name, const char* regType,
                           const char* domain, const char*, uint16_t port, uint16_t, const void*, RegisterReply reply,
                           void* context)
{
    std::lock_guard lock(mutex);
    // Recorded before the refusal check, so the getters also show what a refused registration was
    // given.
    lastFlags = flags;
    lastNameWasNull = name == nullptr;
    lastPort = port;
    // Any value of STUB_DNSSD_REFUSE makes registration fail.
    if (std::getenv("STUB_DNSSD_REFUSE"))
        return -65537;
    Ref* ref = newRef(Ref::REGISTER);
    if (!ref)
        return -65537;
    // A null name registers as "stubhost", so a resolve must then ask for that name.
    ref->name = name ? name : "stubhost";
    ref->regType = regType ? regType : "";
    ref->domain = domain ? domain : "";
    ref->port = port;
    ref->callback = reinterpret_cast<void*>(reply);
    ref->context = context;
    // Browsers already open for the same type learn of the new service.
    for (Ref* browser : refs)
        if (browser->kind == Ref::BROWSE && browser->regType == ref->regType)
            announce(browser, ref, true, false);
    *sdRef = ref;
    return 0;
}

int32_t DNSServiceBrowse(void** sdRef, uint32_t, uint32_t, const char* regType, const char*, BrowseReply reply,
                         void* context)
{
    std::lock_guard lock(mutex);
    Ref* ref = newRef(Ref::BROWSE);
    if (!ref)
        return -65537;
    ref->regType = regType ? regType : "";
    ref->callback = reinterpret_cast<void*>(reply);
    ref->context = context;
    // Collected first so that the last announcement can go out without the more flag: with three
    // matches, the first two carry 0x1 and the third does not.
    std::vector<Ref*> matching;
    for (Ref* service : refs)
        if (service->kind == Ref::REGISTER && service->regType == ref->regType)
            matching.push_back(service);
    for (std::size_t i = 0; i < matching.size(); ++i)
        announce(ref, matching[i], true, i + 1 < matching.size());
    *sdRef = ref;
    return 0;
}

int32_t DNSServiceResolve(void** sdRef, uint32_t, uint32_t, const char* name, const char* regType, const char*,
                          ResolveReply reply, void* context)
{
    std::lock_guard lock(mutex);
    Ref* ref = newRef(Ref::RESOLVE);
    if (!ref)
        return -65537;
    const std::string wanted = name ? name : "", type = regType ? regType : "";
    Ref* found = nullptr;
    // There is no break, so the last matching registration wins.
    for (Ref* service : refs)
        if (service->kind == Ref::REGISTER && service->name == wanted && service->regType == type)
            found = service;
    const uint16_t port = found ? found->port : 0;
    // The result is queued even when nothing matched, carrying an error code and port 0. The full
    // name is name, dot, type, then "local.": "Table" and "_x._tcp." give "Table._x._tcp.local.".
    // The host is always STUB_HOST.
    ref->pending.push_back([=] {
        reply(ref, 0, 1, found ? 0 : -65554, (wanted + "." + type + "local.").c_str(), STUB_HOST, port, 0, nullptr,
              context);
    });
    wake(ref);
    *sdRef = ref;
    return 0;
}

// Only the stub host's IPv4 address is known.
int32_t DNSServiceQueryRecord(void** sdRef, uint32_t, uint32_t, const char* fullName, uint16_t type, uint16_t rrClass,
                              QueryReply reply, void* context)
{
    std::lock_guard lock(mutex);
    Ref* ref = newRef(Ref::QUERY);
    if (!ref)
        return -65537;
    // Any other query queues nothing, so its pipe never turns readable and its callback never
    // runs.
    if (fullName && std::string(fullName) == STUB_HOST && type == 1 && rrClass == 1) {
        ref->pending.push_back([=] {
            static const unsigned char loopback[4] = {127, 0, 0, 1};
            reply(ref, 0x2, 1, 0, STUB_HOST, 1, 1, 4, loopback, 120, context);
        });
        wake(ref);
    }
    *sdRef = ref;
    return 0;
}

int DNSServiceRefSockFD(void* sdRef) { return sdRef ? static_cast<Ref*>(sdRef)->pipe[0] : -1; }

int32_t DNSServiceProcessResult(void* sdRef)
{
    auto* ref = static_cast<Ref*>(sdRef);
    char byte;
    // The byte is read before locking; with no byte waiting, this blocks.
    if (::read(ref->pipe[0], &byte, 1) != 1)
        return -65537;
    // Like a real library, it holds its lock while it delivers a result:
    // under ThreadSanitizer a caller that holds a lock of its own across a
    // call into the library and takes it again in a callback shows up.
    std::lock_guard lock(mutex);
    if (ref->pending.empty())
        return 0;
    // Moved out and popped before the call, so a callback that queues more results or deallocates
    // this reference does not disturb the closure that is running.
    const std::function<void()> next = std::move(ref->pending.front());
    ref->pending.pop_front();
    next();
    return 0;
}

void DNSServiceRefDeallocate(void* sdRef)
{
    std::lock_guard lock(mutex);
    auto* ref = static_cast<Ref*>(sdRef);
    // Removed first so that no later registration, browse or resolve finds it; results still
    // queued for it go away with it.
    refs.erase(std::remove(refs.begin(), refs.end(), ref), refs.end());
    if (ref->kind == Ref::REGISTER)
        for (Ref* browser : refs)
            if (browser->kind == Ref::BROWSE && browser->regType == ref->regType)
                announce(browser, ref, false, false);
    ::close(ref->pipe[0]);
    ::close(ref->pipe[1]);
    delete ref;
}

// What the last registration was given.
uint32_t stub_last_register_flags() { return lastFlags; }
int stub_last_register_name_was_null() { return lastNameWasNull ? 1 : 0; }
uint16_t stub_last_register_port() { return lastPort; }
}
