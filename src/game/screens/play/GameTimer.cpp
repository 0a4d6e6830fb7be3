/*
 * Turns frame times into whole seconds: each update moves m_secondFraction, down from 1 or up from
 * 0, and when it reaches its end m_seconds changes by one. The current figures are published to
 * the shared _userData and drawn before that change, so a new second appears with the next step.
 * Both factory methods go through init, which registers the clock in the data store, and the
 * destructor signs it off again. The run started by CutTime is a separate schedule that writes to
 * the same label but leaves m_seconds alone.
 */
#include "game/screens/play/GameTimer.h"

#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"

#include <algorithm>
#include <string>

namespace mirvo {
namespace {

constexpr char kDigits[] = "Numbers/gt_dashuzi.png";
constexpr int kDigitWidth = 75;
constexpr int kDigitHeight = 94;
// Starting and stopping the run must use this same name.
constexpr char kCutSchedule[] = "AddCutTime";
constexpr float kCutInterval = 0.01f;
/// What one step of the time-to-points run takes off the shown number: 80 a second.
constexpr double kCutStep = 0.8;
/// A duel question's seconds, to which a hidden clock returns.
constexpr float kQuestionSeconds = 15;
/// The digits shrink once the competition's count passes three and then four digits.
constexpr float kThreeDigitScale = 0.75f;
constexpr float kFourDigitScale = 0.55f;

constexpr Color3B kWarningRed{255, 0, 0};
constexpr Color3B kPlainWhite{255, 255, 255};

} // namespace

GameTimer::GameTimer() = default;

GameTimer::~GameTimer() {
    // Asks for an existing store only, so a clock destroyed late doesn't create a new one.
    if (DataManagement* store = DataManagement::existingInstance()) {
        store->ClearGameTimerNode(this);
    }
}

Handle<GameTimer> GameTimer::createTimer(float seconds) {
    auto timer = std::make_shared<GameTimer>();
    return timer->init(seconds) ? timer : nullptr;
}

Handle<GameTimer> GameTimer::createTimerUp(float start) {
    auto timer = std::make_shared<GameTimer>();
    return timer->initUpTimer(start) ? timer : nullptr;
}

bool GameTimer::init(float seconds) {
    m_isCountUp = false;
    // Fractions are cut off, so 15.9 starts at 15.
    m_seconds = static_cast<int>(seconds);
    m_secondFraction = 1.0;
    m_hundredths = 0;
    m_isPaused = false;
    m_elapsedSeconds = 0;
    m_cutValue = 0;
    DataManagement& store = *DataManagement::getInstance();
    store._userData._time = m_seconds;

    // The text is a placeholder until the first step draws the real number.
    m_timeLabel = DigitLabel::create("10", kDigits, kDigitWidth, kDigitHeight, '0');
    m_timeLabel->setAnchorPoint({0.5f, 0.5f});
    m_timeLabel->setPosition(0, 0);
    addChild(m_timeLabel);
    store.SetGameTimerNode(this);
    scheduleUpdate();
    return true;
}

bool GameTimer::initUpTimer(float start) {
    if (!init(start)) {
        return false;
    }
    m_isCountUp = true;
    // init sets 1.0 for a second that runs out; counting up, the second fills from 0.
    m_secondFraction = 0;
    return true;
}

void GameTimer::update(float seconds) {
    if (m_isCountUp) {
        countUp(seconds);
    } else {
        countDown(seconds);
    }
}

void GameTimer::publish(int hundredthsPassed) const {
    UserData& user = DataManagement::getInstance()->_userData;
    user._time = m_seconds;
    user._timeHundredths = hundredthsPassed;
    user._timeSeconds = static_cast<int>(m_elapsedSeconds);
}

void GameTimer::countDown(float seconds) {
    // Once the last second has run out the clock falls silent and keeps showing 0.
    if (m_isPaused || (m_seconds < 0 && m_hundredths == 0)) {
        return;
    }
    m_secondFraction -= seconds;
    // The part of the second still left: after a quarter second 0.75 gives 75, and 25 is published
    // as passed.
    m_hundredths = std::max(0, static_cast<int>(m_secondFraction * 100));
    publish(100 - m_hundredths);
    showSeconds();
    if (m_secondFraction <= 0) {
        // From 0 this goes to -1, which the test at the top takes as run out. As drawing and
        // publishing come earlier, -1 is neither shown nor published.
        --m_seconds;
        // Starts afresh instead of carrying the overshoot over, so one step takes off one second
        // at most, however long the frame.
        m_secondFraction = 1.0;
        m_hundredths = 0;
        m_elapsedSeconds += 1.0f;
        // The scene is warned as 3, 2 and 1 begin, but not at 0.
        if (m_seconds >= 1 && m_seconds <= kRedFrom) {
            if (GameScene* scene = DataManagement::getInstance()->GetGameScene()) {
                scene->TimeUpEffect(0);
            }
        }
    }
}

void GameTimer::countUp(float seconds) {
    if (m_isPaused) {
        return;
    }
    m_secondFraction += seconds;
    m_hundredths = std::max(0, static_cast<int>(m_secondFraction * 100));
    publish(m_hundredths);
    m_timeLabel->setText(std::to_string(m_seconds));
    // The larger limit is tested first, since 1000 also passes the test for 100.
    if (m_seconds >= 1000) {
        m_timeLabel->setScale(kFourDigitScale);
    } else if (m_seconds >= 100) {
        m_timeLabel->setScale(kThreeDigitScale);
    }
    if (m_secondFraction >= 1.0) {
        ++m_seconds;
        m_secondFraction = 0;
        m_hundredths = 0;
        m_elapsedSeconds += 1.0f;
    }
}

void GameTimer::showSeconds() {
    m_timeLabel->setColor(m_seconds <= kRedFrom ? kWarningRed : kPlainWhite);
    m_timeLabel->setText(std::to_string(m_seconds));
}

void GameTimer::ResetTime(float seconds) {
    m_seconds = static_cast<int>(seconds);
    DataManagement::getInstance()->_userData._time = m_seconds;
    // A clock counting up keeps its fraction and draws the new number at its next step.
    if (!m_isCountUp) {
        // The new time shows at once, whole, even while something holds the clock before its first second.
        m_secondFraction = 1.0;
        m_hundredths = 0;
        showSeconds();
    }
}

void GameTimer::SetVisible(bool visible) {
    m_timeLabel->setVisible(visible);
    m_isPaused = !visible;
    if (!visible) {
        // The reset happens on hiding, so the clock already holds the full time when it is shown
        // again.
        ResetTime(kQuestionSeconds);
    }
}

void GameTimer::CutTime(float from) {
    m_cutValue = from;
    schedule(
        kCutSchedule, [this](float seconds) { AddCutTime(seconds); }, kCutInterval);
}

void GameTimer::AddCutTime(float) {
    // From 2 the value goes 1.2, 0.4, -0.4 and the digits read 1, 0, 0; the cast cuts toward zero,
    // so the last step shows no minus sign.
    m_cutValue = static_cast<float>(m_cutValue - kCutStep);
    m_timeLabel->setText(std::to_string(static_cast<int>(m_cutValue)));
    if (m_cutValue <= 0) {
        unschedule(kCutSchedule);
    }
}

} // namespace mirvo
