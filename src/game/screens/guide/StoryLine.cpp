#include "game/screens/guide/StoryLine.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"

namespace mirvo {
namespace {

constexpr char kInnerPanel[] = "PublicUI/frame_mask.png";
constexpr char kFrame[] = "PublicUI/frame_big.png";
constexpr char kOrnamentDown[] = "PublicUI/frame_down.png";
constexpr char kOrnamentUp[] = "PublicUI/frame_up.png";

// The speakers' figures.
constexpr char kModelChild[] = "PublicUI/womanplayerall/beirenjiadehaiwoman.png";
constexpr char kMum[] = "PublicUI/womanplayerall/mama.png";
constexpr char kGrownGirl[] = "PublicUI/womanplayerall/womanplayerall11.png";
constexpr char kPlayerBoy[] = "PublicUI/manplayerall/manplayerall1.png";
constexpr char kPlayerGirl[] = "PublicUI/womanplayerall/womanplayerall1.png";

constexpr int kSpeakerPlayer = 1;
constexpr int kSpeakerModelChild = 2;
constexpr int kSpeakerMum = 3;

// Where the figure and the text sit on the frame, as shares of its size: a speaker on the left has the text on
// the right, and the other way round.
constexpr Vec2 kFigureLeft{0.11f, 0.79f};
constexpr Vec2 kFigureRight{0.89f, 0.79f};
constexpr Vec2 kTextRight{0.6f, 0.3f};
constexpr Vec2 kTextLeft{0.4f, 0.3f};
constexpr float kTextSize = 45;
constexpr int kOrnamentZ = 5;
constexpr int kFigureZ = 5;
constexpr int kTextZ = 6;
constexpr char kAdvance[] = "ShowNext";

// Turns a share of the frame into a point on it: {0.11, 0.79} on a frame of 600 by 400 is (66,
// 316).
Vec2 on(const Size& frame, Vec2 share) {
    return {share.x * frame.width, share.y * frame.height};
}

} // namespace

Handle<StoryLine> StoryLine::CreateJuqingKuang(int layout, Size box, e_StoryType id) {
    auto story = std::make_shared<StoryLine>();
    // The order matters: init shows the first line at once, and for that needs the story id, the
    // figure and the label that initjuqingKuang sets.
    if (!story->initjuqingKuang(layout, box, id) || !story->init()) {
        return nullptr;
    }
    return story;
}

bool StoryLine::initjuqingKuang(int layout, Size box, e_StoryType id) {
    _storyId = id;
    // Half the centre's height puts the box low on the screen: with the centre at (360, 640) it
    // sits at (360, 320).
    const Vec2 centre{VisibleRect::center().x, VisibleRect::center().y * 0.5f};
    addPanel(*this, {box.width - 85, box.height - 90}, centre, kInnerPanel, {.z = 1});
    _kuang = addPanel(*this, box, centre, kFrame, {.z = 1});
    addSprite(*_kuang, kOrnamentDown, {box.width / 2, 31}, {.slot = {.z = kOrnamentZ}});
    addSprite(*_kuang, kOrnamentUp, {box.width / 2, box.height - 33}, {.slot = {.z = kOrnamentZ}});

    const bool left = layout == 1;
    // A first line of type 2 or 3 replaces this figure, and one of type 1 does so for gender 0 or
    // 1; any other type leaves what the layout chose.
    _headSprite = addSprite(*_kuang, layout == 2 ? kModelChild : kGrownGirl, on(box, left ? kFigureLeft : kFigureRight),
                            {.slot = {.z = kFigureZ}});
    _headSprite->setFlippedX(left);
    _wordLabel =
        Label::createInBox("", kTextSize, {0.6f * box.width, 0.7f * box.height}, TextAlign::Left, VerticalAlign::Top);
    _wordLabel->setPosition(on(box, left ? kTextRight : kTextLeft));
    _kuang->addChild(_wordLabel, kTextZ);
    return true;
}

bool StoryLine::init() {
    _nextLine = 1;
    // The whole dictionary stays in _juqingData, because lines() hands out pointers into it.
    _juqingData = FileUtils::getInstance()->readDictionary(kStoryFile);
    // A story that is missing still has its one, empty, line, so that its ending runs at the first tap.
    const ValueMap* story = lines();
    // The count is the number of entries, while lines are looked up by number, so the keys need to
    // run 1, 2, 3 without a gap. With keys 1, 2 and 4 the count is 3: number 3 reads as type 0 and
    // changes nothing, and 4 is not reached.
    _lineCount = story && !story->empty() ? static_cast<int>(story->size()) : 1;
    const auto [type, text] = line(1);
    resetjuqing(type, text);
    _nextLine = 2;

    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [](const Touch&) { return true; };
    // A tap while the next line is pending adds nothing: a pending schedule is left as it is.
    listener->onEnded = [this](const Touch&) {
        scheduleOnce(
            kAdvance, [this](float elapsed) { ShowNext(elapsed); }, kAdvanceDelay);
    };
    addTouchListener(listener);
    return true;
}

void StoryLine::onEnter() {
    Layer::onEnter();
    // The answer is kept so that onExit releases the clock only if this box took hold of it.
    _holdsClock = routes().holdLevelClock();
}

void StoryLine::onExit() {
    if (_holdsClock) {
        _holdsClock = false;
        routes().releaseLevelClock();
    }
    Layer::onExit();
}

const ValueMap* StoryLine::lines() const {
    // The file's keys are text, so story 4 is looked up under "4". A value there that is not a map
    // counts as no story.
    const auto story = _juqingData.find(std::to_string(_storyId));
    return story != _juqingData.end() && story->second.isMap() ? &story->second.asMap() : nullptr;
}

std::pair<int, std::string> StoryLine::line(int number) const {
    const ValueMap* story = lines();
    if (!story) {
        return {0, {}};
    }
    const auto found = story->find(std::to_string(number));
    if (found == story->end() || !found->second.isMap()) {
        return {0, {}};
    }
    const ValueMap& entry = found->second.asMap();
    const auto word = entry.find("word");
    const auto type = entry.find("type");
    // Either field may be absent on its own; without a type the line reads as 0, and resetjuqing
    // then skips its text too.
    return {type == entry.end() ? 0 : type->second.asInt(),
            word == entry.end() ? std::string() : word->second.asString()};
}

void StoryLine::resetjuqing(int type, const std::string& text) {
    const Size box = _kuang->contentSize();
    switch (type) {
    case kSpeakerPlayer: {
        // A gender other than 0 or 1 keeps the texture already there, while the place, the flip
        // and the text still change.
        const auto gender = DataManagement::getInstance()->getUserInfo()._PlayerZoneInfo._gender;
        if (gender == 0) {
            _headSprite->setTexture(kPlayerBoy);
        } else if (gender == 1) {
            _headSprite->setTexture(kPlayerGirl);
        }
        _headSprite->setPosition(on(box, kFigureLeft));
        _headSprite->setFlippedX(true);
        _wordLabel->setPosition(on(box, kTextRight));
        break;
    }
    case kSpeakerModelChild:
    case kSpeakerMum:
        _headSprite->setTexture(type == kSpeakerMum ? kMum : kModelChild);
        _headSprite->setPosition(on(box, kFigureRight));
        _headSprite->setFlippedX(false);
        _wordLabel->setPosition(on(box, kTextLeft));
        break;
    default:
        return; // neither the portrait nor the text changes
    }
    _wordLabel->setText(text);
}

void StoryLine::ShowNext(float) {
    // _nextLine stops at one past the count, so a box that is still there after its ending runs
    // end() again at the next tap.
    if (_nextLine <= _lineCount) {
        const auto [type, text] = line(_nextLine);
        resetjuqing(type, text);
        ++_nextLine;
        return;
    }
    end();
}

// The overlay is fetched once and may be null, which is why each helper that uses it checks. Those
// helpers hold the pointer by value and not through the story, so they can still run after close()
// has taken the box out of its parent.
void StoryLine::end() {
    NewbieGuide* guide = DataManagement::getInstance()->getNewBieguidNode();
    const auto close = [this] { removeFromParent(); };
    const auto showFinger = [guide] {
        if (guide) {
            guide->SetShouzhiVisible(true);
        }
    };
    const auto removeMask = [guide] {
        if (guide) {
            guide->RemoveMengbang();
        }
    };
    const auto removeGuide = [guide] {
        if (guide) {
            guide->RemoveNewguide();
        }
    };
    switch (_storyId) {
    case ST_NONE:
    case ST_PVE_SWIPE:
        close();
        break;
    case ST_FIRST_MATCH_INTRO:
        routes().guidedDuelReady();
        removeMask();
        close();
        break;
    case ST_FIRST_MATCH_NEXT:
        routes().guidedDuelNextQuestion();
        removeMask();
        close();
        break;
    case ST_FIRST_MATCH_ANSWER:
        showFinger();
        routes().guidedDuelResumeTimer();
        close();
        break;
    case ST_MENU_GROWTH_ROAD:
    case ST_GROWTH_ROAD_MAP:
    case ST_MENU_ACHIEVEMENTS:
    case ST_ACHIEVEMENT_PAGE:
    case ST_ACHIEVEMENT_POPUP:
        close();
        showFinger();
        break;
    case ST_FIRST_MATCH_RESULT:
        // The finger shows over the way out, and the rest of the screen stays dark.
        close();
        // SetShouzhiVisible(true) also clears the mask, so the darkening has to follow it; the
        // other way round the screen would end up bright.
        showFinger();
        if (guide) {
            guide->SetMengbanVisible(false);
        }
        break;
    case ST_PVE_FIRST_QUESTION:
        removeMask();
        // No close() is needed: the box is a child of the overlay and goes with it.
        removeGuide();
        break;
    default:
        // Ids 9 to 11 have their own cases above, so this range takes in 12 to 24.
        if (_storyId > ST_PVE_FIRST_QUESTION && _storyId <= ST_LAST_WITH_ENDING) {
            removeGuide();
        }
        // A story without an ending stays, and taps go on doing nothing.
        break;
    }
}

} // namespace mirvo
