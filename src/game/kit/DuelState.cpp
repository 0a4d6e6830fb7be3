#include "game/kit/DuelState.h"

#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"

namespace mirvo {

void resetDuelState(KeepRobot keepRobot) {
    DataManagement& store = *DataManagement::getInstance();
    store.InitPVPGameStates();

    // The game itself: its questions, both totals, the answer flags and what the battle server pushed.
    store.ClearQuestlist();
    store._enterGameQuestionVec.clear();
    store._userData._time = -1;
    store._userData._OwnInformation._score = 0;
    store._userData._OpponentInformation._score = 0;
    store._opponentAnswerIdVec.clear();
    store._opponentScoreVec.clear();
    store._opponentBoutVec.clear();
    store.m_mapOpponentAnswer.clear();
    store.m_mapPKOppenerScore.clear();
    store._isOpponentScoreNew = false;
    store._isGameSync = false;
    store._enterGameResp.Clear();
    store._challengeUnanswered = false;
    store._isOpponentUseItem = false;
    store._opponentItemId = 0;
    store.SetIsUsedItem(false);
    store._chestResult = 0;
    store._chestType = 0;
    store._chestItemId = 0;
    store._chestNum = 0;

    // The robot.
    store._matchRobotResp.Clear();
    store.SetMatchMatineIsOver(false);
    if (keepRobot == KeepRobot::No) {
        store.SetIsMatchMatine(false);
    }

    // Duels by mail: the replies polled after an accept or a refusal, and the recorded game of the challenger.
    store._isMailChallenge = false;
    store._pkResultInfo.Clear();
    store._pkEnemyId = 0;
    store._pkMailId = 0;
    store.SetIsAccpectPKMail(false);
    store.SetIsReadPKMail(false);
    store.SetIsReadRefusePKMail(false);
    // A refusal that came before this duel's challenge answers an older one; the next that comes is news.
    store.SetPKRefuseMail({});
    store.SetIsFirstRefuse(false);

    // A battle connection of an earlier game must not carry this one's entry.
    routes().closeConnection(ConnectionKind::Battle);
    store._isInGame = false;
}

bool prepareRecordedDuel(const PKMailData& mail) {
    if (mail._pkInfo.question_list_size() == 0) {
        return false;
    }
    DataManagement& store = *DataManagement::getInstance();
    store.SetGameMode(GAME_PVP);
    store._isMailChallenge = true;
    store._pkEnemyId = static_cast<int>(mail._senderId);
    store._pkMailId = mail._mailId;
    store.ClearQuestlist();
    for (const std::uint64_t id : mail._pkInfo.question_list()) {
        store.questionlist_vec.push_back(static_cast<int>(static_cast<std::uint32_t>(id)));
    }
    // What the player plays against: the challenger's score of each question.
    store.m_mapPKOppenerScore.clear();
    for (const msg::AnswerInfo& answer : store._pkResultInfo.answer_infos()) {
        store.m_mapPKOppenerScore.emplace(static_cast<int>(answer.bout()), answer.score());
    }
    return true;
}

void takeOpponentCard(const PKMailData& mail) {
    DataManagement& store = *DataManagement::getInstance();
    OpponentInformation& opponent = store._userData._OpponentInformation;
    const msg::FriendInfo& card = mail._senderInfo;
    store._challengeEnemyId = static_cast<int>(mail._senderId);
    opponent._accid = static_cast<int>(mail._senderId);
    opponent._nickname = mail._senderName;
    opponent._title = static_cast<int>(card.title());
    opponent._iconId = static_cast<int>(card.icon_id());
    // The mail's own field holds the sex of a mail known only from a list, whose card is empty.
    opponent._gender = static_cast<int>(card.has_gender() ? card.gender() : mail._senderGender);
    opponent._city = card.location();
    opponent._level = static_cast<int>(card.level());
    opponent._wisdom = card.wisdom();
}

} // namespace mirvo
