#pragma once

#include "drive/Driver.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace mirvo::test {

/// A player's story, told by touch: `tap("快速登录"); waitFor("成长之路");`. Each step that cannot be done fails
/// the test, and so does any asset the game asked for and did not find.
class Journey : public ::testing::Test {
protected:
    void SetUp() override { m_driver.emplace(drive::Driver::Options{.dataDir = m_profile.path()}); }
    void TearDown() override {
        if (m_driver) {
            EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        }
        m_driver.reset();
    }

    /// Ends the game and starts it again on the same profile, as a player who comes back does; with a server,
    /// it joins that one in real time rather than play on its own.
    void restart(std::string server = {}) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        m_driver.emplace(drive::Driver::Options{.dataDir = m_profile.path(), .server = std::move(server)});
    }

    /// Ends the game and starts it again on the same profile at a later time of the game's own servers' clock, as
    /// a player who comes back the next day, or at noon, does.
    void restartAt(std::int64_t startMilliseconds) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        m_driver.emplace(drive::Driver::Options{.dataDir = m_profile.path(), .startMilliseconds = startMilliseconds});
    }
    const std::filesystem::path& profile() const { return m_profile.path(); }

    drive::Driver& driver() { return *m_driver; }

    void step(double seconds) { m_driver->step(seconds); }
    void tap(std::string_view textOrTag) {
        EXPECT_TRUE(m_driver->tap(textOrTag)) << "nothing shown to tap reads \"" << textOrTag << "\"";
    }
    void waitFor(std::string_view text, double seconds = 10) {
        EXPECT_TRUE(m_driver->waitFor(text, seconds)) << "\"" << text << "\" did not show within " << seconds << " s";
    }
    void type(const std::string& text) { EXPECT_TRUE(m_driver->type(text)) << "no edit box took \"" << text << "\""; }

private:
    TemporaryDirectory m_profile;
    std::optional<drive::Driver> m_driver;
};

} // namespace mirvo::test
