#pragma once

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

#include <array>
#include <string>

namespace mirvo {

class Label;
class NineSliceSprite;
class Sprite;

/// The hub of the game, to which every other screen returns by building a new one: the player's header, the
/// currency bar, the three modes, the announcements and the feature strip, a row along the bottom and a column
/// along the right that fold together into the corner. On the first menu of a run it opens the announcements,
/// which lead on to the daily sign-in; during the growth-road tutorial it points at the growth road instead.
class MainMenuScene : public Layer {
public:
    /// The entries, by the tags of their buttons.
    enum Entry : int {
        kAchievements = 300,
        kTasks = 301,
        kFriends = 302,
        kMail = 303,
        kRanking = 304,
        kShake = 305,
        kOwnZone = 306,
        kSettings = 307,
        kExchange = 308,
        kChallenges = 309,
        kShop = 310,
        kActivities = 311,
        kPortrait = 313,
        kGrowthRoad = 314,
        kDuel = 315,
        kCompetition = 317,
        kAnnouncements = 319,
    };
    /// `DataManagement::_menuTag` while no entry's screen is open.
    static constexpr int kNoEntry = 3;
    static constexpr int kRowCount = 5;
    static constexpr int kColumnCount = 7;
    static constexpr int kNicknameTag = 632;
    static constexpr int kToggleBlockerTag = 113;
    static constexpr int kRingTag = 99;
    static constexpr int kInnerRingTag = 98;
    static constexpr int kRowBackTag = 663;
    static constexpr int kColumnBackTag = 664;
    static constexpr int kPanelZ = 15;
    static constexpr int kAnnouncementZ = 223;
    static constexpr float kToggleSeconds = 0.3f;

    MainMenuScene();
    ~MainMenuScene() override;

    static Handle<Scene> createScene();
    static Handle<MainMenuScene> create();

    /// Builds the header, the buttons and the strip.
    void AddNewButtonUI();
    /// Adds a label of the three texts joined, anchored at its top-left corner; nothing when the first is empty.
    void addLabelnameTTFmen(Node& parent, const std::string& a, const std::string& b, const std::string& c,
                            Vec2 position, float fontSize, Color3B colour);
    /// The title under the name, and the achievements tutorial when the first achievement was just reached.
    void initAchieveName();
    /// Once a run, the announcements; they lead on to the daily sign-in.
    void AddQianDaoAndAnnouncementLayer();
    /// The red dots of the tasks and the mail.
    void MessageCallBack(const std::string& name);
    /// Recolours the name once VIP time begins.
    void update(float seconds) override;

    /// The fold button.
    void ButtonCallBack();
    /// Folds the strip when it is unfolded and unfolds it when it is folded; over 0.3 s when animated.
    void addshensuoxiaoguo(bool animated);
    /// Every button but the fold button (MainMenuDispatch.cpp).
    void AnthoreMenuBack(MenuItem& sender);

    bool isFolded() const { return _isFolded; }
    MenuItem* rowButton(int i) const { return _rowButtons[i]; }
    MenuItem* columnButton(int i) const { return _columnButtons[i]; }
    Sprite* taskDot() const { return _taskDot; }
    Sprite* mailDot() const { return _mailDot; }

private:
    bool init();
    void addNicknameLabel();
    /// The step of the growth-road tutorial that points at its button.
    void addGrowthRoadStep();
    /// The step of the achievements tutorial that points at its button.
    void addAchievementsStep();
    void ActionMoveTo(MenuItem& button, float duration);
    void ActionMovtoBack(MenuItem& button, Vec2 home, float duration);
    void moveTOcall();
    void moveToCallBaack();
    /// The end of a toggle: the touches come back, and the strip's buttons go or its backings come.
    void DeatelDiban(bool folded);
    /// Opens a page over the menu; a page that could not be built leaves the menu with nothing open.
    void openPanel(Handle<Node> page);
    /// Replaces the menu with a screen; a screen that could not be built leaves the menu with nothing open.
    void openScene(Handle<Node> screen, float fadeSeconds = 0);

    Sprite* _background = nullptr;
    Sprite* _taskDot = nullptr;
    Sprite* _mailDot = nullptr;
    Menu* _menu = nullptr;
    MenuItem* _foldButton = nullptr;
    std::array<MenuItem*, kRowCount> _rowButtons{};
    std::array<MenuItem*, kColumnCount> _columnButtons{};
    std::array<Vec2, kRowCount> _rowHome{};
    std::array<Vec2, kColumnCount> _columnHome{};
    bool _isFolded = false;
    Label* _titleLabel = nullptr;
    NineSliceSprite* _columnBack = nullptr;
    NineSliceSprite* _rowBack = nullptr;
    bool _isVipShown = false;
};

} // namespace mirvo
