#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace mirvo {

class BlockSp;

/// One of the sixteen candidate buttons under the grid, two rows of eight. A tap on a free button puts its
/// character into the first empty cell of the chosen chain and turns it green; a tap on a green one takes the
/// character back. When the chain is full the button judges the answer, and it runs the end of the game when the
/// grid is solved. It also carries what the answer scene and the mentor skills show on a candidate: the used tint,
/// transparency, the flip at the start of a question, the opponent's blink, the strike-out of a wrong candidate
/// and the highlight of a right one.
class ChoseWordMenu : public Sprite {
public:
    /// What a button is made from.
    struct sInitData {
        int Scale = 1;  ///< whole part of the panel's scale
        int Step = 116; ///< the panel's pitch in points
        int Index = 0;  ///< 0 to 15: the character of a deal it shows, and its key in the undo and skill records
        Vec2 Pos;       ///< its place on the panel
    };

    /// A new button, inert and without a character until its flip ends. The caller positions it and adds it.
    static Handle<ChoseWordMenu> createPoint(const sInitData& data);
    const sInitData& GetInitData() const { return m_InitData; }

    /// While set, the button takes no touch; clearing it also clears the strike-out.
    void SetIsTouched(bool disabled);
    bool GetIsTouched() const { return m_IsTouched; }
    void SetWord(const std::string& character);
    /// The character's label.
    Label& GetWord() { return *m_WordLabel; }
    /// Tints the button; white on a green button lets it take touches again.
    void SetChoseWordColor(const Color3B& colour);
    /// The placed mark: its character went into a cell, or a skill set it aside.
    void SetMenuIsRight(bool placed) { m_MenuIsRight = placed; }
    bool GetMenuIsRight() const { return m_MenuIsRight; }
    /// The strike-out mark of a wrong candidate; a button whose character is still hidden stays inert.
    void SetIsErrorWord(bool wrong);
    bool GetIsErrorWord() const { return m_IsErrorWord; }
    bool GetIsBlink() const { return m_IsBlink; }
    /// Makes picture and character opaque or transparent; touches are not affected.
    void SetChoseMenuVisible(bool visible);
    void destoryme();

    /// Turns the button over at the start of a question; it takes touches afterwards.
    void playFlipEffect();
    /// The opponent's blink attack: a blink that repeats until the button is struck out or removed. The arguments
    /// are not used.
    void MenuBlink(float seconds, int times);
    /// Strikes the button out as a wrong candidate, fading the picture and the character over the two times.
    void SetErrorWord(float pictureSeconds, float characterSeconds);
    /// The endless highlight of a right candidate.
    void PlayRightAnswerEffect();
    void RemoveCHoseRightEffect();

    // ---- The tap ----

    /// A release of a touch that the button claimed: fills, takes back or does nothing.
    void Touchend();
    /// Records that the button's character now stands in the cell at `position` of the sorted chain.
    void AddCheXiao(int position);
    /// Takes the button's character back out of its cell; false when there was none to take.
    bool CheXiao();

    // ---- Judging ----

    /// Judges the selected answer once every cell of the chain holds a character.
    void JudgeAnswer();
    /// Ends the question or the game when every answer cell of the grid is solved.
    void GameJudge();
    /// The wrong-answer effect on the unsolved cells of the chain.
    void ErrorAnswer();
    /// Finds answers of a crossword that the last fill completed although they were not the one selected.
    void FDJudgeAllAnswer();
    /// Sorts cells by place number.
    static void PaiXu(std::vector<Handle<BlockSp>>& cells);
    /// The win, on its schedule; the time is not used.
    void GameWin(float seconds);

    /// The cell picture, which carries the used tint.
    Sprite& picture() { return *m_MenuSprite; }

private:
    bool init();
    void initWordMenuData();
    bool onTouchBegan(Vec2 location);
    void onTouchEnded();
    void playFlipEffectend();
    void playBlinkEffect();

    sInitData m_InitData;
    Handle<Sprite> m_MenuSprite;
    Handle<Label> m_WordLabel;
    /// The effects remove themselves when they end; these only find a running one.
    WeakHandle<Sprite> m_BlinkSprite;
    WeakHandle<Sprite> m_RightEffectSprite;
    bool m_MenuIsRight = false;
    bool m_IsTouched = false;
    bool m_IsErrorWord = false;
    bool m_IsBlink = false;
};

} // namespace mirvo
