// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded in front of libfaketime by on_day: every process keeps a clock of its own.
//
// Left alone, libfaketime makes a semaphore and a shared-memory file in /dev/shm named after
// the first faked process and tells its children through FAKETIME_SHARED to join them. A
// child that starts after that process ended (a program that dex or the session starts and
// does not wait for) finds them gone, tries to make its own under its own process id, and
// ends before main when a killed run left files of that id behind. Refusing the library its
// semaphore makes it carry on without sharing: no file is made, no child is told to join one.
// Every other semaphore goes through untouched.
#include <dlfcn.h>
#include <fcntl.h>
#include <semaphore.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

extern "C" sem_t *sem_open(const char *name, int flags, ...) {
    static constexpr char kSharedClock[] = "/faketime_sem_";
    if (std::strncmp(name, kSharedClock, sizeof kSharedClock - 1) == 0) {
        errno = EACCES;
        return SEM_FAILED;
    }
    using SemOpen = sem_t *(*)(const char *, int, ...);
    static const auto real = reinterpret_cast<SemOpen>(dlsym(RTLD_NEXT, "sem_open"));
    if ((flags & O_CREAT) == 0)
        return real(name, flags);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = va_arg(arguments, mode_t);
    const unsigned value = va_arg(arguments, unsigned);
    va_end(arguments);
    return real(name, flags, mode, value);
}
