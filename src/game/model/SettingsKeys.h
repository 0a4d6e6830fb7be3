#pragma once

// Every key of the stored settings, spelt once. The spellings are what earlier installations stored and stay as
// they are. The three password keys name entries of the credential store, never of the settings file.

#include <array>
#include <string_view>

namespace mirvo::keys {

// Login state and the credentials of the last login.
inline constexpr char kAccount[] = "account";
inline constexpr char kPassword[] = "password"; ///< credential
inline constexpr char kIsLogin[] = "is_login";
inline constexpr char kIsVisit[] = "is_visit";
/// The account of the last login and whether it is a visitor's ("1") or not ("0"), kept in the credential store
/// beside its password, so that a profile whose settings file was damaged can log in to it again.
inline constexpr char kKeptAccount[] = "kept_account";
inline constexpr char kKeptAccountIsVisitor[] = "kept_account_is_visitor";

// Form inputs, written by the edit boxes.
inline constexpr char kInputAccount[] = "input_account";
inline constexpr char kInputPasswordOne[] = "input_password_one"; ///< credential
inline constexpr char kInputPasswordTwo[] = "input_password_two"; ///< credential
inline constexpr char kPlayerName[] = "player_name";
inline constexpr char kFeedback[] = "feetback";
inline constexpr char kSearchId[] = "search_id";
inline constexpr char kQq[] = "qq";
inline constexpr char kQqSure[] = "qq_sure";
inline constexpr char kPhoneCharge[] = "phone_charge";
inline constexpr char kPhoneChangeSure[] = "phone_change_sure";
inline constexpr char kExchangeName[] = "exchange_name";
inline constexpr char kExchangePhone[] = "exchange_phone";
inline constexpr char kExchangeMail[] = "exchange_mail";
inline constexpr char kExchangeAddress[] = "exchange_adrss";
inline constexpr char kExchangeGift[] = "exchange_gift"; ///< credential

// Sound switches.
inline constexpr char kMusic[] = "music";
inline constexpr char kSoundEffect[] = "sound_effct";

// Daily sign-in.
inline constexpr char kSignInIsOk[] = "SignIn_Is_Ok";
inline constexpr char kSignInNum[] = "SignIn_Num_I";
inline constexpr char kIsFirst[] = "isFirst";
inline constexpr char kQianDaoStatu[] = "QianDaoStatu";
inline constexpr char kQianDaoNum[] = "QianDaoNum";

// Start-up, configuration copies and announcements.
inline constexpr char kHaveGongGao[] = "haveGongGao";
inline constexpr char kHaveCopyLoginInfo[] = "haveCopyLoginInfo";
inline constexpr char kLoginInfoAddress[] = "LoginInfo_Adress";
inline constexpr char kAnnouncementAddress[] = "Annoucement_adress";
inline constexpr char kMoveNoticeAddress[] = "MoveNotice_Adress";
inline constexpr char kIsBaoMing[] = "IsBaoMing";

// Activity rewards: share counts, friend counts and the free-stamina windows of the day.
inline constexpr char kMakeFriendThree[] = "Mirvo_MakeFriedThreenum";
inline constexpr char kMakeFriendFive[] = "Mirvo_MakeFriedFivenum";
inline constexpr char kMakeFriendTen[] = "Mirvo_MakeFriedTennum";
inline constexpr char kMakeFriendTwenty[] = "Mirvo_MakeFriedTwentynum";
inline constexpr char kNowFriendTen[] = "Mirvo_NowFriedTennum";
inline constexpr char kNowFriendTwenty[] = "Mirvo_NowFriedTwntynum";
inline constexpr char kNowFriendForty[] = "Mirvo_NowFriedFourtynum";
inline constexpr char kNowFriendEighty[] = "Mirvo_NowFriedeEnitynum";
inline constexpr char kActivityOne[] = "One_Mirvo_activity";
inline constexpr char kActivityTwo[] = "two_Mirvo_activity";
inline constexpr char kActivityThree[] = "three_Mirvo_activity";
inline constexpr char kActivityFour[] = "four_Mirvo_activity";
inline constexpr char kActivityYear[] = "MirvoGameactivityYear";
inline constexpr char kActivityMonth[] = "MirvoGameactivityMonth";
inline constexpr char kActivityDay[] = "MirvoGameactivityday";
inline constexpr char kMakeFriendNum[] = "Mirvo_MankeFriend_num";

/// The keys whose values are secrets: they live in the credential store. A gift code is one too, since it pays
/// whoever types it first.
inline constexpr std::array<std::string_view, 4> kCredentialKeys = {kPassword, kInputPasswordOne, kInputPasswordTwo,
                                                                    kExchangeGift};

inline bool isCredential(std::string_view key) {
    for (const auto credential : kCredentialKeys) {
        if (credential == key) {
            return true;
        }
    }
    return false;
}

} // namespace mirvo::keys
