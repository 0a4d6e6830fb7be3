#pragma once

#include "engine/Backend.h"
#include "game/kit/HostBridge.h"

#include <filesystem>
#include <string>

namespace mirvo::desktop {

/// The host's side of the bridge on the desktop: the clipboard is the desktop's, a share puts its text on the
/// clipboard, says so, and leaves its picture in the profile, the social app is only named in the log, and the player
/// shakes the phone with the space bar. Connects itself for as long as it lives.
class DesktopBridge final : public HostBridge {
public:
    DesktopBridge(Clipboard& clipboard, std::filesystem::path profile);
    ~DesktopBridge() override;
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    /// Tells the game what a phone's host would at start: the device id, kept in the profile, and that the
    /// network is on. A desktop knows no city.
    void reportDevice();
    /// A shake of the phone; reported only while the game asked for shakes.
    void shake();
    bool reportsShakes() const { return m_reportShakes; }

    void call(int code, int second, const std::string& text, const std::string& extra) override;
    /// The space bar shakes; a share ends by itself, its text on the clipboard.
    std::string gestureHint(PhoneGesture gesture) const override;

private:
    std::string deviceId() const;

    Clipboard& m_clipboard;
    std::filesystem::path m_profile;
    bool m_reportShakes = false;
};

} // namespace mirvo::desktop
