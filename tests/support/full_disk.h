// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that takes only a few bytes more, for tests of writes that fail half-way.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace wfw {

// While it lives, no file of this process can grow beyond a few bytes: writes fail as on a
// full disk (the size limit's signal is ignored, so a write returns its error instead).
class FullDisk {
  public:
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit tiny = before_;
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &before_); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

  private:
    rlimit before_{};
};

} // namespace wfw
