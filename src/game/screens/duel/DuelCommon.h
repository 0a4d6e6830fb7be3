#pragma once

// What the duel screens share: the stamina check before a duel, the two requests that start one, and the way
// from one duel screen to the next.

#include "engine/Node.h"

#include "wire/Messages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mirvo {

class Scene;

/// The text of the no-stamina popup, which offers the shop.
inline constexpr char kNoStaminaText[] = "体力不足！是否前往商城购买？";
/// The no-stamina popup lies over everything of its screen.
inline constexpr int kNoStaminaZ = 1000;

/// Whether the player has the stamina for a duel; when not, shows the no-stamina popup on the screen.
bool checkStamina(Node& screen);

/// Asks for a random opponent on the topic, which becomes the duel's topic.
void sendStartMatch(int topic);
/// Challenges the player or robot on the topic.
void sendChallenge(int enemyId, int topic);

/// Acts on duel mails: accepts or refuses a challenge, or, without an option, reads results and drops refusals.
void sendReadMail(const std::vector<std::uint64_t>& mailIds, std::optional<msg::MailOpt> option);

/// Replaces the running scene with this one.
void openScene(Handle<Scene> scene);

/// The height of a row of the topic list or the inbox opened to show its strip of two buttons: half as tall
/// again, or taller where the strip would not fit between the row's frame and the next row.
float openRowHeight(float rowHeight);
/// The height of the strip's centre in an open row of that height: the middle of the room below the frame, and
/// never higher than its usual place, 0.45 of the frame's height.
float openRowStripY(float openHeight);
/// The content offset that keeps the rows above in place once the table has reloaded with its selected row opened
/// by `growth`, or closed, from the offset before. `shift` carries what the last opening moved, for the next.
float offsetKeepingRowsAbove(bool opened, float offsetBefore, float growth, float& shift);

} // namespace mirvo
