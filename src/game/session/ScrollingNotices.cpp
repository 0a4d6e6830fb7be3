// The one-line notices that scroll across the top of whatever screen is showing, just below its top HUD: those
// the server pushes, in white or in colours, and local ones picked from the notice file. Each slides through
// twice in 20 seconds on a dark strip and then goes; a change of scene takes it along. They lie under the shades
// of popups, which dim them as they dim the rest of the screen.

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/VisibleRect.h"
#include "game/model/SettingsKeys.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionSupport.h"

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kServerStripTag = 110;
constexpr int kLocalStripTag = 111;
constexpr int kServerTextTag = 120;
constexpr int kLocalTextTag = 121;
constexpr int kServerStripZ = 110;
constexpr int kLocalStripZ = 0;
constexpr int kServerTextZ = 120;
constexpr int kLocalTextZ = 2;
constexpr float kStripHeight = 67.5f;
/// The text runs along the middle of the strip.
constexpr float kTextDrop = kStripHeight / 2;
constexpr float kFontSize = 45;
/// The width a character is given when the travel of a notice is estimated.
constexpr float kCharacterWidth = 45;
constexpr float kPassSeconds = 10;
constexpr float kNoticeSeconds = 2 * kPassSeconds;
/// Three decimal numbers each followed by one byte, less the last: "255,000,000".
constexpr std::size_t kColourTripleBytes = 11;
constexpr char kLocalNoticeFile[] = "MoveNotice.plist";
constexpr char kCompetitionNearEntry[] = "16";
constexpr int kCompetitionNearKind = 2;
constexpr char kNextNoticeKey[] = "next server notice";

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

/// The number of three decimal digits at the place, or -1.
int threeDigits(const std::string& text, std::size_t at) {
    if (at + 3 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1]) || !isDigit(text[at + 2])) {
        return -1;
    }
    return (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
}

/// The lowest point of what the node and its descendants show.
void lowestShown(Node& node, float& lowest) {
    if (!node.isVisible()) {
        return;
    }
    if (!node.shownPicture().empty() || !node.shownText().empty()) {
        lowest = std::min(lowest, node.sceneBoundingBox().minY());
    }
    for (const auto& child : node.children()) {
        lowestShown(*child, lowest);
    }
}

/// Where the strip's top edge lies on the scene: just below the lowest bar of the top HUD that is shown, or the
/// top of the screen where there is none.
float stripTop(Scene& scene) {
    float top = VisibleRect::top().y;
    scene.walkInDrawingOrder([&top](Node& node) {
        if (node.name() == kTopHudName && node.isShown()) {
            lowestShown(node, top);
        }
    });
    return top;
}

/// Adds a node of a notice to the scene, under the shades of its popups.
void addBelowShades(Scene& scene, Handle<Node> node, int zOrder, int tag) {
    node->setBelowShades(true);
    scene.addChild(std::move(node), zOrder, tag);
}

void addStrip(Scene& scene, float top, int zOrder, int tag) {
    auto strip = ColorLayer::create({0, 0, 0, 150}, {1.2f * VisibleRect::right().x, kStripHeight});
    strip->setPosition(0, top - kStripHeight);
    strip->runAction(sequence(delayTime(kNoticeSeconds), removeSelf()));
    addBelowShades(scene, std::move(strip), zOrder, tag);
}

/// Two passes from the start to beyond the left edge, then the label goes.
void scrollTwice(Label& label, Vec2 start, float travel) {
    label.setPosition(start);
    const Vec2 pass{-VisibleRect::right().x - travel, 0};
    label.runAction(sequence(moveBy(kPassSeconds, pass), place(start), moveBy(kPassSeconds, pass), removeSelf()));
}

Handle<Label> noticeLabel(const std::string& text, Color3B colour) {
    auto label = Label::create(text, kFontSize);
    label->setColor(colour);
    return label;
}

} // namespace

std::vector<NetWorkManager::NoticeSegment> NetWorkManager::parseColouredNotice(const std::string& text) {
    std::vector<NoticeSegment> segments;
    std::size_t at = 0;
    while (at < text.size()) {
        const int red = threeDigits(text, at);
        const int green = threeDigits(text, at + 4);
        const int blue = threeDigits(text, at + 8);
        const std::size_t open = at + kColourTripleBytes;
        if (red < 0 || green < 0 || blue < 0 || open >= text.size() || text[open] != '(') {
            return {};
        }
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string::npos) {
            return {};
        }
        segments.push_back({static_cast<std::uint8_t>(red % 256), static_cast<std::uint8_t>(green % 256),
                            static_cast<std::uint8_t>(blue % 256), text.substr(open + 1, close - open - 1)});
        at = close + 1;
    }
    return segments;
}

void NetWorkManager::receiveSystemNoticeID(int length, const std::string& body) {
    msg::SystemNotice notice;
    if (!session::parse(notice, length, body) || notice.content().empty()) {
        return;
    }
    if (!m_serverNoticeOnShow) {
        showServerNotice(notice.content());
        return;
    }
    // A burst waits its turn, one strip at a time; the newest news is kept when it is more than the queue holds.
    if (waitingNotices.size() >= kWaitingNoticeLimit) {
        waitingNotices.pop_front();
    }
    waitingNotices.push_back(notice.content());
}

void NetWorkManager::showServerNotice(const std::string& text) {
    // Only a notice that is made of coloured segments from end to end is shown in colours; any other text,
    // even one that starts with digits, is shown as it stands.
    iscolor = !parseColouredNotice(text).empty();
    noticeText = text;
    GongGaoCallBack();
    m_serverNoticeOnShow = true;
    // On the scheduler itself, so that a change of scene, which takes the strip along, does not stop the queue.
    Director::getInstance()->scheduler().schedule(
        this, kNextNoticeKey,
        [this](float) {
            m_serverNoticeOnShow = false;
            if (!waitingNotices.empty()) {
                const std::string next = std::move(waitingNotices.front());
                waitingNotices.pop_front();
                showServerNotice(next);
            }
        },
        0, 1, kNoticeSeconds);
}

void NetWorkManager::GongGaoCallBack() {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene || noticeText.empty()) {
        return;
    }
    // A server notice takes the place of a local one.
    if (scene->childByTag(kLocalStripTag)) {
        scene->removeChildByTag(kLocalStripTag);
        scene->removeChildByTag(kLocalTextTag);
    }
    const float top = stripTop(*scene);
    addStrip(*scene, top, kServerStripZ, kServerStripTag);
    const std::size_t widths = noticeText.size() / 3; // whole widths: the bytes of a Chinese character
    const float travel = static_cast<float>(widths) * kCharacterWidth;
    auto holder = Node::create();
    holder->setPosition(0, 0);
    const float y = top - kTextDrop;

    const std::vector<NoticeSegment> segments =
        iscolor ? parseColouredNotice(noticeText) : std::vector<NoticeSegment>{};
    if (segments.empty()) {
        auto label = noticeLabel(noticeText, {255, 255, 255});
        scrollTwice(*label, {VisibleRect::right().x + travel / 2, y}, travel);
        holder->addChild(std::move(label));
    } else {
        // The segments sit edge to edge by an estimate of their widths and travel together.
        float x = 0;
        float previousWidth = 0;
        for (const NoticeSegment& segment : segments) {
            const std::string& text = segment.text;
            bool wide = false;
            for (std::size_t k = 0; k < 3 && k < text.size(); ++k) {
                wide = wide || static_cast<unsigned char>(text[k]) >= 0x80;
            }
            const float width = static_cast<float>(wide ? text.size() / 3 : text.size()) * kCharacterWidth;
            x += (previousWidth + width) / 2;
            previousWidth = width;
            auto label = noticeLabel(text, {segment.red, segment.green, segment.blue});
            scrollTwice(*label, {VisibleRect::right().x + x, y}, travel);
            holder->addChild(std::move(label));
        }
    }
    // The holder goes with its labels, so that a long run of notices leaves nothing behind.
    holder->runAction(sequence(delayTime(kNoticeSeconds), removeSelf()));
    addBelowShades(*scene, std::move(holder), kServerTextZ, kServerTextTag);
}

void NetWorkManager::randLocalNotice(int kind) {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene) {
        return;
    }
    std::string path = DataManagement::getXmlString(keys::kMoveNoticeAddress);
    if (path.empty()) {
        path = kLocalNoticeFile;
    }
    const Value notices(FileUtils::getInstance()->readDictionary(path));
    std::string entry = kCompetitionNearEntry;
    if (kind != kCompetitionNearKind) {
        const int count = notices["num"].asInt();
        if (count < 1) {
            log::debug("the local notice file lists no notice");
            return;
        }
        entry = std::to_string(random().next() % count + 1);
    }
    const std::string text = notices[entry]["notice"].asString();
    if (text.empty()) {
        log::debug("the local notice file has no notice {}", entry);
        return;
    }
    const float top = stripTop(*scene);
    addStrip(*scene, top, kLocalStripZ, kLocalStripTag);
    const std::size_t widths = text.size() / 2; // whole widths, counted more generously than a server notice's
    const float travel = static_cast<float>(widths) * kCharacterWidth;
    auto label = noticeLabel(text, {255, 255, 255});
    scrollTwice(*label, {VisibleRect::right().x + travel / 2, top - kTextDrop}, travel);
    addBelowShades(*scene, std::move(label), kLocalTextZ, kLocalTextTag);
}

} // namespace mirvo
