/*
 * Drives the guide overlay by taps and elapsed time on a running scene, and checks which touches
 * get past it, how its mask and finger take turns, and what a story does when it ends. The fixture
 * puts a layer that records touches under the overlay, so a recorded tap is one the overlay let
 * through. SetUp writes the story file first, because the stories told later come from it. Effects
 * beyond the overlay are read from the route log and from the overlay pointer registered in the
 * store.
 */
#include "game/screens/guide/NewbieGuide.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "game/model/DataManagement.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/guide/StoryLine.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A screen under the overlay that takes every touch that reaches it.
class Screen : public Layer {
public:
    Screen() {
        auto listener = TouchListener::create();
        listener->onBegan = [this](const Touch& touch) {
            touched.push_back(touch.location);
            return true;
        };
        addTouchListener(listener);
    }
    // Where each touch landed, oldest first; it is not cleared within a test, so reaches()
    // compares sizes instead of looking for a non-empty list.
    std::vector<Vec2> touched;
};

class Guide : public ScreenTest {
protected:
    // The base SetUp must run first, as it provides the scene used here. If the file cannot be
    // written, the fatal assertion keeps the test body from running.
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_shared<Screen>();
        scene->addChild(screen);
        // Stories of one line each, but for the first two; story 16 is missing from the file.
        ValueMap stories;
        // Builds one story in the file's shape: the lines are keyed by decimal strings counted
        // from "1", not "0", and each holds a speaker type and its words.
        const auto story = [&](int id, std::vector<std::pair<int, std::string>> lines) {
            ValueMap numbered;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                numbered[std::to_string(i + 1)] =
                    Value(ValueMap{{"type", Value(lines[i].first)}, {"word", Value(lines[i].second)}});
            }
            stories[std::to_string(id)] = Value(std::move(numbered));
        };
        // Types 2, 1 and 3 bring up three different figures; 7 belongs to no speaker, so the third
        // line's words must not appear.
        story(1, {{2, "第一句"}, {1, "第二句"}, {7, "第三句"}, {3, "第四句"}});
        story(2, {{9, "说话的人不明"}});
        for (const int id : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 24, 25}) {
            story(id, {{2, "故事" + std::to_string(id)}});
        }
        ASSERT_TRUE(FileUtils::getInstance()->writeDictionary(stories, kStoryFile));
    }

    /// An overlay on the screen, as the screens add it.
    WeakHandle<NewbieGuide> overlay() {
        auto guide = NewbieGuide::create({648, 1248});
        scene->addChild(guide, 100);
        run(0.02);
        // The local handle ends here and leaves the overlay to the scene. Handing out a weak one
        // lets expired() tell whether the overlay is really gone.
        return guide;
    }
    bool reaches(Vec2 at) {
        const std::size_t before = screen->touched.size();
        tap(at);
        return screen->touched.size() > before;
    }
    /// The story box on the overlay, or null.
    static StoryLine* box(const WeakHandle<NewbieGuide>& guide) {
        // The raw pointer returned below outlives this lock. It stays valid only while the box
        // hangs on the overlay, so ask again after a tap that may close it.
        auto held = guide.lock();
        if (!held) {
            return nullptr;
        }
        for (const auto& child : held->children()) {
            if (auto* story = dynamic_cast<StoryLine*>(child.get())) {
                return story;
            }
        }
        return nullptr;
    }
    /// Taps the screen and waits for the line to change.
    void advance() {
        // The point lies outside the holes these tests cut, and the 0.15 s wait outlasts the tenth
        // of a second in which a further tap is ignored.
        tap({900, 1700});
        run(0.15);
    }

    Handle<Screen> screen;
};

TEST_F(Guide, OnlyTouchesInTheHoleReachTheScreen) {
    const auto guide = overlay();
    EXPECT_FALSE(reaches({540, 960})) << "without a mask every touch is taken";

    // Origin and size: the hole runs from 100 to 400 across and from 200 to 350 up, so x = 401 and
    // y = 199 are the first whole steps outside.
    guide.lock()->MengBan(true, {100, 200}, {300, 150});
    EXPECT_TRUE(reaches({250, 275}));
    EXPECT_TRUE(reaches({100, 200})) << "the edge belongs to the hole";
    EXPECT_TRUE(reaches({400, 350}));
    EXPECT_FALSE(reaches({401, 275}));
    EXPECT_FALSE(reaches({250, 199}));

    guide.lock()->RemoveMengbang();
    // False means that there is no mask at all; a mask with opacity 0 would still hold a value and
    // fail here.
    EXPECT_FALSE(guide.lock()->maskOpacity());
    EXPECT_TRUE(reaches({250, 275})) << "the last hole goes on filtering";
    EXPECT_FALSE(reaches({700, 900}));

    // The new hole also replaces the one that was still filtering, so the point (250, 275), let
    // through a moment ago, is now stopped.
    guide.lock()->MengBan(true, {540, 960}, {0, 0});
    EXPECT_FALSE(reaches({540, 960})) << "an empty hole lets nothing through";
    EXPECT_FALSE(reaches({250, 275}));
}

TEST_F(Guide, TheFingerAndTheMaskShowInTurn) {
    const auto guide = overlay();
    auto held = guide.lock();
    held->MengBan(false, {100, 200}, {300, 150});
    EXPECT_EQ(held->maskOpacity(), 0);
    held->CreateShouAni({250, 275});
    held->SetShouzhiVisible(false);
    // Hiding the finger darkens the mask to 200 and showing it clears the mask to 0, so one call
    // moves both parts.
    EXPECT_EQ(held->maskOpacity(), 200);
    EXPECT_FALSE(held->isFingerShown());
    held->SetShouzhiVisible(true);
    EXPECT_EQ(held->maskOpacity(), 0);
    EXPECT_TRUE(held->isFingerShown());
    // Filtering does not depend on opacity: a mask at 0 still has its hole.
    EXPECT_TRUE(reaches({250, 275}));

    // A second mask without removing the first: the newest is the one acted on.
    held->MengBan(true, {600, 600}, {100, 100});
    // Passing true gives opacity 0 here, not 200.
    held->SetMengbanVisible(true);
    EXPECT_EQ(held->maskOpacity(), 0);
    EXPECT_FALSE(reaches({250, 275}));
    EXPECT_TRUE(reaches({650, 650}));
}

TEST_F(Guide, ActingOnAPartThatIsGoneDoesNothing) {
    const auto guide = overlay();
    auto held = guide.lock();
    // Neither part exists yet, so these four calls must cope with nothing to act on. The later
    // calls repeat this once both parts were made and removed, including a second removal in a
    // row.
    held->RemoveMengbang();
    held->RemoveShouzhi();
    held->SetShouzhiVisible(true);
    held->SetMengbanVisible(false);
    held->CreateShouAni({300, 300}, {400, 100});
    held->MengBan(true, {300, 300}, {400, 100});
    held->RemoveShouzhi();
    held->RemoveMengbang();
    held->RemoveMengbang();
    held->SetShouzhiVisible(false);
    EXPECT_FALSE(held->maskOpacity());
    EXPECT_FALSE(held->isFingerShown());

    EXPECT_EQ(store().getNewBieguidNode(), held.get());
    held->RemoveNewguide();
    // The test's own strong handle would keep the overlay alive and expired() false.
    held.reset();
    run(0.02);
    EXPECT_TRUE(guide.expired());
    EXPECT_EQ(store().getNewBieguidNode(), nullptr) << "a removed overlay leaves no registration behind";
}

TEST_F(Guide, TheNewestOverlayIsTheRegisteredOne) {
    const auto first = overlay();
    const auto second = overlay();
    EXPECT_EQ(store().getNewBieguidNode(), second.lock().get());
    // An overlay may clear the registration only if it is the one registered; clearing it
    // unconditionally would lose the second one here.
    first.lock()->RemoveNewguide();
    run(0.02);
    EXPECT_EQ(store().getNewBieguidNode(), second.lock().get()) << "the older one's going leaves the newer one";
}

TEST_F(Guide, AStoryGoesOnAtEveryTapAnywhereAndKeepsTheTapsToItself) {
    store()._userData._PlayerZoneInfo._gender = 1;
    const auto guide = overlay();
    guide.lock()->MengBan(true, {100, 200}, {300, 150});
    guide.lock()->Addjuqing();
    StoryLine* story = box(guide);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->lineCount(), 4);
    EXPECT_NE(shown(*scene, "第一句"), nullptr);
    EXPECT_NE(shownPicture(*story, "PublicUI/womanplayerall/beirenjiadehaiwoman.png"), nullptr);

    tap({250, 275}); // in the hole: the story takes it all the same
    tap({250, 275}); // within the tenth of a second: no second line
    run(0.15);
    EXPECT_THAT(screen->touched, IsEmpty());
    EXPECT_NE(shown(*scene, "第二句"), nullptr);
    Node* player = shownPicture(*story, "PublicUI/womanplayerall/womanplayerall1.png");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(static_cast<Sprite*>(player)->isFlippedX()) << "the player speaks from the left";

    advance(); // a speaker of no known kind changes nothing on show
    EXPECT_NE(shown(*scene, "第二句"), nullptr);
    EXPECT_EQ(story->nextLine(), 4);
    advance();
    EXPECT_NE(shown(*scene, "第四句"), nullptr);
    EXPECT_NE(shownPicture(*story, "PublicUI/womanplayerall/mama.png"), nullptr);
    // Showing the last line does not end the story; the ending runs at the tap after it.
    EXPECT_THAT(routeLog(), IsEmpty());
    advance();
    EXPECT_THAT(routeLog(), ElementsAre("duel ready"));
    EXPECT_EQ(box(guide), nullptr);
    EXPECT_FALSE(guide.lock()->maskOpacity()) << "the introduction's end removes the mask";
}

TEST_F(Guide, EachStoryEndsAsItsStepNeeds) {
    struct Ending {
        int id;
        bool boxClosed;
        bool guideRemoved;
        // An absent mask and a mask at opacity 0 are different outcomes: story 2 leaves none,
        // story 3 leaves one at 0.
        std::optional<std::uint8_t> mask; ///< nullopt: no mask left
        bool finger;
        std::vector<std::string> routed;
    };
    const Ending endings[] = {
        {0, true, false, 200, false, {}},
        {2, true, false, std::nullopt, false, {"next question"}},
        {3, true, false, 0, true, {"resume timer"}},
        {4, true, false, 0, true, {}},
        {6, true, false, 200, false, {}},
        {7, true, false, 200, true, {}},
        {8, true, true, std::nullopt, false, {}},
        {11, true, false, 0, true, {}},
        {12, true, true, std::nullopt, false, {}},
        {15, true, true, std::nullopt, false, {}},
        {16, true, true, std::nullopt, false, {}}, // missing from the file: one empty line, then its ending
        {24, true, true, std::nullopt, false, {}},
        {25, false, false, 200, false, {}}, // no ending: the box stays and taps do nothing
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.id);
        // The log outlives an overlay, so without this a route from an earlier row would count
        // against the next.
        routeLog().clear();
        const auto guide = overlay();
        // Each row starts from a mask at 200 and a hidden finger, so 200 or false in the table
        // means that the ending left that part alone.
        guide.lock()->MengBan(true, {100, 200}, {300, 150});
        guide.lock()->CreateShouAni({250, 275});
        guide.lock()->SetShouzhiVisible(false);
        guide.lock()->AddjuqingByID(static_cast<e_StoryType>(ending.id));
        ASSERT_NE(box(guide), nullptr);
        EXPECT_EQ(box(guide)->lineCount(), 1);
        advance();
        // With a single line the first tap already reaches the ending. The second shows that it
        // does not run twice, and that story 25 stays open.
        advance();
        EXPECT_EQ(guide.expired(), ending.guideRemoved);
        // Once the overlay is gone there is nothing to ask, so the box, mask and finger columns of
        // such rows go unchecked.
        if (!ending.guideRemoved) {
            EXPECT_EQ(box(guide) == nullptr, ending.boxClosed);
            EXPECT_EQ(guide.lock()->maskOpacity(), ending.mask);
            EXPECT_EQ(guide.lock()->isFingerShown(), ending.finger);
            guide.lock()->RemoveNewguide();
            run(0.02);
        }
        EXPECT_EQ(routeLog(), ending.routed);
    }
}

TEST_F(Guide, RemovingTheOverlayEndsItsStoryUntold) {
    const auto guide = overlay();
    guide.lock()->Addjuqing();
    guide.lock()->RemoveNewguide();
    run(0.02);
    EXPECT_TRUE(guide.expired());
    tap({540, 960});
    run(0.2);
    EXPECT_THAT(routeLog(), IsEmpty()) << "its ending never runs";
    // With the overlay gone, the tap meant for the story lands on the screen beneath.
    EXPECT_EQ(screen->touched.size(), 1u);
}

TEST_F(Guide, ThePlayerSpeaksWithTheFigureOfTheirSex) {
    // Any gender but 0 and 1 needs a fallback; 5 stands for those and gets the figure that also
    // speaks the first line of story 1.
    for (const auto& [gender, picture] : {std::pair{0u, "PublicUI/manplayerall/manplayerall1.png"},
                                          std::pair{1u, "PublicUI/womanplayerall/womanplayerall1.png"},
                                          std::pair{5u, "PublicUI/womanplayerall/beirenjiadehaiwoman.png"}}) {
        store()._userData._PlayerZoneInfo._gender = gender;
        auto story = StoryLine::CreateJuqingKuang(2, {972, 499.2f}, ST_FIRST_MATCH_INTRO);
        scene->addChild(story);
        // Type 1 is the player's line, as in story 1, so this call is what must put up the figure
        // for the gender set above.
        story->resetjuqing(1, "我来了");
        Node* figure = shownPicture(*story, picture);
        ASSERT_NE(figure, nullptr) << gender;
        EXPECT_TRUE(static_cast<Sprite*>(figure)->isFlippedX());
        EXPECT_FLOAT_EQ(figure->position().x, 0.11f * 972);
        // Leaves the scene free of this box before the next gender is tried.
        story->removeFromParent();
    }
}

} // namespace
} // namespace mirvo::test
