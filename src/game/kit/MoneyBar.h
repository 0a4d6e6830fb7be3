#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NotificationCentre.h"
#include "engine/Sprite.h"

#include <vector>

namespace mirvo {

/// Notifications that a currency count changed; the data store holds the new count when they come.
inline constexpr char kUpdateGold[] = "UPDATEGLOD";
inline constexpr char kUpdateDiamond[] = "UPDATEGEM";
inline constexpr char kUpdateStamina[] = "UPDATETILI";
inline constexpr char kUpdateTicket[] = "UPDATEDUIHUAN";

/// The strip of four counters near the top of most screens: stamina (with the time to the next point while it is
/// below its bound), diamonds, gold and exchange tickets. It refreshes itself when the server pushes a new count.
/// A tap on its left three quarters opens the shop; a tap on the tickets tells one of four remarks about them.
/// The bar stands for the left edge of the screen: a screen puts it at x 0 and 0.85 to 0.875 of the screen's
/// height, and its frames are centred on that line.
class MoneyBar : public Layer {
public:
    /// Below this many points of stamina, it comes back by itself.
    static constexpr int kStaminaBound = 15;
    /// Seconds to one point of stamina.
    static constexpr int kStaminaSeconds = 600;
    /// Larger counts are shown as "99999+" when the bar is built.
    static constexpr int kDisplayCap = 99999;

    /// The bar of most screens.
    static Handle<MoneyBar> create();
    /// The larger bar of the main menu, the growth road, the competition and the topic choice.
    static Handle<MoneyBar> MainMenuMoneyBar();

    void onEnter() override;
    void onExit() override;

    // The counts, shown again from the data store; the stamina also starts or stops its countdown.
    void UpdateGoldNum();
    void UpdateGemNum();
    void UpdateTiliNum();
    void UpdateDuiHuan();
    /// The countdown's tick: the time left to the next stamina point as minutes and seconds.
    void UpdateTiliTime();

    /// Opens the shop beside the bar, unless one is open already.
    void goShop();
    /// Tells a random one of the remarks about the exchange tickets.
    void goDuiHuan();

    Label* staminaLabel() const { return _tiliLabel; }
    Label* staminaTimeLabel() const { return _tiliTimeLabel; }
    Label* diamondLabel() const { return _gemLabel; }
    Label* goldLabel() const { return _goldLabel; }
    Label* ticketLabel() const { return _duihuanLabel; }
    bool isCountdownOn() const { return _isTiliTimeOn; }

private:
    struct Variant;
    bool build(const Variant& variant);
    Handle<Sprite> addCounter(const Variant& variant, float x, std::int64_t count, const char* icon, bool badge,
                              Label*& label);
    void addJiaHao(Sprite& icon);
    void startCountdown();
    /// Shows a count again a tenth of a second later, so that the push's other changes are in by then.
    void refreshSoon(void (MoneyBar::*refresh)());

    Label* _gemLabel = nullptr;
    Label* _goldLabel = nullptr;
    Label* _tiliLabel = nullptr;
    Label* _tiliTimeLabel = nullptr;
    Label* _duihuanLabel = nullptr;
    Sprite* _goldKuang = nullptr;
    Sprite* _gemKuang = nullptr;
    Sprite* _tiliKuang = nullptr;
    Sprite* _duihuanKuang = nullptr;
    bool _isTiliTimeOn = false;
    std::vector<Subscription> m_observers;
};

} // namespace mirvo
