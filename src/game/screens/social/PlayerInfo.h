#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <cstdint>
#include <string>

namespace mirvo {

struct PlayerZoneInfo;

/// The personal centre, "个人中心": one player's card with the full-body picture and the statistics. Four views:
/// the player's own card with the VIP time left, a friend's card (which unfollows), another player's card (which
/// follows) and a robot's card, which the game makes up itself. Players' cards come from the server; the popup
/// draws once the reply for its own account id has arrived.
class PlayerInfo : public Layer {
public:
    static constexpr int kOwnCard = 0;
    static constexpr int kFriendCard = 1;
    static constexpr int kOtherCard = 2;
    /// The tag of the empty node that runs the short wait before a card is built.
    static constexpr int kDelayCarrierTag = 20;
    /// The tag of the menu of the picture, back and follow buttons.
    static constexpr int kButtonMenuTag = 666;
    static constexpr int kBackTag = 1;

    static Handle<PlayerInfo> create(int mode, std::int64_t accid);

    /// Sends the request for a player's card.
    void sendMessage(std::int64_t accid);
    /// The card's reply has arrived: the card follows a moment later, if the reply is this popup's.
    void httpGetMessage();
    void dealyTimeCreateLayer();

    /// The own card, with the name in the VIP colour and the VIP time left.
    void AddPlayerMySelfZone();
    /// The card of a friend or another player, from the viewed record.
    void AddPlayerMyFriendZone();
    /// The card of a robot: the fixed one of the guided duel's robot, or made-up statistics.
    void robotZone(int isSpecial);
    /// Draws the robot's statistics from the game's random stream into the viewed record.
    void RobotrandomGameData();
    /// The full-body picture as a button, its halo, the back button and the follow button.
    void AddFacePicAndCut();

    /// The VIP time line of the own card, and the frame-by-frame refresh that keeps it.
    void ADDVIPTimeShow();
    void ADDVIPplayerName(Node& node);
    void RefreVip();
    void update(float seconds) override;

    /// The buttons.
    void BackMenu();
    void Chuliaddfriend();
    void dekateFriendSedMessage(std::int64_t accid);
    void AddShowplacePlayerPic();

    /// The replies to a follow and an unfollow made on this card.
    void httpGetMessage_addplayer();
    void htttGetMessage_delatefriend();

    /// The card's labels: the three texts joined, anchored at their top-left corner; nothing for an empty first
    /// text. `addLabelYinying` puts a dark backing under the text, `addLabelname` lies above the others.
    static Label* addLabel(Node& node, const std::string& text1, const std::string& text2, const std::string& text3,
                           Vec2 position, float fontSize, Color3B colour);
    static Label* addLabelYinying(Node& node, const std::string& text1, const std::string& text2,
                                  const std::string& text3, Vec2 position, float fontSize, Color3B colour);
    static Label* addLabelname(Node& node, const std::string& text1, const std::string& text2, const std::string& text3,
                               Vec2 position, float fontSize, Color3B colour);

    int mode() const { return m_mode; }
    std::int64_t accid() const { return m_accid; }
    bool isBuilt() const { return m_isBuilt; }
    Node& contentLayer() const { return *m_contentLayer; }
    MenuItemSprite* followItem() const { return m_followItem.get(); }
    Label* vipTimeLabel() const { return m_vipTimeLabel.get(); }

private:
    bool init(int mode, std::int64_t accid);
    /// Takes the wisdom and portrait of the card's player from the last rank list received; true when the list
    /// held another player's row for it.
    bool refreshFromRanking();
    /// The background, the titled frame and the decoration that every card shares.
    void addCardFrame();
    void addCardDecoration();
    /// The statistics rows of a card, from the record.
    void addStatistics(const PlayerZoneInfo& card);
    /// The robot's name, sex, portrait and wisdom, from the packaged robots unless a rank row gave them.
    void describeRobot();
    void tip(const std::string& text);
    void hideFollowButton();

    Handle<Layer> m_contentLayer;
    int m_faceCellCount = 2;
    int m_mode = kOwnCard;
    std::int64_t m_accid = 0;
    Handle<MenuItemSprite> m_followItem;
    bool m_isVipShown = false;
    bool m_isBuilt = false;
    bool m_replyPending = false;
    bool m_rankedRow = false; ///< a rank row described the viewed player
    Handle<Label> m_vipTimeLabel;
    Handle<Label> m_vipCaption;
};

} // namespace mirvo
