/*
 * Checks the duel inbox by filling the store's mail maps, opening the screen, tapping the texts a
 * player would tap and reading back what changed. Refused challenges, open challenges and results
 * have a map each, and the screen builds its rows from all three. An accept or a refusal goes
 * through two steps: the tap sends a request, and a flag set on the store then stands in for the
 * server's confirmation. A test must let some time run after setting that flag, because the screen
 * acts on it while it runs.
 */
#include "game/kit/PlayerPictures.h"
#include "game/screens/duel/DuelFixture.h"
#include "game/screens/duel/FightMessageLayer.h"
#include "game/screens/duel/MatchPlayerScene.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Inbox : public DuelTest {
protected:
    // Each call builds a new screen from what the store holds at that moment, so a test can change
    // the maps and open again to see other rows.
    FightMessageLayer& open() {
        show(FightMessageLayer::createScene());
        return *running<FightMessageLayer>();
    }
    // The key is the low half of the mail id read as a signed number: id 7 gives 7, and 0x80000001
    // gives -2147483647. A second mail with the same key is dropped, since emplace keeps the entry
    // already there. The std::move is a mere cast, so reading the id in the same call works in
    // either order of evaluation.
    static void receive(std::map<int, PKMailData>& mails, PKMailData mail) {
        mails.emplace(static_cast<std::int32_t>(static_cast<std::uint32_t>(mail._mailId)), std::move(mail));
    }
    // The entries keep the order of the list, which matters to resultWisdom. The outcome is cast
    // without a check, so a test can also pass a number that earns nothing, such as 5.
    static PKMailData result(std::uint64_t id, std::uint32_t sender,
                             const std::vector<std::pair<std::uint32_t, int>>& results) {
        PKMailData mail = duelMail(id, sender, 14);
        for (const auto& [enemy, outcome] : results) {
            auto* entry = mail._pkInfo.add_pk_result();
            entry->set_enemy_id(enemy);
            entry->set_result(static_cast<msg::GameResultState>(outcome));
        }
        return mail;
    }
    /// The tags of the rows in order: a title's tag, or 1 for a mail.
    std::vector<int> rowTags(FightMessageLayer& inbox) {
        std::vector<int> tags;
        TableView& table = *inbox.table();
        tags.reserve(static_cast<std::size_t>(inbox.numberOfCells(table)));
        for (int index = 0; index < inbox.numberOfCells(table); ++index) {
            tags.push_back(inbox.cellAt(table, index)->tag());
        }
        return tags;
    }
};

// Two refusals give title 1000 and two mails, and one result gives title 3000, its mail and a
// closing row 4000. Once both maps are cleared, the single challenge leaves just title 2000 and
// its mail.
TEST_F(Inbox, SectionsAppearOnlyWithTheirMails) {
    receive(*store().GetPKRefuseMailVec(), duelMail(1, 20601, 14));
    receive(*store().GetPKRefuseMailVec(), duelMail(2, 20602, 14));
    receive(*store().GetPKResultMailVec(), result(3, 20603, {}));
    EXPECT_THAT(rowTags(open()), ElementsAre(1000, 1, 1, 3000, 1, 4000));
    store().GetPKRefuseMailVec()->clear();
    store().GetPKResultMailVec()->clear();
    receive(*store().GetPKMailVec(), duelMail(4, 20604, 14));
    EXPECT_THAT(rowTags(open()), ElementsAre(2000, 1));
}

// The keys are 7, 3 and -2147483647, and a map walks its keys in ascending order. The sender whose
// id has the high bit set is therefore listed first although it was received last.
TEST_F(Inbox, MailsAreListedByTheirKeyNegativeFirst) {
    receive(*store().GetPKResultMailVec(), result(7, 20601, {}));
    receive(*store().GetPKResultMailVec(), result(3, 20602, {}));
    receive(*store().GetPKResultMailVec(), result(0x80000001ull, 20603, {}));
    FightMessageLayer& inbox = open();
    TableView& table = *inbox.table();
    std::vector<std::string> names;
    // Row 0 is the section's title, so the three mails are rows 1 to 3.
    for (int index = 1; index <= 3; ++index) {
        auto cell = inbox.cellAt(table, index);
        cell->walkInDrawingOrder([&names](Node& node) {
            // The sender's name is this prefix followed by the sender's number, so cutting the
            // prefix off leaves the number to compare.
            if (node.shownText().starts_with("对手")) {
                names.push_back(node.shownText().substr(std::string("对手").size()));
            }
        });
    }
    EXPECT_THAT(names, ElementsAre("20603", "20602", "20601"));
}

// Mail 5 brings 5 for outcome 1. Mail 6 starts with the player's own entry, which is passed over,
// and brings 3 for outcome 3 against 20602. The sum is the +8 looked for below.
TEST_F(Inbox, ReadingResultsShowsTheWisdomTheyBroughtAndReadsThemAllInOneRequest) {
    receive(*store().GetPKResultMailVec(), result(5, 20601, {{20601, 1}}));
    receive(*store().GetPKResultMailVec(), result(6, 20602, {{20500, 1}, {20602, 3}}));
    open();
    tapText("全部读取");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_THAT(request.mail_id(), ElementsAre(5u, 6u));
    EXPECT_FALSE(request.has_opt()) << "a plain reading";
    EXPECT_NE(shown(*scene, "+8"), nullptr);
    // The mails go with the tap itself; unlike an accepted challenge, they wait for no
    // confirmation flag.
    EXPECT_TRUE(store().GetPKResultMailVec()->empty());
    EXPECT_EQ(shown(*scene, "未读PK结果"), nullptr);
}

// Outcome 2 is worth 1 and outcome 3 is worth 3, while 5 is worth nothing. In the second case two
// other players are listed, and the 3 of the first one counts, not the entry after it. A result
// that lists the player alone gives 0.
TEST_F(Inbox, TheWisdomOfAResultComesFromTheFirstEntryOfAnotherPlayer) {
    const std::uint32_t own = 20500;
    EXPECT_EQ(FightMessageLayer::resultWisdom(result(1, 2, {{own, 1}, {20601, 2}}), own), 1);
    EXPECT_EQ(FightMessageLayer::resultWisdom(result(1, 2, {{20601, 3}, {20602, 1}}), own), 3);
    EXPECT_EQ(FightMessageLayer::resultWisdom(result(1, 2, {{20601, 5}}), own), 0);
    EXPECT_EQ(FightMessageLayer::resultWisdom(result(1, 2, {{own, 1}}), own), 0);
}

TEST_F(Inbox, AcceptingWaitsForTheServerAndPlaysTheRecordedGameAtOnce) {
    PKMailData challenge = duelMail(9, 20601, 14);
    // The ids are out of order to show that the order is kept. The last is wider than 32 bits and
    // ends up as its low half, 2, in the store's question list.
    for (std::uint64_t question : {140010003ull, 140010001ull, 0x1'0000'0002ull}) {
        challenge._pkInfo.add_question_list(question);
    }
    receive(*store().GetPKMailVec(), challenge);
    store().SetIsReadPKMail(true); // left by an earlier accept: it must not answer this one
    open();
    tapText("对手20601");
    tapText("接收挑战");
    const auto request = lastSent<msg::ReadMailReq>(MessageId::ReadMailReq);
    EXPECT_THAT(request.mail_id(), ElementsAre(9u));
    EXPECT_EQ(request.opt(), msg::OPT_ACCEPT_PK);
    run(0.1);
    EXPECT_THAT(routeLog(), IsEmpty()) << "nothing starts before the server's confirmation";
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._iconId, 4) << "the sender's whole card";

    // A mail pushed meanwhile moves the challenge down a row; the confirmation still plays it.
    receive(*store().GetPKMailVec(), duelMail(2, 20602, 14));
    // An answer already recorded is what sends the accepted challenge straight to the answer
    // scene; without one it goes to the matching screen, as the next test shows. The score is
    // filed under its bout, so bout 1 must give 280.
    msg::AnswerInfo& recorded = *store()._pkResultInfo.add_answer_infos();
    recorded.set_bout(1);
    recorded.set_score(280);
    store().SetIsReadPKMail(true);
    run(0.05);
    EXPECT_THAT(routeLog(), ElementsAre("answer scene"));
    EXPECT_THAT(store().questionlist_vec, ElementsAre(140010003, 140010001, 2));
    EXPECT_TRUE(store()._isMailChallenge);
    EXPECT_EQ(store()._pkMailId, 9u);
    EXPECT_EQ(store()._pkEnemyId, 20601);
    EXPECT_EQ(store().m_mapPKOppenerScore.at(1), 280);
    // Key 2 sorts before key 9, so the newcomer now holds the row that was tapped. Removing by row
    // would delete the wrong mail; the one left must be number 2.
    EXPECT_EQ(store().GetPKMailVec()->size(), 1u);
    EXPECT_EQ(store().GetPKMailVec()->begin()->second._mailId, 2u);
}

// With no recorded answers the confirmation leads to the matching screen. The kind starts as 1,
// the kind that turns to a robot when nobody is found, and has to be overwritten with 5.
TEST_F(Inbox, AnAcceptedLiveChallengeWaitsOnTheMatchingScreen) {
    receive(*store().GetPKMailVec(), duelMail(9, 20601, 14));
    store()._matchKind = 1;
    open();
    tapText("对手20601");
    tapText("接收挑战");
    store().SetIsReadPKMail(true);
    run(0.05);
    EXPECT_NE(running<MatchPlayerScene>(), nullptr);
    EXPECT_EQ(store()._startMatchResult, 0);
    EXPECT_EQ(store()._matchKind, 5) << "it waits as a challenge of the inbox, never for a robot";
    EXPECT_TRUE(store().GetPKMailVec()->empty());
}

// Mails 1 to 3 come from senders 20601 to 20603 with icons 1 to 3, so a card mixed up between rows
// shows in the id, the name and the icon alike.
TEST_F(Inbox, AnAcceptedChallengeIsPlayedAgainstItsOwnSenderWhateverRowsWereBuiltSince) {
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "live");
        // The first pass leaves two mails behind, and receive would keep those old entries under
        // their keys.
        store().GetPKMailVec()->clear();
        for (const std::uint32_t sender : {20601u, 20602u, 20603u}) {
            PKMailData mail = duelMail(sender - 20600, sender, 14);
            mail._senderInfo.set_icon_id(sender - 20600);
            mail._pkInfo.add_question_list(140010001);
            receive(*store().GetPKMailVec(), std::move(mail));
        }
        open();
        EXPECT_NE(shownPicture(*scene, TongguoFacPicGetString(1, 1)), nullptr) << "each row its own sender";
        EXPECT_NE(shownPicture(*scene, TongguoFacPicGetString(3, 1)), nullptr);
        tapText("对手20601");
        tapText("接收挑战");
        if (recorded) {
            store()._pkResultInfo.add_answer_infos()->set_bout(1);
        }
        store().SetIsReadPKMail(true);
        run(0.05);
        const OpponentInformation& opponent = store().getUserInfo()._OpponentInformation;
        EXPECT_EQ(opponent._accid, 20601);
        EXPECT_EQ(opponent._nickname, "对手20601");
        EXPECT_EQ(opponent._iconId, 1);
        EXPECT_EQ(store()._challengeEnemyId, 20601);
        EXPECT_EQ(store().GetPKMailVec()->size(), 2u);
    }
}

// The recorded answers are there but the mail carries no question ids, so there is nothing to
// play: the screen stays open and shows an error text.
TEST_F(Inbox, ARecordedChallengeWithoutQuestionsStaysInTheInbox) {
    receive(*store().GetPKMailVec(), duelMail(9, 20601, 14));
    open();
    tapText("对手20601");
    tapText("接收挑战");
    store()._pkResultInfo.add_answer_infos()->set_bout(1);
    store().SetIsReadPKMail(true);
    run(0.05);
    EXPECT_THAT(routeLog(), IsEmpty());
    EXPECT_NE(running<FightMessageLayer>(), nullptr);
    EXPECT_NE(shown(*scene, "题目异常"), nullptr);
}

// Stamina is looked at before the request goes out, so the outbox stays empty and the shop is
// offered instead.
TEST_F(Inbox, AcceptingWithoutStaminaSendsNothing) {
    store()._userData._OwnInformation._brain = 0;
    receive(*store().GetPKMailVec(), duelMail(9, 20601, 14));
    open();
    tapText("对手20601");
    tapText("接收挑战");
    EXPECT_THAT(outbox.sent, IsEmpty());
    EXPECT_NE(shown(*scene, "体力不足！是否前往商城购买？"), nullptr);
}

// A refusal has its own confirmation flag, apart from the accept's. The selection falls back to
// -1, because the row it pointed to is gone with the mail.
TEST_F(Inbox, ARefusalConfirmedTakesTheChallengeAway) {
    receive(*store().GetPKMailVec(), duelMail(9, 20601, 14));
    FightMessageLayer& inbox = open();
    tapText("对手20601");
    tapText("拒绝挑战");
    EXPECT_EQ(lastSent<msg::ReadMailReq>(MessageId::ReadMailReq).opt(), msg::OPT_REFUSE_PK);
    store().SetIsReadRefusePKMail(true);
    run(0.05);
    EXPECT_TRUE(store().GetPKMailVec()->empty());
    EXPECT_EQ(inbox.selectedRow(), -1);
}

// The tapped mail lies in the second section and has topic 24, while the store still holds 12, so
// both the request and the store must take the topic from the mail. No confirmation is awaited:
// the matching screen is up after one short run and the used refusal is gone.
TEST_F(Inbox, ChallengingAgainTakesTheSendersCardAndTheMailsTopic) {
    receive(*store().GetPKMailVec(), duelMail(1, 20601, 14));
    receive(*store().GetPKRefuseMailVec(), duelMail(2, 20602, 14));
    receive(*store().GetPKRefuseMailVec(), duelMail(3, 20603, 24));
    store()._topicType = 12;
    open();
    tapText("对手20603");
    tapText("再来一场");
    run(0.02);
    const auto request = lastSent<msg::ChallengeReq>(MessageId::ChallengeReq);
    EXPECT_EQ(request.enemy_id(), 20603u);
    EXPECT_EQ(request.type(), 24u);
    EXPECT_EQ(store()._topicType, 24);
    EXPECT_EQ(store()._matchKind, 5);
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._nickname, "对手20603");
    EXPECT_EQ(store().GetPKRefuseMailVec()->size(), 1u);
    EXPECT_NE(running<MatchPlayerScene>(), nullptr);
}

TEST_F(Inbox, AnOpenedRowKeepsTheRowsAboveAndShowsItsButtonsInTheListsWindow) {
    for (std::uint64_t id = 1; id <= 7; ++id) {
        receive(*store().GetPKRefuseMailVec(), duelMail(id, static_cast<std::uint32_t>(20600 + id), 14));
    }
    FightMessageLayer& inbox = open();
    const Rect window = inbox.table()->sceneBoundingBox();
    // A text that is not shown counts as outside the window, so a missing button fails the check
    // too. Only the vertical extent is compared, as the list scrolls that way.
    const auto inWindow = [&window, &inbox](std::string_view text) {
        const Node* node = shown(inbox, text);
        if (node == nullptr) {
            return false;
        }
        const Rect box = node->sceneBoundingBox();
        return box.origin.y >= window.origin.y &&
               box.origin.y + box.size.height <= window.origin.y + window.size.height;
    };
    const float firstRow = shown(inbox, "对手20601")->sceneBoundingBox().origin.y;
    for (const char* row : {"对手20603", "对手20606"}) {
        SCOPED_TRACE(row);
        const float before = shown(inbox, row)->sceneBoundingBox().origin.y;
        tapText(row);
        run(0.05);
        EXPECT_TRUE(inWindow("再来一场"));
        EXPECT_TRUE(inWindow("取消"));
        // Row 3 has to open in place. For row 6, further down, just the buttons' visibility is
        // required, so the list may move to bring them into view.
        if (std::string_view(row) == "对手20603") {
            EXPECT_FLOAT_EQ(shown(inbox, "对手20601")->sceneBoundingBox().origin.y, firstRow) << "the rows above stay";
            EXPECT_FLOAT_EQ(shown(inbox, row)->sceneBoundingBox().origin.y, before);
        }
        tapText(row); // closed again
        run(0.05);
    }
}

// The text is checked both on a fresh empty screen and after the last mail is removed while the
// screen is open, when the rows have to be rebuilt.
TEST_F(Inbox, AnEmptyInboxSaysThatItHoldsNothingYet) {
    EXPECT_NE(shown(open(), FightMessageLayer::kEmptyText), nullptr);
    receive(*store().GetPKRefuseMailVec(), duelMail(1, 20601, 14));
    FightMessageLayer& inbox = open();
    EXPECT_EQ(shown(inbox, FightMessageLayer::kEmptyText), nullptr);
    tapText("对手20601");
    tapText("取消"); // the last mail goes
    run(0.05);
    EXPECT_NE(shown(inbox, FightMessageLayer::kEmptyText), nullptr);
}

// The title is row 0 and the mail row 1. Tapping the title leaves the selection at 1, while a
// second tap on the mail itself closes it and gives -1.
TEST_F(Inbox, TitleRowsNeitherOpenNorClose) {
    receive(*store().GetPKMailVec(), duelMail(1, 20601, 14));
    FightMessageLayer& inbox = open();
    tapText("对手20601");
    EXPECT_EQ(inbox.selectedRow(), 1);
    tapText("您收到了挑战");
    EXPECT_EQ(inbox.selectedRow(), 1);
    tapText("对手20601");
    EXPECT_EQ(inbox.selectedRow(), -1);
}

} // namespace
} // namespace mirvo::test
