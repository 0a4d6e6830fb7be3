#pragma once

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "tables/Value.h"

#include <array>

namespace mirvo {

class Label;
class Sprite;

/// The daily sign-in board: the 28 days of the cycle in a grid of four by seven, each with its reward, the days
/// already signed stamped, and today's reward to collect. The server counts the sign-ins and gives the rewards;
/// the board only shows them, and clears the waiting flag when it closes.
class SignInLayer : public Layer {
public:
    static constexpr int kDays = 28;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 7;
    static constexpr int kCloseTag = 0;
    static constexpr int kCollectTag = 1;
    static constexpr char kRewardFile[] = "QDReward/QDreward.plist";

    static Handle<SignInLayer> create();

    /// The day grid and the bottom button, from the reward file and the stored sign-in.
    void AddNewUi();
    /// Puts the icon of a reward kind on a day.
    Handle<Sprite> TongguoValueMap(Node& day, Vec2 position, int kind);
    /// A day itself does nothing when tapped.
    void signInlayerno(MenuItem& sender);
    /// Collects today's reward, or closes the board.
    void SignInLingqub(MenuItem& sender);
    void AddButton();
    void AddButtonTwo();

    MenuItem* dayItem(int day) const { return _dayItems[day - 1]; }
    Sprite* stamp(int day) const { return _stampSprites[day - 1]; }
    MenuItem* bottomButton() const { return _lingquItem; }

private:
    bool init();
    /// The bottom button: collect or close.
    void addBottomButton(int tag, float fontSize, float pressedFontSize);
    /// Marks a day as signed.
    void stampDay(int day);

    /// The reward file's root dictionary.
    Value _signData;
    Menu* _dayMenu = nullptr;
    std::array<MenuItem*, kDays> _dayItems{};
    std::array<Label*, kDays> _numLabels{};
    std::array<Sprite*, kDays> _stampSprites{};
    MenuItem* _lingquItem = nullptr;
};

} // namespace mirvo
