/*
 * Offers the two kinds of competition session and lets the player into the one that the weekday
 * opens. InitData builds a button, a menu and a caption for each kind, sends the requests whose
 * replies the waiting room draws on, and ends with applyWeekday, which lights one side and greys
 * the other. A tap goes through enterRoom, which leaves the chosen kind in the data store for the
 * room to read.
 */
#include "game/screens/competition/FDSceneOfMode.h"

#include "game/kit/Builders.h"
#include "game/kit/Routes.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/CompetitionDay.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kBack[] = "PublicUI/go_back.png";
constexpr char kSessionButton[] = "PublicUI/publicTitle.png";
constexpr ButtonStyle kSessionStyle{.fontSize = 73, .pressedFontSize = 65};
constexpr int kContentZ = 4;
constexpr Color3B kGrey{100, 100, 100};
/// The ranking of the last competition session.
constexpr int kCompetitionRanking = 3;

/// Colours a session button's picture and caption, and lets its menu take taps or not.
void light(MenuItemSprite& button, Menu& menu, Label& caption, bool open) {
    const Color3B colour = open ? kWhite : kGrey;
    // The picture and its label are each tested first; if one is missing it is merely not
    // coloured, while the caption and the menu are still set.
    if (const Handle<Node>& image = button.normalImage()) {
        image->setColor(colour);
        if (auto label = image->childByName(kButtonLabelName)) {
            label->setColor(colour);
        }
    }
    caption.setColor(colour);
    // Taps are switched for the whole menu, so each session button needs a menu of its own.
    menu.setEnabled(open);
}

} // namespace

Handle<FDSceneOfMode> FDSceneOfMode::create() {
    auto screen = std::make_shared<FDSceneOfMode>();
    return screen->init() ? screen : nullptr;
}

bool FDSceneOfMode::init() {
    InitData();
    return true;
}

void FDSceneOfMode::InitData() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    auto box = GameCapacity::createFrame("", {0.8f * VisibleRect::right().x, 0.39f * top});
    box->setPosition(0, 0.15f * centre.y);
    addChild(box, -10);
    addSprite(*this, kBackground, centre, {.scale = kBackdropScale, .slot = {.z = -11}});

    auto back = addMenu(*this, {.z = kContentZ});
    addButton(*back, kBack, "", {0.2f * centre.x, 0.95f * top}, [](MenuItem&) { routes().openMainMenu(); },
              {.slot = {.tag = kButtonTag}});

    m_ticketMenu = addMenu(*box, {.z = kContentZ});
    m_ticketButton = addButton(
        *m_ticketMenu, kSessionButton, "奖券场", {centre.x, 1.15f * centre.y},
        [](MenuItem&) { enterRoom(FD_JIANGQUAN); }, kSessionStyle);
    m_ticketButton->setTag(kButtonTag);

    // The waiting room shows what these bring: the time of the next session and the last one's ranking.
    sendRequest(ConnectionKind::Platform, MessageId::FDOpenTimeReq, msg::FDOpenTimeReq{});
    // Neither reply is waited for. They are asked for here because the room reads the open time
    // and the list from the store while it is being built.
    DataManagement::getInstance()->sendDataToServerRankList(kCompetitionRanking);

    m_redEnvelopeMenu = addMenu(*box, {.z = kContentZ});
    m_redEnvelopeButton = addButton(
        *m_redEnvelopeMenu, kSessionButton, "红包场", {centre.x, 0.85f * centre.y},
        [](MenuItem&) { enterRoom(FD_HONGBAO); }, kSessionStyle);
    m_redEnvelopeButton->setTag(kButtonTag);

    m_ticketCaption = addLabel(*box, "除周六以外开放", 45, centre, {.slot = {.z = kContentZ}});
    m_redEnvelopeCaption = addLabel(*box, "周六开放", 45, {centre.x, 0.725f * centre.y}, {.slot = {.z = kContentZ}});
    // Comes last, because it uses both buttons, menus and captions made above.
    applyWeekday();
}

void FDSceneOfMode::applyWeekday() {
    // The day is taken from the server time in the store and not from the device's clock. One
    // comparison drives both sides, so exactly one is open: on a Saturday the red-envelope button
    // is white and the ticket button grey.
    const bool saturday = competitionKindOn(DataManagement::getInstance()->_fdServerTime) == FD_HONGBAO;
    light(*m_redEnvelopeButton, *m_redEnvelopeMenu, *m_redEnvelopeCaption, saturday);
    light(*m_ticketButton, *m_ticketMenu, *m_ticketCaption, !saturday);
}

void FDSceneOfMode::enterRoom(FDType kind) {
    // Stored before the room opens, since its init picks the icon and the rules by this kind.
    DataManagement::getInstance()->SetFDMode(kind);
    routes().openCompetitionRoom();
}

} // namespace mirvo
