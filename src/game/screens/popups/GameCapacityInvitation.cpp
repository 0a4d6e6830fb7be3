// The invitation to a duel that another player sent by mail while the game is open: the challenger's name over
// whatever screen is running, with accept and refuse. Accepting waits for the server's confirmation, even once
// the invitation has closed, and then starts the duel: a live one on the matching screen, or the challenger's
// recorded game at once.

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"

#include <fmt/format.h>

#include <cmath>

namespace mirvo {
namespace {

constexpr int kTextZ = 6;
constexpr int kButtonMenuZ = 40;
constexpr ButtonStyle kInvitationButton{.fontSize = 70, .scale = 0.8f};
constexpr char kNoStaminaText[] = "体力不足！是否前往商城购买？";
constexpr int kNoStaminaZ = 1000;
constexpr float kWaitSeconds = 0.2f;
/// The seconds left to answer a challenge whose challenger waits.
constexpr char kTimeLeftText[] = "{}秒";
constexpr char kCountdownSchedule[] = "invitation countdown";
constexpr float kCountdownStep = 0.1f;
/// An accepted challenge waits on the matching screen as one from the inbox does.
constexpr int kMatchFromInbox = 5;

/// Frees the way for the next invitation when this one goes unanswered with its scene.
class InvitationGuard : public Node {
public:
    void onExit() override {
        Node::onExit();
        if (DataManagement* data = DataManagement::existingInstance()) {
            data->SetIsCapacityIsOn(false);
        }
    }
};

/// The invitation is answered: it closes, and a challenge pushed meanwhile is offered next.
void closeInvitation(GameCapacity& popup, const PKMailData& answered) {
    DataManagement& data = store();
    data.SetIsCapacityIsOn(false);
    if (data.GetPKMail()._mailId == answered._mailId) {
        data.SetIsGetPkmail(false);
    }
    popup.removeFromParent();
}

void eraseMail(std::uint64_t mailId) {
    auto& mails = *store().GetPKMailVec();
    for (auto mail = mails.begin(); mail != mails.end(); ++mail) {
        if (mail->second._mailId == mailId) {
            mails.erase(mail);
            return;
        }
    }
}

void sendAnswer(std::uint64_t mailId, msg::MailOpt answer) {
    msg::ReadMailReq request;
    request.add_mail_id(mailId);
    request.set_opt(answer);
    sendRequest(ConnectionKind::Platform, MessageId::ReadMailReq, request);
}

/// One step of the wait for the server's confirmation of an accepted challenge; true once it is over.
bool AccpectFight(const PKMailData& mail) {
    DataManagement& data = store();
    if (!data.GetIsAccpectPKMail()) {
        return false;
    }
    if (data.getUserInfo()._OwnInformation._brain < 1) {
        if (Scene* scene = Director::getInstance()->runningScene()) {
            if (auto popup = GameCapacity::createUnhaveTiliFrame(kNoStaminaText, {0, 0})) {
                scene->addChild(popup, kNoStaminaZ);
            }
        }
        data.SetIsRefusePK(true);
        return true;
    }
    eraseMail(mail._mailId);
    data.SetIsAccpectPKMail(false);
    data.SetIsReadPKMail(false);
    data.SetGameMode(GAME_PVP);
    data._startMatchResult = 0;
    data.SetMailId(mail._mailId);
    data.SetIsRefusePK(true);
    if (data._pkResultInfo.answer_infos_size() > 0 && prepareRecordedDuel(mail)) {
        // The challenger has played already: the duel is against the recorded game.
        routes().openAnswerScene();
        return true;
    }
    data._isMailChallenge = false;
    data._matchKind = kMatchFromInbox;
    routes().openMatchingScene();
    return true;
}

/// Waits on the running scene, so that the wait outlives the invitation.
void waitForConfirmation(const PKMailData& mail) {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return;
    }
    auto waiter = Node::create();
    scene->addChild(waiter);
    waiter->schedule(
        "AccpectFight",
        [weak = WeakHandle<Node>(waiter), mail](float) {
            if (AccpectFight(mail)) {
                if (auto node = weak.lock()) {
                    node->unschedule("AccpectFight");
                    node->removeFromParent();
                }
            }
        },
        kWaitSeconds);
}

} // namespace

Handle<GameCapacity> GameCapacity::createEnterFightFrame(int kind, std::string first, std::string second,
                                                         std::string third, Size size) {
    return build([&](GameCapacity& popup) {
        return popup.InitEnterFightFrame(kind, std::move(first), std::move(second), std::move(third), size);
    });
}

bool GameCapacity::InitEnterFightFrame(int kind, std::string first, std::string second, std::string third, Size size) {
    addDimmer(*this);
    addBlocker(*this);
    InitFrame("", size);
    auto frame = std::dynamic_pointer_cast<NineSliceSprite>(children().back());
    const float w = size.width;
    const float h = size.height;
    const Size box{w - 150, h - 100};
    const auto addText = [&](std::string text, Vec2 at, FontFace face, Color3B colour) {
        auto label = Label::createInBox(std::move(text), 60, box, TextAlign::Left, VerticalAlign::Top);
        label->setFace(face);
        label->setColor(colour);
        label->setPosition(at);
        frame->addChild(label, kTextZ);
    };
    addText(std::move(first), {0.75f * w, 0.4f * h}, FontFace::Display, kGold);
    addText(std::move(second), {0.7f * w, 0.2f * h}, FontFace::Regular, kWhite);
    addText(std::move(third), {0.75f * w, 0.01f * h}, FontFace::Regular, kSoftBlue);
    addChild(std::make_shared<InvitationGuard>());
    if (kind == kInvitationWithButtons && store()._invitationDeadline > 0) {
        addCountdown(*frame);
    }
    EnterFightOKButton(kind);
    EnterFightRefuseButton(kind);
    return true;
}

void GameCapacity::addCountdown(Node& frame) {
    const Size size = frame.contentSize();
    Label* left =
        addLabel(frame, "", 40, {0.86f * size.width, 0.85f * size.height}, {.colour = kSoftBlue, .slot = {.z = kTextZ}})
            .get();
    const auto tick = [this, left, mail = store().GetPKMail()](float) {
        const double remaining = store()._invitationDeadline - clock().steadySeconds();
        if (remaining <= 0) {
            // The challenger plays alone now; the challenge waits in the inbox for the scores.
            unschedule(kCountdownSchedule);
            closeInvitation(*this, mail);
            return;
        }
        left->setText(fmt::format(kTimeLeftText, static_cast<int>(std::ceil(remaining))));
    };
    tick(0);
    schedule(kCountdownSchedule, tick, kCountdownStep);
}

void GameCapacity::EnterFightOKButton(int kind) {
    if (kind != kInvitationWithButtons) {
        return;
    }
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(*this, {.z = kButtonMenuZ});
    addButton(
        *menu, kActionButton, "同意", {0.55f * centre.x, 0.6f * centre.y},
        [this, mail = store().GetPKMail()](MenuItem&) {
            // Whatever an earlier duel or reply left must not answer this one.
            resetDuelState();
            takeOpponentCard(mail);
            sendAnswer(mail._mailId, msg::OPT_ACCEPT_PK);
            waitForConfirmation(mail);
            closeInvitation(*this, mail);
        },
        kInvitationButton);
}

void GameCapacity::EnterFightRefuseButton(int kind) {
    if (kind != kInvitationWithButtons) {
        return;
    }
    const Vec2 centre = VisibleRect::center();
    auto menu = addMenu(*this, {.z = kButtonMenuZ});
    addButton(
        *menu, kActionButton, "拒绝", {1.45f * centre.x, 0.6f * centre.y},
        [this, mail = store().GetPKMail()](MenuItem&) {
            sendAnswer(mail._mailId, msg::OPT_REFUSE_PK);
            eraseMail(mail._mailId);
            closeInvitation(*this, mail);
        },
        kInvitationButton);
}

} // namespace mirvo
