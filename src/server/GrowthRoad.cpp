// The growth road: a passed level costs one stamina, is kept with its best stars, and pays the gold and stamina
// that the client's result screen shows, reckoned by the same function; the first pass of a school's last level
// drops a chest. Levels are passed in order, so the passed ones are always the first of the road. The player's
// portrait rises a stage with each school, and mentor skills used on the road are paid for here.

#include "server/GrowthRoad.h"

#include "server/Features.h"
#include "server/Server.h"
#include "server/Social.h"
#include "server/Stamina.h"
#include "tables/LevelRewards.h"

#include <spdlog/spdlog.h>

#include <iterator>
#include <optional>
#include <vector>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kBadScore = 400;
constexpr std::uint32_t kBadStars = 401;
constexpr std::uint32_t kBadLevel = 402;
constexpr std::uint32_t kNoStamina = 405;
constexpr std::uint32_t kRefused = 201;

/// A level's place on the whole road, counted from 1 over the schools in order; empty for no level.
std::optional<std::uint32_t> placeOnRoad(const GameData& data, std::uint32_t levelId) {
    const std::uint32_t school = levelId / kSchoolBase;
    const std::uint32_t index = levelId % kSchoolBase;
    if (school < 1 || school > data.schoolLevels.size() || index < 1 || index > data.schoolLevels[school - 1]) {
        return std::nullopt;
    }
    std::uint32_t place = index;
    for (std::uint32_t earlier = 1; earlier < school; ++earlier) {
        place += data.schoolLevels[earlier - 1];
    }
    return place;
}

bool isLastOfSchool(const GameData& data, std::uint32_t levelId) {
    const std::uint32_t school = levelId / kSchoolBase;
    return school >= 1 && school <= data.schoolLevels.size() && levelId % kSchoolBase == data.schoolLevels[school - 1];
}

/// The chest of a school's graduation: one mentor card, in the chest kinds' own numbering.
constexpr std::uint32_t kChestWon = 1;
constexpr std::uint32_t kChestMentorCard = 4;

void answerFinish(Connection& connection, std::uint32_t result, std::uint32_t levelId) {
    msg::FinishLevelResp reply;
    reply.set_result(result);
    reply.set_level_id(levelId);
    connection.send(reply);
}

/// Why a finished level is refused before anything is paid, or nothing: a level off the road, or a new one that
/// is not the next, and stars or seconds out of their range. `held` is the stars the level has had until now.
std::optional<std::uint32_t> levelRefusal(Server& server, std::uint32_t accid, const msg::FinishLevelReq& request,
                                          const std::optional<std::int64_t>& held) {
    const std::uint32_t levelId = request.level_id();
    const auto place = placeOnRoad(server.data, levelId);
    if (!place) {
        return kBadLevel;
    }
    if (request.star() < 1 || request.star() > kMostStars) {
        return kBadStars;
    }
    if (request.remain_time() > kRoadSeconds) {
        return kBadScore;
    }
    const auto passed = server.database.integer("SELECT COUNT(*) FROM pve_levels WHERE accid = ?", accid).value_or(0);
    if (!held && *place != passed + 1) {
        spdlog::info("account {} reported level {} with {} levels passed", accid, levelId, passed);
        return kBadLevel;
    }
    return std::nullopt;
}

/// The mentor card, drawn by chance, that the first pass of a school's last level gives in a chest.
void giveSchoolChest(Server& server, std::uint32_t accid, msg::FinishLevelResp& reply) {
    const std::uint32_t card = kMentorItems[server.chance.below(std::size(kMentorItems))];
    grant(server, accid, {msg::TEACHER_SKILL_PLUS, card, 1});
    msg::ChestInfo& chest = *reply.mutable_c_info();
    chest.set_result(kChestWon);
    chest.set_type(kChestMentorCard);
    chest.set_item_id(card);
    chest.set_num(1);
}

void finishLevel(Server& server, Connection& connection, const msg::FinishLevelReq& request) {
    const std::uint32_t accid = connection.accid();
    const std::uint32_t levelId = request.level_id();
    const auto held =
        server.database.integer("SELECT star FROM pve_levels WHERE accid = ? AND level_id = ?", accid, levelId);
    if (const auto refused = levelRefusal(server, accid, request, held)) {
        return answerFinish(connection, *refused, levelId);
    }
    restoreStamina(server, accid);
    if (server.database.run("UPDATE players SET brain = brain - 1 WHERE accid = ? AND brain >= 1", accid) != 1) {
        return answerFinish(connection, kNoStamina, levelId);
    }

    const int starsBefore = static_cast<int>(held.value_or(0));
    const int stars = static_cast<int>(request.star());
    if (stars > starsBefore) {
        server.database.run("INSERT INTO pve_levels (accid, level_id, star, score) VALUES (?, ?, ?, ?) "
                            "ON CONFLICT (accid, level_id) DO UPDATE SET star = excluded.star, score = excluded.score",
                            accid, levelId, stars, request.score());
    }
    server.database.run("UPDATE players SET level = MAX(level, ?) WHERE accid = ?", levelId, accid);

    std::int64_t stage = 0;
    bool vip = false;
    {
        auto row = server.database.query("SELECT icon_id, vip_until FROM players WHERE accid = ?", accid);
        if (row.next()) {
            stage = row.integer(0);
            vip = row.integer(1) > server.now();
        }
    }
    const StageBonus bonus = stageBonus(static_cast<int>(stage));
    const int gold = levelGoldReward(static_cast<int>(request.remain_time()), stars, bonus.rewardRate, vip);
    const int stamina = levelStaminaReward(starsBefore, stars);
    grant(server, accid, {msg::GOLD, 0, static_cast<std::uint32_t>(gold)});
    grant(server, accid, {msg::BRAIN, 0, static_cast<std::uint32_t>(stamina)});

    msg::FinishLevelResp reply;
    reply.set_result(0);
    reply.set_level_id(levelId);
    if (!held && isLastOfSchool(server.data, levelId)) {
        giveSchoolChest(server, accid, reply);
    }
    // The client raises the portrait after each school and reports it, except after the last school.
    if (levelId / kSchoolBase == server.data.schoolLevels.size() && isLastOfSchool(server.data, levelId) &&
        stage == kLastStage - 1) {
        server.database.run("UPDATE players SET icon_id = ? WHERE accid = ?", kLastStage, accid);
        listedRowChanged(server, accid);
    }
    recordGame(server, accid, GameKind::Road);
    spdlog::info("account {} passed level {} with {} stars: {} gold, {} stamina", accid, levelId, stars, gold, stamina);
    connection.send(reply);
    pushTotals(server, connection, {Currency::Gold, Currency::Stamina});
    watchStamina(server, connection.shared_from_this());
}

/// The portrait rises one stage, to the next school's, once the school of the present stage is passed.
void raiseIcon(Server& server, Connection& connection, const msg::UpdateIconIDReq& request) {
    const std::uint32_t accid = connection.accid();
    const auto stage = server.database.integer("SELECT icon_id FROM players WHERE accid = ?", accid).value_or(0);
    const std::uint32_t school = static_cast<std::uint32_t>(stage);
    const bool earned = school >= 1 && school <= server.data.schoolLevels.size() && request.icon_id() == school + 1 &&
                        server.database
                            .integer("SELECT 1 FROM pve_levels WHERE accid = ? AND level_id = ?", accid,
                                     school * kSchoolBase + server.data.schoolLevels[school - 1])
                            .has_value();
    msg::UpdateIconIDResp reply;
    if (earned) {
        server.database.run("UPDATE players SET icon_id = ? WHERE accid = ?", request.icon_id(), accid);
        listedRowChanged(server, accid);
        reply.set_result(0);
    } else {
        spdlog::info("account {} at stage {} asked for portrait {}", accid, stage, request.icon_id());
        reply.set_result(kRefused);
    }
    connection.send(reply);
}

void listLevels(Server& server, std::uint32_t accid, google::protobuf::RepeatedPtrField<msg::PVELevelInfo>& list) {
    auto row =
        server.database.query("SELECT level_id, star, score FROM pve_levels WHERE accid = ? ORDER BY level_id", accid);
    while (row.next()) {
        msg::PVELevelInfo& level = *list.Add();
        level.set_level_id(static_cast<std::uint32_t>(row.integer(0)));
        level.set_star(static_cast<std::uint32_t>(row.integer(1)));
        level.set_score(static_cast<std::uint32_t>(row.integer(2)));
    }
}

} // namespace

void installGrowthRoad(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS pve_levels (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            level_id INTEGER NOT NULL,
            star INTEGER NOT NULL,
            score INTEGER NOT NULL,
            PRIMARY KEY (accid, level_id));
    )");

    server.platform.on<msg::FinishLevelReq>(Access::Entered,
                                            [&server](Connection& connection, const msg::FinishLevelReq& request) {
                                                finishLevel(server, connection, request);
                                            });
    server.platform.on<msg::UpdateIconIDReq>(Access::Entered,
                                             [&server](Connection& connection, const msg::UpdateIconIDReq& request) {
                                                 raiseIcon(server, connection, request);
                                             });
    server.platform.on<msg::GetLevelInfoReq>(Access::Entered,
                                             [&server](Connection& connection, const msg::GetLevelInfoReq&) {
                                                 msg::GetLevelInfoResp reply;
                                                 listLevels(server, connection.accid(), *reply.mutable_pve_info());
                                                 connection.send(reply);
                                             });
    // Mentor skills on the own board, used on the road or against a robot, are paid for on the platform.
    server.platform.on<msg::PlayerUseItem>(
        Access::Entered, [&server](Connection& connection, const msg::PlayerUseItem& request) {
            std::vector<Currency> changed;
            const bool paid =
                request.item_id() <= UINT32_MAX &&
                useMentorItem(server, connection.accid(), static_cast<std::uint32_t>(request.item_id()), changed);
            msg::PlayerUseItemResp reply;
            reply.set_result(paid ? 0 : kRefused);
            connection.send(reply);
            pushTotals(server, connection, changed);
        });

    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        listLevels(server, accid, *info.mutable_b_info()->mutable_pve_info());
    });
}

} // namespace mirvo::server
