#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"

#include <string>

namespace mirvo {

class Scene;
struct Touch;

/// The waiting room of a competition session, for the session kind that the data store holds: the kind's rules,
/// the countdown to the next session, the sign-up button, the ranking of the last session and the currency bar.
/// A signed-up player goes straight into the game when the countdown ends; one who is not signed up stays, and
/// the room counts down to the session after. While the room is up the data store's scene kind is 12, so that
/// the session's tick neither announces the competition nor asks for its schedule.
///
/// The class is split into files by concern: FDEntereScene.cpp (the rules, the sign-up, the countdown and the way
/// into the game) and FDEntereSceneRanking.cpp (the top strip, the ranking's header and its table).
class FDEntereScene : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    ~FDEntereScene() override;
    static Handle<FDEntereScene> create();

    void onEnter() override;
    /// The countdown, every frame while the room counts down.
    void update(float seconds) override;

    /// A label of the three texts joined, in a box of 0.9 × the visible width by 100 whose text starts at its top
    /// left, anchored at the middle of its left edge, at z 4 on the parent.
    static Handle<Label> addLabel(Node& parent, const std::string& first, const std::string& second,
                                  const std::string& third, Vec2 position, float fontSize, Color3B colour);
    /// The countdown's text for so many seconds: hours, minutes and seconds, each field with its own sign.
    static std::string countdownText(float seconds);
    /// The answer time of a ranking row, from milliseconds.
    static std::string answerTimeText(int milliseconds);

    // The ranking table.
    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;

    const Label* countdownLabel() const { return m_countdownLabel.get(); }
    const Label* signUpLabel() const { return m_signUpLabel.get(); }
    Sprite* signUpButton() const { return m_signUpButton.get(); }
    TableView* rankTable() const { return m_rankTable.get(); }
    bool isSignUpOpen() const { return m_isSignUpOpen; }

    /// The back button's tag and that of the rules' question mark.
    static constexpr int kButtonTag = 200;

private:
    bool init();
    /// The sign-up button and its touches.
    void Baoming();
    bool onSignUpBegan(const Touch& touch);
    void onSignUpEnded();
    /// Shows the sign-up as the data store holds it, and as closed when there is no session to sign up for.
    void drawSignUpCaption();
    /// The kind's icon and rules, and the countdown.
    void initLabel();
    /// Shows that no session is planned; sign-up closes.
    void showNoSession();
    /// The countdown has ended for a signed-up player: ask for the questions, then wait for them.
    void EnterFDGame();
    void EnterFD(float seconds);
    /// The countdown has ended for a player who is not signed up: wait for the next session's time.
    void GetLastMatchTime(float seconds);
    /// Questions asked for a game that is not going to start are no part of the next one.
    static void discardQuestions();

    // The ranking (FDEntereSceneRanking.cpp).
    /// The top strip and the ranking's header.
    void AddTouxiangKuang();
    /// The question mark on the header that opens the prize rules of the room's kind.
    void AddWenhaoTip(Node& header);
    void initDisplay();
    /// Builds row `index` of the ranking; a row that the rank list no longer reaches stays empty.
    void CreateCellView(TableViewCell& cell, int index);

    Handle<Label> m_countdownLabel;
    float m_nextCountdown = 0;
    Handle<Sprite> m_signUpButton;
    Handle<Label> m_signUpLabel;
    bool m_isSignUpOpen = false;
    Handle<Sprite> m_background;
    Handle<TableView> m_rankTable;
    Size m_cellSize;
};

} // namespace mirvo
