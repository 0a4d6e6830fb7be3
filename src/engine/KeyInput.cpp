#include "engine/KeyInput.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirvo::keys {
namespace {

Vec2 centreOf(const Node& node) {
    const Rect box = node.sceneBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

/// Whether the listener would claim a touch at the point, judged without asking it. A listener of fixed priority
/// belongs to no node that could say, so it is taken to claim: keys do nothing while such a popup is up.
bool wouldClaim(const TouchListener& listener, Vec2 point) {
    const Node* node = listener.node();
    if (!node) {
        return true;
    }
    if (const auto* menu = dynamic_cast<const Menu*>(node)) {
        return menu->isEnabled() && menu->isShown() && menu->itemAt(point) != nullptr;
    }
    return node->isShown() && node->containsScenePoint(point);
}

/// The listeners that a touch at the point would be offered to, topmost first.
std::vector<const TouchListener*> offeredAt(Vec2 point) {
    Director& director = *Director::getInstance();
    return director.touches().offeredAt(point, director.runningScene(),
                                        [point](const TouchListener& listener) { return wouldClaim(listener, point); });
}

bool reaches(const TouchListener* listener, Vec2 point) {
    const auto offered = offeredAt(point);
    return std::find(offered.begin(), offered.end(), listener) != offered.end();
}

/// The nodes of the running scene of a kind, in drawing order.
template <class Kind>
std::vector<Kind*> nodesOfScene() {
    std::vector<Kind*> found;
    if (Scene* scene = Director::getInstance()->runningScene()) {
        scene->walkInDrawingOrder(
            [&](Node& node) {
                if (auto* wanted = dynamic_cast<Kind*>(&node); wanted && wanted->isRunning() && wanted->isShown()) {
                    found.push_back(wanted);
                }
            },
            [](Node&) {});
    }
    return found;
}

/// A tap at the point, as a finger's; it ends as a tap only when `landed` says it reached what it was meant for,
/// and is called off otherwise, as a finger that slid away would be.
bool tap(Node& target, Vec2 point, const std::function<bool()>& landed) {
    Director& director = *Director::getInstance();
    if (director.touches().isTouchActive(kKeyTouch)) {
        return false;
    }
    const Handle<Node> keep = target.handle();
    director.handleTouch(TouchPhase::Began, kKeyTouch, point);
    const bool reached = landed();
    director.handleTouch(reached ? TouchPhase::Ended : TouchPhase::Cancelled, kKeyTouch, point);
    return reached;
}

/// How far along the view the notches go: its own axis, or downwards for a view across.
float along(const ScrollView& view, Vec2 notches) {
    if (view.direction() == ScrollView::Direction::Horizontal) {
        return notches.x != 0 ? notches.x : notches.y;
    }
    return notches.y;
}

} // namespace

bool pressButton(ButtonRole role) {
    auto items = nodesOfScene<MenuItem>();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        MenuItem* item = *it;
        auto* menu = dynamic_cast<Menu*>(item->parent());
        if (item->role() != role || !item->isEnabled() || !menu) {
            continue;
        }
        const Vec2 centre = centreOf(*item);
        if (menu->itemAt(centre) != item || !reaches(menu->listener().get(), centre)) {
            continue;
        }
        const Handle<Node> keepMenu = menu->handle();
        return tap(*item, centre, [&] {
            return item->isSelected() && Director::getInstance()->touches().holds(kKeyTouch, menu->listener().get());
        });
    }
    return false;
}

bool moveTextFocus(bool backwards) {
    // Each box a touch could reach, with the listener that hears the touch on it.
    std::vector<EditBox*> boxes;
    std::vector<const TouchListener*> listeners;
    for (EditBox* box : nodesOfScene<EditBox>()) {
        const auto offered = offeredAt(centreOf(*box));
        const auto own = std::find_if(offered.begin(), offered.end(),
                                      [box](const TouchListener* listener) { return listener->node() == box; });
        if (own != offered.end()) {
            boxes.push_back(box);
            listeners.push_back(*own);
        }
    }
    // Reading order: rows from the top, each from the left.
    std::vector<int> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&boxes](int a, int b) {
        const Vec2 first = centreOf(*boxes[a]);
        const Vec2 second = centreOf(*boxes[b]);
        return std::abs(first.y - second.y) > 1 ? first.y > second.y : first.x < second.x;
    });
    if (boxes.empty()) {
        return false;
    }
    const auto count = static_cast<int>(order.size());
    const auto focused = std::find_if(order.begin(), order.end(), [&boxes](int index) {
        return static_cast<TextReceiver*>(boxes[index]) == Director::getInstance()->textFocus();
    });
    int next = backwards ? count - 1 : 0;
    if (focused != order.end()) {
        if (count == 1) {
            return false;
        }
        next = (static_cast<int>(focused - order.begin()) + (backwards ? count - 1 : 1)) % count;
    }
    EditBox& box = *boxes[order[next]];
    const TouchListener* own = listeners[order[next]];
    return tap(box, centreOf(box), [own] { return Director::getInstance()->touches().holds(kKeyTouch, own); });
}

bool scrollAt(Vec2 designPoint, Vec2 notches) {
    for (const TouchListener* listener : offeredAt(designPoint)) {
        auto* view = dynamic_cast<ScrollView*>(listener->node());
        if (!view || view->listener().get() != listener || !view->draggableAt(designPoint)) {
            continue;
        }
        const Handle<Node> keep = view->handle();
        if (const float amount = along(*view, notches); amount != 0 && view->scrollTowardsEnd(amount * kNotch)) {
            return true;
        }
    }
    return false;
}

bool scrollFront(Vec2 notches) {
    auto views = nodesOfScene<ScrollView>();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ScrollView& view = **it;
        const bool across = view.direction() == ScrollView::Direction::Horizontal;
        if ((across ? notches.x : notches.y) == 0 || !view.draggableAt(centreOf(view)) ||
            !reaches(view.listener().get(), centreOf(view))) {
            continue;
        }
        const Handle<Node> keep = view.handle();
        return view.scrollTowardsEnd(along(view, notches) * kNotch);
    }
    return false;
}

} // namespace mirvo::keys
