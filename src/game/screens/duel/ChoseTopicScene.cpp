/*
 * Shows the duel topics as a table whose rows are built and answer taps according to
 * DataManagement::_matchKind. In a random match a tap goes through toggleRow, which reloads the
 * table with one taller row, and the buttons of that row's panel come back through ButtonEnd. With
 * a chosen opponent a tap goes straight to challengeOnTopic. Both ways of starting a duel check
 * the stamina first, and reset the duel state before the request goes out and the matching scene
 * replaces this one.
 */
#include "game/screens/duel/ChoseTopicScene.h"

#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/Routes.h"
#include "game/kit/TabbedList.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/duel/MatchPlayerScene.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr int kMatchAtRandom = 1;
constexpr int kMatchPlayer = 2;
constexpr int kMatchRobot = 4;

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kTitleBar[] = "MainMenuScene/MainMenuScenediban.png";
constexpr char kTitle[] = "Game/pvptile.png";
constexpr char kRowFrame[] = "RankingList/kuang_xiao.png";
constexpr char kPanelBackground[] = "Game/pkmenubg.png";
constexpr char kQuickStartButton[] = "Game/anniu.png";
constexpr char kChallengeButton[] = "Game/anniu_hong.png";
constexpr int kRowZ = 3;
constexpr int kPanelZ = 4;
constexpr ButtonStyle kPanelButton{.fontSize = 35, .pressedFontSize = 31};
/// The open row is wider, and its panel lies in the added height, under the frame.
constexpr float kOpenRowWidth = 590;
/// The room for the wisdom right of its caption, as a share of the row's width, so that ten digits stay on the row.
constexpr float kWisdomRoom = 0.18f;

} // namespace

Handle<ChoseTopicScene> ChoseTopicScene::create() {
    auto layer = std::make_shared<ChoseTopicScene>();
    return layer->init() ? layer : nullptr;
}

Handle<Scene> ChoseTopicScene::createScene() {
    return Scene::containing(create());
}

bool ChoseTopicScene::init() {
    // Sizes, selection and topics have to be ready before initDisplay, whose reloadData already
    // needs the row count and heights.
    _rowSize = {VisibleRect::rightTop().x, 0.21f * VisibleRect::center().y};
    _expandedRowSize = _rowSize;
    _selectedRow = -1;
    _expandShift = 0;
    _topics = readDuelTopics();

    const float top = VisibleRect::top().y;
    auto menu = addMenu(*this, {.z = 4});
    // This button has a handler of its own and never reaches ButtonEnd, where its tag, 200, would
    // mean challenging a friend.
    addButton(*menu, "PublicUI/go_back.png", "", {0.2f * VisibleRect::center().x, 0.95f * top},
              [](MenuItem&) { routes().openMainMenu(); }, {.slot = {.tag = kBackTag}});
    initDisplay();
    return true;
}

void ChoseTopicScene::initDisplay() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    addSprite(*this, kBackground, centre, {.scale = kBackdropScale, .slot = {.z = -10}});
    addSprite(*this, kTitleBar, {centre.x, 0.95f * top}, {.slot = {.z = -1}});
    addSprite(*this, kTitle, {0.87f * VisibleRect::rightTop().x, 0.95f * top}, {.slot = {.z = 1}});

    _tableView = TableView::create(this, {VisibleRect::rightBottom().x, 0.73f * top});
    _tableView->setDirection(ScrollView::Direction::Vertical);
    _tableView->setTableDelegate(this);
    _tableView->setAnchorPoint({0, 0});
    _tableView->setPosition(70, 0.15f * centre.y);
    addChild(_tableView, 2);
    _tableView->reloadData();

    if (auto bar = MoneyBar::MainMenuMoneyBar()) {
        bar->setPosition(0, 0.85f * top);
        addChild(bar, 1);
    }
}

int ChoseTopicScene::numberOfCells(TableView&) {
    return static_cast<int>(_topics.size());
}

Size ChoseTopicScene::cellSize(TableView&, int index) {
    // Both sizes are equal until a row is first opened; from then on the open row alone takes the
    // taller one.
    return index == _selectedRow ? _expandedRowSize : _rowSize;
}

Handle<TableViewCell> ChoseTopicScene::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    switch (DataManagement::getInstance()->_matchKind) {
    case kMatchAtRandom:
        CreateCellView(*cell, index);
        break;
    case kMatchPlayer:
    case kMatchRobot:
        CreateCellView_1(*cell, index);
        break;
    default:
        break; // no way on from here: the row stays empty
    }
    return cell;
}

void ChoseTopicScene::CreateCellView(TableViewCell& cell, int index) {
    // The panel lies in the lower part of the row, so it is built just for the selected row, the
    // one whose height has room for it.
    if (index == _selectedRow) {
        addPanel(cell);
    }
    addTopicFrame(cell, index, cellSize(*_tableView, index).height);
}

void ChoseTopicScene::CreateCellView_1(TableViewCell& cell, int index) {
    addTopicFrame(cell, index, cellSize(*_tableView, index).height);
}

void ChoseTopicScene::addTopicFrame(TableViewCell& cell, int index, float rowHeight) {
    const DuelTopic& topic = _topics.at(static_cast<std::size_t>(index));
    // Hung by its top left corner from the row's top edge, the frame stays at the top when the row
    // grows. All the added height appears below it, where the panel goes.
    auto frame = addSprite(cell, kRowFrame, {0, rowHeight}, {.anchor = {0, 1}, .slot = {.z = kRowZ}});
    const Size size = frame->contentSize();
    addLabel(*frame, topic.name, 50, {0.38f * size.width, 0.65f * size.height},
             {.align = TextAlign::Center, .slot = {.z = kRowZ}});
    addLabel(*frame, topic.info, 30, {0.38f * size.width, 0.30f * size.height}, {.slot = {.z = kRowZ}});
    addLabel(*frame, "智慧值:", 40, {0.63f * size.width, 0.6f * size.height}, {.anchor = {0, 1}, .slot = {.z = kRowZ}});
    // A topic never played counts from 0, and is known as such from now on.
    const std::int64_t wisdom = DataManagement::getInstance()->m_mapTopicNum[topic.type];
    addLabel(*frame, fmt::format("{}", wisdom), 40, {0.8f * size.width, 0.6f * size.height},
             {.anchor = {0, 1}, .fitWidth = kWisdomRoom * size.width, .slot = {.z = kRowZ}});
}

void ChoseTopicScene::addPanel(TableViewCell& cell) {
    // The panel is laid out on the frame's size, which the row picture gives.
    const Size frame = Sprite::create(kRowFrame)->contentSize();
    // _expandedRowSize has to hold the open height by now, which toggleRow sees to by setting it
    // before the reload.
    const float y = openRowStripY(_expandedRowSize.height);
    addSprite(cell, kPanelBackground, {0.639f * frame.width, y}, {.slot = {.z = kPanelZ}});
    auto menu = addMenu(cell, {.z = kPanelZ});
    const auto press = [this](MenuItem& item) { ButtonEnd(item); };
    const Size catcher{0.8639f * VisibleRect::right().x, 0.0531f * VisibleRect::top().y};
    // The catcher is centred on the strip, hence half its size is taken off each coordinate. Its
    // tag has no case in ButtonEnd, so a tap on it does nothing there.
    addHotspot(*menu, {{0.5f * frame.width - catcher.width / 2, y - catcher.height / 2}, catcher}, press,
               {.tag = kCatcherTag});
    addButton(*menu, kQuickStartButton, "快速开始", {0.52f * frame.width, y}, press,
              {.fontSize = kPanelButton.fontSize,
               .pressedFontSize = kPanelButton.pressedFontSize,
               .slot = {.tag = kQuickStartTag}});
    addButton(*menu, kChallengeButton, "挑战好友", {0.82f * frame.width, y}, press,
              {.fontSize = kPanelButton.fontSize,
               .pressedFontSize = kPanelButton.pressedFontSize,
               .slot = {.tag = kChallengeFriendTag}});
}

void ChoseTopicScene::cellTouched(TableView&, TableViewCell& cell) {
    const int index = cell.index();
    if (index < 0 || index >= numberOfCells(*_tableView)) {
        return;
    }
    const int kind = DataManagement::getInstance()->_matchKind;
    if (kind == kMatchPlayer || kind == kMatchRobot) {
        challengeOnTopic(index);
    } else {
        toggleRow(index);
    }
}

void ChoseTopicScene::challengeOnTopic(int index) {
    if (!checkStamina(*this)) {
        return;
    }
    DataManagement& store = *DataManagement::getInstance();
    _selectedRow = index;
    const int topic = _topics.at(static_cast<std::size_t>(index)).type;
    store._topicType = topic;
    store.SetGameMode(GAME_PVP);
    const int opponent = store._userData._OpponentInformation._accid;
    // Id 0 means no opponent here: nothing is reset, counted or sent, and the list stays on
    // screen, with topic and mode already stored.
    if (opponent == 0) {
        return;
    }
    // Only a rematch against a robot, kind 4, keeps the robot through the reset; a duel against a
    // person resets without it.
    resetDuelState(store._matchKind == kMatchRobot ? KeepRobot::Yes : KeepRobot::No);
    store.LookForTask(TASK_PVP_TOPIC, topic);
    store._challengeEnemyId = opponent;
    sendChallenge(opponent, topic);
    openScene(MatchPlayerScene::createScene());
}

void ChoseTopicScene::toggleRow(int index) {
    // Copied first, because a scroll report during the reload would overwrite _lastOffsetY through
    // scrollViewDidScroll.
    const float offsetBefore = _lastOffsetY;
    if (index == _selectedRow) {
        _selectedRow = -1;
    } else {
        _selectedRow = index;
        _expandedRowSize = {kOpenRowWidth, openRowHeight(_rowSize.height)};
    }
    _tableView->reloadData();
    // _expandedRowSize keeps the open height when the row closes, so the growth to give back is
    // the same as when it opened. With closed rows of 120 and an open row of 198 it is 78 both
    // ways.
    const float growth = _expandedRowSize.height - _rowSize.height;
    _tableView->setContentOffset({0, offsetKeepingRowsAbove(_selectedRow >= 0, offsetBefore, growth, _expandShift)});
}

void ChoseTopicScene::scrollViewDidScroll(ScrollView& view) {
    _lastOffsetY = view.contentOffset().y;
}

void ChoseTopicScene::ButtonEnd(MenuItem& sender) {
    // The handlers index _topics by the selected row, so without an open row nothing may go
    // further.
    if (_selectedRow < 0 || _selectedRow >= numberOfCells(*_tableView)) {
        return;
    }
    DataManagement& store = *DataManagement::getInstance();
    switch (sender.tag()) {
    case kChallengeFriendTag:
        store._topicType = _topics.at(static_cast<std::size_t>(_selectedRow)).type;
        store._matchKind = kMatchAtRandom;
        // Without a friends page the scene stays, with topic and kind already stored.
        if (auto friends = routes().friendsPage()) {
            openScene(Scene::containing(std::move(friends)));
        }
        break;
    case kQuickStartTag:
        quickStart();
        break;
    default:
        break;
    }
}

void ChoseTopicScene::quickStart() {
    if (!checkStamina(*this)) {
        return;
    }
    DataManagement& store = *DataManagement::getInstance();
    // The topic is not stored here because sendStartMatch does that itself, unlike sendChallenge,
    // which relies on its caller.
    const int topic = _topics.at(static_cast<std::size_t>(_selectedRow)).type;
    store.SetGameMode(GAME_PVP);
    resetDuelState();
    store.LookForTask(TASK_PVP_TOPIC, topic);
    sendStartMatch(topic);
    openScene(MatchPlayerScene::createScene());
}

} // namespace mirvo
