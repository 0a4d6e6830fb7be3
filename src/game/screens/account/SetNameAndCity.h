#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <memory>
#include <string>

namespace mirvo {

class Sprite;
class TouchListener;
struct Touch;

/// The new player's first form, over the login screen: a nickname (typed, or proposed by the dice), the sex
/// chosen by touching one of two pictures, and the region, which is shown but not edited. GO sends the entry to
/// the platform with all three, or only a new nickname once the platform has refused a name. The form stays
/// until the platform takes the player in and the login screen moves on.
class SetNameAndCity : public Layer {
public:
    static constexpr int kMale = 0;
    static constexpr int kFemale = 1;
    static constexpr float kChosenScale = 1.1f;
    static constexpr float kOtherScale = 0.9f;
    static constexpr char kEmptyNameText[] = "昵称不能为空";

    static Handle<SetNameAndCity> create();

    void onEnter() override;
    void onExit() override;

    /// Chooses the sex whose picture the touch lies on; every touch is taken.
    bool onTouchBegan(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    /// Where a picture answers touches: its unscaled size around its position.
    static Rect getSpritRect(const Sprite& sprite);

    /// A random nickname in the box.
    void randomName();
    /// Checks the nickname and sends it.
    void go();

    int sex() const { return m_sex; }
    const std::string& city() const { return m_city; }

private:
    bool init();
    void InitUi();
    void InitButton();
    void choose(int sex);

    int m_sex = kMale;
    std::string m_city;
    Sprite* m_bg = nullptr;
    Sprite* m_manSprite = nullptr;
    Sprite* m_womanSprite = nullptr;
    std::shared_ptr<TouchListener> m_listener;
};

} // namespace mirvo
