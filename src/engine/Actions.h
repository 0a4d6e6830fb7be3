/*
 * Declares the actions a node can run and the functions that build them. Containers hold other
 * actions and share out time among them; the changes over time move one property of the node from
 * a value read at the start; the instant steps do a single thing through perform(). The building
 * functions return handles, so calls can be nested, for example a sequence inside a repeat.
 * Progress fields belong to one run and are reset by start(), which is why one action object must
 * not be run on two nodes at once.
 */
#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace mirvo {

using ActionHandle = Handle<Action>;

// ---- Containers ----

/// Runs its actions one after another. Instant steps run exactly once, also when an easing around the sequence
/// overshoots or a step removes the node.
class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionHandle> actions);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    // Each part is started only when the ones before it have finished, so it sees the node as they
    // left it.
    std::vector<ActionHandle> m_actions;
    // Beginning of each part in seconds from the start of the sequence, in step with m_actions.
    std::vector<float> m_begins;
    // Part being run; equal to the number of parts once all are finished. Only start() sets it
    // back.
    std::size_t m_current = 0;
    // Keeps the current part from being started afresh on every frame.
    bool m_currentStarted = false;
};

/// Runs its actions together; it lasts as long as the longest.
class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionHandle> actions);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    std::vector<ActionHandle> m_actions;
    // Marks parts that have had their last update and stop(), so the shorter ones are left alone
    // while the longest runs on.
    std::vector<bool> m_finished;
};

/// Runs an action a number of times.
class Repeat final : public Action {
public:
    // A negative count is taken as 0; the duration is then 0 and the action is never started.
    Repeat(ActionHandle action, int times);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    ActionHandle m_action;
    int m_times;
    // Repeats played to their end in this run. It only grows until the next start(), so an easing
    // that swings back does not replay one.
    int m_completed = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever final : public Action {
public:
    // Passes a duration of 0 to the base, so a container that adds up its parts counts no time for
    // it.
    explicit RepeatForever(ActionHandle action);
    void start(Node* target) override;
    void update(float progress) override;
    void step(float seconds) override;
    void stop() override;

private:
    ActionHandle m_action;
    // Time into the current round, kept below the action's length between steps. The base class
    // has its own private clock, which this class leaves unused.
    double m_elapsed = 0;
};

// ---- Changes over time ----

/// Does nothing for a while.
class Delay final : public Action {
public:
    explicit Delay(float seconds) : Action(seconds) {}
    void update(float) override {}
};

// Moves in a straight line to a fixed point from wherever the node is when the action starts.
class MoveTo final : public Action {
public:
    MoveTo(float seconds, Vec2 to) : Action(seconds), m_to(to) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Vec2 m_from, m_to;
};

// Takes a new starting point on each start(), so repeats add up: an offset of 10 run 3 times ends
// 30 away.
class MoveBy final : public Action {
public:
    MoveBy(float seconds, Vec2 by) : Action(seconds), m_by(by) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Vec2 m_from, m_by;
};

// Scales each axis on its own, so a node with unequal scales can end with equal ones.
class ScaleTo final : public Action {
public:
    ScaleTo(float seconds, float x, float y) : Action(seconds), m_toX(x), m_toY(y) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float m_fromX = 1, m_fromY = 1, m_toX, m_toY;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy final : public Action {
public:
    ScaleBy(float seconds, float x, float y) : Action(seconds), m_byX(x), m_byY(y) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float m_fromX = 1, m_fromY = 1, m_byX, m_byY;
};

/// Turns to an angle the short way round.
class RotateTo final : public Action {
public:
    RotateTo(float seconds, float degrees) : Action(seconds), m_to(degrees) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    // m_delta is the signed turn chosen in start(), from -180 to 180 degrees.
    float m_from = 0, m_delta = 0, m_to;
};

// Keeps the full amount, unlike RotateTo: 720 degrees makes two whole turns.
class RotateBy final : public Action {
public:
    RotateBy(float seconds, float degrees) : Action(seconds), m_by(degrees) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float m_from = 0, m_by;
};

// Starts from the node's current opacity, so a fade that replaces another one goes on without a
// jump.
class FadeTo final : public Action {
public:
    FadeTo(float seconds, std::uint8_t opacity) : Action(seconds), m_to(opacity) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    std::uint8_t m_from = 255, m_to;
};

// Blends red, green and blue separately from the colour the node has at the start.
class TintTo final : public Action {
public:
    TintTo(float seconds, Color3B colour) : Action(seconds), m_to(colour) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Color3B m_from, m_to;
};

class TintBy final : public Action {
public:
    TintBy(float seconds, int red, int green, int blue) : Action(seconds), m_by{red, green, blue} {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Color3B m_from;
    // Signed amounts for red, green and blue, as int so that a channel can be lowered and the sum
    // can pass 255 before it is clamped.
    int m_by[3];
};

/// Hides and shows the node `times` times; it ends with the node as visible as it began.
class Blink final : public Action {
public:
    Blink(float seconds, int times) : Action(seconds), m_times(times) {}
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    int m_times;
    // Read in start() and put back at the end or on stop(), so a node that was hidden before is
    // hidden again.
    bool m_wasVisible = true;
};

/// Applies a curve to the progress of another action.
class Ease final : public Action {
public:
    // Takes over the duration of the inner action, so an easing does not change how long a
    // sequence lasts.
    Ease(ActionHandle action, std::function<float(float)> curve);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    ActionHandle m_action;
    // Gets a progress below 1 and may return values outside 0 to 1, which the inner action has to
    // bear.
    std::function<float(float)> m_curve;
};

// ---- Instant steps ----

class CallFunc final : public InstantAction {
public:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}

protected:
    void perform() override;

private:
    std::function<void()> m_function;
};

// The function gets the node the action was started on, so it need not capture one and keep it
// alive.
class CallFuncWithNode final : public InstantAction {
public:
    explicit CallFuncWithNode(std::function<void(Node&)> function) : m_function(std::move(function)) {}

protected:
    void perform() override;

private:
    std::function<void(Node&)> m_function;
};

class SetVisible final : public InstantAction {
public:
    explicit SetVisible(bool visible) : m_visible(visible) {}

protected:
    void perform() override;

private:
    bool m_visible;
};

// Sets the position at once; inside a sequence, a move that follows starts from here.
class Place final : public InstantAction {
public:
    explicit Place(Vec2 position) : m_position(position) {}

protected:
    void perform() override;

private:
    Vec2 m_position;
};

/// Removes the node from its parent, with clean-up.
class RemoveSelf final : public InstantAction {
protected:
    void perform() override;
};

// ---- Building actions ----

ActionHandle sequence(std::vector<ActionHandle> actions);
// Lets the parts be written as plain arguments. The braces make a vector, so the call goes to the
// overload above and not back to this template.
template <class... Actions>
ActionHandle sequence(ActionHandle first, Actions... rest) {
    return sequence(std::vector<ActionHandle>{std::move(first), std::move(rest)...});
}
ActionHandle spawn(std::vector<ActionHandle> actions);
template <class... Actions>
ActionHandle spawn(ActionHandle first, Actions... rest) {
    return spawn(std::vector<ActionHandle>{std::move(first), std::move(rest)...});
}
ActionHandle repeat(ActionHandle action, int times);
ActionHandle repeatForever(ActionHandle action);

ActionHandle delayTime(float seconds);
ActionHandle moveTo(float seconds, Vec2 position);
ActionHandle moveBy(float seconds, Vec2 offset);
ActionHandle scaleTo(float seconds, float scale);
ActionHandle scaleTo(float seconds, float x, float y);
ActionHandle scaleBy(float seconds, float factor);
ActionHandle rotateTo(float seconds, float degrees);
ActionHandle rotateBy(float seconds, float degrees);
ActionHandle fadeIn(float seconds);
ActionHandle fadeOut(float seconds);
ActionHandle fadeTo(float seconds, std::uint8_t opacity);
ActionHandle tintTo(float seconds, Color3B colour);
ActionHandle tintBy(float seconds, int red, int green, int blue);
ActionHandle blink(float seconds, int times);

ActionHandle callFunc(std::function<void()> function);
ActionHandle callFuncWithNode(std::function<void(Node&)> function);
ActionHandle show();
ActionHandle hide();
ActionHandle place(Vec2 position);
ActionHandle removeSelf();

} // namespace mirvo
