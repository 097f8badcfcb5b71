#pragma once
// A process of another account on the machine (uid 65534), forked from the
// test, that holds or listens where the user's program would: it runs its
// work (system calls only: the test's threads are not in the child) and
// stays until it is killed. Only root may play another account; the test
// skips otherwise (testsupport::runAsRoot).

#include "tests/support/OtherUser.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class OtherAccountProcess {
public:
    // `work(ready, said)` writes one byte '1' to `ready` once it holds what
    // it should, and may go on to write what it notes to `said`.
    template <class Work>
    explicit OtherAccountProcess(Work work)
    {
        int ready[2], said[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(said, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const long other = OTHER_USER_ID;
            if (::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, other, other, other) == 0
                && ::syscall(SYS_setresuid, other, other, other) == 0)
                work(ready[1], said[1]);
            const char failed = '0';
            (void)!::write(ready[1], &failed, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        ::close(said[1]);
        char answer = 0;
        ready_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
        said_ = said[0];
    }
    ~OtherAccountProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (said_ >= 0)
            ::close(said_);
    }
    OtherAccountProcess(const OtherAccountProcess&) = delete;
    OtherAccountProcess& operator=(const OtherAccountProcess&) = delete;

    bool ready() const { return ready_; }
    // The reading end of what the process notes, never blocking.
    template <class T>
    bool nextSaid(T& value) const
    {
        pollfd more{said_, POLLIN, 0};
        return ::poll(&more, 1, 0) > 0 && ::read(said_, &value, sizeof value) == sizeof value;
    }

private:
    pid_t pid_ = -1;
    int said_ = -1;
    bool ready_ = false;
};

} // namespace testsupport
