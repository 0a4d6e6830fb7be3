#pragma once

#include <filesystem>
#include <string>

namespace mirvo::desktop {

/// Why the game does not start, and what the player can do about it, in both of the game's languages.
struct StartFailure {
    std::string english;
    std::string chinese;
};

/// The reasons a player meets most, each saying what to do.
StartFailure profileInUse(const std::filesystem::path& folder);
StartFailure profileUnwritable(const std::filesystem::path& folder, const std::string& why);
StartFailure noChineseFont();
StartFailure noDisplay(const std::string& why);
StartFailure keyStoreUnreachable(const std::string& why);
/// Any other, with the technical line as it stands.
StartFailure otherFailure(const std::string& english);

/// Says why on standard error, in one line, and in a message box of the desktop where one can open (a player who
/// started the game from the desktop's menu sees no terminal), and waits until it is closed. Gives the exit code.
int reportStartFailure(const StartFailure& failure);

} // namespace mirvo::desktop
