/*
 * Builds a still of a solved duel question in one pass. createImage() stores the request, then
 * InitImageData() turns its question number into an id in m_question and adds the parts one after
 * another. The order counts: the grid and the question text both read m_question, and addPVPGrid()
 * hands the duel's questions to the ModeManage board before AddChosenWord_() asks that board for
 * its characters. Data store and board are shared singletons, so building a picture also changes
 * state outside it.
 */
#include "game/screens/play/JieSuanImage.h"

#include "engine/Actions.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/BoardLayout.h"
#include "game/screens/play/GameTimer.h"
#include "game/screens/play/GameUI.h"

#include <string>
#include <vector>

namespace mirvo {
namespace {

constexpr char kQuestionPlate[] = "AnswerModeScene/ams_center.png";
constexpr float kPlateOpenSeconds = 0.25f;
constexpr float kQuestionFont = 50;
constexpr int kLabelZ = 10;
constexpr int kLabelTag = 100;
constexpr int kTimerZ = 20;
/// A question id is two digits of category, its bank, then three of group and four of serial.
constexpr int kBankDivisor = 10'000'000;

} // namespace

Handle<JieSuanImage> JieSuanImage::createImage(sInitData data) {
    auto picture = std::make_shared<JieSuanImage>();
    if (!picture->init()) {
        return nullptr;
    }
    picture->m_initData = data;
    picture->InitImageData(data);
    return picture;
}

bool JieSuanImage::init() {
    return true;
}

// The parent holds a shared handle to the picture, so if that was the last one the object is gone
// when this returns.
void JieSuanImage::RemoveJieSuanImage() {
    removeFromParent();
}

void JieSuanImage::InitImageData(const sInitData& data) {
    DataManagement& store = *DataManagement::getInstance();
    // Set before any part is built, and left in place when the picture is removed.
    store.SetGameMode(GAME_PVP);
    const std::vector<int>& questions = store._enterGameQuestionVec;
    // A TopicNum of 0 would wrap to a huge index here, so the next line tests TopicNum itself
    // before it trusts the position. In a list of seven, 7 gives index 6 and is found, while 8
    // gives index 7 and falls back to id 0.
    const auto position = static_cast<std::size_t>(data.TopicNum - 1);
    m_question = data.TopicNum >= 1 && position < questions.size() ? questions[position] : 0;
    // This has to come before the first getinstance() call below, while it can still be seen
    // whether a board exists. An existing board or a loaded question list keeps its topic.
    // Otherwise the bank comes from the id: 120030004 / 10'000'000 is 12.
    if (!ModeManage::existingInstance() && store.questionlist_vec.empty()) {
        // A board made for the picture reads the bank of the duel's topic.
        store._topicType = m_question / kBankDivisor;
    }
    AddTimer();
    CreateGameUi();
    AddTimo();
    addPVPGrid("gamedata/topicCategories10/SmallGroups1.plist", "990010001");
    AddChosenWord_();
    AddTimoLable(ModeManage::getinstance()->GetQuestionFormXml(m_question));
}

void JieSuanImage::AddTimer() {
    m_gameTimer = GameTimer::createTimer(10);
    m_gameTimer->setPosition(0.94f * VisibleRect::center().x, 0.95f * VisibleRect::top().y);
    // The head-up display comes after the clock; the digits stand above its clock plate all the same.
    addChild(m_gameTimer, kTimerZ);
}

void JieSuanImage::CreateGameUi() {
    m_gameUI = GameUI::create();
    addChild(m_gameUI);
}

void JieSuanImage::AddTimo() {
    auto plate = Sprite::create(kQuestionPlate);
    plate->setPosition(VisibleRect::center().x, 0.675f * VisibleRect::center().y);
    // With no width but full height, the plate unfolds sideways from its middle.
    plate->setScale(0, 1);
    addChild(plate, 1);
    plate->runAction(scaleTo(kPlateOpenSeconds, 1.0f));
}

// Both arguments are ignored; the grid follows from m_question alone.
void JieSuanImage::addPVPGrid(const std::string&, const std::string&) {
    ModeManage& board = *ModeManage::getinstance();
    for (const int id : DataManagement::getInstance()->_enterGameQuestionVec) {
        board.PushbackWord(id);
    }
    const std::string answer = board.GetAnswerFormXml(m_question);
    board.SetHang(kPanelRows);
    board.SetLie(kPanelColumns);

    // The picture's chain holds exactly its own answer cells.
    board.GetChosenBlockVec().clear();
    addOneAnswerCells(*this, board, m_question, Countstrlength(answer));
    std::vector<std::string> characters;
    Jiezi(answer, characters);
    const CellList& chain = board.GetChosenBlockVec();
    // Stops at the shorter of the two lists, so with four cells and three characters the fourth
    // cell stays as it was dealt.
    for (std::size_t k = 0; k < chain.size() && k < characters.size(); ++k) {
        chain[k]->SetWord(characters[k]);
        chain[k]->SetIsRight(true);
        chain[k]->StopUpdate();
        chain[k]->BlockSetColor(kSolvedGreen);
    }
}

void JieSuanImage::AddChosenWord_() {
    const std::vector<std::string> dealt = ModeManage::getinstance()->GetRandWordVec();
    // Both coordinates derive from the horizontal centre, so the candidates keep their height
    // above the bottom when only the screen's height changes.
    const Vec2 origin{0.22f * VisibleRect::center().x, 0.79f * VisibleRect::center().x};
    for (int i = 0; i < kCandidateCount; ++i) {
        auto button = addCandidate(*this, i, kPictureStep, origin, dealt);
        button->SetIsTouched(true);
        // A still picture shows its candidates as they stand once turned over.
        button->picture().setTexture(kLightCellPicture);
        button->GetWord().setVisible(true);
    }
}

// The label is a child of the picture and not of the plate, so the plate's opening does not
// stretch the text; its higher z keeps it in front.
void JieSuanImage::AddTimoLable(const std::string& text) {
    const Vec2 centre = VisibleRect::center();
    m_timuLabel = Label::createInBox(text, kQuestionFont, {0.78f * VisibleRect::right().x, 0.22f * centre.y},
                                     TextAlign::Left, VerticalAlign::Center);
    m_timuLabel->setColor(kFreeWhite);
    m_timuLabel->setPosition(centre.x + 7, 0.675f * centre.y);
    addChild(m_timuLabel, kLabelZ, kLabelTag);
}

} // namespace mirvo
