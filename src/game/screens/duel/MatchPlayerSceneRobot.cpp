// The matching screen's robot: asked for when a random match finds nobody, or at once in a rematch against one.
// The server answers with the robot's account id and the questions; the card comes from the packaged robot table.

#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/duel/MatchPlayerScene.h"

#include <cstdlib>
#include <string>

namespace mirvo {
namespace {

constexpr char kMatchRobotResp[] = "MatchRobotResp";
constexpr float kRobotPollSeconds = 0.1f;

/// The card of a robot that the table does not hold, so that it shows no earlier opponent's.
constexpr char kUnknownRobotName[] = "神秘对手";

int column(const QuestionBankCache& cache, const std::string& robot, const char* name) {
    return std::atoi(cache.field(QuestionBankCache::kRobotTableKey, robot, name).c_str());
}

/// The robot's card from the table, or the plain card of an unknown robot.
void takeRobotCard(DataManagement& store, std::uint32_t robotId) {
    OpponentInformation& opponent = store._userData._OpponentInformation;
    opponent._accid = static_cast<int>(robotId);
    const QuestionBankCache& cache = store.GetQuestionList();
    const std::string robot = std::to_string(robotId);
    if (cache.field(QuestionBankCache::kRobotTableKey, robot, "nickname").empty()) {
        opponent._city.clear();
        opponent._title = 0;
        opponent._gender = 0;
        opponent._nickname = kUnknownRobotName;
        opponent._level = 1;
        opponent._wisdom = 0;
        opponent._iconId = 1;
        return;
    }
    opponent._city = cache.field(QuestionBankCache::kRobotTableKey, robot, "location");
    opponent._title = column(cache, robot, "title");
    opponent._gender = column(cache, robot, "gender");
    opponent._nickname = cache.field(QuestionBankCache::kRobotTableKey, robot, "nickname");
    opponent._level = column(cache, robot, "level");
    opponent._wisdom = column(cache, robot, "wisdom");
    opponent._iconId = column(cache, robot, "icon_id");
}

} // namespace

void MatchPlayerScene::MatchMatine() {
    if (!DataManagement::getInstance()->GetIsMatchMatine()) {
        SendCancelMatchMess();
    }
    SendMatchMatineMess();
}

void MatchPlayerScene::SendMatchMatineMess() {
    msg::MatchRobotReq request;
    request.set_type(static_cast<std::uint32_t>(DataManagement::getInstance()->_topicType));
    sendRequest(ConnectionKind::Platform, MessageId::MatchRobotReq, request);
    schedule(
        kMatchRobotResp, [this](float seconds) { MatchRobotResp(seconds); }, kRobotPollSeconds);
}

void MatchPlayerScene::MatchRobotResp(float) {
    DataManagement& store = *DataManagement::getInstance();
    const msg::MatchRobotResp& reply = store._matchRobotResp;
    if (reply.question_list_size() == 0) {
        return;
    }
    // The robot's questions are the whole game: nothing of an earlier list stays.
    store.questionlist_vec.clear();
    for (const std::uint64_t id : reply.question_list()) {
        store.questionlist_vec.push_back(static_cast<int>(static_cast<std::uint32_t>(id)));
    }
    takeRobotCard(store, reply.robot_id());
    store.SetIsMatchMatine(true);
    store._enterGameResult = 0;
    // The next robot request waits for a reply of its own.
    store._matchRobotResp.Clear();
    unschedule(kMatchRobotResp);
}

} // namespace mirvo
