#pragma once

#include "engine/Singleton.h"

#include <string>

namespace mirvo {

/// What a share to a social app boasts of; each kind has its text.
enum Shared_ : int {
    SHARED_BEAT_FRIENDS = 0, ///< takes the number of friends beaten
    SHARED_WISDOM = 1,       ///< takes the wisdom points
    SHARED_WIN_STREAK = 2,   ///< takes the wins in a row
    SHARED_LOSE_STREAK = 3,  ///< takes the losses in a row
    SHARED_PASS_LEVELS = 4,
    SHARED_GRADUATE = 5,
    SHARED_HARD_LEVEL = 6,
    SHARED_PK_WIN = 7,
    SHARED_PK_LOSE = 8,
    SHARED_FD_TOP100 = 9,
    SHARED_FD_FUND = 10,
    SHARED_ACHIEVEMENT = 11, ///< takes the achievement's name
    SHARED_TITLE = 12,       ///< takes the title
    SHARED_DIAMOND_GIFT = 13
};

/// The packaged picture that goes with every share, and the file it is saved as in the writable folder.
inline constexpr char kSharePicture[] = "PublicUI/share_needicon.png";
inline constexpr char kShareFile[] = "share_neediconan.png";

/// Posted, with no object, when a finished share was counted; the count is under the share-count setting.
inline constexpr char kNotificationPlayerAddSharedNum[] = "PlayerAddSharedNum";

/// The text of a share: the kind's text with the caller's text in its one gap, or the empty text for a kind
/// outside the table. The caller's text is put in as it is, never read as a format.
std::string shareText(Shared_ kind, const std::string& text);

/// Shares to social apps through the host, and keeps the platform server told: the player is away while the
/// host shares, and a finished share is counted.
class C_share : public Singleton<C_share> {
public:
    static C_share* getInstace() { return getInstance(); }

    /// Shares the kind's text and the share picture. The number is not used.
    void C_shareCallToJave(Shared_ kind, int unused, const std::string& text);
    /// Tells the platform server that the player leaves the game for a while.
    void Zanting();
    /// Opens the social messaging app.
    void C_WeixinDeglu();
    /// Counts a finished share, here for the activities and on the platform server, which pays for them.
    void GoBackmessage();
};

} // namespace mirvo
