// The board of the answer scene: the one-answer grid and the crossword, the sixteen candidate buttons, the deal
// of the selected word's candidates, the question and answer labels and the opening of a question's text.

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/kit/EffectManager.h"
#include "game/kit/MusicManager.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/BoardLayout.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/play/GameUI.h"

#include <algorithm>
#include <string>

namespace mirvo {
namespace {

// Builds a question's board in two steps, cells first and candidate buttons second, and registers
// both with the shared ModeManage, from which later steps read them back. The cells are also kept
// in m_bgBlockVec and m_answerBlockVec, and the duel removes them through these before its next
// question. RandWordPosition creates nothing: it repaints the buttons already there for the
// selected answer, so it needs LoadMap to have run. A question's text opens through a chain of
// actions, from the flash in AddTimo to the widening plate in PlayTimoStart, which ends in
// showTimubgEffectEnd.
constexpr char kDuelLayoutFile[] = "gamedata/topicCategories10/SmallGroups1.plist";
constexpr char kDuelLayoutKey[] = "990010001";
constexpr char kRoadLevelFile[] = "gamedata/topicCategories98/Leveldata98.plist";
constexpr char kCompetitionLevelFile[] = "gamedata/topicCategories99/Leveldata99.plist";
constexpr char kQuestionPlate[] = "AnswerModeScene/ams_center.png";

// The labels must stay above the plate (1) and the opening flash (2), or the plate would cover the
// text.
constexpr int kLabelZ = 10;
// Both labels carry this one tag, so a lookup by tag cannot tell them apart; use m_timuLabel and
// m_answerLabel.
constexpr int kLabelTag = 100;
constexpr int kPlateZ = 1;
constexpr int kOpeningZ = 2;
constexpr int kOpeningAnimation = 16;
constexpr float kPlateOpenSeconds = 0.25f;
constexpr float kQuestionFont = 50;

constexpr int kCompetitionAchievementDelay = 1;

const Value& entryOf(const ValueMap& map, const std::string& key) {
    // Static, so that the reference returned for a missing key outlives the call.
    static const Value kNone;
    const auto found = map.find(key);
    return found == map.end() ? kNone : found->second;
}

/// The ids of the question list joined by "_", as the level files key their puzzles.
std::string puzzleKey(const std::vector<int>& ids) {
    // The order of the ids counts: 12, 7, 30 gives "12_7_30", while 7, 12, 30 gives another key.
    // An empty list gives an empty key.
    std::string key;
    for (const int id : ids) {
        if (!key.empty()) {
            key += "_";
        }
        key += std::to_string(id);
    }
    return key;
}

} // namespace

// Only adds, and clears no old cells or buttons. The duel calls it again for each further
// question, after PVPModeResetNextTopic has removed the last board. The argument is not read.
void GameScene::LoadMap(int) {
    // The grid goes with its cells: a cell picked from the last one must not reach the new one.
    m_touchedBlock.reset();
    addCreateGrid();
    AddChosenWord_();
}

void GameScene::addCreateGrid() {
    switch (DataManagement::getInstance()->GetGameMode()) {
    case GAME_PVP:
        addPVPGrid(kDuelLayoutFile, kDuelLayoutKey);
        break;
    case GAME_FD: {
        auto counter = Node::create();
        addChild(counter);
        // The game is counted towards the achievement one second after the grid is asked for. The
        // empty node exists just to carry that delay, and removes itself afterwards.
        counter->runAction(sequence(
            delayTime(kCompetitionAchievementDelay),
            callFunc([] { DataManagement::getInstance()->changeAchieveData(ACHIEVE_FD_GAME, 1, 0); }), removeSelf()));
        addFDGrid(kCompetitionLevelFile, "");
        break;
    }
    case GAME_PVE:
        addPVEGrid();
        break;
    // Any other mode gets no grid, though LoadMap still deals the candidates.
    default:
        break;
    }
}

// A growth road level with a single question uses the duel's one-answer grid; the others use the
// crossword.
void GameScene::addPVEGrid() {
    ModeManage::getinstance();
    if (isSingleQuestionLevel()) {
        addPVPGrid(kDuelLayoutFile, kDuelLayoutKey);
    } else {
        addFDGrid(kRoadLevelFile, "");
    }
}

void GameScene::addPVPGrid(const std::string&, const std::string&) {
    ModeManage& board = *ModeManage::getinstance();
    // m_topicNum counts from 1 and the question list from 0, so question 1 reads entry 0. It must
    // be at least 1 here, as 0 would turn into a huge index in the unsigned cast.
    const int question = ModeManage::questionIdAt(static_cast<std::size_t>(m_topicNum - 1));
    const int length = Countstrlength(board.GetAnswerFormXml(question));
    board.SetHang(kPanelRows);
    board.SetLie(kPanelColumns);

    const OneAnswerCells cells = addOneAnswerCells(*this, board, question, length);
    m_bgBlockVec.insert(m_bgBlockVec.end(), cells.background.begin(), cells.background.end());
    for (const Handle<BlockSp>& cell : cells.answer) {
        // Each answer cell is held twice, by the board and by the scene's own list. Code that
        // removes cells has to clear both.
        board.SetAllBlockVec(cell);
        m_answerBlockVec.push_back(cell);
    }
}

void GameScene::addFDGrid(const std::string& file, const std::string&) {
    ModeManage& board = *ModeManage::getinstance();
    const DataManagement& store = *DataManagement::getInstance();
    // Declared outside the branch because levels may refer to it until the end of the method.
    ValueMap fromFile;
    // The growth road takes its puzzles from the store's map, so the file name passed by
    // addPVEGrid is not read in that mode.
    if (store.GetGameMode() != GAME_PVE) {
        fromFile = FileUtils::getInstance()->readDictionary(file);
    }
    const ValueMap& levels = store.GetGameMode() == GAME_PVE ? store.GetPVEMapData() : fromFile;
    const std::string key = puzzleKey(store.questionlist_vec);
    log::debug("addCreateGrid:{}", key);
    const Value& puzzle = entryOf(levels, key);
    const Value& cells = puzzle["LevelData"];
    // The layout's own grid size and origin are read by nobody: every crossword has the one fixed grid.
    const Vec2 origin = gridOrigin();
    board.SetHang(kPanelRows);
    board.SetLie(kPanelColumns);

    for (int place = 1; place <= kGridSize * kGridSize; ++place) {
        BlockSp::sInitData data;
        data.Pos = PlaceToPoint(place, kCellStep, kGridSize, kGridSize, origin);
        m_bgBlockVec.push_back(addCell(*this, data, BlockSp::kBackgroundCell));
    }
    const int count = static_cast<int>(cells.asMap().size());
    // Records are looked up by the keys "1" up to the number of entries, so the level data must
    // number them without a gap. With three entries, the keys are "1", "2" and "3".
    for (int i = 1; i <= count; ++i) {
        const Value& record = cells[std::to_string(i)];
        BlockSp::sInitData data;
        data.Difficulty = record["Difficulty"].asInt();
        data.Suit = record["Suit"].asInt();
        data.TopicID = record["TopicID"].asInt();
        data.AnswerType = record["AnswerType"].asString();
        data.MarkNum = record["MarkNum"].asInt();
        // The same formula and arguments as for the background, so a cell with MarkNum 5 lies
        // exactly on background place 5.
        data.Pos = PlaceToPoint(data.MarkNum, kCellStep, kGridSize, kGridSize, origin);
        auto cell = addCell(*this, data, BlockSp::kAnswerCell);
        board.SetAllBlockVec(cell);
        m_answerBlockVec.push_back(cell);
        // Runs once per cell, not once per word: a word of four cells pushes its TopicID four
        // times.
        board.PushWord(data.TopicID);
    }
}

void GameScene::AddChosenWord_() {
    ModeManage& board = *ModeManage::getinstance();
    const Vec2 origin = candidateOrigin();
    // Read once, after the grid is built, so that all the buttons are dealt from the same list.
    const std::vector<std::string> dealt = board.GetRandWordVec();
    for (int j = 0; j < kCandidateCount; ++j) {
        board.PushChoseWordMenu(addCandidate(*this, j, kPanelStep, origin, dealt));
    }
}

// Every button is first reset to a free, visible state, and only then are the selected word's
// marks laid on it. Without the reset, marks of the word selected before would show through.
void GameScene::RandWordPosition() {
    ModeManage* board = ModeManage::existingInstance();
    if (!board) {
        return;
    }
    const int answer = board->GetAnswerId();
    const std::vector<std::string> words = board->GetWordManageMap(answer);
    const bool growthRoad = DataManagement::getInstance()->GetGameMode() == GAME_PVE;
    std::map<int, Handle<ChoseWordMenu>> byIndex;
    for (const Handle<ChoseWordMenu>& button : board->GetChoseWordMenu()) {
        // A button shows the character of its own index, wherever a shuffle has put it on the panel.
        const auto index = static_cast<std::size_t>(button->GetInitData().Index);
        // A list shorter than the panel leaves the remaining buttons blank: with 10 characters,
        // indexes 10 to 15 get an empty text.
        button->SetWord(index < words.size() ? words[index] : std::string());
        button->SetChoseWordColor(kFreeWhite);
        button->SetChoseMenuVisible(true);
        button->SetMenuIsRight(false);
        button->SetIsErrorWord(false);
        if (growthRoad) {
            button->RemoveCHoseRightEffect();
        }
        byIndex[button->GetInitData().Index] = button;
    }
    // The records name buttons by index, hence the byIndex map. A word without a record changes
    // nothing, and an index without a button is skipped.
    const auto eachIndexOf = [&](const AnswerRecord& record, auto&& act) {
        const auto found = record.find(answer);
        if (found == record.end()) {
            return;
        }
        for (const auto& [index, unused] : found->second) {
            if (const auto button = byIndex.find(index); button != byIndex.end()) {
                act(*button->second);
            }
        }
    };
    eachIndexOf(board->GetchooseWordManage(), [](ChoseWordMenu& button) { button.SetChoseWordColor(kUsedGreen); });
    if (!growthRoad) {
        return;
    }
    eachIndexOf(board->GetchooseWordManage_delvo(), [](ChoseWordMenu& button) {
        button.SetChoseWordColor(kUsedGreen);
        button.SetIsTouched(true);
    });
    // A candidate struck out for this word is hidden and takes no touch while the word is selected.
    eachIndexOf(board->GetchooseWordManage_kalep(), [](ChoseWordMenu& button) {
        button.SetChoseMenuVisible(false);
        button.SetMenuIsRight(true);
        button.SetIsErrorWord(true);
    });
    // Both skills are switched on first, and then those already used on this word are switched off
    // again, so the order matters. Selecting another word can therefore bring a skill back. The
    // tutorial skips the switching on.
    if (DataManagement::getInstance()->questionlist_vec.size() > 1) {
        const DataManagement& store = *DataManagement::getInstance();
        if (!store.getIsPVENewbieGuide() && m_gameUI) {
            m_gameUI->CanBeUseDaoshi3(true);
            m_gameUI->CanBeUseDaoshi2(true);
        }
        const AnswerRecord& used = board->GetDaoshiSkillManage();
        if (const auto found = used.find(answer); found != used.end() && m_gameUI) {
            for (const auto& [item, unused] : found->second) {
                if (item == kItemDelvo) {
                    m_gameUI->CanBeUseDaoshi3(false);
                } else if (item == kItemKalep) {
                    m_gameUI->CanBeUseDaoshi2(false);
                }
            }
        }
    }
}

void GameScene::AddTimoLable(const std::string& text) {
    const Vec2 centre = VisibleRect::center();
    // A fixed box, unlike the answer label: with centre.y at 960 it is 211.2 high and stands at y
    // 648.
    m_timuLabel = Label::createInBox(text, kQuestionFont, {0.715f * VisibleRect::right().x, 0.22f * centre.y},
                                     TextAlign::Left, VerticalAlign::Center);
    m_timuLabel->setColor(kFreeWhite);
    m_timuLabel->setPosition(centre.x + 7, 0.675f * centre.y);
    addChild(m_timuLabel, kLabelZ, kLabelTag);
}

void GameScene::addAnswerLabel(const std::string& text) {
    const Vec2 centre = VisibleRect::center();
    // The answer stands in the middle of the question's plate, as wide as its text.
    m_answerLabel = Label::create(text, kQuestionFont);
    m_answerLabel->setWrapWidth(0.715f * VisibleRect::right().x);
    m_answerLabel->setAlignment(TextAlign::Center, VerticalAlign::Center);
    m_answerLabel->setColor(kFreeWhite);
    m_answerLabel->setPosition(centre.x, 0.675f * centre.y - 150);
    // Starts invisible, so adding the label does not give the answer away.
    m_answerLabel->setOpacity(0);
    addChild(m_answerLabel, kLabelZ, kLabelTag);
}

void GameScene::AddTimo() {
    const Vec2 centre = VisibleRect::center();
    auto opening = Sprite::create();
    opening->setPosition(centre.x, 0.675f * centre.y);
    addChild(opening, kOpeningZ);
    std::vector<ActionHandle> steps;
    // Without an animation the sequence just lacks the flash; the removal and the call to
    // PlayTimoStart are still queued.
    if (auto flash = EffectManager::getInstance()->getAnimate(kOpeningAnimation)) {
        steps.push_back(flash);
    }
    steps.push_back(removeSelf());
    steps.push_back(callFunc([this] { PlayTimoStart(); }));
    opening->runAction(sequence(std::move(steps)));
}

void GameScene::PlayTimoStart() {
    MusicManager::getInstance()->playEffect(Sound::OpenQuestion);
    // A plate left by the last question goes first; each question opens its own.
    PlayTimoend();
    const Vec2 centre = VisibleRect::center();
    auto plate = Sprite::create(kQuestionPlate);
    plate->setPosition(centre.x, 0.675f * centre.y);
    // Zero width at full height: scaling to 1 then opens the plate sideways only.
    plate->setScale(0, 1);
    addChild(plate, kPlateZ);
    // Set after PlayTimoend has dealt with the previous plate; set earlier, the new plate would be
    // the one taken away.
    m_timubgSprite = plate;
    plate->runAction(sequence(scaleTo(kPlateOpenSeconds, 1.0f), callFunc([this] { showTimubgEffectEnd(); })));
}

} // namespace mirvo
