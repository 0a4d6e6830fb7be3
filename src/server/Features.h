#pragma once

#include <cstdint>
#include <memory>

namespace mirvo::server {

struct Server;
class Connection;

// Each feature installs its tables and its handlers. The order matters where features take part in one
// event: the parts of the login snapshot and the steps of an entry run in installation order.
void installAccounts(Server& server);
void installLogin(Server& server);
void installEntry(Server& server);
void installNames(Server& server);
void installHeartbeat(Server& server);
void installStamina(Server& server);
void installRewards(Server& server);
void installFriends(Server& server);
void installFollowing(Server& server);
void installMail(Server& server);
void installProfiles(Server& server);
void installRankings(Server& server);
void installAchievements(Server& server);
void installTutorials(Server& server);
void installSignIn(Server& server);
void installFeedback(Server& server);
void installGiftCodes(Server& server);
void installCompetition(Server& server);
void installTasks(Server& server);
void installShop(Server& server);
void installGift(Server& server);
void installActivities(Server& server);
void installDuels(Server& server);
void installMatching(Server& server);
void installBattle(Server& server);
void installDuelMail(Server& server);
void installGrowthRoad(Server& server);

/// Every feature, in order.
void installFeatures(Server& server);

} // namespace mirvo::server
