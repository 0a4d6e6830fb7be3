#pragma once

namespace mirvo {

struct PKMailData;

/// Whether a new duel keeps the robot of the last one as its opponent: a rematch or another topic against it.
enum class KeepRobot : bool { No = false, Yes = true };

/// Forgets everything that an earlier duel left in the data store: its question list, the answers and scores of
/// both sides, the results and flags of matching, challenging and the mail replies, the chest, the score pushes,
/// and the battle connection, which closes. Every duel starts from its own values alone, so this runs before a
/// duel's first request or set-up, and when one is abandoned on the way; never after the request, whose reply may
/// already be in. A robot opponent is forgotten too unless it is kept.
void resetDuelState(KeepRobot keepRobot = KeepRobot::No);

/// Readies the duel of an accepted challenge that the challenger has played already, from its mail and the
/// recorded game of the server's confirmation: its questions, the challenger's scores by question, and the mail
/// to answer. False, with nothing readied, when the mail holds no question to play.
bool prepareRecordedDuel(const PKMailData& mail);

/// Makes the sender of a duel mail the opponent of the coming duel, with the whole card that the mail carries.
void takeOpponentCard(const PKMailData& mail);

} // namespace mirvo
