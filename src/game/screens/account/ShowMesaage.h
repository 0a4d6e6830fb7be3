#pragma once

#include "engine/Layer.h"

#include <memory>

namespace mirvo {

class Label;
class NineSliceSprite;
class TouchListener;
struct Touch;

/// The account view of the settings page: the name and password this device logs in with, so that the player
/// can note them, and the reminder to keep them safe. The password stands masked but while a finger holds it.
/// It takes every touch while it is open and closes on a tap outside its frame.
class ShowMesaage : public Layer {
public:
    static constexpr char kAccountCaption[] = "账号：";
    static constexpr char kPasswordCaption[] = "密码：";
    static constexpr char kReminder[] = "账号密码请妥善保管";
    /// It hears touches before every screen beneath.
    static constexpr int kTouchPriority = -129;

    ~ShowMesaage() override;
    static Handle<ShowMesaage> create();

    /// A finger on the password shows it until the finger lifts.
    bool onTouchBegan(const Touch& touch);
    /// Masks the password again; a tap outside the frame closes the view.
    void onTouchEnded(const Touch& touch);
    /// The frame's rectangle in its parent.
    static Rect getSpritRect(const NineSliceSprite& frame);

    Label* passwordLabel() const { return m_password; }

private:
    bool init();
    void showPassword(bool shown);

    NineSliceSprite* m_frame = nullptr;
    Label* m_password = nullptr;
    std::shared_ptr<TouchListener> m_listener;
};

} // namespace mirvo
