#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"

#include <string>

namespace mirvo {

/// One cell of the answer grid: a square cell picture with one character on it. Answer cells belong to one answer,
/// or to two where two answers cross; they put themselves on the slide path while the finger is over them, carry
/// the character placed in them and turn green when their answer is right and red when it is wrong. Background
/// cells stand at every place of the grid, under the answer cells too, and do nothing. The answer scene creates,
/// places and adds the cells; the board keeps them in its lists.
class BlockSp : public Sprite {
public:
    /// What a cell is made from.
    struct sInitData {
        int Difficulty = 0;     ///< from the grid layout; kept, read by nobody
        int Suit = 0;           ///< from the grid layout; kept, read by nobody
        int TopicID = 0;        ///< the question id of the cell's answer
        int MarkNum = 0;        ///< the cell's place in the grid, from 1; orders the cells of an answer
        Vec2 Pos;               ///< the cell's centre in the board layer: its identity in the board's lists
        std::string AnswerType; ///< the cell's answer id, or two ids joined by "," where two answers cross
    };
    enum Kind { kAnswerCell = 1, kBackgroundCell = 2 };

    /// A new cell of the kind, its picture at `scale`. The caller positions it at `Pos` and adds it.
    static Handle<BlockSp> createPoint(sInitData data, int kind, float scale);

    const sInitData& GetInitData() const { return m_InitData; }
    int GetBlockType() const { return m_BlockType; }

    /// Puts the slide position into the board's path while the finger is over an answer cell.
    void update(float seconds) override;
    /// Stops the slide tracking for good.
    void StopUpdate() { unscheduleUpdate(); }

    /// Colours the cell: a green cell only becomes solved; red shows the red cell; any other colour tints the light
    /// cell.
    void BlockSetColor(const Color3B& colour);
    /// Shows the character.
    void SetWord(const std::string& character);
    /// The character's label; callers read and empty its text.
    Label& GetWordLable() { return *m_WordLable; }
    const Label& GetWordLable() const { return *m_WordLable; }
    void SetIsRight(bool right) { m_IsRight = right; }
    bool GetIsRight() const { return m_IsRight; }

    /// Blinks the picture twice in 0.4 s; the arguments are not used.
    void BlockBlink(float seconds, int times);
    void RemoveBlock();
    /// Turns the cell over once, showing the light cell at the end.
    void playFlipEffect();
    /// The pulsing rim of a cell of the chosen chain; one at a time.
    void playChosedEffect();
    /// Ends the rim, if there is one, and shows the light cell.
    void ReMoveChoseEffect();
    bool HasChoseEffect() const { return m_ChoseEffect != nullptr; }

    /// The cell picture, which carries the tint, the label and the rim.
    Sprite& picture() { return *m_BlockSprite; }
    const Sprite& picture() const { return *m_BlockSprite; }

private:
    bool init();
    void InitBolckData(int kind);

    sInitData m_InitData;
    Handle<Sprite> m_BlockSprite;
    int m_BlockType = 0;
    Handle<Label> m_WordLable;
    bool m_IsRight = false;
    Handle<Sprite> m_ChoseEffect;
};

} // namespace mirvo
