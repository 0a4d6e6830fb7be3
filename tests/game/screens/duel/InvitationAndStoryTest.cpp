/*
 * Covers the invitation popup for a pushed challenge, and the picture story that leads a new
 * player into the first duel. The popup tests offer a mail, tap an answer, then set the store's
 * confirmation flag and let time run to see which screen follows. The layout test reads the
 * picture catalogue, works out where each panel's figures stand and plays the story frame by frame
 * to compare every bubble with them. The last test lets the story run out and checks the duel it
 * leaves in the store.
 */
#include "BuildPaths.h"
#include "engine/Clock.h"
#include "game/screens/duel/DuelFixture.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/Newhandanimation.h"
#include "game/screens/popups/GameCapacity.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Invitation : public DuelTest {
protected:
    /// The invitation as the session's tick opens it, for the challenge pushed last.
    WeakHandle<GameCapacity> offer(const PKMailData& mail) {
        // The mail goes both into the inbox map and into the single slot for the latest challenge.
        // The two flags are set by hand here: one says that a challenge waits to be offered, the
        // other that an invitation is on show.
        store().GetPKMailVec()->emplace(static_cast<int>(mail._mailId), mail);
        store().SetPKMail(mail);
        store().SetIsGetPkmail(true);
        store().SetIsCapacityIsOn(true);
        auto popup = GameCapacity::createEnterFightFrame(GameCapacity::kInvitationWithButtons, mail._senderName,
                                                         "邀请您再来一局", "诗词歌赋", {972, 576});
        scene->addChild(popup, 100);
        run(0.02);
        // The caller gets a weak handle, so it does not keep the popup alive, and expired() tells
        // that the scene has let go of it.
        return popup;
    }
};

// The slot for the latest challenge is overwritten with mail 8 while the popup shows mail 7, so
// the answer has to use the mail the popup was opened for. The popup closes at the tap, yet the
// confirmation that comes later still has to start the duel, so that wait must outlive the popup.
TEST_F(Invitation, AcceptingAnswersTheMailShownAndWaitsForTheConfirmation) {
    const auto popup = offer(duelMail(7, 20601, 14));
    // A second challenge arrives while the first is on show.
    const PKMailData newer = duelMail(8, 20602, 24);
    store().GetPKMailVec()->emplace(8, newer);
    store().SetPKMail(newer);
    store().SetIsAccpectPKMail(true); // left over: it must not start anything
    tapText("同意");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_THAT(request.mail_id(), ElementsAre(7u));
    EXPECT_EQ(request.opt(), msg::OPT_ACCEPT_PK);
    EXPECT_TRUE(popup.expired());
    EXPECT_FALSE(store().IsCapacityIsOn());
    EXPECT_TRUE(store().GetIsGetPkmail()) << "the newer challenge is offered next";
    // Half a second is twice the time the real confirmation gets below, so a leftover flag would
    // have had its chance to open a screen.
    run(0.5);
    EXPECT_THAT(routeLog(), IsEmpty());

    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), ElementsAre("matching screen"));
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._nickname, "对手20601");
    EXPECT_EQ(store()._startMatchResult, 0);
    EXPECT_EQ(store().MailId, 7u);
    // The matching screen reads this flag when its back button is tapped: with it set, a duel of
    // kind 5 goes back to the main menu without sending a cancel.
    EXPECT_TRUE(store().GetIsRefusePK());
    EXPECT_EQ(store()._matchKind, 5);
    EXPECT_EQ(store().GetPKMailVec()->count(7), 0u);
    EXPECT_EQ(store().GetPKMailVec()->count(8), 1u);
}

TEST_F(Invitation, AcceptingARecordedChallengePlaysItAtOnce) {
    PKMailData mail = duelMail(7, 20601, 14);
    mail._pkInfo.add_question_list(140010005);
    offer(mail);
    tapText("同意");
    // The recorded answers have to be in the store before time runs on with the flag set, because
    // they decide between playing at once and waiting on the matching screen.
    store()._pkResultInfo.add_answer_infos()->set_score(300);
    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
    EXPECT_TRUE(store()._isMailChallenge);
    EXPECT_THAT(store().questionlist_vec, ElementsAre(140010005));
}

// Here the lack of stamina stops the duel when the confirmation is in, whereas the inbox stops
// before it sends anything. No screen opens and mail 7 stays in the inbox.
TEST_F(Invitation, WithoutStaminaTheConfirmationOffersTheShop) {
    store()._userData._OwnInformation._brain = 0;
    offer(duelMail(7, 20601, 14));
    tapText("同意");
    store().SetIsAccpectPKMail(true);
    run(0.25);
    EXPECT_THAT(routeLog(), IsEmpty());
    EXPECT_NE(shown(*scene, "体力不足！是否前往商城购买？"), nullptr);
    EXPECT_EQ(store().GetPKMailVec()->count(7), 1u);
}

// The popup drops the mail at the tap, while the inbox waits for a refusal to be confirmed. With
// no newer challenge in the slot, the flag for one waiting to be offered goes down as well.
TEST_F(Invitation, RefusingAnswersAtOnceAndDropsTheMail) {
    const auto popup = offer(duelMail(7, 20601, 14));
    tapText("拒绝");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_EQ(request.opt(), msg::OPT_REFUSE_PK);
    EXPECT_TRUE(popup.expired());
    EXPECT_TRUE(store().GetPKMailVec()->empty());
    EXPECT_FALSE(store().GetIsGetPkmail());
    EXPECT_FALSE(store().IsCapacityIsOn());
}

TEST_F(Invitation, TheChallengersWaitIsCountedDownAndTheInvitationClosesWhenItEnds) {
    SteppedClock stepped;
    // The clock is set for the whole program and points to a local object, so it has to be reset
    // before this test returns. The checks in between are all EXPECT, which carry on after a
    // failure, so the reset at the end is reached.
    setClock(&stepped);
    // The deadline is a point in time on the steady clock, not a duration, so it is taken from the
    // same stepped clock that the popup reads.
    store()._invitationDeadline = stepped.steadySeconds() + 20;
    const auto popup = offer(duelMail(7, 20601, 14));
    EXPECT_NE(shown(*scene, "20秒"), nullptr);
    // 5.5 of the 20 seconds leave 14.5, which is shown as 15. The 15 added next make 20.5 and pass
    // the deadline.
    stepped.advance(5.5);
    run(0.2);
    EXPECT_NE(shown(*scene, "15秒"), nullptr);
    stepped.advance(15);
    run(0.2);
    EXPECT_TRUE(popup.expired()) << "the challenger plays alone now";
    EXPECT_FALSE(store().IsCapacityIsOn());
    EXPECT_EQ(store().GetPKMailVec()->count(7), 1u) << "the challenge waits in the inbox for the scores";
    EXPECT_TRUE(outbox.sent.empty()) << "nothing is answered";

    // A challenge that waits no more, recorded already, is offered without a time.
    store()._invitationDeadline = 0;
    offer(duelMail(8, 20602, 14));
    // A deadline of 0 means no limit, so even a minute later the accept button is still there.
    stepped.advance(60);
    run(0.2);
    EXPECT_NE(shown(*scene, "同意"), nullptr);
    setClock(nullptr);
}

// No button is tapped here: the popup goes away with the scene that holds it and must lower the
// flag itself on the way out.
TEST_F(Invitation, AnInvitationThatGoesWithItsSceneLetsTheNextOneCome) {
    offer(duelMail(7, 20601, 14));
    show(Scene::create());
    EXPECT_FALSE(store().IsCapacityIsOn());
}

// Kind 2 needs no mail in the store, as it just shows the texts it was given and offers nothing to
// answer.
TEST_F(Invitation, OtherKindsShowTheirTextsWithoutButtons) {
    auto popup = GameCapacity::createEnterFightFrame(2, "橘子汽水", "邀请您再来一局", "诗词歌赋", {972, 576});
    scene->addChild(popup, 100);
    run(0.02);
    EXPECT_NE(shown(*scene, "橘子汽水"), nullptr);
    EXPECT_EQ(shown(*scene, "同意"), nullptr);
}

class Story : public DuelTest {
protected:
    /// A line of the story's catalogue: the picture's size, its template, caption, icon and parameters.
    struct Art {
        float width = 0;
        float height = 0;
        std::string kind;
        std::string caption;
        std::string icon;
        std::map<std::string, std::string> parameters;

        // A missing key gives the default passed in, but a value that is not a number makes
        // std::stof throw.
        float number(const std::string& key, float otherwise) const {
            const auto found = parameters.find(key);
            return found == parameters.end() ? otherwise : std::stof(found->second);
        }
        // An absent key reads the same as one written as none, so the callers need a single
        // comparison for an empty place.
        std::string word(const std::string& key) const {
            const auto found = parameters.find(key);
            return found == parameters.end() ? "none" : found->second;
        }
    };

    /// The story's pictures as the catalogue bakes them, by path.
    static std::map<std::string, Art> catalogue() {
        std::map<std::string, Art> art;
        // If the file cannot be opened the loop does not run and the map stays empty; the test
        // that uses it asserts on the count first.
        std::ifstream file(sourceDir() + "/assets/art/story.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::vector<std::string> fields;
            std::stringstream cells(line);
            // Cells are split at the bars and trimmed of spaces, and a blank cell becomes an empty
            // string. getline yields no cell after a closing bar, so an entry without parameters
            // needs at least a space there to reach six fields.
            for (std::string cell; std::getline(cells, cell, '|');) {
                const auto first = cell.find_first_not_of(' ');
                fields.push_back(
                    first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
            }
            if (fields.size() < 6) {
                continue;
            }
            Art row;
            // A size such as 972x576 is cut at the x into a width of 972 and a height of 576.
            const auto by = fields[1].find('x');
            row.width = std::stof(fields[1].substr(0, by));
            row.height = std::stof(fields[1].substr(by + 1));
            row.kind = fields[2];
            row.caption = fields[3];
            row.icon = fields[4];
            std::stringstream words(fields[5]);
            // Parameters are separated by blanks and written key=value, so fig=0.8 is stored as
            // 0.8 under fig.
            for (std::string word; words >> word;) {
                const auto equals = word.find('=');
                row.parameters[word.substr(0, equals)] = word.substr(equals + 1);
            }
            art[fields[0]] = row;
        }
        return art;
    }

    /// What a bubble must leave uncovered on a panel, in the panel picture's own points from its top-left corner, as
    /// its template draws them: the cast standing on the floor, the prop of its icon and the caption's strip.
    static std::vector<std::pair<std::string, Rect>> figuresOf(const Art& panel) {
        std::vector<std::pair<std::string, Rect>> figures;
        // The picture has a border of 8 points on each side, and a caption takes 58 more from the
        // height. A captioned panel 614 high therefore leaves 614 - 16 - 58 = 540 for the drawing.
        const float strip = panel.caption.empty() ? 0 : 58;
        const float inner = panel.height - 16 - strip;
        // With 540 inside and the default 0.92 a figure is 496.8 high, and its 300 to 540 shape
        // makes it 276 wide.
        const float tall = inner * panel.number("fig", 0.92f);
        const float wide = tall * 300 / 540;
        const std::string left = panel.word("left");
        const std::string right = panel.word("right");
        // True when exactly one side is taken. On a panel 1000 wide two figures are centred at 270
        // and 730, while a single one stands at fx, by default 500, whichever side names it.
        const bool alone = (left == "none") != (right == "none");
        const float alonePlace = panel.width * panel.number("fx", 0.5f) - wide / 2;
        // Heights count downwards, so the feet end at 8 + inner. In the example the top is 548 -
        // 496.8 = 51.2.
        const float top = 8 + inner - tall;
        if (left != "none") {
            figures.emplace_back(left, Rect{{alone ? alonePlace : panel.width * 0.27f - wide / 2, top}, {wide, tall}});
        }
        if (right != "none") {
            figures.emplace_back(right, Rect{{alone ? alonePlace : panel.width * 0.73f - wide / 2, top}, {wide, tall}});
        }
        if (!panel.icon.empty()) {
            // An emoji is drawn its size high and a little wider.
            const float high = inner * panel.number("size", 0.34f);
            const float across = high * 136 / 129;
            // px and py give the centre of the prop, hence the halves taken off. With 540 inside
            // and the defaults it is 183.6 high, centred at 234.8, so its top is at 143.
            figures.emplace_back(panel.icon, Rect{{panel.width * panel.number("px", 0.5f) - across / 2,
                                                   8 + inner * panel.number("py", 0.42f) - high / 2},
                                                  {across, high}});
        }
        if (strip > 0) {
            figures.emplace_back("caption", Rect{{8, panel.height - 8 - strip}, {panel.width - 16, strip}});
        }
        return figures;
    }

    /// A rectangle of a panel's picture, from its top-left corner, in the scene.
    static Rect inScene(const Node& panel, const Rect& local) {
        // The picture counts from its top and the node from its bottom, so the vertical edges
        // change places: a strip from 548 to 606 in a picture 614 high lies from 8 to 66 in the
        // node. Mapping two corners is enough as long as the panel is not rotated.
        const float height = panel.contentSize().height;
        const Vec2 low = panel.toScene({local.minX(), height - local.maxY()});
        const Vec2 high = panel.toScene({local.maxX(), height - local.minY()});
        return {low, {high.x - low.x, high.y - low.y}};
    }
    /// Whether two rectangles share more than an edge.
    static bool overlap(const Rect& a, const Rect& b) {
        // The comparisons are strict, so 0 to 10 and 10 to 20 touch without overlapping.
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
};

TEST_F(Story, TheGenderedPanelsHaveAPictureForEachSex) {
    const std::vector<int> gendered = {1, 5, 8, 9, 12, 14, 15, 18};
    for (int panel = 1; panel <= Newhandanimation::kPanels; ++panel) {
        const bool own = std::find(gendered.begin(), gendered.end(), panel) != gendered.end();
        // Comparing with own checks both directions: a listed panel must have two pictures and any
        // other must give the same one for both, as panel 13 does with its _0 file.
        EXPECT_EQ(Newhandanimation::panelPicture(panel, 0) != Newhandanimation::panelPicture(panel, 1), own) << panel;
    }
    EXPECT_EQ(Newhandanimation::panelPicture(12, 1), "newhandantion/newhandantion12_1.png");
    EXPECT_EQ(Newhandanimation::panelPicture(13, 1), "newhandantion/newhandantion13_0.png");
}

TEST_F(Story, EveryBubbleLiesOnItsOwnPanelOffItsCastPropAndCaption) {
    const auto art = catalogue();
    // An unreadable or nearly empty catalogue stops the test here, before a loop over few pictures
    // could pass without checking much.
    ASSERT_GT(art.size(), 40u);
    // The platform is told each picture's size from the catalogue, so the boxes measured below
    // have the proportions that figuresOf works with.
    for (const auto& [path, row] : art) {
        platform.addPicture(path, static_cast<int>(row.width), static_cast<int>(row.height));
    }
    store()._userData._friendVec.clear();
    show(Newhandanimation::createScene());
    auto* story = running<Newhandanimation>();
    ASSERT_NE(story, nullptr);

    // Holds the panel that was on show when a bubble was first seen and the time of that frame.
    // Later frames leave the entry as it is, because try_emplace does not overwrite.
    struct Seen {
        int panel;
        double since;
    };
    std::map<const Node*, Seen> bubbles;
    std::set<std::string> checked;
    double now = 0;
    // Steps one frame at a time so that no bubble slips by between two looks, and gives up after
    // 40 seconds if the finale does not come.
    for (; now < 40 && story->panelIndex() < Newhandanimation::kFinalePanel; now += 1.0 / 60) {
        run(1.0 / 60);
        for (const auto& child : story->storyLayer().children()) {
            const std::string picture = child->shownPicture();
            if (picture.find("NewhandSantu") == std::string::npos) {
                continue;
            }
            auto [seen, first] = bubbles.try_emplace(child.get(), Seen{story->panelIndex(), now});
            // Checked once whatever brings it in is over: a fade, a drop, a stamp's blink or a shout's growth.
            if (first || now - seen->second.since < 1.0 || !checked.insert(picture).second) {
                // The insert has to stay last: it runs only once the bubble has been up for a
                // second. Placed earlier, it would mark the picture as checked on its first frames
                // and the later look would be skipped.
                continue;
            }
            // Uses the panel noted at first sight, since the story may have moved on to the next
            // one within that second.
            const std::string panelPicture = Newhandanimation::panelPicture(seen->second.panel, 0);
            const Node* panel = nullptr;
            for (const auto& other : story->storyLayer().children()) {
                panel = other->shownPicture() == panelPicture ? other.get() : panel;
            }
            ASSERT_NE(panel, nullptr) << picture << " outlives its panel " << panelPicture;
            const Rect box = child->sceneBoundingBox();
            const Rect frame = panel->sceneBoundingBox();
            EXPECT_TRUE(box.minX() >= frame.minX() && box.maxX() <= frame.maxX() && box.minY() >= frame.minY() &&
                        box.maxY() <= frame.maxY())
                << picture << " leaves its panel " << panelPicture;
            // The figures are in the panel picture's own points and the bubble's box is in the
            // scene, so each one is converted before the comparison.
            for (const auto& [what, rect] : figuresOf(art.at(panelPicture))) {
                EXPECT_FALSE(overlap(box, inScene(*panel, rect)))
                    << picture << " covers " << what << " on " << panelPicture;
            }
        }
    }
    // Every bubble and stamp of the catalogue came and was looked at.
    std::size_t decorations = 0;
    for (const auto& [path, row] : art) {
        decorations += row.kind != "story/panel" && path.find("NewhandSantu") != std::string::npos;
    }
    // checked holds each picture once, as the catalogue does, so equal counts mean that none was
    // missed. A bubble that did not come, or left within its first second, makes the count fall
    // short.
    EXPECT_EQ(checked.size(), decorations);
}

TEST_F(Story, TheStoryRunsByItselfIntoTheGuidedDuel) {
    // A leftover list, which the guided duel's three questions have to replace.
    store().questionlist_vec = {5};
    store()._userData._friendVec.clear(); // the friend list has not come yet
    show(Newhandanimation::createScene());
    auto* story = running<Newhandanimation>();
    ASSERT_NE(story, nullptr);
    run(20);
    EXPECT_GT(story->panelIndex(), 8);
    EXPECT_LT(story->panelIndex(), Newhandanimation::kFinalePanel);
    // Allows 20 more seconds and stops at the first frame with the matching screen, so the store
    // is read before that screen has run on.
    for (int frame = 0; frame < 20 * 60 && !running<MatchPlayerScene>(); ++frame) {
        run(1.0 / 60);
    }
    ASSERT_NE(running<MatchPlayerScene>(), nullptr) << "the matching screen follows the story's last sheet";
    const DataManagement& data = store();
    EXPECT_THAT(data.questionlist_vec, ElementsAre(970010001, 970010002, 970010003));
    EXPECT_EQ(data._topicType, 20);
    // Both replies are already marked as good, so the matching screen has nothing to wait for and
    // can start the guided duel at its first look at the store.
    EXPECT_EQ(data._startMatchResult, 0);
    EXPECT_EQ(data._enterGameResult, 0);
    EXPECT_EQ(data._matchKind, 2);
    EXPECT_EQ(data.getUserInfo()._OpponentInformation._accid, 1999);
    EXPECT_EQ(data.getUserInfo()._OpponentInformation._nickname, "别人家的孩子");
}

} // namespace
} // namespace mirvo::test
