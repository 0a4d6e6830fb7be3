#pragma once

#include "engine/DigitLabel.h"
#include "engine/Node.h"

namespace mirvo {

/// The clock of a game: whole seconds in large digits, advanced once a rendered frame. Counting down it measures a
/// duel question or a growth-road level, turns red in the last three seconds and warns the answer scene as each of
/// them begins; counting up it measures a competition game. Every step publishes the seconds into the data store,
/// where the scene's judges and the score rules read them, and the newest clock registers itself there so that
/// the board and the story box can stop or hold it without knowing the scene. The clock decides nothing: it never
/// ends a question by itself.
class GameTimer : public Node {
public:
    GameTimer();
    ~GameTimer() override;

    /// A clock counting down from `seconds`; it shows that number for the whole first second and rests on 0.
    static Handle<GameTimer> createTimer(float seconds);
    /// A clock counting up from `start`.
    static Handle<GameTimer> createTimerUp(float start);

    /// One counting step.
    void update(float seconds) override;
    /// Shows and publishes another number of seconds; the running part of the second stays.
    void ResetTime(float seconds);
    /// Holds the clock until `GamePase(false)` or `SetVisible(true)`.
    void StopTime() { m_isPaused = true; }
    void GamePase(bool paused) { m_isPaused = paused; }
    /// Showing lets the clock run on; hiding holds it and sets it back to a duel question's 15 seconds.
    void SetVisible(bool visible);
    /// Runs the shown number down from `from` to 0 at 80 a second, while the seconds left turn into points. Meant
    /// for a stopped clock, whose own steps would otherwise overwrite the digits.
    void CutTime(float from);

    int seconds() const { return m_seconds; }
    bool isPaused() const { return m_isPaused; }
    bool isCountUp() const { return m_isCountUp; }
    const DigitLabel& digits() const { return *m_timeLabel; }

    /// From the last second on which the digits are red.
    static constexpr int kRedFrom = 3;

private:
    bool init(float seconds);
    bool initUpTimer(float start);
    void countDown(float seconds);
    void countUp(float seconds);
    /// The count-down's digits: the whole seconds left, red in the last ones.
    void showSeconds();
    void AddCutTime(float seconds);
    void publish(int hundredthsPassed) const;

    Handle<DigitLabel> m_timeLabel;
    int m_seconds = 0;
    int m_hundredths = 0;
    /// Kept in double precision: summed in single precision, sixty frames of 1/60 s fall short of a second.
    double m_secondFraction = 0;
    float m_elapsedSeconds = 0;
    bool m_isPaused = false;
    bool m_isCountUp = false;
    float m_cutValue = 0;
};

} // namespace mirvo
