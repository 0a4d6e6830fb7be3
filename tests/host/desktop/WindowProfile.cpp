// The player that the test of the real window plays with: one who has joined and passed the first duel, so that
// the window opens on a returning player's way to the main menu, its lists and its paged views.

#include "journeys/Journey.h"

#include <chrono>
#include <cstdlib>

namespace mirvo::test {
namespace {

/// Where the window test wants the profile; unset, the journey plays on a profile of its own.
constexpr char kWanted[] = "MIRVO_WINDOW_PROFILE";

class WindowProfile : public Journey {
protected:
    drive::Driver::Options driverOptions() override {
        drive::Driver::Options options = Journey::driverOptions();
        if (const char* wanted = std::getenv(kWanted); wanted && *wanted) {
            options.dataDir = wanted;
            // At today's date, so that the day's sign-in is taken here and the window opens on the notices alone.
            options.startMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
        }
        return options;
    }
};

TEST_F(WindowProfile, APlayerWhoJoinedReachesTheMainMenuAndComesBackToIt) {
    joinAs("Lumi");
    restart();
    comeBack();
    waitFor("Lumi");
}

} // namespace
} // namespace mirvo::test
