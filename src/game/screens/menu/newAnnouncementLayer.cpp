/*
 * Shows a downloaded announcement list as one tall column behind a clipping window and scrolls it
 * by finger. The file is read once while the board is built: the layout stacks headlines and
 * paragraphs downwards and sums their heights, and that sum sets how far the column may scroll.
 * Touches only record a speed, and the per-frame update turns it into movement and lets it fade.
 * Without a readable path there is no column, no touch listener and no update, and only the frame,
 * the turning ring and the close button remain.
 */
#include "game/screens/menu/newAnnouncementLayer.h"

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Settings.h"
#include "engine/Touch.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/screens/menu/SignInLayer.h"
#include "game/screens/popups/GameCapacity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirvo {
namespace {

constexpr char kBackground[] = "Background/most_bg.png";
constexpr char kRing[] = "PublicUI/loading/loadingring.png";
constexpr char kTitlePlate[] = "PublicUI/publicTitle.png";
constexpr char kHeadlinePlate[] = "Announcement/gonggaolansediban.png";
// Lighter than the plate under it, so that the headline reads.
constexpr Color3B kHeadlineBlue{128, 196, 255};
constexpr float kHeadlineWidth = 700;
constexpr float kHeadlineIndent = 24;
constexpr float kParagraphWidth = 750;
constexpr float kFirstHeadlineDrop = 60;
constexpr float kHeadlineGap = 40;
constexpr float kFirstParagraphGap = 35;
constexpr float kRestingGlide = 0.95f;
// Below this speed a glide counts as finished; multiplying by the factor alone would never bring
// the speed to exactly zero.
constexpr float kStillSpeed = 0.01f;

/// The highest entry number a dictionary holds under the keys `prefix` + number, at most `count`: a count from a
/// downloaded file that runs past its entries adds nothing but steps.
int lastEntry(const ValueMap& entries, const std::string& prefix, int count) {
    int highest = 0;
    for (const auto& [key, value] : entries) {
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = key.substr(prefix.size());
        // Nine digits at most keep the number within an int. A leading zero is refused because the
        // callers look entries up with std::to_string, which never writes one. Other keys that
        // share the prefix, such as "messagenum", fail the digit test.
        if (digits.size() > 9 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) {
            continue;
        }
        highest = std::max(highest, std::atoi(digits.c_str()));
    }
    return std::min(count, highest);
}

/// A text of fixed width, broken into lines by the font, hanging from its top-left corner.
Handle<Label> addBlock(Node& node, const std::string& text, float fontSize, float width, Vec2 topLeft, Color3B colour) {
    // The zero height leaves the box open downwards; the callers read the resulting height back to
    // place whatever comes next.
    auto label = Label::createInBox(text, fontSize, {width, 0});
    label->setColor(colour);
    label->setAnchorPoint({0, 1});
    label->setPosition(topLeft);
    node.addChild(label, 20);
    return label;
}

} // namespace

Handle<newAnnouncementLayer> newAnnouncementLayer::create() {
    auto board = std::make_shared<newAnnouncementLayer>();
    return board->init() ? board : nullptr;
}

bool newAnnouncementLayer::init() {
    const Vec2 c = VisibleRect::center();
    // The origin has to be set before TongGuoPlistShowMessage at the end of init, because the
    // layout measures from it.
    m_textOrigin = {0.2f * c.x, 1.85f * c.x};
    // Nothing under the board reacts while it is open.
    auto guard = addMenu(*this, {.z = -1});
    addHotspot(*guard, VisibleRect::getVisibleRect(), [](MenuItem&) {});
    addSprite(*this, kBackground, c, {.scale = kBackdropScale, .slot = {.z = -2}});
    auto ring = addSprite(*this, kRing, c, {.slot = {.z = 101, .tag = kRingTag}});
    ring->runAction(repeatForever(rotateBy(1.0f, 360)));
    auto frame = GameCapacity::createMidFrame();
    frame->setPosition(0, 0);
    addChild(frame, 2);
    auto plate = addSprite(*this, kTitlePlate, {c.x, 1.61f * c.y}, {.slot = {.z = 2}});
    const Size plateSize = plate->contentSize();
    addLabel(*plate, "公 告", 60, {plateSize.width / 2, 0.48f * plateSize.height},
             {.colour = kGold, .face = FontFace::Display, .slot = {.z = 3}});
    auto menu = addMenu(*this, {.z = 2});
    addButton(*menu, kActionButton, kGotItCaption, {c.x, 0.39f * c.y},
              [this](MenuItem& item) { backMenuCallBack(item); },
              {.fontSize = 60, .pressedFontSize = 54, .scale = 0.7f})
        ->setRole(ButtonRole::Back); // the notice's close
    auto container = Layer::create();
    container->setPosition(c);
    addChild(container, 5);
    m_container = container.get();
    TongGuoPlistShowMessage();
    return true;
}

void newAnnouncementLayer::TongGuoPlistShowMessage() {
    const std::string path = DataManagement::getXmlString(keys::kAnnouncementAddress);
    if (path.empty() || !FileUtils::getInstance()->exists(path)) {
        return;
    }
    m_plist = Value(FileUtils::getInstance()->readDictionary(path));
    m_announcementNum = m_plist["Announcemetnum"].asInt();
    // The ring goes only once the file has been read; the early return above leaves it turning.
    removeChildByTag(kRingTag);

    // The column shows through a window of 1.4 by 1.1 times the centre, centred on the screen.
    const Vec2 c = VisibleRect::center();
    const Size view{1.4f * c.x, 1.1f * c.y};
    auto window = ClippingNode::create({{0, 0}, view});
    window->setContentSize(view);
    // The container stands at the screen's centre, so moving the window back by half its size
    // centres it.
    window->setPosition(-view.width / 2, -view.height / 2);
    m_container->addChild(window);
    auto cell = Node::create();
    window->addChild(cell);
    m_cell = cell.get();
    AddcellMessage(*cell);
    m_scrollY = 0;
    // This puts the cell's height of 960 level with the window's top. With a window 880 high the
    // cell starts at -80, and its point 960 shows at 880.
    cell->setPosition(0, view.height - kCellHeight);

    auto listener = TouchListener::create();
    // A new touch stops a running glide at once, and returning true claims the touch so that its
    // moves arrive here.
    listener->onBegan = [this](const Touch&) {
        m_scrollSpeed = 0;
        return true;
    };
    listener->onMoved = [this](const Touch& touch) { m_scrollSpeed = touch.location.y - touch.previousLocation.y; };
    addTouchListener(listener);
    // Updates start only after m_cell is set, because update uses it without a check.
    scheduleUpdate();
}

// The cursor is the y where the next block hangs, and it falls as blocks are added, while
// m_contentTotal grows by the same heights and gaps. A first headline of 50 with paragraphs of 100
// and 80 adds 50 + 35 + 100 + 80 = 265, and a second headline of 50 adds 90 with its gap.
void newAnnouncementLayer::AddcellMessage(Node& cell) {
    const Vec2 c = VisibleRect::center();
    float cursor = 1.0f;
    m_contentTotal = 0;
    const int count = lastEntry(m_plist.asMap(), "", m_announcementNum);
    for (int i = 0; i < count; ++i) {
        const Value& entry = m_plist[std::to_string(i + 1)];
        if (entry.isNull()) {
            continue;
        }
        m_entry.m_title = entry["tilte"].asString();
        m_entry.m_time = entry["time"].asString();
        m_messageNum = lastEntry(entry.asMap(), "message", entry["messagenum"].asInt());

        const float x = m_textOrigin.x - 0.2f * c.x;
        const float top = i == 0 ? m_textOrigin.y - kFirstHeadlineDrop : cursor - kHeadlineGap;
        auto headline = addBlock(cell, m_entry.m_time, 50, kHeadlineWidth, {x, top}, kHeadlineBlue);
        const float height = headline->contentSize().height;
        m_contentTotal += i == 0 ? height : height + kHeadlineGap;
        // The plate takes the headline's place before the indent is applied; in the other order it
        // would move right as well. Its width matches the window's.
        activityaddS9Sprite(0, cell, headline->position(), {1.4f * c.x, height});
        // The headline sits inside its plate, clear of the plate's rounded end.
        headline->setPosition(headline->position().x + kHeadlineIndent, headline->position().y);
        cursor = headline->position().y - height;
        for (int j = 1; j <= m_messageNum; ++j) {
            m_entry.m_message = entry["message" + std::to_string(j)].asString();
            cursor = CountOnlyoneMessageShowLow(cell, m_entry.m_message, j, cursor);
        }
    }
}

// The first paragraph keeps a gap to its headline and later ones follow directly. With y at 500
// and a text 100 high, the first paragraph hangs from 465, returns 365 and adds 135 to the total.
float newAnnouncementLayer::CountOnlyoneMessageShowLow(Node& node, const std::string& text, int paragraph, float y) {
    const Vec2 c = VisibleRect::center();
    const float top = paragraph == 1 ? y - kFirstParagraphGap : y;
    auto label = addBlock(node, text, 35, kParagraphWidth, {m_textOrigin.x - 0.19f * c.x, top}, kWhite);
    const float height = label->contentSize().height;
    m_contentTotal += paragraph == 1 ? height + kFirstParagraphGap : height;
    return label->position().y - height;
}

void newAnnouncementLayer::activityaddS9Sprite(int, Node& node, Vec2 position, Size size) {
    auto plate = NineSliceSprite::create(kHeadlinePlate);
    plate->setPreferredSize(size);
    plate->setAnchorPoint({0, 1});
    plate->setPosition(position);
    // One level below the text's 20, so the plate stays behind its headline.
    node.addChild(plate, 19);
}

// With a window 880 high, a content of 1300 can scroll by 1300 - 880 + 40 = 460, the 40 being room
// below the last line. Shorter content gives 0 and stays put; the floor at 0 also keeps the range
// valid for std::clamp in update.
float newAnnouncementLayer::upperBound() const {
    return std::max(0.0f, m_contentTotal - 1.1f * VisibleRect::center().y + kHeadlineGap);
}

void newAnnouncementLayer::update(float) {
    // The bounds come first, so a step past one shows for a frame and the next frame brings the text back.
    m_scrollY = std::clamp(m_scrollY, 0.0f, upperBound());
    if (std::abs(m_scrollSpeed) > kStillSpeed) {
        // The decay is counted in frames, not seconds. At a factor of 0.95 a release speed of 10
        // moves the text 9.5, then about 9.03, and so on, roughly 190 in all unless a bound stops
        // it.
        m_scrollSpeed *= m_glideFactor;
        m_scrollY += m_scrollSpeed;
    } else {
        m_scrollSpeed = 0;
        m_glideFactor = kRestingGlide;
    }
    const float viewHeight = 1.1f * VisibleRect::center().y;
    m_cell->setPosition(m_cell->position().x, viewHeight - kCellHeight + m_scrollY);
}

void newAnnouncementLayer::backMenuCallBack(MenuItem&) {
    removeAllChildren();
    removeFromParent();
    // The board has already left the scene here, so the follow-up uses no member and hangs the
    // sign-in board on the running scene.
    if (Settings::getInstance()->getBool(keys::kSignInIsOk, false)) {
        if (auto board = SignInLayer::create()) {
            if (Scene* scene = Director::getInstance()->runningScene()) {
                scene->addChild(board, kSignInZ);
            }
        }
    }
}

} // namespace mirvo
