/*
 * Builds picture paths, school names, VIP marks and stage bonuses from the player cards in the
 * data store. The stage in _iconId drives most of it: picture() passes it through pictureStage(),
 * so an odd value from a card still names a stage within the range. The VIP functions all rest on
 * VIPIsKaiTong(), which compares the card's end time with the server's. Apart from
 * JisuanEwaiAddFenshu(), which writes the bonuses into _userData, the functions only read the
 * store.
 */
#include "game/kit/PlayerPictures.h"

#include "engine/Log.h"
#include "game/kit/EffectManager.h"
#include "game/model/DataManagement.h"
#include "tables/TextHelpers.h"

#include <array>
#include <cstdint>

namespace mirvo {
namespace {

constexpr char kPictures[] = "PublicUI/";
constexpr char kMalePortrait[] = "manicon/mantouxiang";
constexpr char kFemalePortrait[] = "manicon/womantouxiang";
constexpr char kMaleFigure[] = "manplayerall/manplayerall";
constexpr char kFemaleFigure[] = "womanplayerall/womanplayerall";
constexpr char kFixedFigure[] = "PublicUI/womanplayerall/beirenjiadehaiwoman.png";
constexpr int kFixedFigureWho = 3;
constexpr int kVipMarkAnimation = 33;
constexpr int kNoVipMarkAnimation = 34; // has no animation: nothing marks a player without VIP

constexpr std::array<const char*, 11> kSchools = {
    "还未闯关",   "ET幼儿园",   "火星小学",   "金星附中",   "木星技校", "粒子大学",
    "篮球星会所", "流星环视所", "星际研究所", "大宇宙学院", "宙外空间",
};

// Gender 0 is male and any other value female. With stage 4 in range, a male portrait is
// PublicUI/manicon/mantouxiang4.png.
std::string picture(const char* male, const char* female, int iconId, int gender) {
    return std::string(kPictures) + (gender == 0 ? male : female) + I_IntToStdString(pictureStage(iconId)) + ".png";
}

const PlayerZoneInfo& ownCard() {
    return DataManagement::getInstance()->getUserInfo()._PlayerZoneInfo;
}

} // namespace

// A value beyond either end becomes the first stage, not the nearest one, so a stage past the last
// also shows the first picture.
int pictureStage(int iconId) {
    return iconId >= kFirstStage && iconId <= kLastStage ? iconId : kFirstStage;
}

// The short form is the stage and extension alone, such as 4.png, for a caller that supplies its
// own folder and prefix.
std::string TongguoFacPicGetString(bool fileNameOnly) {
    const PlayerZoneInfo& card = ownCard();
    if (fileNameOnly) {
        return I_IntToStdString(pictureStage(card._iconId)) + ".png";
    }
    return TongguoFacPicGetString(card._iconId, static_cast<int>(card._gender));
}

std::string TongguoFacPicGetString(int iconId, int gender) {
    return picture(kMalePortrait, kFemalePortrait, iconId, gender);
}

std::string TongguoFacPicGetString_Wang() {
    const OpponentInformation& opponent = DataManagement::getInstance()->getUserInfo()._OpponentInformation;
    return TongguoFacPicGetString(opponent._iconId, opponent._gender);
}

// The value 0 means the player, 3 the fixed figure, and any other number the card in
// _OtherZoneInfo, for which nextStage has no effect.
std::string TongguotypeGetNowStringPic(int who, bool nextStage) {
    if (who == kFixedFigureWho) {
        return kFixedFigure;
    }
    if (who == 0) {
        const PlayerZoneInfo& card = ownCard();
        int stage = pictureStage(card._iconId);
        // The last stage stays as it is: one more would be out of range, and picture() would fall
        // back to the first stage.
        if (nextStage && stage < kLastStage) {
            ++stage;
        }
        return picture(kMaleFigure, kFemaleFigure, stage, static_cast<int>(card._gender));
    }
    const PlayerZoneInfo& other = DataManagement::getInstance()->getUserInfo()._OtherZoneInfo;
    return picture(kMaleFigure, kFemaleFigure, other._iconId, static_cast<int>(other._gender));
}

std::string TonguoAllchengzhangGetString(int school) {
    if (school < 0 || school >= static_cast<int>(kSchools.size())) {
        // An index outside the table, such as -1 or 11, gets entry 1, the first school, and not
        // entry 0, which says that no stage has been played yet.
        return kSchools[1];
    }
    return kSchools[static_cast<std::size_t>(school)];
}

bool VIPIsKaiTong() {
    const std::uint32_t end = ownCard()._vip;
    const auto now = static_cast<std::uint32_t>(DataManagement::getInstance()->_serverTime);
    // The signed difference stays right when the 32-bit clock wraps, as long as the two times are
    // less than 2^31 apart. An end of 160 at time 100 gives 60 and is active; an end equal to now
    // gives 0 and has expired.
    return static_cast<std::int32_t>(end - now) > 0;
}

Color3B ThouthIsVipGetPlayerNamecoler() {
    return VIPIsKaiTong() ? Color3B{255, 0, 0} : Color3B{255, 255, 255};
}

std::string ThouthNowVipGetStdString() {
    return VIPIsKaiTong() ? "VIP/VIPtitlelight.png" : "VIP/VIPtitleanse.png";
}

Handle<Action> AnimatebacltonguonowPlayerVipTime() {
    return EffectManager::getInstance()->getAnimate(VIPIsKaiTong() ? kVipMarkAnimation : kNoVipMarkAnimation);
}

// Takes a snapshot of the bonuses for the current stage, so it must be called again after _iconId
// changes.
void JisuanEwaiAddFenshu() {
    DataManagement& data = *DataManagement::getInstance();
    const int stage = data.getUserInfo()._PlayerZoneInfo._iconId;
    log::debug("JisuanEwaiAddFenshu:{}", stage);
    UserData& user = data._userData;
    // Receives the stage as the card holds it, without the fallback of pictureStage().
    const StageBonus bonus = stageBonus(stage);
    user._scoreRate = bonus.scoreRate;
    user._rewardRate = bonus.rewardRate;
    user._extraItemNum = bonus.extraItems;
}

} // namespace mirvo
