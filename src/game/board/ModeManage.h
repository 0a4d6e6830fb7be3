#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "tables/Value.h"
#include "tables/XmlTable.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirvo {

class BlockSp;
class ChoseWordMenu;

/// Cells of the answer scene's grid. The lists share the cells with the scene, so a cell that the scene has
/// removed can never be reached freed; the scene empties the lists whenever it rebuilds its grid.
using CellList = std::vector<Handle<BlockSp>>;
using ButtonList = std::vector<Handle<ChoseWordMenu>>;
/// Answer id to the pairs of one record: a button index to the place number of the cell it filled (the undo
/// record), a button index to itself (the skills' records), or an item id to itself (the items used).
using AnswerRecord = std::map<int, std::map<int, int>>;

/// The answering mechanic of one game, in every mode: the game's question bank and the pool that candidate
/// characters are drawn from, what the board knows of the grid on screen (answer cells, the slide path, the chosen
/// chain of the answer being filled), the sixteen candidates dealt for each answer, the undo record, the mentor
/// skills' records and the counters that the end of the game reads. One exists while a game runs: the answer
/// scene's first `getinstance()` creates it and loads the game's data from the store at once, and
/// `destoryModeManage()` ends it when the scene is left. Main thread only.
class ModeManage {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit ModeManage(Key);
    ~ModeManage();
    ModeManage(const ModeManage&) = delete;
    ModeManage& operator=(const ModeManage&) = delete;

    // ---- Life ----

    /// The object of the running game; when there is none, creates it and loads the game's data.
    static ModeManage* getinstance();
    /// The object of the running game, or null: for what must not bring one about, such as a cell's frame.
    static ModeManage* existingInstance();
    /// Ends the object of the running game, if any.
    void destoryModeManage();
    /// Entry `position` of the store's question list, or 0 (the id of no question) beyond its end: the server
    /// decides how many ids a game gets.
    static int questionIdAt(std::size_t position);

    // ---- Pool and bank lookups ----

    /// Adds the characters of a bank row to the pool (the answer in an ordinary duel, otherwise the
    /// distractors), then shuffles the pool.
    void PushbackWord(int questionId);
    /// Makes the bank row of the id current and returns it. An id without a row keeps the row read before.
    const XmlRow& JieXiMapFormXml(int questionId);
    /// The question text of the id's row.
    std::string GetQuestionFormXml(int questionId);
    /// The answer of the id's row, without its spaces.
    std::string GetAnswerFormXml(int questionId);
    /// The distractors of the id's row, without their spaces.
    std::string GetGanRaoFormXml(int questionId);
    /// Shuffles the pool.
    void random_wordshuffle();
    const std::vector<std::string>& GetWordVec() const { return m_WordVec; }

    // ---- Board state ----

    void SetIsSliding(bool sliding) { m_IsSliding = sliding; }
    bool GetIsSliding() const { return m_IsSliding; }
    /// Puts a cell on the slide path unless a cell at its place is on it already.
    void SetBlockVec(const Handle<BlockSp>& cell);
    const CellList& GetBlockVec() const { return m_BlockVec; }
    /// Adds an answer cell of the grid being built.
    void SetAllBlockVec(const Handle<BlockSp>& cell);
    /// Every answer cell of the grid, solved ones included, in the order the grid was built.
    const CellList& GetAllBlockVec() const { return m_AllBlockVec; }
    /// Marks solved the answer cell at the place of `cell`; the cell stays in the list.
    void RemoveBlockFromAllVec(const BlockSp& cell);
    /// Puts a cell at the end of the chosen chain, in place of one at the same place.
    void pushBackChosenBlock(const Handle<BlockSp>& cell);
    /// The chosen chain, sorted by place number, for the caller to read or empty.
    CellList& GetChosenBlockVec();
    void SetAnswerId(int answerId) { m_AnswerId = answerId; }
    int GetAnswerId() const { return m_AnswerId; }
    /// Appends to the answer text that the judge joins from the chain.
    void addAnswer(const std::string& text) { m_Answer += text; }
    std::string& GetAnswer() { return m_Answer; }
    /// Adds a filled cell that a touch picked for taking back.
    void SetChosedVec(const Handle<BlockSp>& cell) { m_ChosedVec.push_back(cell); }
    CellList& GetChosedVec() { return m_ChosedVec; }
    /// Empties the board between duel questions; the selected id and the records stay.
    void PvpModeEnd();

    // ---- Slide selection ----

    /// Takes the finger's position, which the answer cells test each frame, and selects the answer under the path.
    void SetSlidePosition(Vec2 position);
    const Vec2& GetSlidePosition() const { return m_SlidePosition; }
    /// Selects the answer that two neighbours on the slide path share; posts "ShowTimu" when one was selected.
    void Judge();
    /// Selects the word of this answer id as a slide over it does, and posts "ShowTimu"; nothing for an id that
    /// no cell holds.
    void chooseWord(int answerId);

    // ---- Candidates ----

    void SetHang(int rows) { m_Hang = rows; }
    void SetLie(int columns) { m_Lie = columns; }
    /// Deals the candidates of an answer id from the bank's answer for it.
    void PushWord(int answerId);
    /// Deals the answer's characters, its distractors and pool characters, sixteen in all, shuffled. The first deal
    /// of an id is the one kept for it.
    void PushAnswerToVecRand(int answerId, std::string answer);
    /// The deal made last.
    const std::vector<std::string>& GetRandWordVec() const { return m_RandwordVec; }
    /// The deal kept for an id; empty for an id never dealt.
    std::vector<std::string> GetWordManageMap(int answerId) const;
    void PushChoseWordMenu(const Handle<ChoseWordMenu>& button) { m_ChoseWordMenuVec.push_back(button); }
    ButtonList& GetChoseWordMenu() { return m_ChoseWordMenuVec; }
    /// Shuffles the order of the button list; the buttons keep their characters and indices.
    void RandChoseWordMenu();

    // ---- Answers, game end ----

    /// Answer id to the text answered right, for the result messages; an id keeps its first text.
    std::map<int, std::string>& GetcheckAnswerToServer() { return m_checkAnswerToServer; }
    /// The growth road's star thresholds: question count to the scores for one to four stars.
    const ValueMap& GetPvePingfenMap();
    /// Empties the board, the undo and skill records and the store's question list at the end of a game. The
    /// answers, the deals, the counters and the bank stay for the screens that follow.
    void GameEnd();

    // ---- Records and counters ----

    /// Starts the undo record of an answer with one placement; an answer with a record is left as it is.
    void SetchooseWordManage(int buttonIndex, int markNum, int answerId);
    AnswerRecord& GetchooseWordManage() { return m_chooseWordManage; }
    /// Empties the undo record between duel questions.
    void PvpmodeEraseWord();
    /// The candidates that the kalep skill struck out, and those the delvo skill placed, by answer.
    AnswerRecord& GetchooseWordManage_kalep() { return m_chooseWordManage_kalep; }
    AnswerRecord& GetchooseWordManage_delvo() { return m_chooseWordManage_delvo; }
    /// The mentor items used on each answer.
    AnswerRecord& GetDaoshiSkillManage() { return m_DaoshiSkillManage; }

    /// Whether mentor button 1 to 4 has been used, or is blocked, in this question.
    void SetIsUseDaoshi_1(bool used) { m_IsUseDaoshi[0] = used; }
    void SetIsUseDaoshi_2(bool used) { m_IsUseDaoshi[1] = used; }
    void SetIsUseDaoshi_3(bool used) { m_IsUseDaoshi[2] = used; }
    void SetIsUseDaoshi_4(bool used) { m_IsUseDaoshi[3] = used; }
    bool GetIsUseDaoshi_1() const { return m_IsUseDaoshi[0]; }
    bool GetIsUseDaoshi_2() const { return m_IsUseDaoshi[1]; }
    bool GetIsUseDaoshi_3() const { return m_IsUseDaoshi[2]; }
    bool GetIsUseDaoshi_4() const { return m_IsUseDaoshi[3]; }

    int GetCanBeUsedItemNum() const { return m_CanBeUsedItemNum; }
    /// Stores the items the game still allows; outside the growth road none left turns the mentor buttons off.
    void SetCanBeUsedItemNum(int count);
    /// The HUD's score bar has finished its run, so the game may move on.
    void SetCanBeNextTopic(bool may) { m_CanBeNextTopic = may; }
    bool GetCanBeNextTopic() const { return m_CanBeNextTopic; }

    /// Growth road: seconds left when the level was solved.
    void SetPveunUsedTime(int seconds) { m_PveunUsedTime = seconds; }
    int GetPveunUsedTime() const { return m_PveunUsedTime; }
    /// Growth road: adds to the count of answers judged right.
    void SetPveAnsweredTimu(int more) { m_PveAnsweredTimu += more; }
    int GetPveAnsweredTimu() const { return m_PveAnsweredTimu; }
    void SetPveStarNum(int stars) { m_PveStarNum = stars; }
    int GetPveStarNum() const { return m_PveStarNum; }
    /// Growth road: the questions of the level loaded for this game.
    int GetTotalTimu() const { return m_TotalTimu; }
    /// The banner node of the running game.
    void SetStateBoxNode(const Handle<Node>& banner) { m_StateBoxNode = banner; }

    /// Duel question number (1 to 7) to the own score for it; a number keeps its first score.
    std::map<int, int> m_PKGameResult_map;
    /// Mentor item id to the times it was used in this game.
    std::map<int, int> m_UseItem_map;

private:
    /// Marks the cells of the answer id `selected` as the chosen word; whether any holds it.
    bool selectCells(const std::string& selected);
    void LoadData();
    void LoadpvpData();
    void LoadFDData();
    void LoadPVEData();
    void SetTotalTimu(int count) { m_TotalTimu = count; }
    /// The text of a column of the id's row without its one-byte spaces.
    std::string columnWithoutSpaces(int questionId, const char* column);
    template <class T>
    static void shuffle(std::vector<T>& list);

    WeakHandle<Node> m_StateBoxNode;
    std::vector<std::string> m_WordVec;
    std::vector<std::string> m_RandwordVec;
    CellList m_BlockVec;
    CellList m_AllBlockVec;
    CellList m_ChosenBlockVec;
    std::map<int, std::vector<std::string>> m_WordManageMap;
    std::map<int, std::string> m_checkAnswerToServer;
    std::string m_Answer;
    Vec2 m_SlidePosition;
    bool m_IsSliding = false;
    int m_AnswerId = 0;
    int m_Hang;
    int m_Lie;
    ButtonList m_ChoseWordMenuVec;
    CellList m_ChosedVec;
    AnswerRecord m_chooseWordManage;
    AnswerRecord m_chooseWordManage_kalep;
    AnswerRecord m_chooseWordManage_delvo;
    AnswerRecord m_DaoshiSkillManage;
    XmlRow m_JieXiMap;
    std::shared_ptr<const XmlTable> m_QuestionXmlMap;
    ValueMap m_PvePingfenMap;
    int m_PveunUsedTime = 0;
    int m_PveAnsweredTimu = 0;
    int m_PveStarNum = 0;
    bool m_IsUseDaoshi[4] = {};
    int m_CanBeUsedItemNum;
    bool m_CanBeNextTopic = false;
    int m_TotalTimu = 0;
};

} // namespace mirvo
