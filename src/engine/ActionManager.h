#pragma once

#include "engine/Action.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace mirvo {

class Node;

/// Steps every running action once a frame. Nodes are stepped in the order they first got an action, and each
/// node's actions in the order they were run, so actions that end in the same frame call back in that order.
class ActionManager {
public:
    void add(std::shared_ptr<Action> action, Node* target, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(int tag, Node* target);
    Action* byTag(int tag, Node* target) const;
    std::size_t count(Node* target) const;

    void pause(Node* target);
    void resume(Node* target);

    void update(float seconds);

private:
    struct Target {
        Node* node;
        std::vector<std::shared_ptr<Action>> actions;
        bool paused = false;
        bool alive = true;
    };
    Target* find(Node* node) const;

    std::vector<std::shared_ptr<Target>> m_targets;
    std::unordered_map<Node*, std::shared_ptr<Target>> m_byNode;
};

} // namespace mirvo
