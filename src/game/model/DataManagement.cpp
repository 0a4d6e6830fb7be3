/*
 * Sets up and resets the shared game state, and guards the few members whose use has rules.
 * Construction runs the init functions and reads the two level dictionaries; the same init
 * functions can be called again later as partial resets. Item-use answers pass through a queue
 * with a summary flag beside it, which must change together. Screen registrations, button
 * rectangles and the login-server choice are checked before anything is written.
 */
#include "game/model/DataManagement.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>

namespace mirvo {

namespace {

constexpr char kLevelLayoutsFile[] = "gamedata/topicCategories98/Leveldata98.plist";
constexpr char kLevelTableFile[] = "gamedata/pvetimu.plist";
// Must equal the length of `_UIRect`: the accessors check an index against this number and then
// use it unchecked.
constexpr int kUIRectCount = 21;

} // namespace

DataManagement::DataManagement() {
    _userData._Task_Data._isNewTask = {false, false, false};
    _isLoginAgain = 0;
    _sdkType = 2;
    InitPlayerData();
    InitPVPGameStates();
    initTaskData();
    PVEMapData = FileUtils::getInstance()->readDictionary(kLevelLayoutsFile);
    TimuList = FileUtils::getInstance()->readDictionary(kLevelTableFile);
    random().seed(0);
    _UIRect.fill(Rect{});
    PageNum = 0;
    NowLevel = 1;
    IsAchieveSystem = false;
    IsPveLevel = false;
    initAchieveData();
    initShakeGift();
}

void DataManagement::setBackgroundMusic(bool outside, bool game) {
    IsOutSideB = outside ? 1 : 0;
    IsGameB = game ? 1 : 0;
}

void DataManagement::ClearGameScene(const GameScene* own) {
    // If a new scene has registered before the old one goes, the old one's call finds a different
    // pointer and leaves it in place.
    if (_gameScene == own) {
        _gameScene = nullptr;
    }
}

void DataManagement::ClearNewBieguidNode(const NewbieGuide* own) {
    if (NewBieguidNode == own) {
        NewBieguidNode = nullptr;
    }
}

void DataManagement::ClearGameTimerNode(const GameTimer* own) {
    if (GameTimerNode == own) {
        GameTimerNode = nullptr;
    }
}

Rect DataManagement::getUIRect(int index) const {
    if (index < 0 || index >= kUIRectCount) {
        return {};
    }
    return _UIRect[static_cast<std::size_t>(index)];
}

void DataManagement::setUIRect(const Rect& rect, int index) {
    if (index >= 0 && index < kUIRectCount) {
        _UIRect[static_cast<std::size_t>(index)] = rect;
    }
}

void DataManagement::GetDayTime() {
    const std::time_t now = static_cast<std::time_t>(clock().wallSeconds());
    std::tm local{};
    ::localtime_r(&now, &local);
    // `std::tm` counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    _nowYear = local.tm_year + 1900;
    _nowMonth = local.tm_mon + 1;
    _nowDay = local.tm_mday;
    _nowHour = local.tm_hour;
    _nowMinute = local.tm_min;
    _nowSecond = local.tm_sec;
}

// Resets just the fields it names; the other fields of the own and opponent records keep what they
// held, so a repeated call is no full wipe.
void DataManagement::InitPlayerData() {
    OwnInformation& own = _userData._OwnInformation;
    own._accid = 0;
    own._score = 0;
    own._sex = "男";
    own._nickname = RandName();
    own._title = 10;
    own._gachaNum = 10;

    OpponentInformation& opponent = _userData._OpponentInformation;
    opponent._accid = 0;
    opponent._score = 0;
    opponent._sex = "女";
    opponent._nickname = RandName();
    opponent._city = "江西";
    opponent._level = 5;
    opponent._gender = 0;
    opponent._iconId = 1;

    _userData._PlayerZoneInfo._iconId = 1;
    _userData._TopicData._answerCount = 4;

    _isInGame = false;
    _opponentAnswerIdVec.clear();
    _opponentScoreVec.clear();
    _opponentBoutVec.clear();
    _challengeEnemyId = 0;
    _matchKind = 0;
    _isZoneShown = false;
    _isMenuUnfolded = true;
    _isAddFriendFromZone = false;
    _isAddFriendFromGame = false;
    _userData._scoreRate = 1.0F;
    _userData._rewardRate = 1.0F;
    _userData._extraItemNum = 0;
    // Replaces both zone cards whole, including the icon set above, so a card value meant to last
    // belongs in that function or after this call.
    InitPlayerOzone();
}

void DataManagement::InitPlayerOzone() {
    for (PlayerZoneInfo* card : {&_userData._PlayerZoneInfo, &_userData._OtherZoneInfo}) {
        *card = PlayerZoneInfo{};
        card->_iconId = 1;
        card->_accid = 1;
        card->_rank = 100;
        card->_location = "火星人";
        card->_nickname = "XYZ";
    }
}

void DataManagement::SetIsUsedItem(bool value) {
    if (value) {
        answerItemUse(true);
    } else {
        m_itemUseAnswers.clear();
        IsUsedItem = false;
    }
}

void DataManagement::answerItemUse(bool granted) {
    // Refusals are queued too. Leaving one out would shift every later answer onto the wrong
    // request.
    m_itemUseAnswers.push_back(granted);
    IsUsedItem = IsUsedItem || granted;
}

std::optional<bool> DataManagement::takeItemUseAnswer() {
    if (m_itemUseAnswers.empty()) {
        return std::nullopt;
    }
    const bool granted = m_itemUseAnswers.front();
    m_itemUseAnswers.pop_front();
    // Keeps the flag true exactly while a granted answer still waits. With false and then true
    // queued, the first take returns false and leaves the flag set; the second returns true and
    // clears it. An empty queue gives no value, which is different from a refusal.
    IsUsedItem = std::find(m_itemUseAnswers.begin(), m_itemUseAnswers.end(), true) != m_itemUseAnswers.end();
    return granted;
}

// Leaves the item-use queue alone, which SetIsUsedItem(false) empties, and the opponent's answer
// and score lists, which InitPlayerData() clears.
void DataManagement::InitPVPGameStates() {
    _startMatchResult = -1;
    _enterGameResult = -1;
    GameOverResult = 0;
    _isOpponentScoreNew = false;
    RoomId = 0;
    IsChallenge = false;
    IsCancelChallenge = false;
    IsCancelMatch = false;
    IsHandleChagenle = false;
    _isOpponentOnline = true;
    _isBattleLost = false;
    _isNetworkOn = true;
    _isAnswerRight = false;
    IsPlayer_1AnswerOver = false;
    _isRoundOver = false;
    IsOpponentReceive = false;
    _matchQuestionVec.clear();
}

void DataManagement::initTaskData() {
    for (int type = 1; type <= kTaskTypeCount; ++type) {
        // emplace() keeps an entry that is already there, so calling this again adds missing types
        // at 0 but does not reset running counts. Task types must be numbered from 1 to
        // `kTaskTypeCount`.
        m_mapTaskNum.emplace(static_cast<TaskType>(type), 0);
    }
}

// Besides the achievement counters this also clears both music guards and the last growth-road
// level result.
void DataManagement::initAchieveData() {
    IsOutSideB = 0;
    IsGameB = 0;
    _pveLevelId = 0;
    _pveLevelStar = 0;
    _pveLevelScore = 0;
    _userData._achieveNum.fill(0);
}

void DataManagement::initShakeGift() {
    _isVipShake = false;
    _userData._isShakeDone = false;
    _userData._isRewardAllowed = false;
    _userData._isShakeAllowed = false;
}

void DataManagement::setName() {
    _userData._OwnInformation._city = "百慕大";
}

void DataManagement::ClearQuestlist() {
    questionlist_vec.clear();
    spdlog::debug("question list emptied, {} left", questionlist_vec.size());
}

bool DataManagement::chooseLoginServer(int position) {
    // The three lists run in parallel, and the position must exist in each: with three entry
    // numbers and addresses but two ports, position 2 is refused. Nothing is written before this
    // check, so a refusal keeps the server chosen earlier.
    if (position < 0 || static_cast<std::size_t>(position) >= LoginIndexVec.size() ||
        static_cast<std::size_t>(position) >= LoginIpVec.size() ||
        static_cast<std::size_t>(position) >= LoginPortVec.size()) {
        return false;
    }
    const auto at = static_cast<std::size_t>(position);
    _loginPos = position;
    _loginIp = LoginIpVec[at];
    _loginPort = LoginPortVec[at];
    _loginIndex = LoginIndexVec[at];
    return true;
}

} // namespace mirvo
