/*
 * Checks the text boxes of the forms: what happens to a typed value when the player leaves the
 * box, and what a box does with the placeholder it is created with. Leaving a box runs the check
 * of its kind, and the result goes to the settings, the credential store, the server or a message
 * box. For names and accounts a failed check writes its message over the value, both in the box
 * and in the settings, so later readers have to tell messages from real input. The fixture
 * replaces the credential store and the outbox with recorders and supplies a list with one banned
 * word.
 */
#include "game/kit/InputBox.h"

#include "engine/Credentials.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "game/kit/KitFixture.h"
#include "game/model/ModelFixture.h"
#include "game/model/SettingsKeys.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputBoxes : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The only banned word. The nickname cases below are built around it.
        platform.addFile("minggan.xml", "坏蛋\n");
        Credentials::getInstance()->connect(&credentials);
        Seam<Outbox>::connect(&outbox);
    }
    void TearDown() override {
        // The outbox is a member of this fixture, so it is disconnected before the fixture goes
        // away.
        Seam<Outbox>::connect(nullptr);
        KitTest::TearDown();
    }

    // The placeholder does more than prompt: for account and password boxes, a text that is not a
    // known prompt is taken as the saved value. The scene also holds the box, so a caller may drop
    // the handle.
    Handle<EditBox> makeBox(MENU_IPUTBOX kind, const char* placeholder = " ",
                            EditBox::InputFlag flag = EditBox::InputFlag::Sensitive) {
        auto box = InputBox::getInstace()->createEditbox(
            "Register/w_inputBottom.png", {506, 84}, placeholder, {166, 166, 166}, {166, 166, 166}, 15,
            EditBox::ReturnType::Done, EditBox::InputMode::SingleLine, flag, 38, kind);
        scene->addChild(box);
        return box;
    }
    /// The player types into the box and leaves it.
    static void edit(EditBox& box, const std::string& typed) {
        // The order matters: starting an edit may clear a prompt, so the text is set afterwards,
        // and endEditing() is what triggers the check and the storing.
        box.beginEditing();
        box.setText(typed);
        box.endEditing();
    }
    /// The text of the message boxes shown, in order.
    std::vector<std::string> tips() const {
        std::vector<std::string> shown;
        for (const auto& entry : routed.log) {
            // The recorder writes message boxes as "tip: " and the text, so five characters are
            // cut off. Other routes are skipped.
            if (entry.rfind("tip: ", 0) == 0) {
                shown.push_back(entry.substr(5));
            }
        }
        return shown;
    }

    MemoryCredentialStore credentials;
    RecordingOutbox outbox;
};

// The limit is 15 bytes and not a number of characters. A Chinese character takes three bytes in
// UTF-8, so five of them just fit and one more letter makes 16. A refused name is replaced by the
// message in the settings as well as in the box.
TEST_F(InputBoxes, ANicknameIsStoredOrReplacedByWhatIsWrongWithIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"一二三四五", "一二三四五"},           // five characters, fifteen bytes
        {"一二三四五a", kNicknameTooLong},      // sixteen bytes
        {"abcdefghijklmnop", kNicknameTooLong}, // sixteen letters
        {"小坏蛋", kNicknameBanned},
        {"大坏蛋坏蛋坏蛋坏蛋", kNicknameBanned}, // too long and banned: the ban is what shows
    };
    auto box = makeBox(IPUTBOX_NICKNAME);
    for (const auto& [typed, stored] : cases) {
        edit(*box, typed);
        EXPECT_EQ(DataManagement::getXmlString(keys::kPlayerName), stored) << typed;
        EXPECT_EQ(box->text(), stored);
    }
}

// The check covers the account and the gift code, and only when the text has 6 to 20 bytes. Two
// Chinese characters and three letters make 9 bytes and are refused, while the same mix at 5 or 22
// bytes is stored as typed.
TEST_F(InputBoxes, LatinOnlyFieldsAreCheckedAtSixToTwentyBytes) {
    const std::tuple<MENU_IPUTBOX, std::string, std::string> cases[] = {
        {IPUTBOX_ACCOUNT, "中文abc", kNotLatin},                           // 9 bytes
        {IPUTBOX_ACCOUNT, "账号abcdefghijklmnop", "账号abcdefghijklmnop"}, // 22 bytes: not checked
        {IPUTBOX_ACCOUNT, "中ab", "中ab"},                                 // 5 bytes: not checked
        {IPUTBOX_ACCOUNT, "player01", "player01"},
        {IPUTBOX_EXCHANGE_GIFT, "码码ABCD", kNotLatin},
        {IPUTBOX_EXCHANGE_NAME, "张三丰先生", "张三丰先生"}, // a name may be Chinese
    };
    for (const auto& [kind, typed, stored] : cases) {
        auto box = makeBox(kind);
        edit(*box, typed);
        // Each of these kinds is stored under its own key, so the result is read back by kind.
        const char* key = kind == IPUTBOX_ACCOUNT         ? keys::kInputAccount
                          : kind == IPUTBOX_EXCHANGE_GIFT ? keys::kExchangeGift
                                                          : keys::kExchangeName;
        EXPECT_EQ(DataManagement::getXmlString(key), stored) << typed;
    }
}

TEST_F(InputBoxes, PasswordsGoToTheCredentialStoreAlone) {
    auto box = makeBox(IPUTBOX_PASSWORD_AGAIN);
    edit(*box, "secret99");
    EXPECT_EQ(credentials.secrets["input_password_two"], "secret99");
    EXPECT_FALSE(Settings::getInstance()->contains(keys::kInputPasswordTwo));

    // Here the placeholder is a saved password. It becomes the text of the box, the usual prompt
    // takes its place, and the password is stored again at once.
    auto saved = makeBox(IPUTBOX_PASSWORD, "hunter22", EditBox::InputFlag::Password);
    EXPECT_EQ(credentials.secrets["input_password_one"], "hunter22") << "kept before the player touches the box";
    EXPECT_EQ(saved->placeholder(), kPasswordPrompt);
    EXPECT_EQ(saved->text(), "hunter22");
    EXPECT_EQ(saved->shownText().find("hunter22"), std::string::npos) << "shown masked";
    EXPECT_FALSE(Settings::getInstance()->contains(keys::kInputPasswordOne));

    // Created with the prompt itself, the box starts empty and leaves the stored password alone.
    // Without that distinction the prompt would be saved as a password.
    auto prompt = makeBox(IPUTBOX_PASSWORD, kPasswordPrompt);
    EXPECT_EQ(prompt->text(), "");
    EXPECT_EQ(credentials.secrets["input_password_one"], "hunter22");
}

TEST_F(InputBoxes, ASavedAccountIsShownAndKept) {
    auto box = makeBox(IPUTBOX_ACCOUNT, "player01");
    EXPECT_EQ(box->text(), "player01");
    EXPECT_EQ(box->placeholder(), kAccountPrompt);
    EXPECT_EQ(DataManagement::getXmlString(keys::kInputAccount), "player01");
    // The register prompt is recognised as a prompt too, so it is not mistaken for an account
    // name.
    auto fresh = makeBox(IPUTBOX_ACCOUNT, kRegisterPrompt);
    EXPECT_EQ(fresh->text(), "");
}

// The text must be a number of at least eight digits that is no larger than 2147483647. The
// player's own id and a friend's id pass that test and are then refused with messages of their
// own.
TEST_F(InputBoxes, AFriendSearchSendsOnlyAnIdThatCanBeAPlayer) {
    store()._userData._OwnInformation._accid = 20001234;
    FriendData friendly;
    friendly._accid = 20005678;
    store()._userData._friendVec.push_back(friendly);
    const std::pair<std::string, std::string> refused[] = {
        {"1234567", kBadPlayerId},    // seven digits
        {"1234567a", kBadPlayerId},   // a letter
        {"2147483648", kBadPlayerId}, // beyond a 32-bit id
        {"999999999999999", kBadPlayerId}, {"20001234", kSearchSelf}, {"20005678", kSearchFriend},
    };
    auto box = makeBox(IPUTBOX_SEARCH_FRIEND);
    for (const auto& [typed, message] : refused) {
        // The log is emptied for each case, so exactly one message has to come from this edit
        // alone.
        routed.log.clear();
        edit(*box, typed);
        EXPECT_THAT(tips(), ElementsAre(message)) << typed;
    }
    EXPECT_THAT(outbox.sent, IsEmpty());

    routed.log.clear();
    // The largest id that still passes, one below the refused 2147483648.
    edit(*box, "2147483647");
    EXPECT_THAT(tips(), IsEmpty());
    ASSERT_EQ(outbox.sent.size(), 1u);
    EXPECT_EQ(outbox.sent[0].id, MessageId::SearchFriendReq);
    EXPECT_EQ(outbox.sent[0].as<msg::SearchFriendReq>().accid(), 2147483647u);
}

// Leaving the box empty puts the search prompt into it as text. Unlike the account and password
// prompts it survives the next edit, and since it is no id either, leaving the box again brings a
// second message.
TEST_F(InputBoxes, AnEmptySearchAsksForAnIdAndKeepsAsking) {
    auto box = makeBox(IPUTBOX_SEARCH_FRIEND);
    edit(*box, "");
    EXPECT_EQ(box->text(), kSearchPrompt);
    box->beginEditing();
    EXPECT_EQ(box->text(), kSearchPrompt) << "starting to edit does not clear the prompt";
    box->endEditing();
    EXPECT_THAT(tips(), ElementsAre(kBadPlayerId, kBadPlayerId));
    EXPECT_THAT(outbox.sent, IsEmpty());
}

TEST_F(InputBoxes, FeedbackIsStoredAnnouncedOnceAndClearedFromTheBox) {
    int posted = 0;
    // The notification carries its own name as its object, which the handler checks.
    auto subscription = NotificationCentre::getInstance()->observe(kNotificationUpdateFeedback, [&](const Value& what) {
        EXPECT_EQ(what.asString(), kNotificationUpdateFeedback);
        ++posted;
    });
    auto box = makeBox(IPUTBOX_FEEDBACK);
    edit(*box, "题目太难了，希望多些简单的");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(DataManagement::getXmlString(keys::kFeedback), "题目太难了，希望多些简单的");
    // The box is cleared but the text stays in the settings, so whoever hears the notification can
    // read it there.
    EXPECT_EQ(box->text(), "");
}

TEST_F(InputBoxes, StartingAnEditClearsOnlyThePromptsAndTheFormsMessages) {
    auto box = makeBox(IPUTBOX_ACCOUNT);
    // The first pair names its type, which lets the braced pairs after it be read as the same
    // type. A message of the box's own check, such as kNotLatin, stays, and so does a real value.
    for (const auto& [shown, kept] : {std::pair{kAccountPrompt, ""},
                                      {kPasswordPrompt, ""},
                                      {kWrongLength, ""},
                                      {kNotLatin, kNotLatin},
                                      {"player01", "player01"}}) {
        box->setText(shown);
        box->beginEditing();
        EXPECT_EQ(box->text(), kept) << shown;
        // Emptied before leaving, so that ending the edit does not check the text left from this
        // case.
        box->setText("");
        box->endEditing();
    }
}

// Forms need this because a failed check leaves its message where the value would be. An empty
// text is not a message.
TEST_F(InputBoxes, FormsKnowEveryCheckMessageFromATypedValue) {
    for (const char* message : {kNicknameTooLong, kNicknameBanned, kNotLatin, kWrongLength, kNotLatinOfForms}) {
        EXPECT_TRUE(InputBox::isCheckMessage(message)) << message;
    }
    for (const char* typed : {"", "player01", "一二三四五", "昵称"}) {
        EXPECT_FALSE(InputBox::isCheckMessage(typed)) << typed;
    }
}

// The shared InputBox remembers the box it made last. The nickname box is therefore made second:
// in the other order the name would go into the account box.
TEST_F(InputBoxes, TheRandomNameGoesIntoTheBoxMadeLastUnchecked) {
    platform.addFile("sjqm.plist", R"(<plist version="1.0"><dict><key>sjqm_0</key><string>快乐</string>
        <key>sjqm_1</key><string>书童</string><key>sjqm_2</key><string>小侠</string></dict></plist>)");
    makeBox(IPUTBOX_ACCOUNT);
    auto nickname = makeBox(IPUTBOX_NICKNAME);
    InputBox::getInstace()->RandomInput();
    EXPECT_FALSE(nickname->text().empty());
    // The name is random, so the test compares the box with the settings instead of expecting a
    // fixed text.
    EXPECT_EQ(DataManagement::getXmlString(keys::kPlayerName), nickname->text());
}

} // namespace
} // namespace mirvo::test
