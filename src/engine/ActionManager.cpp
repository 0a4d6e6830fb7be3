/*
 * Keeps one live entry per node with its running actions and steps them by the frame time. A list
 * fixes the stepping order and a map finds the entry for a node; both share the same object.
 * Clearing a node marks its entry dead and takes it out of the map at once, while the list is
 * swept at the end of update(). That loop walks over copies, so callbacks may add or remove
 * actions while it runs.
 */
#include "engine/ActionManager.h"

#include "engine/Node.h"

#include <algorithm>

namespace mirvo {

ActionManager::Target* ActionManager::find(Node* node) const {
    const auto found = m_byNode.find(node);
    return found == m_byNode.end() ? nullptr : found->second.get();
}

// The paused argument counts only when this call makes the entry; a node that already has one
// keeps its state.
void ActionManager::add(std::shared_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Target* entry = find(target);
    if (!entry) {
        auto made = std::make_shared<Target>(Target{target, {}, paused});
        entry = made.get();
        m_byNode[target] = made;
        m_targets.push_back(std::move(made));
    }
    action->start(target);
    entry->actions.push_back(std::move(action));
}

void ActionManager::remove(Action* action) {
    if (!action) {
        return;
    }
    // The entry is found through the action's own target, so an action that was never started
    // matches nothing.
    if (Target* entry = find(action->target())) {
        std::erase_if(entry->actions, [action](const auto& running) { return running.get() == action; });
    }
}

void ActionManager::removeAll(Node* target) {
    const auto found = m_byNode.find(target);
    if (found == m_byNode.end()) {
        return;
    }
    // An update() in progress may still hold this entry in its copied list; the flag makes it skip
    // the entry and its node pointer.
    found->second->alive = false;
    found->second->actions.clear();
    m_byNode.erase(found);
}

void ActionManager::removeByTag(int tag, Node* target) {
    if (Target* entry = find(target)) {
        const auto found = std::find_if(entry->actions.begin(), entry->actions.end(),
                                        [tag](const auto& action) { return action->tag() == tag; });
        if (found != entry->actions.end()) {
            entry->actions.erase(found);
        }
    }
}

Action* ActionManager::byTag(int tag, Node* target) const {
    if (const Target* entry = find(target)) {
        for (const auto& action : entry->actions) {
            if (action->tag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::count(Node* target) const {
    const Target* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pause(Node* target) {
    if (Target* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resume(Node* target) {
    if (Target* entry = find(target)) {
        entry->paused = false;
    }
}

void ActionManager::update(float seconds) {
    const auto targets = m_targets;
    for (const auto& target : targets) {
        if (!target->alive || target->paused || target->actions.empty()) {
            continue;
        }
        // Held for the frame: a callback may remove the node or stop its actions while they run.
        const Handle<Node> keep = target->node->handle();
        const auto actions = target->actions;
        for (const auto& action : actions) {
            // Looked up again before each step, because an earlier action's callback may have
            // paused the node or removed this action.
            const auto& current = target->actions;
            if (!target->alive || target->paused ||
                std::find(current.begin(), current.end(), action) == current.end()) {
                continue;
            }
            action->step(seconds);
            if (action->isDone()) {
                action->stop();
                std::erase(target->actions, action);
            }
        }
    }
    std::erase_if(m_targets, [](const auto& target) { return !target->alive; });
}

} // namespace mirvo
