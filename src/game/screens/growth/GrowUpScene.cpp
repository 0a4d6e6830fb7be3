/*
 * Builds the growth road's map and answers its taps. The tutorial's guide, when its flag is set,
 * goes in first, then the backdrop, the money bar and the buttons. The school number ties the
 * parts together: it picks the place, the picture and the label, and travels as the button's tag
 * to one shared callback. That callback writes the chosen school into the data store before it
 * opens the level pages.
 */
#include "game/screens/growth/GrowUpScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/MoneyBar.h"
#include "game/kit/Routes.h"
#include "game/kit/SpriteHelpers.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/growth/GrowthRoad.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/popups/GameCapacity.h"

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg2.png";
constexpr char kHeader[] = "MainMenuScene/MainMenuScenediban.png";
constexpr char kTitle[] = "Game/growup.png";
constexpr char kBack[] = "PublicUI/go_back.png";
constexpr float kFrameScale = 1.05f;
constexpr float kLabelSize = 35;
constexpr float kPressedScale = 0.9f;
constexpr int kGuideZ = 100;
constexpr Size kGuideHole{220, 220};

enum class Column { Left, Centre, Right };

/// The schools' places: a column and a row, in row steps above (or below) the map's middle.
struct SchoolPlace {
    Column column;
    float row;
};
// In school order, so that school n stands at index n - 1: three full rows of three, then school
// 10 alone under the middle column.
constexpr SchoolPlace kPlaces[kSchools] = {
    {Column::Left, 1.5f},   {Column::Centre, 1.5f},  {Column::Right, 1.5f}, {Column::Left, 0.5f},
    {Column::Centre, 0.5f}, {Column::Right, 0.5f},   {Column::Left, -0.5f}, {Column::Centre, -0.5f},
    {Column::Right, -0.5f}, {Column::Centre, -1.5f},
};

std::string schoolPicture(int school) {
    return "GrowUpScene/school_" + std::to_string(school) + ".png";
}

} // namespace

GrowUpScene::GrowUpScene()
    : m_columnStep(0.22f * VisibleRect::right().x + 0.037f * VisibleRect::right().x),
      m_rowStep(0.121f * VisibleRect::top().y + 0.034f * VisibleRect::top().y),
      m_shiftDown(0.0208f * VisibleRect::top().y) {}

Handle<Scene> GrowUpScene::createScene() {
    return Scene::containing(create());
}

Handle<GrowUpScene> GrowUpScene::create() {
    auto map = std::make_shared<GrowUpScene>();
    return map->init() ? map : nullptr;
}

// With a visible area from 0 to 1000 both ways, the centre is (500, 500), the steps are 257 and
// 155 and the shift is 20.8. School 1, one column left and 1.5 rows up, then lands at about (243,
// 711.7). A number outside 1 to 10 gets the centre, which also keeps the table's index in range.
Vec2 GrowUpScene::getSchoolPos(int school) const {
    const Vec2 centre = VisibleRect::center();
    if (school < 1 || school > kSchools) {
        return centre;
    }
    const SchoolPlace& place = kPlaces[school - 1];
    const float x = place.column == Column::Left    ? centre.x - m_columnStep
                    : place.column == Column::Right ? centre.x + m_columnStep
                                                    : centre.x;
    return {x, centre.y - m_shiftDown + place.row * m_rowStep};
}

std::string GrowUpScene::getSchoolLabel(int school) {
    const std::string name = schoolName(school);
    return name.empty() ? " " : name;
}

bool GrowUpScene::init() {
    const Vec2 centre = VisibleRect::center();
    const float top = VisibleRect::top().y;
    if (DataManagement::getInstance()->getIsPVENewbieGuide()) {
        const Vec2 first = getSchoolPos(1);
        auto guide = NewbieGuide::create(first);
        addChild(guide, kGuideZ);
        guide->AddjuqingByID(ST_GROWTH_ROAD_MAP);
        // The hole is given by its corner, half its size from the school's centre: for a centre at
        // (300, 700) that is (190, 590).
        guide->MengBan(true, first - Vec2{kGuideHole.width / 2, kGuideHole.height / 2}, kGuideHole);
        guide->CreateShouAni(first);
        // The map's story shows the finger when it ends.
        guide->SetShouzhiVisible(false);
    }
    addSprite(*this, kBackground, centre, {.scale = kBackdropScale});
    addSprite(*this, kHeader, {centre.x, 0.95f * top}, {.slot = {.z = 1}});
    addSprite(*this, kTitle, {0.87f * VisibleRect::rightTop().x, 0.95f * top}, {.slot = {.z = 1}});
    auto bar = MoneyBar::MainMenuMoneyBar();
    bar->setPosition(0, 0.87f * top);
    addChild(bar, 2);
    auto frame = GameCapacity::createMidFrame();
    frame->setPosition(-30, -110);
    frame->setScale(kFrameScale);
    addChild(frame, 1);
    addButton();
    return true;
}

void GrowUpScene::addButton() {
    const Vec2 centre = VisibleRect::center();
    auto backMenu = addMenu(*this, {.z = 1});
    // Qualified, because the member of the same name hides the free function inside the class.
    mirvo::addButton(*backMenu, kBack, "", {0.2f * centre.x, 0.95f * VisibleRect::top().y},
                     [this](MenuItem& item) { CallButoon(item); }, {.slot = {.tag = kBackTag}});

    auto schools = addMenu(*this, {.z = 5});
    for (int school = 1; school <= kSchools; ++school) {
        auto normal = Sprite::create(schoolPicture(school));
        auto pressed = Sprite::create(schoolPicture(school));
        if (!isSchoolOpen(school)) {
            graySprite(*normal);
            graySprite(*pressed);
        }
        pressed->setScale(kPressedScale);
        // Grey schools keep their callback: the refusal is made there.
        auto button = MenuItemSprite::create(normal, pressed, [this](MenuItem& item) { CallButoon(item); });
        const Vec2 at = getSchoolPos(school);
        button->setPosition(at);
        schools->addItem(button, 0, school);
        auto label = addLabel(*this, getSchoolLabel(school), kLabelSize, at, {.slot = {.z = 5}});
        // The label's height is known only once it exists, so it is made at the button's centre
        // and then lowered. A button 200 high with a label 40 high puts it 140 below the centre.
        const float drop = button->contentSize().height / 2 + label->contentSize().height;
        label->setPosition(at.x, at.y - drop);
    }
}

void GrowUpScene::CallButoon(MenuItem& button) {
    const int tag = button.tag();
    if (tag == kBackTag) {
        routes().openMainMenu();
        return;
    }
    // The range is checked apart from isSchoolOpen, which accepts any number once the whole road
    // is passed.
    if (tag < 1 || tag > kSchools || !isSchoolOpen(tag)) {
        return;
    }
    DataManagement& store = *DataManagement::getInstance();
    // School 3 gives 30000, so its fourth level has the id 30004. The base and the level count are
    // set before the pages are created.
    store._pveLevelBase = tag * kSchoolBase;
    store.setTotalTimuSize(tag);
    Director::getInstance()->replaceScene(SelectLevelScene::createScene(tag));
}

} // namespace mirvo
