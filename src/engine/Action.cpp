/*
 * Turns frame times into progress that stops at 1, and lets instant actions do their work once per
 * start.
 */
#include "engine/Action.h"

#include <algorithm>

namespace mirvo {

void Action::start(Node* target) {
    m_target = target;
    m_elapsed = 0;
    m_done = false;
}

void Action::step(float seconds) {
    m_elapsed += seconds;
    // Half a second into a 2-second action gives 0.25; a zero duration goes straight to 1 without
    // dividing.
    const float progress = m_duration > 0 ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.0f;
    update(progress);
    if (m_elapsed >= m_duration) {
        m_done = true;
    }
}

void InstantAction::start(Node* target) {
    Action::start(target);
    m_performed = false;
}

void InstantAction::update(float progress) {
    (void)progress;
    if (!m_performed) {
        m_performed = true;
        perform();
    }
}

} // namespace mirvo
