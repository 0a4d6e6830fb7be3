#pragma once

#include "engine/Backend.h"
#include "game/app/AppRoutes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirvo {

class NetOutbox;

/// The game as a host runs it: it readies the engine's services for one profile, shows the first scene and runs
/// the frames. The desktop host and the driver run it the same way, so that a test plays what a player plays.
class Application {
public:
    /// An account that the profile's own servers hold.
    struct KeptAccount {
        std::string name;
        bool visitor = false;
    };
    struct Config {
        /// The profile: settings, downloads and the log.
        std::filesystem::path dataDir;
        /// The baked pictures, sounds and tables.
        std::filesystem::path assetsDir;
        /// HOST:PORT of the configuration server, which tells where every other server is.
        std::string server;
        /// What the game's own servers inside the profile know, where they run: the account they hold, for a
        /// profile whose settings were lost, and where their data was found damaged, once it has been.
        std::optional<KeptAccount> keptAccount;
        std::function<std::optional<std::filesystem::path>()> damagedData;
    };

    /// The platform objects must outlive the application.
    Application(const Backend& backend, Config config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Shows the first scene.
    void start();
    /// One frame of the given length: the engine's frame, then any changed settings are saved.
    void frame(float seconds);
    /// Minimised: nothing runs or sounds until the game is in front again.
    void enterBackground();
    void enterForeground();

    const Config& config() const { return m_config; }

private:
    /// Tells the player that the settings file was damaged, and takes up the account the profile still holds.
    void recoverSettings();

    Config m_config;
    bool m_damageTold = false;
    AppRoutes m_routes;
    AppPresenter m_presenter;
    /// Where the requests of the model leave for the servers.
    std::unique_ptr<NetOutbox> m_outbox;
};

} // namespace mirvo
