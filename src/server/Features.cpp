#include "server/Features.h"

namespace mirvo::server {

void installFeatures(Server& server) {
    installAccounts(server);
    installLogin(server);
    installEntry(server);
    installNames(server);
    // Stamina comes back before anything of an entry reads it; the heartbeat goes first after the snapshot.
    installStamina(server);
    installHeartbeat(server);
    installRewards(server);
    installFriends(server);
    installFollowing(server);
    installMail(server);
    installProfiles(server);
    installRankings(server);
    installAchievements(server);
    installTutorials(server);
    installSignIn(server);
    installFeedback(server);
    installGiftCodes(server);
    installCompetition(server);
    installTasks(server);
    installShop(server);
    installGift(server);
    installActivities(server);
    installDuels(server);
    installMatching(server);
    installBattle(server);
    installDuelMail(server);
    installGrowthRoad(server);
}

} // namespace mirvo::server
