#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

class Label;
class Scene;

/// The shake-the-phone gift: each shake of the phone spends one of the day's draws; a winning draw offers three
/// chests, and the chest the player opens shows the three rewards the server dealt, the chosen one flying to the
/// currency bar. A win that has not been opened waits for the next visit.
class ShakeGiftScene : public Layer {
public:
    // Tags on the layer, and of the chests in their menu.
    static constexpr int kChestMenuTag = 14;
    static constexpr int kChestBackdropTag = 15;
    /// Chest n glows under tag kGlowTag + n, and has tag kChestTag + n in the menu.
    static constexpr int kGlowTag = 15;
    static constexpr int kChestTag = 10;
    static constexpr int kChests = 3;
    /// A draw keeps the screen busy this long, whether or not the server has answered.
    static constexpr float kDrawSeconds = 3.0f;

    ShakeGiftScene();
    /// Stops the host's shake reports, and claims a reward whose chest was answered but not yet shown.
    ~ShakeGiftScene() override;
    static Handle<ShakeGiftScene> create();
    static Handle<Scene> createScene();

    virtual bool getIsVibrator() const { return _isVibrator; }
    virtual void setIsVibrator(bool busy) { _isVibrator = busy; }

    /// The phone was shaken: a draw is tried a moment later, unless a win waits.
    void haveShakeAndVibrator();
    void callShakeAndVibrator();
    /// The draw's answer is in the data store.
    void haveReceiveResult();
    /// Offers the three chests.
    void chooseGift();
    void toggleOnTouchCallBck(MenuItem& chest);
    /// The chest's answer is in: the three rewards are shown, or, on a refusal, none.
    void haveClickResult();
    /// Puts the picture of a reward kind on its card.
    void addSprite(Node& card, int kind);
    void isRewardAction(Node& card);
    void noRewardAction(Node& card, int index);
    /// Takes the opened chest's reward: mentor cards are counted here, the rest by the server's pushes.
    void addReward();
    void ButtonCallBack();

    const Label& tipLabel() const { return *_tipLabel; }
    int chosenChest() const { return _chooseIndex; }

private:
    bool init();
    /// Gives or takes the two extra draws of a VIP whose state changed since the login.
    void correctAllowance();
    std::string drawsText(const char* prefix) const;
    void removeChests();
    void removeGlows();

    bool _isVibrator = false;
    Node* _shakeNode = nullptr;
    Label* _tipLabel = nullptr;
    float _manPosX = 0;
    float _tipPosX = 0;
    float _centerY = 0;
    float _chestOffsetY = 195.0f;
    int _chooseIndex = 0;
    Vec2 _rewardTarget;
    /// A chest was opened and its reward is not yet taken.
    bool _isRewardPending = false;
};

} // namespace mirvo
