#pragma once

// The notifications that the session posts, spelt once. Unless a line says it comes bare, each carries its own
// name as a text object. The currency bar's four come from the kit.

namespace mirvo {

// The login road.
inline constexpr char kNotificationFirstEnterGame[] = "FirstEnterGame";         ///< bare; the quick start may log in
inline constexpr char kNotificationManualRegistration[] = "ManualRegistration"; ///< bare; the form may register
inline constexpr char kNotificationAccountLogin[] = "ZhangHaoDengLu";           ///< bare; the form may log in
inline constexpr char kNotificationSetName[] = "notification_setname";
inline constexpr char kNotificationGoMainScene[] = "notification_go_mianscene";

// The shake gift, from the tick.
inline constexpr char kNotificationShakeReply[] = "ShouLiWu";  ///< bare
inline constexpr char kNotificationChestReply[] = "ClickLiWu"; ///< bare

// Friends, profiles and mail.
inline constexpr char kNotificationSearchFriend[] = "notificatio_search_friend";
inline constexpr char kNotificationAddFriend[] = "notificatio_add_friend";
inline constexpr char kNotificationAddFriendFromZone[] = "notificatio_add_friend_tongguozone";
inline constexpr char kNotificationAddFriendFromGame[] = "notificatio_add_friend_tongguoduizhan";
inline constexpr char kNotificationDeleteFriend[] = "dealteFriend";
inline constexpr char kNotificationSendPower[] = "notification_sendpower";
inline constexpr char kNotificationFriendRanking[] = "notification_rt_friend";
inline constexpr char kNotificationPlayerZone[] = "GamePlayerZone"; ///< bare
inline constexpr char kNotificationSystemMails[] = "notification_updata_system";
inline constexpr char kNotificationFriendMails[] = "notification_updata_friend";
inline constexpr char kNotificationFollowBack[] = "notification_add_guanzhu";
inline constexpr char kNotificationIgnore[] = "notification_ignore";
inline constexpr char kNotificationReadMail[] = "notification_read_mail";
inline constexpr char kNotificationMailIsNew[] = "notification_update_mailisnew";

// Shop, exchange and activities.
inline constexpr char kNotificationMallList[] = "notification_get_mall_list";
inline constexpr char kNotificationBuyProp[] = "notification_buy_prop";
inline constexpr char kNotificationActivityAward[] = "getGameActivitymessage"; ///< bare

// Tasks, rankings and the account.
inline constexpr char kNotificationTaskAward[] = "notification_get_task_award";
inline constexpr char kNotificationRankUp[] = "notification_rt_up";
inline constexpr char kNotificationRankDown[] = "notification_rt_down";
inline constexpr char kNotificationRankWisdom[] = "notification_rt_iq";
inline constexpr char kNotificationFeedback[] = "notification_feedback";

} // namespace mirvo
