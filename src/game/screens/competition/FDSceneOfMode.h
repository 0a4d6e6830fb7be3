#pragma once

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/model/GameEnums.h"

namespace mirvo {

class Label;

/// The choice of the competition's session kind: the ticket session and the red-envelope session, of which only
/// the one held on the day of the server's time can be taken. It opens the waiting room for the kind chosen, and
/// on opening asks for the next session's time and the last session's ranking, which the room shows.
class FDSceneOfMode : public Layer {
public:
    static Handle<FDSceneOfMode> create();

    /// The tag that the back button and the two session buttons carry.
    static constexpr int kButtonTag = 200;

    MenuItemSprite* ticketButton() const { return m_ticketButton.get(); }
    MenuItemSprite* redEnvelopeButton() const { return m_redEnvelopeButton.get(); }

private:
    bool init();
    /// Builds the screen, asks the server and applies the weekday rule.
    void InitData();
    /// Lights the session of the day and greys the other, whose button then takes no taps.
    void applyWeekday();
    /// Stores the kind and opens its waiting room.
    static void enterRoom(FDType kind);

    Handle<MenuItemSprite> m_ticketButton;
    Handle<MenuItemSprite> m_redEnvelopeButton;
    Handle<Menu> m_ticketMenu;
    Handle<Menu> m_redEnvelopeMenu;
    Handle<Label> m_ticketCaption;
    Handle<Label> m_redEnvelopeCaption;
};

} // namespace mirvo
