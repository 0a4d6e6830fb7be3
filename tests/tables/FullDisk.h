#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

namespace mirvo::test {

/// While it lives, no file of this process may grow, as on a full disk: a write fails with an error instead of
/// ending the process.
class FullDisk {
public:
    FullDisk() {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_before), 0);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit full = m_before;
        full.rlim_cur = 0;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    sighandler_t m_oldHandler = SIG_DFL;
};

} // namespace mirvo::test
