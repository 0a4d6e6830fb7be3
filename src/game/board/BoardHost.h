#pragma once

#include "engine/Singleton.h"

namespace mirvo {

/// What the board asks of the answer scene that holds it: the scene is built later, so the board reaches it
/// through here, and the scene connects itself through `Seam<BoardHost>` while it runs. Every method has a
/// default that does nothing, for a board that runs without a scene.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    /// One step of the duel tutorial; a candidate tap runs it before it changes anything.
    virtual void NewGuide() {}
    /// Stops the game clock where it stands.
    virtual void StopTime() {}
    /// A growth-road board was solved: the seconds left are to be scored.
    virtual void PVEScheduleGetTimeScore() {}
    /// A solved growth-road level goes on to its result, now that the score bar has caught up.
    virtual void PVEScheduleWin() {}
    /// Turns all four mentor buttons off.
    virtual void CanNotBeUsedDaoshi() {}
};

/// The connected host, or one that does nothing.
BoardHost& boardHost();

} // namespace mirvo
