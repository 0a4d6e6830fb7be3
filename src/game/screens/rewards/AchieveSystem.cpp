/*
 * Builds the swiped pages of achievement badges and runs two steps of their tutorial. init sets
 * the grid's measures, then makes a scroll view with one page for every twelve badges and a row of
 * dots with a marker. The view calls back through the delegate methods: one fills a page with
 * badges, another moves the marker once a swipe ends. _builtNum runs on from page to page, so the
 * pages must be filled once each and in order. Badges on the first page also leave their screen
 * rectangles in the store.
 */
#include "game/screens/rewards/AchieveSystem.h"

#include "engine/Label.h"
#include "game/kit/BlockLayer.h"
#include "game/kit/Builders.h"
#include "game/kit/Routes.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/popups/GameCapacity.h"

#include <fmt/format.h>

#include <cmath>

namespace mirvo {
namespace {

constexpr char kTitle[] = "成 就";
constexpr char kBackground[] = "Background/AchieveBg.png";
constexpr int kRows = 4;
constexpr int kColumns = 3;
/// Large enough for the strokes of a character such as 重 to stay apart on a window of half the design's size.
constexpr float kTitleSize = 34;
constexpr float kTitleColumnShare = 0.95f;
// The layers of the screen from back to front: the dots at 5, the pages at 20, the back button at
// 21 so that no page covers it, and the guides at 100 over everything. kIconZ and kTitleZ count
// inside a page and a badge, not against these.
constexpr int kIconZ = 25;
constexpr int kTitleZ = 26;
constexpr int kViewZ = 20;
constexpr int kDotsZ = 5;
constexpr int kGuideZ = 100;
constexpr int kGuideTag = 100;
constexpr int kBackMenuZ = 21;
/// The tutorial's stage while it points at the achievements, and once the first title is worn.
constexpr int kTutorialOn = 1;

// Both guides stand right of the centre and above it: a centre of (640, 960) gives (768, 1248).
Vec2 guidePoint() {
    const Vec2 centre = VisibleRect::center();
    return {1.2f * centre.x, 1.3f * centre.y};
}

} // namespace

// The store's flags are set before init builds the pages, and the page number of 0 agrees with the
// page that CreateScorllview opens.
AchieveSystem::AchieveSystem() {
    DataManagement& data = store();
    data.setIsPveLevel(false);
    data.setIsAchieveSystem(true);
    data.setPageNum(0);
    observe(kNotificationAchieveNewbie, [this](const Value&) { haveAchieveNewbie1(); });
    observe(kNotificationAchieveNewbie2, [this](const Value&) { haveAchieveNewbie2(); });
}

AchieveSystem::~AchieveSystem() = default;

Handle<AchieveSystem> AchieveSystem::createLayer(int first, int second) {
    auto layer = std::make_shared<AchieveSystem>();
    return layer->init(first, second) ? layer : nullptr;
}

bool AchieveSystem::init(int, int) {
    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    addBlocker(*this, {.z = -1});
    addSprite(*this, kBackground, VisibleRect::center(), {.scale = kBackdropScale, .slot = {.z = 1}});
    auto frame = GameCapacity::createBigFrame(kTitle);
    frame->setPosition(0, 0);
    addChild(frame, 2);
    auto menu = addMenu(*this, {.z = kBackMenuZ});
    addButton(*menu, kBackButton, "", {0.937f * right, 0.9358f * top}, [this](MenuItem&) { removeSelf(); });
    // This must come before CreateScorllview, which divides by rows times columns; both are 0
    // until initData has run.
    initData();
    CreateScorllview();
    return true;
}

void AchieveSystem::initData() {
    _totalNum = kAchievementCount;
    _rowNum = kRows;
    _colNum = kColumns;
    _colSpace = 0.3037f * VisibleRect::right().x;
    _rowSpace = 0.1927f * VisibleRect::top().y;
    _iconScale = 1.0f;
    _curPointPic = "PublicUI/page_cur.png";
    _pointPic = "PublicUI/page_dark.png";
    _builtNum = 0;
}

Vec2 AchieveSystem::viewPosition() const {
    return {0.04715f * VisibleRect::right().x, 0.0375f * VisibleRect::top().y};
}

void AchieveSystem::CreateScorllview() {
    const int perPage = _rowNum * _colNum;
    // Rounds up, so that a last page that is not full still counts: 41 badges at 12 a page give 3
    // full pages and a fourth with 5.
    const int pages = _totalNum / perPage + (_totalNum % perPage != 0 ? 1 : 0);
    const Size pageSize{0.912f * VisibleRect::right().x, 0.849f * VisibleRect::top().y};
    auto view = GameScrollView::create();
    view->setDirection(ScrollView::Direction::Horizontal);
    _scrollView = view.get();
    view->createContainer(this, pages, pageSize);
    view->setPosition(viewPosition());
    view->setCurPage(0);
    view->setViewSize(pageSize);
    addChild(view, kViewZ);
    CreateSlidePoint(pages);
}

// Lays the badges out from the top left, row by row. The page's index is not used: the ids go on
// from where the page before stopped, and the loop ends at a full page or at the last achievement.
void AchieveSystem::scrollViewInitPage(GameScrollView&, Node& page, int) {
    const float right = VisibleRect::right().x;
    const float top = VisibleRect::top().y;
    // The centre of the first column. With a right edge of 1280 it is about 195.6, and steps of
    // _colSpace put the next two at about 584 and 973.
    const float x0 = (0.9167f * right - 750) / 6 + 125;
    const float y0 = 0.776f * top;
    float x = x0;
    float y = y0;
    int column = 0;
    const Vec2 view = viewPosition();
    for (int made = 0; made < _rowNum * _colNum && _builtNum < _totalNum; ++made) {
        if (column == _colNum) {
            x = x0;
            y -= _rowSpace;
            column = 0;
        }
        // Only the first badge of all can open the guide. The layer owns it as a child and
        // _pageGuide merely watches it, so a guide that is already gone is no trouble to
        // haveAchieveNewbie1.
        if (store()._newAchieveId == kTutorialOn && _builtNum == 0) {
            // The page lies where the view stands, so the hole that rings the first badge does too.
            auto guide = NewbieGuide::create(guidePoint());
            addChild(guide, kGuideZ, kGuideTag);
            const Vec2 hole{x - 0.0686f * right + view.x, y - 0.0521f * top + view.y};
            const Size holeSize{0.2315f * right, 0.151f * top};
            guide->MengBan(false, hole, holeSize);
            guide->CreateShouAni({hole.x + holeSize.width / 2, hole.y + holeSize.height / 2});
            guide->AddjuqingByID(ST_ACHIEVEMENT_PAGE);
            guide->SetShouzhiVisible(false);
            _pageGuide = guide;
        }
        const int id = _builtNum + 1;
        auto icon = Sprite::createWithFrame(fmt::format("AchieveMenu{}.png", id));
        icon->setPosition(x, y);
        icon->setScale(_iconScale);
        page.addChild(icon, kIconZ, id);
        _achieveSprites.push_back(icon);
        if (!getTotalNum(id)) {
            graySprite(*icon);
        }
        const Size size = icon->contentSize();
        // As wide as its column, so that a long title takes two lines at most and stays clear of the badge
        // below it.
        auto title = addLabel(*icon, getAchieveStr(id), kTitleSize, {size.width / 2, 0},
                              {.wrapWidth = kTitleColumnShare * _colSpace / _iconScale,
                               .align = TextAlign::Center,
                               .slot = {.z = kTitleZ}});
        // The height is known only once the text is wrapped, so the title gets its real place
        // here: a title of two lines sits lower than one of one line.
        title->setPosition(size.width / 2, -title->contentSize().height);
        // Ids 1 to 12 fill the first page, the only one that lies at the view's own position
        // before a swipe. For a later page this sum would not give the badge's place.
        if (id <= _rowNum * _colNum) {
            // The view hands on the touches in screen points: the rectangles stand where the badges show.
            const auto halfWidth = static_cast<float>(static_cast<int>(size.width / 2));
            const auto halfHeight = static_cast<float>(static_cast<int>(size.height / 2));
            store().setUIRect({{x - halfWidth + view.x, y - halfHeight + view.y}, {2 * halfWidth, 2 * halfHeight}}, id);
        }
        x += _colSpace;
        ++_builtNum;
        ++column;
    }
}

void AchieveSystem::CreateSlidePoint(int pages) {
    auto dots = Sprite::create();
    for (int page = 0; page < pages; ++page) {
        auto dot = Sprite::create(_pointPic);
        // All dots use one picture, so the size kept from the last one holds for the row;
        // scrollViewScrollEnd steps the marker by its width.
        _pointSize = dot->contentSize();
        dot->setPosition(_pointSize.width * static_cast<float>(page), 0);
        dots->addChild(dot);
    }
    auto marker = Sprite::create(_curPointPic);
    dots->addChild(marker);
    _curPoint = marker.get();
    dots->setContentSize({_pointSize.width * static_cast<float>(pages), _pointSize.height});
    dots->setPosition(0.5f * VisibleRect::right().x + 20, 0.126f * VisibleRect::top().y);
    _curPoint->setPosition(0, 0);
    addChild(dots, kDotsZ);
}

void AchieveSystem::scrollViewClick(Vec2, Vec2, Node*, int) {}

// The index counts from 0, as the dots do: page 2 puts the marker two dot widths from the start,
// over the third dot.
void AchieveSystem::scrollViewScrollEnd(Node*, int index) {
    _curPoint->setPosition(_pointSize.width * static_cast<float>(index), 0);
}

// The index counts from 0 while ids count from 1, so index 0 is the badge of id 1. An index
// outside the badges built so far gives null.
Node* AchieveSystem::scrollViewIcon(int index) {
    return index >= 0 && index < static_cast<int>(_achieveSprites.size())
               ? _achieveSprites[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// Outside the tutorial's first stage the guide stays as it is. Once removed, the handle is
// emptied, so a second notification does nothing.
void AchieveSystem::haveAchieveNewbie1() {
    if (store()._newAchieveId != kTutorialOn) {
        return;
    }
    if (auto guide = _pageGuide.lock()) {
        guide->removeFromParent();
        _pageGuide.reset();
    }
}

// The hole has no size here, as this guide tells its story without pointing at a badge.
void AchieveSystem::haveAchieveNewbie2() {
    auto guide = NewbieGuide::create(guidePoint());
    addChild(guide, kGuideZ);
    guide->MengBan(false, VisibleRect::center(), {0, 0});
    guide->AddjuqingByID(ST_ACHIEVEMENT_DONE);
    _doneGuide = guide;
}

void AchieveSystem::removeSelf() {
    GameScrollView::removePveListener();
    routes().openMainMenu();
}

// Pages, dots and guides are built in init alone, so a layer that has left the stage is not filled
// again; the way back is a new one from createLayer.
void AchieveSystem::onExit() {
    Layer::onExit();
    removeAllChildren();
}

} // namespace mirvo
