#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "game/model/GameEnums.h"

#include <memory>
#include <string>

namespace mirvo {

class Label;
class Node;
class TouchListener;

/// The game's modal popups. Every screen builds its message boxes, framed page backgrounds and small reward
/// popups through the static factories here and places the popup itself, nearly always at the origin over its
/// own scene. The actions behind a popup's buttons are members, so that a popup closes itself and starts what its
/// button stands for. Each family of popups has a file of its own.
class GameCapacity : public Layer {
public:
    GameCapacity();

    // ---- Message boxes (GameCapacityTips.cpp) ----

    /// The standard message box: the text in a frame and one OK button that closes it. For the texts of an
    /// account online elsewhere, the button starts the login-conflict flow instead.
    static Handle<GameCapacity> createTipFrame(std::string text);
    /// The answer scene's box for a lost connection; its button goes back to the main menu. The picture and
    /// the extra text are not shown.
    static Handle<GameCapacity> createTip(const char* picture, const char* text, const char* extra);
    /// Older popups that no screen opens any more: a picture background with pictures, a number and buttons
    /// that close it.
    static Handle<GameCapacity> createGetRewards(const char* background, const char* picture1, const char* picture2,
                                                 const char* picture3, int number, int a, int b, int c);
    static Handle<GameCapacity> createBug(const char* background, const char* picture1, const char* picture2, int a,
                                          int b);
    static Handle<GameCapacity> createPlayerMessage(const char* background, const char* picture1, const char* text,
                                                    const char* number, const char* picture2);
    /// The button handler of the message box, the network-lost box and the older popups.
    void MenuAllCallback(MenuItem& sender);
    /// Adds a stand-alone OK button that closes the popup; it hears touches before anything else.
    void OKButton();
    void onExit() override;

    // ---- Framed page backgrounds (GameCapacityFrames.cpp) ----

    /// The full-screen page: backdrop, large frame with its ornaments, title plate and touch blocker.
    static Handle<GameCapacity> createBigFrame(std::string title);
    /// The middle-sized frame over the backdrop, with no title and no touch blocker.
    static Handle<GameCapacity> createMidFrame();
    /// The small wide frame of the login forms.
    static Handle<GameCapacity> createSmallFrame();
    /// A frame of the given size, with a title plate unless the title is empty.
    static Handle<GameCapacity> createFrame(std::string title, Size size);

    // ---- Achievements (GameCapacityAchievement.cpp) ----

    /// Announces an achievement just reached, 1 to 41: its badge, title and how it is earned.
    static Handle<GameCapacity> createNewAchieve(int id);
    void NewAchieveCallback(MenuItem& sender);

    // ---- The network (GameCapacityNetwork.cpp) ----

    /// The box that says the network failed: quit to the login, or reconnect where the player is.
    static Handle<GameCapacity> createNetworkErrorTipFrame(std::string text);
    /// An older variant with one button that only closes it.
    static Handle<GameCapacity> createNetworkErrorFrame(std::string text);
    void CallBackNetworkError(MenuItem& sender);

    // ---- Stamina, wisdom and treasure boxes (GameCapacityRewards.cpp) ----

    /// Not enough stamina: the shop or nothing. The size is not used.
    static Handle<GameCapacity> createUnhaveTiliFrame(std::string text, Size size);
    /// The wisdom points that read duel results brought.
    static Handle<GameCapacity> createWisidomFrame(int amount);
    /// The treasure box won in the last game; a tap opens it, shows the reward and credits mentor cards.
    static Handle<GameCapacity> createDropGift();
    /// Opens the box.
    void toggleOnTouchCallBck(MenuItem& sender);
    /// Puts the picture of a chest reward kind on its card.
    void addSprite(Node& card, int kind);
    /// Credits the chest's mentor cards to the player's items.
    void addReward();

    // ---- Challenge invitations (GameCapacityInvitation.cpp) ----

    /// The kind of invitation that the player answers; any other kind only shows its texts.
    static constexpr int kInvitationWithButtons = 1;
    /// The invitation to a duel that another player challenged the player to by mail, the one pushed last: its
    /// three lines of text in a frame of the given size, with accept and refuse for kind 1. It answers the mail
    /// that it shows, whatever is pushed while it is open.
    static Handle<GameCapacity> createEnterFightFrame(int kind, std::string first, std::string second,
                                                      std::string third, Size size);

    // ---- The national competition (GameCapacityCompetition.cpp) ----

    /// The kind of the competition prompt asked during a game: go on although the prize places are taken. Any
    /// other kind is the prompt that a session opens soon.
    static constexpr int kContinuePrompt = 1;
    /// A competition prompt of the given size over whatever runs. The start prompt counts down to the session
    /// and leads to the waiting room; the continue prompt shows the text and only closes.
    static Handle<GameCapacity> createEnterFDFrame(int kind, std::string text, Size size);
    /// The start prompt's countdown for so many seconds: minutes and seconds, whole hours dropped.
    static std::string startCountdownText(float seconds);
    /// The prize rules of a session kind, in a box of the given size with one button that closes it.
    static Handle<GameCapacity> createFDKuang(FDType kind, Size size);
    /// The prize code of a notice mail: its title, sponsor and body from the mail's text, and the code of the
    /// system mail at `mailIndex` with buttons to copy it and to claim the prize.
    static Handle<GameCapacity> createCdkeyTipFrame(std::string text, int mailIndex);
    /// The prize-code popup's buttons.
    static constexpr int kClaimTag = 1;
    static constexpr int kCodeBackTag = 2;
    static constexpr int kCopyTag = 3;

    /// The tag of the message box's OK button does not matter; the network-lost box's button has this one.
    static constexpr int kNetworkLostButtonTag = 1;

private:
    bool InitTheTip(std::string text);
    bool InitTip(const char* text);
    bool InitGetRewards(const char* background, const char* picture1, const char* picture2, const char* picture3,
                        int number);
    bool InitBug(const char* background, const char* picture1, const char* picture2);
    bool InitPlayerMessage(const char* background, const char* picture1, const char* text, const char* number,
                           const char* picture2);
    bool InitBigFrame(const std::string& title);
    bool InitMidFrame();
    bool InitSmallFrame();
    bool InitFrame(std::string title, Size size);
    bool initNewAchieve(int id);
    bool InitNetworkErrorTip(std::string text);
    bool InitNetworkErrorFrame(std::string text);
    bool InitUnhaveTiliFrame(std::string text);
    bool InitWisidomFrame(int amount);
    bool initDropGift();
    bool InitEnterFightFrame(int kind, std::string first, std::string second, std::string third, Size size);
    /// The seconds left to answer, counted down in the frame's corner; the invitation closes at 0.
    void addCountdown(Node& frame);
    void EnterFightOKButton(int kind);
    void EnterFightRefuseButton(int kind);
    void EnterOKButton();
    void EnterRefuseButton();
    void WisidomOKButton();
    bool InitEnterFDFrame(int kind, std::string text, Size size);
    void EnterFDOKButton(int kind);
    void EnterFDRefuseButton(int kind);
    /// Shows the countdown of the start prompt, and closes the prompt once the session has opened.
    void SetTime();
    bool initFDKuang(FDType kind, Size size);
    void initLotterygames(Node& frame);
    void initRedEnvelopeClub(Node& frame);
    bool InitTheCdkeyTip(const std::string& text, int mailIndex);
    void CdkCallBack(MenuItem& sender);

    /// Builds a popup by its initialiser: the popup when that succeeds, else null.
    template <class Init>
    static Handle<GameCapacity> build(Init init);
    /// A picture with its middle at the centre of the window, for the older popups.
    Node& addOldBackground(const char* picture);

    Size m_winSize;
    std::shared_ptr<TouchListener> m_okListener;
    /// The start prompt's countdown.
    Handle<Label> m_timeLabel;
};

template <class Init>
Handle<GameCapacity> GameCapacity::build(Init init) {
    auto popup = std::make_shared<GameCapacity>();
    return init(*popup) ? popup : nullptr;
}

} // namespace mirvo
