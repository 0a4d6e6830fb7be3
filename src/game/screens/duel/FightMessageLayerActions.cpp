// The inbox's buttons: accepting or refusing a challenge, challenging again after a refusal or a result, dropping
// a refusal, and reading results. Accepting and refusing wait for the server's answer once a frame; an accepted
// challenge becomes a recorded duel when the challenger has played already, and a live one otherwise.

#include "game/kit/DuelState.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/duel/FightMessageLayer.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr int kMatchFromInbox = 5;
constexpr int kPopupZ = 1000;
constexpr char kBrokenDuelText[] = "题目异常";

std::uint32_t ownId() {
    return static_cast<std::uint32_t>(store().getUserInfo()._OwnInformation._accid);
}

} // namespace

// Reading all results needs no open row, so its tag is handled before the lookup. The other tags
// act on the mail that openMail() finds by id, and a tap does nothing once that mail has left its
// map. `mail` is a copy, so a handler can take the entry out of the map and go on reading its
// argument.
void FightMessageLayer::ButtonEnd(MenuItem& sender) {
    if (sender.tag() == kReadAllTag) {
        readAllResults();
        return;
    }
    const std::optional<PKMailData> mail = openMail();
    if (!mail) {
        return;
    }
    switch (sender.tag()) {
    case kAcceptTag:
        accept(*mail);
        break;
    case kRefuseTag:
        refuse(*mail);
        break;
    case kRefusalAgainTag:
        challengeAgain(*mail, kRefusal);
        break;
    case kDropRefusalTag:
        dropRefusal(*mail);
        break;
    case kResultAgainTag:
        challengeAgain(*mail, kResult);
        break;
    case kReadResultTag:
        readResult(*mail);
        break;
    default:
        break; // the catcher behind the buttons
    }
}

void FightMessageLayer::accept(const PKMailData& mail) {
    scheduleUpdate();
    if (!checkStamina(*this)) {
        return;
    }
    // What an earlier duel or reply left must not answer this request.
    resetDuelState();
    takeOpponentCard(mail);
    // The mail stays in its map after the request: GotoGameScene() and startLiveDuel() look it up
    // again with openMail() when update() sees the answer. The row is kept open for the same
    // reason, since closing it would lose the id that they search by.
    sendReadMail({mail._mailId}, msg::OPT_ACCEPT_PK);
    reload(true);
}

void FightMessageLayer::refuse(const PKMailData& mail) {
    scheduleUpdate();
    // Both answer flags are lowered before the request goes out, so that update() cannot take an
    // earlier answer for this one. The mail leaves the map only when the answer arrives.
    store().SetIsReadRefusePKMail(false);
    store().SetIsReadPKMail(false);
    sendReadMail({mail._mailId}, msg::OPT_REFUSE_PK);
}

void FightMessageLayer::challengeAgain(const PKMailData& mail, MailType kind) {
    if (!checkStamina(*this)) {
        return;
    }
    takeOut(kind, mail._mailId);
    DataManagement& data = store();
    resetDuelState();
    takeOpponentCard(mail);
    data.SetGameMode(GAME_PVP);
    // The kind and the topic must be in the store before the scene is created:
    // MatchPlayerScene::init() picks its text and card by the kind, and its refusal check compares
    // `_challengeEnemyId` and `_topicType` with the refusing mail.
    data._matchKind = kMatchFromInbox;
    data._topicType = static_cast<int>(mail._pkInfo.type());
    sendChallenge(data._challengeEnemyId, data._topicType);
    openScene(MatchPlayerScene::createScene());
}

void FightMessageLayer::dropRefusal(const PKMailData& mail) {
    takeOut(kRefusal, mail._mailId);
    sendReadMail({mail._mailId}, std::nullopt);
    reload();
}

void FightMessageLayer::readResult(const PKMailData& mail) {
    const int amount = resultWisdom(mail, ownId());
    takeOut(kResult, mail._mailId);
    if (auto popup = GameCapacity::createWisidomFrame(amount)) {
        addChild(popup, kPopupZ);
    }
    sendReadMail({mail._mailId}, std::nullopt);
    reload();
}

void FightMessageLayer::readAllResults() {
    // The ids are collected before the map is cleared, and one request and one popup cover them
    // all. Two wins, a draw and a loss show 5 + 5 + 3 + 1 = 14.
    std::vector<std::uint64_t> ids;
    int total = 0;
    for (const auto& [key, mail] : mailsOf(kResult)) {
        ids.push_back(mail._mailId);
        total += resultWisdom(mail, ownId());
    }
    if (auto popup = GameCapacity::createWisidomFrame(total)) {
        addChild(popup, kPopupZ);
    }
    sendReadMail(ids, std::nullopt);
    mailsOf(kResult).clear();
    reload();
}

void FightMessageLayer::update(float) {
    DataManagement& data = store();
    if (data.GetReadPKMail()) {
        unscheduleUpdate();
        data.SetIsReadPKMail(false);
        // Answers that came with the result mean that the challenger has played already, which
        // selects the recorded duel.
        if (data._pkResultInfo.answer_infos_size() > 0) {
            data._isMailChallenge = true;
        }
        if (data._isMailChallenge) {
            GotoGameScene();
        } else {
            startLiveDuel();
        }
    }
    if (data.GetReadRefusePKMail()) {
        unscheduleUpdate();
        data.SetIsReadRefusePKMail(false);
        // The refused mail is known only through the open row. If no received challenge is open by
        // now, nothing is taken out and the list is just rebuilt.
        if (_openMail && _openMail->kind == kReceived) {
            takeOut(kReceived, _openMail->mailId);
        }
        reload();
    }
}

void FightMessageLayer::startLiveDuel() {
    DataManagement& data = store();
    if (const std::optional<PKMailData> mail = openMail()) {
        takeOpponentCard(*mail);
        // The kind is read from `_openMail`, so the removal has to come before the reset below.
        takeOut(_openMail->kind, mail->_mailId);
    }
    _selectedRow = -1;
    _openMail.reset();
    data.SetGameMode(GAME_PVP);
    // The matching screen's poll looks at the enter-game answer only while this is 0.
    data._startMatchResult = 0;
    // The matching screen waits for the server's start, and its back button leads here again.
    data._matchKind = kMatchFromInbox;
    openScene(MatchPlayerScene::createScene());
}

void FightMessageLayer::GotoGameScene() {
    const std::optional<PKMailData> mail = openMail();
    if (!mail) {
        return;
    }
    // The mail is out of its map before the questions are prepared, so a duel that cannot be
    // prepared shows the tip and a list without that mail.
    takeOut(kReceived, mail->_mailId);
    _selectedRow = -1;
    _openMail.reset();
    takeOpponentCard(*mail);
    if (!prepareRecordedDuel(*mail)) {
        store()._isMailChallenge = false;
        if (auto tip = GameCapacity::createTipFrame(kBrokenDuelText)) {
            addChild(tip, kPopupZ);
        }
        reload();
        return;
    }
    routes().openAnswerScene();
}

} // namespace mirvo
