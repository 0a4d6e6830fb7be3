/*
 * Implements the containers, the changes over time and the instant steps, and the functions that
 * build them. A container passes start() to its parts and turns its own progress into theirs, so
 * one update() from the top can reach down through several levels. Most changes over time read the
 * node's state in start() and compute each new value from that state, not from the previous frame.
 * So start() has to come before update(), and a part of a sequence or repeat is started only when
 * its turn comes. Containers also call stop() on a part after its final update at 1.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

namespace mirvo {
namespace {

float clamped(float progress) {
    return std::clamp(progress, 0.0f, 1.0f);
}

float totalDuration(const std::vector<ActionHandle>& actions) {
    float total = 0;
    for (const auto& action : actions) {
        total += action->duration();
    }
    return total;
}

float longestDuration(const std::vector<ActionHandle>& actions) {
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->duration());
    }
    return longest;
}

// Blends one channel, dropping the fraction: 0 to 255 at 0.5 gives 127. The sum is done in int and
// clamped because an easing can overshoot: 200 to 250 at 1.2 comes to 260 and is stored as 255,
// where a plain cast to a byte could not hold it.
std::uint8_t blendByte(int from, int to, float progress) {
    return static_cast<std::uint8_t>(
        std::clamp(static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * progress), 0, 255));
}

} // namespace

// ---- Sequence ----

Sequence::Sequence(std::vector<ActionHandle> actions) : Action(totalDuration(actions)), m_actions(std::move(actions)) {
    std::erase(m_actions, nullptr);
    float begin = 0;
    for (const auto& action : m_actions) {
        // Parts lasting 1, 0 and 2 seconds begin at 0, 1 and 1. The sum runs in the same order as
        // in totalDuration(), so at progress 1 the last part is seen as finished in spite of float
        // rounding.
        m_begins.push_back(begin);
        begin += action->duration();
    }
}

void Sequence::start(Node* target) {
    Action::start(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float progress) {
    // Moves only forwards through the parts: a part once finished is never begun again, so a callback in it
    // runs once even when an easing swings the progress back.
    const float now = clamped(progress) * duration();
    while (m_current < m_actions.size()) {
        // The copy keeps the part alive should its own callback stop this sequence.
        const ActionHandle action = m_actions[m_current];
        const float begin = m_begins[m_current];
        if (!m_currentStarted) {
            action->start(m_target);
            m_currentStarted = true;
        }
        const float length = action->duration();
        // One frame can finish several parts. With parts of 1, 0 and 2 seconds, a jump to 1.5
        // seconds completes the first two and leaves the third at 0.25. A part of zero length
        // meets this test as soon as it is reached, so the division below sees only positive
        // lengths.
        if (now >= begin + length) {
            action->update(1);
            action->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        // An easing that swings back can put the time before this part's beginning; the part then
        // waits at its start instead of getting a negative progress.
        action->update(std::max(0.0f, (now - begin) / length));
        break;
    }
}

void Sequence::stop() {
    // Finished parts had their stop() in update() and later ones have not begun, so at most the
    // current part needs it.
    if (m_current < m_actions.size() && m_currentStarted) {
        m_actions[m_current]->stop();
    }
}

// ---- Spawn ----

Spawn::Spawn(std::vector<ActionHandle> actions) : Action(longestDuration(actions)), m_actions(std::move(actions)) {
    std::erase(m_actions, nullptr);
}

void Spawn::start(Node* target) {
    Action::start(target);
    // Both update() and stop() index this list, so start() must run before either. It also clears
    // the marks of an earlier run.
    m_finished.assign(m_actions.size(), false);
    for (const auto& action : m_actions) {
        action->start(target);
    }
}

void Spawn::update(float progress) {
    const float now = clamped(progress) * duration();
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        const ActionHandle action = m_actions[i];
        const float length = action->duration();
        if (now >= length) {
            // Marked before the final update, so that a callback which stops this spawn does not
            // stop the same part twice.
            m_finished[i] = true;
            action->update(1);
            action->stop();
        } else {
            action->update(now / length);
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_actions[i]->stop();
        }
    }
}

// ---- Repeat ----

Repeat::Repeat(ActionHandle action, int times)
    : Action(action ? action->duration() * static_cast<float>(std::max(0, times)) : 0), m_action(std::move(action)),
      m_times(std::max(0, times)) {}

void Repeat::start(Node* target) {
    Action::start(target);
    m_completed = 0;
    if (m_action && m_times > 0) {
        m_action->start(target);
    }
}

void Repeat::update(float progress) {
    if (!m_action || m_completed >= m_times) {
        return;
    }
    const float length = m_action->duration();
    // Whole repeats that should be over by now. A 0.5-second action run 3 times lasts 1.5 seconds;
    // at progress 0.5 that is 0.75 seconds, so one repeat is over and the update at the bottom
    // puts the second at 0.5.
    const int reached = length > 0 ? std::min(m_times, static_cast<int>(clamped(progress) * duration() / length))
                                   : (progress >= 1 ? m_times : 0);
    // At the end the count is taken from m_times, as rounding in the division could leave it one
    // short.
    const int due = progress >= 1 ? m_times : reached;
    // Repeats skipped by a long frame are still played to their end one by one, so their instant
    // steps are not lost.
    while (m_completed < due) {
        m_action->update(1);
        m_action->stop();
        // The action is begun again only if a repeat remains; after the last one it stays stopped
        // in its final state.
        if (++m_completed < m_times) {
            m_action->start(m_target);
        }
    }
    if (m_completed < m_times && length > 0) {
        m_action->update(clamped(progress) * duration() / length - static_cast<float>(m_completed));
    }
}

void Repeat::stop() {
    if (m_action && m_completed < m_times) {
        m_action->stop();
    }
}

// ---- RepeatForever ----

RepeatForever::RepeatForever(ActionHandle action) : Action(0), m_action(std::move(action)) {}

void RepeatForever::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    if (m_action) {
        m_action->start(target);
    }
}

// Empty because an endless action has no progress; the work is in step(). The containers drive
// their parts through update() alone, so this action does not advance as a part of one and has to
// be run directly on a node.
void RepeatForever::update(float) {}

// Replaces the base step() and never calls it, so isDone() stays false and the manager keeps the
// action until it is removed.
void RepeatForever::step(float seconds) {
    if (!m_action) {
        return;
    }
    // Holds the action through its own callbacks, as in the sequence.
    const ActionHandle action = m_action;
    const double length = action->duration();
    if (length <= 0) {
        // Once a frame, so that a loop of instant steps cannot hold up the game.
        action->update(1);
        action->stop();
        action->start(m_target);
        return;
    }
    m_elapsed += seconds;
    // Time left over from one round counts towards the next, so the loop does not drift with the
    // frame rate. With a length of 0.5 and 1.2 seconds elapsed, two rounds finish and the third is
    // shown at 0.4.
    while (m_elapsed >= length) {
        action->update(1);
        action->stop();
        m_elapsed -= length;
        action->start(m_target);
    }
    action->update(static_cast<float>(m_elapsed / length));
}

void RepeatForever::stop() {
    if (m_action) {
        m_action->stop();
    }
}

// ---- Changes over time ----

void MoveTo::start(Node* target) {
    Action::start(target);
    m_from = target->position();
}

void MoveTo::update(float progress) {
    m_target->setPosition(m_from + (m_to - m_from) * progress);
}

void MoveBy::start(Node* target) {
    Action::start(target);
    m_from = target->position();
}

void MoveBy::update(float progress) {
    // Sets an absolute position worked out from the start, so two moves running on one node at
    // once do not add up: the one stepped last decides.
    m_target->setPosition(m_from + m_by * progress);
}

void ScaleTo::start(Node* target) {
    Action::start(target);
    m_fromX = target->scaleX();
    m_fromY = target->scaleY();
}

void ScaleTo::update(float progress) {
    m_target->setScale(m_fromX + (m_toX - m_fromX) * progress, m_fromY + (m_toY - m_fromY) * progress);
}

void ScaleBy::start(Node* target) {
    Action::start(target);
    m_fromX = target->scaleX();
    m_fromY = target->scaleY();
}

void ScaleBy::update(float progress) {
    // The goal is the starting scale times the factor: a scale of 2 with a factor of 3 ends at 6
    // and stands at 4 halfway.
    m_target->setScale(m_fromX + (m_fromX * m_byX - m_fromX) * progress,
                       m_fromY + (m_fromY * m_byY - m_fromY) * progress);
}

void RotateTo::start(Node* target) {
    Action::start(target);
    m_from = target->rotation();
    // The remainder drops whole turns and keeps the sign, giving a value between -360 and 360; the
    // branches then choose the shorter way. From 350 to 10 the difference is -340, which becomes a
    // turn of +20.
    float delta = std::fmod(m_to - m_from, 360.0f);
    if (delta > 180) {
        delta -= 360;
    } else if (delta < -180) {
        delta += 360;
    }
    m_delta = delta;
}

void RotateTo::update(float progress) {
    // Ends on the requested angle itself, because start plus turn can be a whole turn away from
    // it: 350 + 20 is 370, not 10.
    m_target->setRotation(progress >= 1 ? m_to : m_from + m_delta * progress);
}

void RotateBy::start(Node* target) {
    Action::start(target);
    m_from = target->rotation();
}

void RotateBy::update(float progress) {
    m_target->setRotation(m_from + m_by * progress);
}

void FadeTo::start(Node* target) {
    Action::start(target);
    m_from = target->opacity();
}

void FadeTo::update(float progress) {
    // From 1 on the target value is used as it is, so an easing that overshoots cannot carry the
    // opacity past it.
    m_target->setOpacity(progress >= 1 ? m_to : blendByte(m_from, m_to, progress));
}

void TintTo::start(Node* target) {
    Action::start(target);
    m_from = target->color();
}

void TintTo::update(float progress) {
    if (progress >= 1) {
        m_target->setColor(m_to);
        return;
    }
    m_target->setColor({blendByte(m_from.r, m_to.r, progress), blendByte(m_from.g, m_to.g, progress),
                        blendByte(m_from.b, m_to.b, progress)});
}

void TintBy::start(Node* target) {
    Action::start(target);
    m_from = target->color();
}

void TintBy::update(float progress) {
    // The goal may lie outside 0 to 255 and is cut only when stored: 200 plus 100 ends at 255.
    // Taking 100 off again with a second action then gives 155, not 200.
    m_target->setColor({blendByte(m_from.r, m_from.r + m_by[0], progress),
                        blendByte(m_from.g, m_from.g + m_by[1], progress),
                        blendByte(m_from.b, m_from.b + m_by[2], progress)});
}

void Blink::start(Node* target) {
    Action::start(target);
    m_wasVisible = target->isVisible();
}

void Blink::update(float progress) {
    // Also keeps a count of zero or less away from the division below.
    if (m_times <= 0 || progress >= 1) {
        m_target->setVisible(m_wasVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(m_times);
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5: hidden up to 0.25, shown until 0.5, then the same again.
    m_target->setVisible(std::fmod(progress, slice) > slice / 2);
}

void Blink::stop() {
    // The target is null until the first start(), and so is the case of a blink stopped before its
    // turn.
    if (m_target) {
        m_target->setVisible(m_wasVisible);
    }
}

Ease::Ease(ActionHandle action, std::function<float(float)> curve)
    : Action(action ? action->duration() : 0), m_action(std::move(action)), m_curve(std::move(curve)) {}

void Ease::start(Node* target) {
    Action::start(target);
    if (m_action) {
        m_action->start(target);
    }
}

void Ease::update(float progress) {
    if (m_action) {
        // The curve is skipped at the end, so the inner action finishes at exactly 1 whatever the
        // curve returns there.
        m_action->update(progress >= 1 ? 1.0f : m_curve(progress));
    }
}

void Ease::stop() {
    if (m_action) {
        m_action->stop();
    }
}

// ---- Instant steps ----

void CallFunc::perform() {
    if (m_function) {
        // Called through a copy, so the function and what it captured stay alive even if the call
        // leads to this action being destroyed.
        const auto function = m_function;
        function();
    }
}

void CallFuncWithNode::perform() {
    if (m_function && m_target) {
        const auto function = m_function;
        function(*m_target);
    }
}

void SetVisible::perform() {
    m_target->setVisible(m_visible);
}

void Place::perform() {
    m_target->setPosition(m_position);
}

void RemoveSelf::perform() {
    // This may take away the node's last owner. ActionManager::update() holds a handle to the node
    // for the frame, so the steps that follow can still use the target.
    m_target->removeFromParent(true);
}

// ---- Building actions ----

ActionHandle sequence(std::vector<ActionHandle> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}
ActionHandle spawn(std::vector<ActionHandle> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}
ActionHandle repeat(ActionHandle action, int times) {
    return std::make_shared<Repeat>(std::move(action), times);
}
ActionHandle repeatForever(ActionHandle action) {
    return std::make_shared<RepeatForever>(std::move(action));
}
ActionHandle delayTime(float seconds) {
    return std::make_shared<Delay>(seconds);
}
ActionHandle moveTo(float seconds, Vec2 position) {
    return std::make_shared<MoveTo>(seconds, position);
}
ActionHandle moveBy(float seconds, Vec2 offset) {
    return std::make_shared<MoveBy>(seconds, offset);
}
ActionHandle scaleTo(float seconds, float scale) {
    return std::make_shared<ScaleTo>(seconds, scale, scale);
}
ActionHandle scaleTo(float seconds, float x, float y) {
    return std::make_shared<ScaleTo>(seconds, x, y);
}
ActionHandle scaleBy(float seconds, float factor) {
    return std::make_shared<ScaleBy>(seconds, factor, factor);
}
ActionHandle rotateTo(float seconds, float degrees) {
    return std::make_shared<RotateTo>(seconds, degrees);
}
ActionHandle rotateBy(float seconds, float degrees) {
    return std::make_shared<RotateBy>(seconds, degrees);
}
ActionHandle fadeIn(float seconds) {
    // Fades from the opacity the node has at the start, not from 0; a node that is already opaque
    // shows no change.
    return std::make_shared<FadeTo>(seconds, 255);
}
ActionHandle fadeOut(float seconds) {
    return std::make_shared<FadeTo>(seconds, 0);
}
ActionHandle fadeTo(float seconds, std::uint8_t opacity) {
    return std::make_shared<FadeTo>(seconds, opacity);
}
ActionHandle tintTo(float seconds, Color3B colour) {
    return std::make_shared<TintTo>(seconds, colour);
}
ActionHandle tintBy(float seconds, int red, int green, int blue) {
    return std::make_shared<TintBy>(seconds, red, green, blue);
}
ActionHandle blink(float seconds, int times) {
    return std::make_shared<Blink>(seconds, times);
}
ActionHandle callFunc(std::function<void()> function) {
    return std::make_shared<CallFunc>(std::move(function));
}
ActionHandle callFuncWithNode(std::function<void(Node&)> function) {
    return std::make_shared<CallFuncWithNode>(std::move(function));
}
ActionHandle show() {
    return std::make_shared<SetVisible>(true);
}
ActionHandle hide() {
    return std::make_shared<SetVisible>(false);
}
ActionHandle place(Vec2 position) {
    return std::make_shared<Place>(position);
}
ActionHandle removeSelf() {
    return std::make_shared<RemoveSelf>();
}

} // namespace mirvo
