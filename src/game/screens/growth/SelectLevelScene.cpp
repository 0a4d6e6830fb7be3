/*
 * Lays out one school's levels as pages of boxes and marks how far the player has got. The
 * constructor takes the progress from the data store, `init` builds the screen and reads the level
 * count, and `CreateScorllview` passes this object to the scroll view as its delegate.
 * `scrollViewInitPage` fills a page from a running box counter, so pages must be set up once each
 * and in ascending order. One flat index, counted over the pages, gives a box its place in
 * `m_boxes`, its tag and its level id.
 */
#include "game/screens/growth/SelectLevelScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/growth/GrowUpScene.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kBox[] = "GrowUpScene/levelbox1.png";
constexpr char kLock[] = "GrowUpScene/lock.png";
constexpr char kLitStar[] = "GrowUpScene/agnxingxing.png";
constexpr char kDarkStar[] = "GrowUpScene/anxingxing.png";
constexpr char kDot[] = "PublicUI/page_dark.png";
constexpr char kCurrentDot[] = "PublicUI/page_cur.png";
constexpr int kRows = 5;
constexpr int kColumns = 4;
constexpr int kPerPage = kRows * kColumns;
constexpr float kColumnStep = 235;
constexpr float kRowStep = 275;
// The pages lie over the backdrop (1), the frame (2) and the dots (5), and under the back button's
// menu (21).
constexpr int kViewZ = 20;
/// The pages' left edge, of the screen's width.
constexpr float kViewX = 0.04715f;
/// Over the pages, so that its shop buttons take their taps before the pages do.
constexpr int kMoneyBarZ = 22;
constexpr int kGuideZ = 100;
constexpr Size kGuideHole{150, 150};
constexpr int kOnBoxZ = 11;
constexpr int kBoxZ = 25;

/// The star places on a box, as fractions of its size and of the star's.
struct StarPlace {
    float x;         ///< of the box's width
    float starX;     ///< of the star's width, added
    float yOfWidth;  ///< of the box's width (places 1 and 3)
    float yOfHeight; ///< of the box's height (the others)
    float starY;     ///< of the star's height, added
    float rotation;
};
// Entry 0 is blank so that places count from 1. Places 1, 2 and 3 are left, middle and right; 4
// and 5 are a tilted pair that stands in for 2 when four stars are shown.
constexpr StarPlace kStarPlaces[6] = {
    {},
    {0.0309f, 0.5f, 0.0309f, 0, 0.5f, 0},
    {0.5f, 0, 0, 0.0881f, 0.5f, 0},
    {0.9691f, -0.5f, 0.0309f, 0, 0.5f, 0},
    {0.3827f, 0, 0, 0.0881f, 0.5f, -30},
    {0.6173f, 0, 0, 0.0881f, 0.5f, 30},
};

// The share of the star's own width keeps the outer stars inside the box. On a box 200 wide with a
// star 40 wide, place 1 gives x = 6.18 + 20 = 26.18 and place 3 gives 193.82 - 20 = 173.82, both
// 73.82 from the middle.
void addStar(Sprite& box, int place, bool lit) {
    auto star = Sprite::create(lit ? kLitStar : kDarkStar);
    const Size size = box.contentSize();
    const Size own = star->contentSize();
    const StarPlace& at = kStarPlaces[place];
    star->setPosition(at.x * size.width + at.starX * own.width,
                      at.yOfWidth * size.width + at.yOfHeight * size.height + at.starY * own.height);
    star->setRotation(at.rotation);
    box.addChild(star, kOnBoxZ);
}

} // namespace

SelectLevelScene::SelectLevelScene() {
    DataManagement& store = *DataManagement::getInstance();
    store.setIsPveLevel(true);
    store.setIsAchieveSystem(false);
    store.setPageNum(0);
    // The progress is read once, here. A level passed later shows only on a newly created screen.
    m_passedCount = static_cast<int>(store.getUserInfo()._OwnInformation.m_mapPveLevel.size());
}

SelectLevelScene::~SelectLevelScene() = default;

Handle<SelectLevelScene> SelectLevelScene::createLayer(int school) {
    auto pages = std::make_shared<SelectLevelScene>();
    return pages->init(school) ? pages : nullptr;
}

Handle<Scene> SelectLevelScene::createScene(int school) {
    return Scene::containing(createLayer(school));
}

// `m_school` and `m_levelCount` must be set before `CreateScorllview`, because filling the pages
// uses the school for the star lookup and the count as the end of the boxes.
bool SelectLevelScene::init(int school) {
    m_school = school;
    const Vec2 centre = VisibleRect::center();
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    addSprite(*this, kBackground, centre, {.scale = kBackdropScale, .slot = {.z = 1}});
    auto frame = GameCapacity::createBigFrame(schoolName(school));
    frame->setPosition(0, 0);
    addChild(frame, 2);
    auto bar = MoneyBar::create();
    bar->setPosition(0, 0.85f * height);
    addChild(bar, kMoneyBarZ);
    auto back = addMenu(*this, {.z = 21});
    addButton(*back, kBackButton, "", {0.937f * width, 0.9358f * height}, [this](MenuItem& item) { removeSelf(item); });
    m_levelCount = DataManagement::getInstance()->GetTimuSize();
    CreateScorllview();
    return true;
}

void SelectLevelScene::CreateScorllview() {
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;
    // Rounds up, and keeps one page even for no levels: 45 levels give 2 + 1 = 3 pages, 40 give 2,
    // and 0 give 1.
    const int pages = m_levelCount / kPerPage + (m_levelCount % kPerPage != 0 || m_levelCount == 0 ? 1 : 0);
    const Size pageSize{0.912f * width, 0.849f * height};
    m_scrollView = GameScrollView::create();
    m_scrollView->setDirection(ScrollView::Direction::Horizontal);
    m_scrollView->createContainer(this, pages, pageSize);
    m_scrollView->setPosition(kViewX * width, 0.0375f * height);
    m_scrollView->setCurPage(0);
    m_scrollView->setViewSize(pageSize);
    addChild(m_scrollView, kViewZ);
    CreateSlidePoint(pages);
}

// There is at least one page, so the loop sets `m_dotSize`, which the marker's steps and the row's
// width depend on.
void SelectLevelScene::CreateSlidePoint(int pageCount) {
    auto dots = Node::create();
    for (int page = 0; page < pageCount; ++page) {
        auto dot = Sprite::create(kDot);
        m_dotSize = dot->contentSize();
        dot->setPosition(m_dotSize.width * static_cast<float>(page), 0);
        dots->addChild(dot);
    }
    m_pageMarker = Sprite::create(kCurrentDot);
    m_pageMarker->setPosition(0, 0);
    // The marker is a child of the same row as the dots, so page times dot width puts it exactly
    // on a dot; z 1 draws it over that dot.
    dots->addChild(m_pageMarker, 1);
    dots->setContentSize({m_dotSize.width * static_cast<float>(pageCount), m_dotSize.height});
    dots->setPosition(0.5f * VisibleRect::right().x + 20, 0.126f * VisibleRect::top().y);
    addChild(dots, 5);
}

void SelectLevelScene::scrollViewInitPage(GameScrollView&, Node& page, int index) {
    const float width = VisibleRect::right().x;
    // The first column, placed so that the four columns stand in the middle of the screen.
    const float x0 = width / 2 - kViewX * width - 1.5f * kColumnStep;
    const float y0 = 0.7343f * VisibleRect::top().y;
    DataManagement& store = *DataManagement::getInstance();
    // The tutorial's hole rings the first box as it shows on screen, the pages' offset included; one guide is
    // enough, however many pages there are.
    if (store.getIsPVENewbieGuide() && index == 0) {
        auto guide = NewbieGuide::create({x0 + 50, y0 + 70});
        addChild(guide, kGuideZ);
        guide->MengBan(true, {x0 - 25, y0 - 5}, kGuideHole);
        guide->CreateShouAni({x0 + 50, y0 + 70});
    }
    // The counter carries on from the page before, and the second test leaves the last page short:
    // with 45 levels the third page gets 5 boxes.
    for (int slot = 0; slot < kPerPage && m_boxCounter < m_levelCount; ++slot) {
        const int k = m_boxCounter;
        const int column = slot % kColumns;
        const int row = slot / kColumns;
        // Slots run left to right and then down. Slot 7 is column 3, row 1, so it stands 705 right
        // of and 275 below the first box.
        const Vec2 at{x0 + kColumnStep * static_cast<float>(column), y0 - kRowStep * static_cast<float>(row)};
        auto box = Sprite::create(kBox);
        box->setPosition(at);
        page.addChild(box, kBoxZ, kBoxTagBase + k);
        m_boxes.push_back(box);
        const Size size = box->contentSize();
        // `PvePassLevel` is the offset of this school's first level in the overall progress. With
        // an offset of 20 and 22 levels passed, k = 0 and 1 are passed, k = 2 is open with three
        // dark stars, and k = 3 and up are locked.
        if (m_passedCount < store.PvePassLevel + k) {
            addSprite(*box, kLock, {size.width / 2, size.height / 2}, {.slot = {.z = kOnBoxZ}});
        } else {
            addLabel(*box, std::to_string(k + 1), 0.0648f * width, {0.5f * size.width, 0.6038f * size.height},
                     {.face = FontFace::Display, .slot = {.z = kOnBoxZ}});
            const bool passed = store.PvePassLevel + k < m_passedCount;
            // Level ids count from 1 within a school, hence k + 1 where the box index is k.
            showStar(*box, passed ? starsOf(m_school * kSchoolBase + k + 1) : 0);
        }
        // Only the first twenty boxes, those of the first page, have their rectangles stored,
        // under the keys 1 to 20.
        if (k + 1 <= kPerPage) {
            store.setUIRect({{at.x - 25, at.y}, size}, k + 1);
        }
        ++m_boxCounter;
    }
}

// Up to three stars light the places from the left, so 2 lights places 1 and 2 and leaves 3 dark.
// Four swap the middle place for the tilted pair, with no dark star, and any other number draws
// nothing.
void SelectLevelScene::showStar(Sprite& box, int stars) {
    switch (stars) {
    case 0:
    case 1:
    case 2:
    case 3:
        for (int place = 1; place <= 3; ++place) {
            addStar(box, place, place <= stars);
        }
        break;
    case 4:
        for (const int place : {1, 4, 5, 3}) {
            addStar(box, place, true);
        }
        break;
    default:
        break;
    }
}

void SelectLevelScene::scrollViewClick(Vec2, Vec2, Node*, int) {}

void SelectLevelScene::scrollViewScrollEnd(Node*, int index) {
    // The marker is made after the scroll view has been set up, so a callback during that set-up
    // finds none yet.
    if (m_pageMarker) {
        m_pageMarker->setPosition(m_dotSize.width * static_cast<float>(index), 0);
    }
}

// `index` counts over the pages, not within one; out of range gives null. The pointer is borrowed,
// and `m_boxes` keeps the sprite alive.
Node* SelectLevelScene::scrollViewIcon(int index) {
    return index >= 0 && index < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<std::size_t>(index)].get()
                                                                  : nullptr;
}

void SelectLevelScene::removeSelf(MenuItem&) {
    GameScrollView::removePveListener();
    Director::getInstance()->replaceScene(GrowUpScene::createScene());
}

void SelectLevelScene::onExit() {
    Layer::onExit();
    // This takes the boxes off the screen, but `m_boxes` and `m_scrollView` hold their handles
    // until this object is destroyed.
    removeAllChildren();
}

} // namespace mirvo
