// The head-up display's bar of mentor buttons: their badges of cards or prices, their presses, and the effects
// of the skills that the player or the opponent uses.

#include "engine/Actions.h"
#include "engine/NotificationCentre.h"
#include "game/board/BoardTypes.h"
#include "game/kit/Builders.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameUI.h"
#include "game/screens/play/PlayNames.h"

#include <string>

namespace mirvo {
namespace {

constexpr char kMentorBar[] = "CrosswordMode/daoshibg.png";
constexpr char kMentorFrame[] = "CrosswordMode/daoshikuang.png";
constexpr char kBadge[] = "CrosswordMode/daoshimoneykuang.png";
constexpr char kFreeMark[] = "CrosswordMode/mianfei.png";
constexpr char kGoldIcon[] = "PublicUI/pu_s_gold.png";
constexpr char kDiamondIcon[] = "PublicUI/pu_s_zuanshi.png";
constexpr char kBadgeDigits[] = "Numbers/cm_x_shuzi.png";
constexpr int kBadgeDigitWidth = 24;
// The strip is cut into cells of this size, starting with the character '/', which stands directly
// before '0' in ASCII. A text for the badge can therefore hold only '/' and digits.
constexpr int kBadgeDigitHeight = 34;
constexpr int kFrameZ = 1;
constexpr int kBadgeZ = 20;
constexpr int kEffectZ = 2;

// The mentors' effects on the head-up display: their animations, and how they rank above the board.
constexpr int kBelkoPressAnimation = 2;
constexpr int kBelkoHitAnimation = 6;
constexpr int kSelkaPressAnimation = 21;
constexpr int kSelkaSweepAnimation = 23;
constexpr float kThrowSeconds = 0.5f;
constexpr float kSweepSeconds = 0.8f;
constexpr float kOverBoardZ = 50;
// Drawn above kOverBoardZ. The player's throw and the opponent's sweep use it, while the throws
// onto the board stay at the lower value.
constexpr float kOverAllZ = 70;

constexpr Color3B kOn{255, 255, 255};
constexpr Color3B kOff{100, 100, 100};

/// The four buttons: what each shows and costs, and where it stands on the bar (fractions of its size).
struct MentorRow {
    // Identifies the button in a press: ButtonEnd looks the row up by this number, so it must
    // differ from row to row.
    int tag;
    const char* picture;
    int item;
    const char* notification;
    int sound; ///< played at the press, or 0 for none
    float frameX;
    Vec2 button;
    // Flips the frame and the badge picture, but not the button's own picture.
    bool mirrored;
    // Chooses both the currency icon and the price: 12 diamonds if set, otherwise 800 gold.
    bool paidInDiamonds;
};
constexpr MentorRow kMentorRows[] = {
    {100, "Game/daoshi01.png", kItemBelko, kNotificationDaoshiSkillBelko, 0, 0.13f, {0.13f, 0.67f}, false, false},
    {200,
     "Game/daoshi02.png",
     kItemKalep,
     kNotificationDaoshiSkillKalep,
     static_cast<int>(Sound::Kalep),
     0.38f,
     {0.38f, 0.64f},
     false,
     false},
    {300,
     "Game/daoshi03.png",
     kItemDelvo,
     kNotificationDaoshiSkillDelvo,
     static_cast<int>(Sound::Delvo),
     0.62f,
     {0.62f, 0.64f},
     false,
     true},
    {400, "Game/daoshi04.png", kItemSelka, kNotificationDaoshiSkillSelka, 0, 0.867f, {0.8685f, 0.65f}, true, true},
};
constexpr float kFrameY = 0.64f;
constexpr int kGoldPrice = 800;
constexpr int kDiamondPrice = 12;

// Takes a button number from 1 to 4 and does not check it; rows must stay in the order of the
// buttons.
const MentorRow& rowOf(int button) {
    return kMentorRows[button - 1];
}

std::int64_t cardsOf(int item) {
    const auto& items = DataManagement::getInstance()->m_mapItemNum;
    // Looked up with find, because indexing the map would add an entry for a card the player does
    // not own.
    const auto found = items.find(item);
    return found == items.end() ? 0 : found->second;
}

/// The currency icons are reward pictures; on the badge they stand as tall as its text.
void fitIcon(Sprite& icon, const std::string& picture, float height) {
    icon.setTexture(picture);
    const float tall = icon.contentSize().height;
    // A picture 60 high that has to stand 45 high gets a scale of 0.75. One without a height keeps
    // scale 1, which avoids a division by zero.
    icon.setScale(tall > 0 ? height / tall : 1.0f);
}

// Looked up when an effect ends instead of being captured when it starts, so the callers test for
// null at that moment.
GameScene* runningScene() {
    return DataManagement::getInstance()->GetGameScene();
}

/// An empty sprite that plays an animation once and then goes; the node it goes from is its own.
Handle<Sprite> playOnce(Node& parent, Vec2 position, int animationId, float globalZ, std::function<void()> then) {
    auto holder = Sprite::create();
    holder->setPosition(position);
    holder->setGlobalZ(globalZ);
    parent.addChild(holder, kEffectZ);
    std::vector<ActionHandle> steps;
    // If there is no animation for the number, the sprite goes at once and `then` still runs, so a
    // skill that waits for the effect is not lost with it.
    if (auto animation = EffectManager::getInstance()->getAnimate(animationId)) {
        steps.push_back(animation);
    }
    steps.push_back(removeSelf());
    if (then) {
        steps.push_back(callFunc(std::move(then)));
    }
    holder->runAction(sequence(std::move(steps)));
    return holder;
}

/// A thrown picture that flies from one point to another and then goes.
Handle<Sprite> throwFrame(Node& parent, const char* frame, float rotation, float globalZ, Vec2 from, Vec2 to,
                          std::function<void()> then) {
    auto projectile = Sprite::createWithFrame(frame);
    projectile->setGlobalZ(globalZ);
    projectile->setRotation(rotation);
    projectile->setPosition(from);
    parent.addChild(projectile, kEffectZ);
    // `then` comes last, after the flight and the removal. Unlike in playOnce it is not tested for
    // being empty, so callers have to pass a function.
    projectile->runAction(sequence(moveTo(kThrowSeconds, to), removeSelf(), callFunc(std::move(then))));
    return projectile;
}

} // namespace

void GameUI::Daoshi(float) {
    auto bar = addSprite(*this, kMentorBar, {VisibleRect::center().x, 0.04f * VisibleRect::top().y});
    const Size barSize = bar->contentSize();
    for (int button = 1; button <= 4; ++button) {
        const MentorRow& row = rowOf(button);
        Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];

        auto frame = addSprite(*bar, kMentorFrame, {row.frameX * barSize.width, kFrameY * barSize.height},
                               {.slot = {.z = kFrameZ}});
        frame->setFlippedX(row.mirrored);
        mentor.item =
            MenuItemSprite::create(menuSprite(" ", 1, row.picture, 1.0f), menuSprite(" ", 1, row.picture, 0.9f),
                                   [this](MenuItem& item) { ButtonEnd(item.tag()); });
        mentor.item->setTag(row.tag);
        // Each button gets a menu of its own, because buttons are switched on and off through
        // their menus. The item stays at the menu's origin, and placing the menu places the
        // button.
        mentor.menu = Menu::create(mentor.item);
        mentor.menu->setAnchorPoint({0, 0});
        mentor.menu->setPosition(row.button.x * barSize.width, row.button.y * barSize.height);
        bar->addChild(mentor.menu);

        const Size frameSize = frame->contentSize();
        auto badge =
            addSprite(*frame, kBadge, {frameSize.width / 2, 0.2f * frameSize.height}, {.slot = {.z = kBadgeZ}});
        badge->setFlippedX(row.mirrored);
        const Size badgeSize = badge->contentSize();
        mentor.icon = addSprite(*badge, row.paidInDiamonds ? kDiamondIcon : kGoldIcon,
                                {0.18f * badgeSize.width, 0.5f * badgeSize.height});
        fitIcon(*mentor.icon, row.paidInDiamonds ? kDiamondIcon : kGoldIcon, 0.9f * badgeSize.height);
        mentor.badge = DigitLabel::create("/" + std::to_string(cardsOf(row.item)), kBadgeDigits, kBadgeDigitWidth,
                                          kBadgeDigitHeight, '/');
        // The right edge is fixed, so a longer number grows to the left, towards the icon.
        mentor.badge->setAnchorPoint({1, 0.5f});
        mentor.badge->setPosition(0.92f * badgeSize.width, 0.5f * badgeSize.height);
        badge->addChild(mentor.badge);
    }
    if (DataManagement::getInstance()->GetGameMode() == GAME_PVE) {
        CanBeUseDaoshi1(false);
        CanBeUseDaoshi4(false);
    }
    // All buttons start off. The call also passes through UpdateDaoshi, which replaces the first
    // badge text, such as "/0" beside the gold icon, with the price or the free mark.
    CanNotBeUsedDaoshi();
}

void GameUI::CanBeUseDaoshi(int button, bool on) {
    Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];
    // Before the bar is built the request is dropped, not remembered; the caller has to repeat it
    // once the buttons exist.
    if (!mentor.menu) {
        return;
    }
    mentor.menu->setEnabled(on);
    mentor.item->normalImage()->setColor(on ? kOn : kOff);
    // Must follow the switching above, since it can turn the button off again. Switching on a gold
    // button with no cards and 700 gold ends with it grey, as 800 are needed.
    UpdateDaoshi(button);
}

void GameUI::CanNotBeUsedDaoshi() {
    for (int button = 1; button <= 4; ++button) {
        CanBeUseDaoshi(button, false);
    }
}

// Only ever turns a button off. When a new card makes a skill usable again, the badge changes but
// the button waits for the next CanBeUseDaoshi call.
void GameUI::UpdateDaoshi(int button) {
    Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];
    if (!mentor.menu) {
        return;
    }
    const MentorRow& row = rowOf(button);
    const float iconHeight = 0.9f * mentor.icon->parent()->contentSize().height;
    const std::int64_t cards = cardsOf(row.item);
    // A card is used before money: with three cards the badge shows the free mark and "/3", and
    // the player's gold and diamonds are not looked at.
    if (cards >= 1) {
        fitIcon(*mentor.icon, kFreeMark, iconHeight);
        mentor.badge->setText("/" + std::to_string(cards));
        return;
    }
    fitIcon(*mentor.icon, row.paidInDiamonds ? kDiamondIcon : kGoldIcon, iconHeight);
    mentor.badge->setText(std::to_string(row.paidInDiamonds ? kDiamondPrice : kGoldPrice));
    const UserData user = DataManagement::getInstance()->getUserInfo();
    const bool affordable =
        row.paidInDiamonds ? user._OwnInformation._diamond >= kDiamondPrice : user._OwnInformation._gold >= kGoldPrice;
    if (!affordable) {
        mentor.menu->setEnabled(false);
        mentor.item->normalImage()->setColor(kOff);
    }
}

bool GameUI::isMentorEnabled(int button) const {
    const Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];
    return mentor.menu && mentor.menu->isEnabled();
}

std::string GameUI::mentorBadge(int button) const {
    const Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];
    return mentor.badge ? mentor.badge->text() : std::string();
}

std::string GameUI::mentorBadgeIcon(int button) const {
    const Mentor& mentor = m_mentors[static_cast<std::size_t>(button - 1)];
    return mentor.icon ? mentor.icon->shownPicture() : std::string();
}

// Announces the press and takes neither card nor money itself; whoever listens for the
// notification has to do that. The sound follows for rows that have one, and an unknown tag does
// nothing.
void GameUI::ButtonEnd(int tag) {
    for (const MentorRow& row : kMentorRows) {
        if (row.tag == tag) {
            NotificationCentre::getInstance()->post(row.notification);
            if (row.sound != 0) {
                MusicManager::getInstance()->playEffect(row.sound);
            }
            return;
        }
    }
}

// ---- Effects ----

void GameUI::BelkoDianXuanEffect() {
    MenuItemSprite& button = *m_mentors[0].item;
    // The effect is a child of the button, so the point is the middle in the button's own
    // coordinates. A global z of 0 leaves it in the normal drawing order.
    playOnce(button, {button.contentSize().width / 2, button.contentSize().height / 2}, kBelkoPressAnimation, 0,
             nullptr);
}

void GameUI::SelkaPlayEffect() {
    // The press can be asked for before the delayed bar exists; there is then no button to play
    // on.
    if (!m_mentors[3].item) {
        return;
    }
    MenuItemSprite& button = *m_mentors[3].item;
    playOnce(button, {button.contentSize().width / 2, button.contentSize().height / 2}, kSelkaPressAnimation, 0,
             nullptr);
}

void GameUI::SelkaAttackEffect() {
    const Vec2 from{0.8f * VisibleRect::rightBottom().x, 0.4f * VisibleRect::center().x};
    // The scene's MoveToHead is called when the throw reaches the portrait, half a second after it
    // starts.
    throwFrame(*this, "effect3_1.png", -87, kOverAllZ, from, opponentHeadPoint(), [] {
        if (GameScene* scene = runningScene()) {
            scene->MoveToHead();
        }
    });
}

// A chain in which each step starts the next: the throw flies for half a second, its landing plays
// the second sound and the hit, and only the end of the hit calls BelkoSkill. The board therefore
// does not react before the player has seen the attack arrive.
void GameUI::BelkoAttackEffect() {
    MusicManager::getInstance()->playEffect(Sound::Belko2);
    const Vec2 hit{VisibleRect::center().x, 0.2f * VisibleRect::top().y};
    // The target is captured by value, since this function has long returned when the throw lands.
    throwFrame(*this, "effect5_1.png", 20, kOverBoardZ, opponentHeadPoint(), hit, [this, hit] {
        MusicManager::getInstance()->playEffect(Sound::Belko3);
        playOnce(*this, hit, kBelkoHitAnimation, kOverBoardZ, [] {
            if (GameScene* scene = runningScene()) {
                scene->BelkoSkill();
            }
        });
    });
}

void GameUI::selkaBeAttackedEffect() {
    const Vec2 centre = VisibleRect::center();
    const float y = 0.2f * VisibleRect::top().y;
    throwFrame(*this, "effect22_1.png", 125, kOverBoardZ, opponentHeadPoint(), {0.3f * centre.x, y}, [this, centre, y] {
        auto sweep = Sprite::create();
        sweep->setPosition(0.2f * centre.x, y);
        sweep->setGlobalZ(kOverAllZ);
        addChild(sweep, kEffectZ);
        // The sprite crosses almost the whole width: with the centre at 500 it moves from 100 to
        // 900 in 0.8 seconds.
        std::vector<ActionHandle> together{moveTo(kSweepSeconds, {1.8f * centre.x, y})};
        if (auto animation = EffectManager::getInstance()->getAnimate(kSelkaSweepAnimation)) {
            together.push_back(animation);
        }
        // Movement and animation run side by side, and the sequence goes on when the longer one is
        // over. SelkaSkill then changes the board after the sweep has left it.
        sweep->runAction(sequence(spawn(std::move(together)), removeSelf(), callFunc([] {
                                      if (GameScene* scene = runningScene()) {
                                          scene->SelkaSkill();
                                      }
                                  })));
    });
}

} // namespace mirvo
