// The account-login, registration, name and gift-code forms: what passes their checks is sent, what a box
// refused is shown and never sent, and a visitor stays a visitor until the server has taken its registration.

#include "engine/NotificationCentre.h"
#include "game/kit/InputBox.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountFixture.h"
#include "game/screens/account/AccountLogin.h"
#include "game/screens/account/GiftExchange.h"
#include "game/screens/account/Register.h"
#include "game/screens/account/SetNameAndCity.h"
#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

class AccountForms : public AccountScreenTest {
protected:
    /// Reads the message box and closes it.
    void expectTip(const char* text) {
        EXPECT_TRUE(showsText(text)) << text;
        tapText("确  定");
        // The text must be gone after the tap, or a box left open would satisfy the next
        // expectation of the same message.
        EXPECT_FALSE(showsText(text)) << text;
    }
};

// One row of input for the login and registration tables; the login rows leave `again` empty, and
// that test never reads it.
struct FormCase {
    std::string account;
    std::string password;
    std::string again;
    const char* tip; ///< null when the form goes on to log in
};

TEST_F(AccountForms, TheAccountFormLogsInOnlyWithWhatPassesItsChecks) {
    // Five characters are refused and six accepted. "密码12" is four characters but eight bytes in
    // UTF-8, so a minimum of six counted in bytes alone would not refuse it.
    const FormCase cases[] = {
        {"", "secret1", "", AccountLogin::kEmptyText},
        {"xiaoming", "", "", AccountLogin::kEmptyText},
        // A box that refused the account stored its message, which is shown and not sent as an account.
        {kNotLatin, "secret1", "", kNotLatin},
        {"xiaoming", "12345", "", AccountLogin::kBadPasswordText},
        {"xiaoming", "密码12", "", AccountLogin::kBadPasswordText},
        {"xiaoming", "123456", "", nullptr},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        // The session is one instance shared by the rounds, so the type is set back here; a
        // refused row then proves that its tap left it alone.
        session().setLoginType(NetWorkManager::kNoLogin);
        AccountLogin& form = show(AccountLogin::create());
        // Written after the form is shown, as typing would be, so that nothing the form does to
        // these keys while opening can replace the row's values.
        keep(keys::kInputAccount, c.account);
        keep(keys::kInputPasswordOne, c.password);
        tapText("登  录");
        if (c.tip) {
            EXPECT_TRUE(showsText(c.tip));
            EXPECT_EQ(session().getLoginType(), NetWorkManager::kNoLogin);
        } else {
            EXPECT_EQ(session().getLoginType(), NetWorkManager::kAccountLogin);
        }
        // The rounds share one scene. A form left on it would still show its own button and texts,
        // and the next round's searches by text could meet them.
        form.removeFromParent();
        run(0.05);
    }
}

TEST_F(AccountForms, TheAccountFormOpensWithTheKeptAccountAndLogsInOnlyWhileShown) {
    keep(keys::kAccount, "xiaoming");
    keep(keys::kPassword, "secret99");
    AccountLogin& form = show(AccountLogin::create());
    EXPECT_TRUE(showsText("xiaoming"));
    EXPECT_FALSE(showsText("secret99")) << "the password shows masked";

    // Posted directly, without a tap: the notification is what makes the shown form send its
    // request, here with the kept account and password.
    NotificationCentre::getInstance()->post(kNotificationAccountLogin);
    ASSERT_EQ(sent(MessageId::LoginRequest).size(), 1u);
    const auto request = sent(MessageId::LoginRequest)[0].as<msg::LoginRequest>();
    EXPECT_EQ(request.accname(), "xiaoming");
    EXPECT_EQ(request.password(), "secret99");
    EXPECT_FALSE(request.is_register());
    EXPECT_FALSE(request.is_tourist());
    EXPECT_TRUE(store()._isAccountLogin);

    form.removeFromParent();
    run(0.05);
    NotificationCentre::getInstance()->post(kNotificationAccountLogin);
    // Still one request: the removed form no longer answers the notification. Had it stayed
    // subscribed, the count would be two.
    EXPECT_EQ(sent(MessageId::LoginRequest).size(), 1u);
}

TEST_F(AccountForms, TheRegistrationFormComparesThePasswordsFirst) {
    // The order of the checks shows in the rows with an empty password: "" against "secret1" is a
    // mismatch, while "" against "" is equal and so gets as far as the check for empty fields.
    const FormCase cases[] = {
        {"xiaoming", "secret1", "secret2", Register::kMismatchText},
        {"xiaoming", "", "secret1", Register::kMismatchText},
        {"xiaoming", "", "", AccountLogin::kEmptyText},
        {"", "secret1", "secret1", AccountLogin::kEmptyText},
        {kNotLatinOfForms, "secret1", "secret1", kNotLatinOfForms},
        {"xiaoming", "12345", "12345", AccountLogin::kBadPasswordText},
        {"xiaoming", "123456", "123456", nullptr},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password + " / " + c.again);
        session().setLoginType(NetWorkManager::kNoLogin);
        // Cleared in each round, so that the accepted row shows the registration itself setting
        // the flag.
        store()._isAccountLogin = false;
        Register& form = show(Register::create());
        keep(keys::kInputAccount, c.account);
        keep(keys::kInputPasswordOne, c.password);
        keep(keys::kInputPasswordTwo, c.again);
        tapText("注  册");
        if (c.tip) {
            EXPECT_TRUE(showsText(c.tip));
            EXPECT_EQ(session().getLoginType(), NetWorkManager::kNoLogin);
        } else {
            EXPECT_EQ(session().getLoginType(), NetWorkManager::kRegistration);
            EXPECT_TRUE(store()._isAccountLogin);
        }
        form.removeFromParent();
        run(0.05);
    }
}

TEST_F(AccountForms, AVisitorStaysOneUntilTheServerHasTakenItsRegistration) {
    keep(keys::kAccount, "visitor01");
    keep(keys::kPassword, "908172");
    DataManagement::setXmlBool(keys::kIsVisit, true);
    show(Register::create());
    // The second password is not filled in: the post below goes round the button, and it is the
    // button's checks that compare the two.
    keep(keys::kInputAccount, "xiaoming");
    keep(keys::kInputPasswordOne, "secret99");

    NotificationCentre::getInstance()->post(kNotificationManualRegistration);
    ASSERT_EQ(sent(MessageId::LoginRequest).size(), 1u);
    const auto upgrade = sent(MessageId::LoginRequest)[0].as<msg::LoginRequest>();
    EXPECT_EQ(upgrade.accname(), "xiaoming");
    EXPECT_EQ(upgrade.password(), "secret99");
    EXPECT_TRUE(upgrade.is_register());
    EXPECT_FALSE(upgrade.is_tourist());
    // The upgrade carries both accounts: the new one in accname and password, the visitor's in the
    // tourist fields, although is_tourist is already false.
    EXPECT_EQ(upgrade.tourist_accname(), "visitor01");
    EXPECT_EQ(upgrade.tourist_password(), "908172");
    // Refused, the next try must still carry the visitor's account.
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kIsVisit, false));
    NotificationCentre::getInstance()->post(kNotificationManualRegistration);
    EXPECT_EQ(sent(MessageId::LoginRequest)[1].as<msg::LoginRequest>().tourist_accname(), "visitor01");

    // Taken in by the platform: the device now holds a registered account.
    NotificationCentre::getInstance()->post(kNotificationGoMainScene, Value(kNotificationGoMainScene));
    // The fallback is the opposite of the expected value, here as in the check above, so a missing
    // key fails the test instead of passing it.
    EXPECT_FALSE(Settings::getInstance()->getBool(keys::kIsVisit, true));
    NotificationCentre::getInstance()->post(kNotificationManualRegistration);
    // The third request names no visitor account, since the flag cleared by the main-scene
    // notification decides whether the tourist fields are filled.
    EXPECT_EQ(sent(MessageId::LoginRequest)[2].as<msg::LoginRequest>().tourist_accname(), "");
}

TEST_F(AccountForms, TheNameFormSendsTheEntryWithNameSexAndRegion) {
    platform.addPicture("Background/most_bg2.png", 990, 1760);
    keep(keys::kPlayerName, "earlier");
    // City and account id are set before the form is created, because the form shows the city at
    // once and the entry later carries both.
    store()._userData._OwnInformation._city = "杭州";
    store()._userData._OwnInformation._accid = 10000001;
    SetNameAndCity& form = show(SetNameAndCity::create());
    EXPECT_TRUE(showsText("杭州"));

    // The form forgets a name typed before, and refuses what the box refused.
    tapText("GO");
    expectTip(SetNameAndCity::kEmptyNameText);
    // A box that refuses a name stores its message in place of the name, so the same constant is
    // both the kept value and the tip expected.
    for (const char* refused : {kNicknameTooLong, kNicknameBanned}) {
        keep(keys::kPlayerName, refused);
        tapText("GO");
        expectTip(refused);
    }
    EXPECT_TRUE(outbox.sent.empty());

    // The entry goes out on the platform connection that GO opens, once it is up.
    keep(keys::kPlayerName, "小明同学");
    tapText("GO");
    EXPECT_TRUE(outbox.sent.empty());
    // The test reports the connection as up itself. Until this call the entry is held back, which
    // the empty outbox just above confirms.
    session().connectionUp(ConnectionKind::Platform);
    ASSERT_EQ(sent(MessageId::EnterServer).size(), 1u);
    auto entry = sent(MessageId::EnterServer)[0].as<msg::EnterServer>();
    EXPECT_EQ(entry.accid(), 10000001u);
    EXPECT_EQ(entry.nickname(), "小明同学");
    EXPECT_EQ(entry.location(), "杭州");
    // No picture has been touched yet, so this 0 is the form's default sex.
    EXPECT_EQ(entry.gender(), 0u);

    // The picture touched last is the sex chosen, drawn larger.
    for (const auto& [picture, sex] :
         {std::pair{"Register/choose_w.png", 1}, {"Register/choose_m.png", 0}, {"Register/choose_w.png", 1}}) {
        // The box is looked up anew in each round, as the chosen picture changes its size. The
        // round trip ends on 1, so the next entry differs from the default 0 sent before.
        const Rect box = shownPicture(*scene, picture)->sceneBoundingBox();
        tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        EXPECT_EQ(form.sex(), sex);
        EXPECT_FLOAT_EQ(shownPicture(*scene, picture)->scale(), SetNameAndCity::kChosenScale);
    }
    tapText("GO");
    session().connectionUp(ConnectionKind::Platform);
    ASSERT_EQ(sent(MessageId::EnterServer).size(), 2u);
    EXPECT_EQ(sent(MessageId::EnterServer)[1].as<msg::EnterServer>().gender(), 1u);

    // Once the platform refused a name, only a new name goes.
    session().needRename = 1;
    // No connectionUp follows this tap: the new name goes out at once as its own request, and the
    // count of entries stays at two.
    tapText("GO");
    EXPECT_EQ(sent(MessageId::EnterServer).size(), 2u);
    ASSERT_EQ(sent(MessageId::UpdateNicknameReq).size(), 1u);
    EXPECT_EQ(sent(MessageId::UpdateNicknameReq)[0].as<msg::UpdateNicknameReq>().nickname(), "小明同学");
}

TEST_F(AccountForms, TheGiftCodePopupSendsOnlyACodeTypedSinceItOpened) {
    // Kept before the popup opens, so it stands for a code left from an earlier visit; the first
    // tap must find the field empty all the same.
    keep(keys::kExchangeGift, "MIRVO");
    show(GiftExchange::create());
    tapText("立即兑换");
    expectTip(GiftExchange::kEmptyCodeText);
    keep(keys::kExchangeGift, kNotLatin);
    tapText("立即兑换");
    expectTip(kNotLatin);
    EXPECT_TRUE(outbox.sent.empty());

    keep(keys::kExchangeGift, "XUEBA");
    tapText("立即兑换");
    // Sending does not use up the kept code: the second tap finds it still there and sends it
    // again, which makes two requests.
    tapText("立即兑换");
    const auto codes = sent(MessageId::GetPrivilegeCodeAwardReq);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1].as<msg::GetPrivilegeCodeAwardReq>().privilege_code(), "XUEBA");
}

} // namespace
} // namespace mirvo::test
