// The settings page: the sound switches, the feedback, the account view, the logout and the way back.

#include "engine/Label.h"
#include "engine/NotificationCentre.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/kit/InputBox.h"
#include "game/kit/MusicManager.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/account/AccountFixture.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/SetLayer.h"
#include "game/screens/account/ShowMesaage.h"
#include "game/session/SessionNotifications.h"

namespace mirvo::test {
namespace {

// The pages here are worked through the fixture's `scene`, so a page has to be added to it before
// either helper can find or touch anything.
class SettingsPage : public AccountScreenTest {
protected:
    /// The knob on the switch of the row at this height, as a fraction of the page.
    Sprite* knobAt(float row) {
        // Both switches draw the same two pictures, so the height of the knob's parent tells the
        // rows apart. The comparison is exact: the row must be given as the very fraction the page
        // uses, and a mismatch leaves this null.
        Sprite* found = nullptr;
        scene->walkInDrawingOrder([&](Node& node) {
            auto* sprite = dynamic_cast<Sprite*>(&node);
            if (sprite && node.parent() && node.parent()->position().y == row * 1920 &&
                (sprite->shownPicture() == "SetLayer/kai.png" || sprite->shownPicture() == "SetLayer/guan.png")) {
                // The walk is not stopped here, so with two matches the later one in drawing order
                // wins.
                found = sprite;
            }
        });
        return found;
    }
    void tapNode(Node& node) {
        // The box is in scene coordinates, so the centre is right however deeply the node is
        // nested.
        const Rect box = node.sceneBoundingBox();
        tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }
};

TEST_F(SettingsPage, EachSwitchShowsItsStoredStateAndTurnsItOver) {
    // The width of 200 is what the knob's place is measured against below: 0.15 * 200 = 30 when
    // on, 0.85 * 200 = 170 when off.
    platform.addPicture("SetLayer/kaiguyandi.png", 200, 76);
    struct Case {
        float row;
        const char* key;
    };
    for (const Case& c : {Case{0.83f, keys::kMusic}, Case{0.77f, keys::kSoundEffect}}) {
        SCOPED_TRACE(c.key);
        // The order matters for the check after the loops: the second pass starts from off, so the
        // last tap on the music row turns the music on.
        for (const bool on : {true, false}) {
            Settings::getInstance()->setBool(c.key, on);
            // A new page is built for each state, after the setting has been stored, so the knob
            // has to show what was stored and not what an earlier tap left.
            auto page = SetLayer::create();
            scene->addChild(page);
            run(0.05);
            Sprite* knob = knobAt(c.row);
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->shownPicture(), on ? "SetLayer/kai.png" : "SetLayer/guan.png");
            EXPECT_FLOAT_EQ(knob->position().x, (on ? 0.15f : 0.85f) * 200);
            tapNode(*knob->parent());
            EXPECT_EQ(Settings::getInstance()->getBool(c.key, !on), !on);
            // The knob is looked up again instead of reused, so the check holds whether the tap
            // changes the sprite's picture or puts another sprite in its place.
            EXPECT_EQ(knobAt(c.row)->shownPicture(), on ? "SetLayer/guan.png" : "SetLayer/kai.png");
            // Two pages in the scene would give two knobs at the same height, and `knobAt` could
            // return the wrong one.
            page->removeFromParent();
            run(0.05);
        }
    }
    // Turned on, the music plays from the start and counts as the one playing outside the game.
    EXPECT_EQ(store().getIsOutSideB(), 1);
}

TEST_F(SettingsPage, FeedbackIsSentAsTypedAndEveryAcceptanceIsTold) {
    store()._userData._OwnInformation._accid = 10000007;
    SetLayer& page = show(SetLayer::create());
    // Nothing has been typed yet: the page answers with a message, and even after that message is
    // confirmed no request has gone out.
    tapText("提交反馈");
    EXPECT_TRUE(showsText(SetLayer::kNoFeedbackText));
    tapText("确  定");
    EXPECT_TRUE(outbox.sent.empty());

    // What the feedback box does when the player has typed.
    keep(keys::kFeedback, "第三题的答案有误");
    // The notification carries nothing but its own name, so the typed text has to be kept under
    // its key before this is posted.
    NotificationCentre::getInstance()->post(kNotificationUpdateFeedback, Value(kNotificationUpdateFeedback));
    run(0.3);
    EXPECT_EQ(page.feedbackLabel()->text(), "第三题的答案有误");

    // Two taps have to give two requests: sending neither empties the text nor disables the
    // button.
    tapText("提交反馈");
    tapText("提交反馈");
    const auto sentFeedback = sent(MessageId::GameSuggestReq);
    // Fatal, because the next lines index the second request.
    ASSERT_EQ(sentFeedback.size(), 2u);
    EXPECT_EQ(sentFeedback[1].as<msg::GameSuggestReq>().accid(), 10000007u);
    EXPECT_EQ(sentFeedback[1].as<msg::GameSuggestReq>().content(), "第三题的答案有误");

    // The acceptance is told during the steps that follow, not inside the post, hence one check
    // before `run` and one after it.
    NotificationCentre::getInstance()->post(kNotificationFeedback, Value(kNotificationFeedback));
    EXPECT_FALSE(showsText(SetLayer::kFeedbackSentText));
    run(0.3);
    EXPECT_TRUE(showsText(SetLayer::kFeedbackSentText));
}

TEST_F(SettingsPage, TheAccountViewShowsThePasswordWhileItIsHeldAndClosesOnATapOutside) {
    keep(keys::kAccount, "xiaoming");
    keep(keys::kPassword, "secret99");
    show(SetLayer::create());
    tapText("查看账号");
    EXPECT_TRUE(showsText("账号：xiaoming"));
    EXPECT_TRUE(showsText("密码：********"));
    EXPECT_FALSE(showsText("密码：secret99"));

    tapText("账号密码请妥善保管");
    EXPECT_TRUE(showsText("密码：********")) << "a tap on the frame keeps the view, masked";
    // Measured while the text is masked, since the label is found by its text and that text
    // changes during the hold.
    const Rect password = shown(*scene, "密码：********")->sceneBoundingBox();
    const Vec2 held = password.origin + Vec2{password.size.width / 2, password.size.height / 2};
    // The touch is sent in two halves because a tap would end it at once. Both halves use finger 0
    // and the same point.
    director().handleTouch(TouchPhase::Began, 0, held);
    run(1);
    EXPECT_TRUE(showsText("密码：secret99")) << "held";
    director().handleTouch(TouchPhase::Ended, 0, held);
    run(0.05);
    EXPECT_TRUE(showsText("密码：********")) << "let go";
    EXPECT_TRUE(showsText(ShowMesaage::kReminder));

    // The view takes the touches meant for the page beneath, and a tap outside its frame closes it.
    tapText("提交反馈");
    EXPECT_FALSE(showsText(ShowMesaage::kReminder));
    // With no feedback typed, the button beneath would have brought up this message, so its
    // absence shows that the tap did not reach it.
    EXPECT_FALSE(showsText(SetLayer::kNoFeedbackText));
}

TEST_F(SettingsPage, TheLogoutStartsTheLoginAfresh) {
    store()._menuTag = 307;
    show(SetLayer::create());
    tapText("账号注销");
    Scene* next = director().runningScene();
    // Fatal, because the first child is read on the next line.
    ASSERT_FALSE(next->children().empty());
    EXPECT_NE(dynamic_cast<LoginLayer*>(next->children()[0].get()), nullptr);
    EXPECT_EQ(store()._menuTag, NetWorkManager::kLoginMenuTag);
}

TEST_F(SettingsPage, BackClosesThePageAndLeavesTheMenuWithNothingOpen) {
    store()._menuTag = 307;
    // The tap point below is computed from the picture's box, so the picture is registered with a
    // size before the page is built.
    platform.addPicture("PublicUI/go_back1.png", 110, 116);
    show(SetLayer::create());
    const Rect back = shownPicture(*scene, "PublicUI/go_back1.png")->sceneBoundingBox();
    tap({back.origin.x + back.size.width / 2, back.origin.y + back.size.height / 2});
    run(0.05);
    // The tag has to move from 307 to 3, so a page that closes without writing it fails here.
    EXPECT_EQ(store()._menuTag, 3);
    EXPECT_FALSE(showsText("账号注销"));
}

} // namespace
} // namespace mirvo::test
