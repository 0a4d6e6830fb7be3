#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

class Label;
class Sprite;
struct Touch;

/// The settings page of the main menu: switches for the music and the sound effects, a feedback box with its
/// send button, the about texts, the account view, the gift code, the logout and the way back.
class SetLayer : public Layer {
public:
    enum ButtonTag : int { kLogoutTag = 0, kAccountTag = 1, kFeedbackTag = 2, kBackTag = 3, kGiftCodeTag = 4 };
    /// What the last feedback event was, for the next refresh of the feedback label.
    enum FeedbackState : int { kNoFeedback = 0, kFeedbackTyped = 1, kFeedbackAccepted = 2 };
    static constexpr char kFeedbackPrompt[] = "请输入您的个人意见,我们会认真对待!";
    static constexpr char kNoFeedbackText[] = "请输入反馈内容";
    static constexpr char kFeedbackSentText[] = "提交反馈成功";
    static constexpr char kAboutFile[] = "data/gamedata.plist";
    static constexpr int kTipZ = 20;

    SetLayer();
    static Handle<SetLayer> create();

    /// The feedback box stored a text, or the server took a feedback: shows it a moment later.
    void MessageCallBack(const std::string& name);
    void UpdateFeedBack();
    void ButtonCallBack(MenuItem& sender);
    /// Sends the stored feedback.
    void sendMesage();

    Label* feedbackLabel() const { return m_feedbackLabel; }

private:
    bool init();
    void InitUi();
    void InitButton();
    void MusicButton();
    void MusicEffectButton();
    /// The knob of a switch at its end for the state.
    static void placeKnob(Sprite& knob, const Sprite& base, bool on);
    /// A touch listener that toggles the switch when a touch lands on its base.
    void listenToSwitch(Sprite& base, void (SetLayer::*toggle)());
    void toggleMusic();
    void toggleEffect();

    int m_feedbackState = kNoFeedback;
    Sprite* m_bg = nullptr;
    Sprite* m_musicSwitch = nullptr;
    Sprite* m_effectSwitch = nullptr;
    Sprite* m_musicKnob = nullptr;
    Sprite* m_effectKnob = nullptr;
    Label* m_feedbackLabel = nullptr;
};

} // namespace mirvo
