#pragma once

#include <memory>

namespace mirvo {

class Node;

/// Something a node does over time. The engine steps it once a frame while its node is on the stage; a node
/// runs an action with Node::runAction. An action runs on one node at a time.
class Action {
public:
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    float duration() const { return m_duration; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Node* target() const { return m_target; }
    bool isDone() const { return m_done; }

    /// Begins again on a target; containers begin their parts when they reach them.
    virtual void start(Node* target);
    /// Applies the state at `progress`, from 0 to 1; an easing may pass values outside that range.
    virtual void update(float progress) = 0;
    /// Advances by the time of one frame and applies the new state.
    virtual void step(float seconds);
    /// Ends the action where it is.
    virtual void stop() {}

protected:
    explicit Action(float duration) : m_duration(duration > 0 ? duration : 0) {}

    Node* m_target = nullptr;

private:
    float m_duration;
    double m_elapsed = 0;
    int m_tag = -1;
    bool m_done = false;
};

/// An action that takes no time: it does its one thing when it is first updated.
class InstantAction : public Action {
public:
    void start(Node* target) override;
    void update(float progress) override;

protected:
    InstantAction() : Action(0) {}
    virtual void perform() = 0;

private:
    bool m_performed = false;
};

} // namespace mirvo
