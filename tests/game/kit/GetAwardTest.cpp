/*
 * Checks the reward popup, the icons it is built from, and the effects a reward has on the store.
 * The helper show() fills two places in the store, the counters and the pending reward map, and
 * then creates a popup that reads the map. The popup empties the map as soon as it is created,
 * while the counters stay until the player taps OK, so a test must look at them in that order. The
 * layout tests walk the node tree by child position and therefore depend on the order in which
 * popup, cells and icons add their children.
 */
#include "game/kit/GetAward.h"

#include "engine/Scene.h"
#include "game/kit/KitFixture.h"

namespace mirvo::test {
namespace {

class RewardPopup : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        platform.addPicture("PublicUI/tili.png", 90, 90);
        platform.addPicture("PublicUI/gold_1.png", 90, 90);
        platform.addPicture("PublicUI/wupingkuang.png", 170, 170);
    }
    /// Gathers rewards as the callers do, and shows the popup.
    GetAward& show(std::initializer_list<std::pair<AWARD_TYPE, int>> rewards) {
        // Award kinds count from 1 and the counter array from 0, so AWARD_DIAMOND lands in slot 2.
        // The counter is added to, while the map entry is overwritten.
        for (const auto& [kind, amount] : rewards) {
            store()._userData._awardNum[static_cast<std::size_t>(kind - 1)] += amount;
            store().m_mapAward[kind] = amount;
        }
        // The map has to be filled before create(), because the popup takes its rewards while it
        // is being built.
        auto popup = GetAward::create();
        // The scene keeps the popup alive after the local handle is gone, so the returned
        // reference holds only until the popup is removed.
        scene->addChild(popup, 10);
        return *popup;
    }
    /// The reward icons in the frame, or in the rows of the list.
    static std::vector<AwardIcon*> icons(const Node& under) {
        // Only direct children are searched, so a caller must pass the very node that holds the
        // icons. The pointers are borrowed from that node.
        std::vector<AwardIcon*> found;
        for (const auto& child : under.children()) {
            if (auto* icon = dynamic_cast<AwardIcon*>(child.get())) {
                found.push_back(icon);
            }
        }
        return found;
    }
    // The frame is found by its place as the third child. A node added before it in the popup
    // would shift this index.
    static const Node& frame(const GetAward& popup) { return *popup.children()[2]; }
};

TEST_F(RewardPopup, OneOrTwoRewardsStandInTheFrame) {
    GetAward& none = show({});
    EXPECT_EQ(none.awardCount(), 0);
    EXPECT_TRUE(icons(frame(none)).empty());
    EXPECT_EQ(none.table(), nullptr);

    GetAward& one = show({{AWARD_GOLD, 200}});
    ASSERT_EQ(icons(frame(one)).size(), 1u);
    EXPECT_EQ(icons(frame(one))[0]->position(), (Vec2{375, 230}));

    // Gold is given first, yet stamina comes out on the left, since the popup follows the order of
    // the map and not the order of gathering. The pair stands at 250 and 500, evenly around the
    // 375 of a single icon.
    GetAward& two = show({{AWARD_GOLD, 200}, {AWARD_TILI, 5}});
    const auto placed = icons(frame(two));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0]->position().x, 250);
    EXPECT_FLOAT_EQ(placed[1]->position().x, 500);
    EXPECT_EQ(placed[0]->shownPicture(), "PublicUI/tili.png") << "in kind order";
    EXPECT_EQ(placed[0]->children().back()->shownText(), "5");
}

// From three rewards on, a table replaces the icons in the frame. Four rewards give two rows, with
// three icons in the first and one in the second.
TEST_F(RewardPopup, ThreeOrMoreGoInRowsOfThree) {
    struct Case {
        int rewards;
        std::vector<std::size_t> perRow;
    };
    const AWARD_TYPE kinds[] = {AWARD_TILI, AWARD_GOLD, AWARD_DIAMOND, AWARD_DUIHUAN, AWARD_VIP, AWARD_TILI_MAX};
    for (const Case& c : {Case{3, {3}}, Case{4, {3, 1}}, Case{6, {3, 3}}}) {
        for (int i = 0; i < c.rewards; ++i) {
            // Only the map is filled here, because the layout does not depend on the counters.
            store().m_mapAward[kinds[i]] = 10 * (i + 1);
        }
        auto popup = GetAward::create();
        scene->addChild(popup);
        ASSERT_NE(popup->table(), nullptr);
        TableView& table = *popup->table();
        EXPECT_EQ(table.cellCount(), static_cast<int>(c.perRow.size()));
        EXPECT_EQ(table.position(), (Vec2{162, 0.42f * 1920}));
        for (std::size_t row = 0; row < c.perRow.size(); ++row) {
            const Node* cell = table.cellAtIndex(static_cast<int>(row));
            ASSERT_NE(cell, nullptr) << row;
            // The icons sit one level down, in the first child of the cell. Their centres are 190
            // apart, so the third is at 3 * 190 = 570.
            const auto inRow = icons(*cell->children()[0]);
            ASSERT_EQ(inRow.size(), c.perRow[row]);
            EXPECT_EQ(inRow[0]->position(), (Vec2{190, 125}));
            EXPECT_EQ(inRow[0]->tag(), GetAward::kIconTag);
            if (inRow.size() == 3) {
                EXPECT_EQ(inRow[2]->position(), (Vec2{570, 125}));
            }
        }
        popup->removeFromParent();
    }
}

TEST_F(RewardPopup, TakesTheMapAtOnceAndOkClearsTheCounters) {
    GetAward& popup = show({{AWARD_DIAMOND, 5}, {AWARD_TILI_MAX, 1}});
    EXPECT_TRUE(store().m_mapAward.empty());
    EXPECT_EQ(store().getUserInfo()._awardNum[2], 5) << "the counters wait for OK";
    // The tap takes the popup off the scene, which would otherwise destroy it. This handle keeps
    // it alive for the check of its parent.
    const auto keep = popup.handle();
    tap({540, 1040 - 230 - 80});
    EXPECT_EQ(popup.parent(), nullptr);
    for (const int amount : store().getUserInfo()._awardNum) {
        EXPECT_EQ(amount, 0);
    }
}

TEST_F(RewardPopup, MentorCardsSitInTheItemFrameAndTitlesShowTheirOwnBadge) {
    auto card = AwardIcon::creteAwardIcon(AWARD_DAOSHI01, 2);
    EXPECT_EQ(card->shownPicture(), "PublicUI/wupingkuang.png");
    ASSERT_EQ(card->children().size(), 2u);
    EXPECT_EQ(card->children()[0]->shownPicture(), "Store/daoshi01.png");
    EXPECT_FLOAT_EQ(card->children()[0]->scale(), 0.6f);
    // Heights are fractions of the 170 high item frame registered in SetUp: the card at 107.1 and
    // the amount at 34.
    EXPECT_FLOAT_EQ(card->children()[0]->position().y, 0.63f * 170);
    EXPECT_FLOAT_EQ(card->children()[1]->position().y, 0.2f * 170);

    EXPECT_EQ(AwardIcon::titleBadge(AWARD_TITLE39), "AchieveMenu39.png");
    // Titles 40 and 41 are crossed: the award of one shows the badge of the other, and the store
    // test below finds the same crossing in the title worn.
    EXPECT_EQ(AwardIcon::titleBadge(AWARD_TITLE40), "AchieveMenu41.png") << "the badge of the title it grants";
    EXPECT_EQ(AwardIcon::titleBadge(AWARD_TITLE41), "AchieveMenu40.png");
    auto title = AwardIcon::creteAwardIcon(AWARD_TITLE40, 1);
    EXPECT_EQ(title->shownPicture(), "AchieveMenu41.png");
    EXPECT_FLOAT_EQ(title->scale(), 0.75f);
    EXPECT_FALSE(title->children()[0]->isVisible());

    // A kind without a picture still yields an icon with its amount label, which then sits at the
    // origin.
    auto unknown = AwardIcon::creteAwardIcon(static_cast<AWARD_TYPE>(14), 3);
    EXPECT_FALSE(unknown->hasPicture());
    EXPECT_EQ(unknown->children()[0]->position(), (Vec2{0, 0}));
}

TEST_F(RewardPopup, ATitleIsWornAtOnceAndCountsASecondLaterEvenAfterTheSceneChanged) {
    const auto counters = [] {
        const auto& all = store().getUserInfo()._achieveNum;
        // A counter's index is one above its event number, so event 12 is read from slot 13.
        return std::vector<int>{all[13], all[14], all[15]}; // the events 12, 13 and 14
    };
    show({{AWARD_TITLE40, 1}});
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._title, 41u);
    show({{AWARD_TITLE41, 1}});
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._title, 40u);
    show({{AWARD_TITLE39, 1}});
    EXPECT_EQ(store().getUserInfo()._PlayerZoneInfo._title, 39u);
    director().replaceScene(Scene::create());
    // The fixture's own handle must go too, or it would keep the old scene alive and hide a delay
    // that depends on it.
    scene.reset();
    // The check at 0.9 s finds nothing counted and the one at 1.1 s finds all three, which
    // brackets the delay of one second.
    run(0.9);
    EXPECT_EQ(counters(), (std::vector<int>{0, 0, 0}));
    run(0.2);
    EXPECT_EQ(counters(), (std::vector<int>{1, 1, 1}));
    run(2);
    EXPECT_EQ(counters(), (std::vector<int>{1, 1, 1})) << "each counts once";
}

TEST_F(RewardPopup, ASignInRewardFillsTheCounterOfItsKind) {
    store()._userData._awardNum[3] = 7; // left over: the sign-in starts from clear counters
    // Sign-in kinds have their own numbering: kind 6 fills slot 7 and shows a mentor card.
    AddBuyTishiPrduct(*scene, 6, 2);
    auto* popup = dynamic_cast<GetAward*>(scene->children().back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZ(), 10);
    ASSERT_EQ(icons(frame(*popup)).size(), 1u);
    EXPECT_EQ(icons(frame(*popup))[0]->children()[0]->shownPicture(), "Store/daoshi01.png");
    EXPECT_EQ(store().getUserInfo()._awardNum[7], 2);
    EXPECT_EQ(store().getUserInfo()._awardNum[3], 0);

    // Kinds 0 and 10 match no reward, and the popup still opens, but empty.
    for (const int kind : {0, 10}) {
        AddBuyTishiPrduct(*scene, kind, 5);
        EXPECT_EQ(dynamic_cast<GetAward&>(*scene->children().back()).awardCount(), 0) << kind;
    }
}

} // namespace
} // namespace mirvo::test
