#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "game/model/MailRecords.h"

#include <functional>
#include <vector>

namespace mirvo {

class NewbieGuide;
class Scene;

/// The screen after every duel: a live one, one against a robot, one by mail and the guided first duel. It shows
/// the outcome, the score and wisdom with the growth-stage bonus, both players, and the player's place among
/// friends on the duel's topic (OverTestRanking.cpp), and offers back, another topic, sharing, another opponent
/// and a rematch. While it is built it applies the outcome to the data store: topic and total wisdom, the streak
/// counters, the task and achievement events and the treasure box.
class OverTest : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    ~OverTest() override;

    static Handle<OverTest> create();
    /// A new scene holding a new result screen.
    static Handle<Scene> createScene();

    // The friend ranking.
    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    /// The scale of a rank number of the ranking, smaller as it grows longer.
    static float getTheScale(int rank);
    /// Sorts the rows by topic wisdom, highest first, equal rows in their order; the player's own row comes last
    /// of its equals. Sets the player's place and the rows to show.
    void FrienDataShort();

    int ownRank() const { return m_ownRank; }
    bool isOverFive() const { return m_isOverFive; }
    const std::vector<int>& rankRows() const { return m_rankRows; }
    const std::vector<FriendData>& rankingRows() const { return _tempFrierdData; }
    /// Replaces the rows, for a look at the ranking alone.
    void setRankingRows(std::vector<FriendData> rows) { _tempFrierdData = std::move(rows); }

    static constexpr int kButtonTag = 200;

private:
    bool init();
    void initGameOver();
    void AddData(int base, int extra, int total);
    void Adddaoju(int base, int extra);
    void VsInfo();
    void AddGameResult();
    void AddVSSp();
    void addNewBieGuide(float seconds);
    /// Runs the step one second from now, unless the screen goes first.
    void afterOneSecond(std::function<void()> step);
    void playOutcome(int animation, float y, float scale);
    /// What a win or a loss does: its sound, animation and wisdom, and the streaks, tasks and achievements it
    /// moves on. The guided first duel ends here as a loss and tells the server that the player has had it.
    void showWin();
    void showLoss(bool guided);
    /// Adds the outcome's wisdom to the topic's, and with the stage's extra to the card's, and shows the two.
    void gainWisdom(msg::GameResultState outcome);
    /// Counts the whole wisdom, a second from now, towards the achievement of the duel's topic, if it has one.
    void countTopicAchievement(int topic);

    // The buttons (OverTestRanking.cpp).
    void CreatePVPResult();
    void goBack();
    void changeTopic();
    void shareGame();
    void changeOpponent();
    void playAgain();
    /// Whether the player has the stamina for another duel; when not, says so.
    bool staminaForNext();
    /// No touch reaches the screen from now on, while its scene is replaced.
    void stopInput();
    void SendLeaveRobotGameMess();

    // The ranking (OverTestRanking.cpp).
    void buildRanking();
    /// The friends and the player in order of the topic's wisdom, from the friend list as it stands.
    void rankFriends();
    void AddFriendRank();

    Handle<Sprite> m_scorePanel;
    WeakHandle<NewbieGuide> m_newbieGuide;
    std::vector<FriendData> _tempFrierdData;
    int m_ownRank = 0;
    bool m_isOverFive = true;
    std::vector<int> m_rankRows;
    Handle<TableView> m_TableView_1;
    bool m_leaving = false;
};

} // namespace mirvo
