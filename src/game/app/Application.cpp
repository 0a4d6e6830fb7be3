#include "game/app/Application.h"

#include "engine/Audio.h"
#include "engine/Credentials.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/net/NetManager.h"
#include "game/screens/account/LoginLayer.h"
#include "game/screens/account/LogoScene.h"
#include "game/session/NetWorkManager.h"

#include <fmt/format.h>

namespace mirvo {
namespace {

constexpr char kSettingsLostText[] = "设置文件已损坏，已另存为：\n{}";
constexpr char kAccountKeptText[] = "\n本机存档中的账号仍在，\n点“开始游戏”即可继续";
constexpr char kDataDamagedText[] = "本机存档已损坏，无法继续读写：\n{}";
constexpr int kDamageTipZ = 200;

} // namespace

Application::Application(const Backend& backend, Config config)
    : m_config(std::move(config)), m_outbox(std::make_unique<NetOutbox>()) {
    setPlatform(backend);
    Director::getInstance()->setPlatform(backend);
    Credentials::getInstance()->connect(backend.credentials);
    FileUtils::getInstance()->setWritablePath(m_config.dataDir);
    FileUtils::getInstance()->setAssetsPath(m_config.assetsDir);
    Settings::getInstance()->open(m_config.dataDir / "settings.plist");
    recoverSettings();
    // The announcements open by themselves once in every run.
    DataManagement::setXmlBool(keys::kHaveGongGao, false);
    Seam<Routes>::connect(&m_routes);
    Seam<Presenter>::connect(&m_presenter);
    if (!m_config.server.empty()) {
        // The configuration server tells the login screen where every other server is.
        LoginLayer::setConfigurationServer(m_config.server);
        log::info("Playing on the servers at {}", m_config.server);
    }
    Seam<Outbox>::connect(m_outbox.get());
}

Application::~Application() {
    Seam<Presenter>::connect(nullptr);
    Seam<Routes>::connect(nullptr);
    Settings::getInstance()->flush();
    if (HttpClient* http = HttpClient::existingInstance()) {
        http->shutdown();
    }
    // Every scene, texture and sound goes before the platform objects that the host frees after this.
    // Nothing that ends below may send, or it would bring a connection back to life.
    Seam<Outbox>::connect(nullptr);
    destroySingletons();
    setPlatform({});
}

void Application::recoverSettings() {
    Settings& settings = *Settings::getInstance();
    const auto& aside = settings.setAsideFile();
    if (!aside) {
        return;
    }
    std::string note = fmt::format(kSettingsLostText, aside->string());
    // Without its settings the profile would make a new visitor at the next quick login, and leave the account
    // and its progress behind: the account that the profile's own servers hold is taken up again, or on other
    // servers the one that the credential store keeps beside its password.
    std::optional<KeptAccount> kept = m_config.keptAccount;
    if (!kept || kept->name.empty()) {
        const Credentials& credentials = *Credentials::getInstance();
        kept = KeptAccount{credentials.read(keys::kKeptAccount), credentials.read(keys::kKeptAccountIsVisitor) == "1"};
    }
    if (!kept->name.empty()) {
        settings.setString(keys::kAccount, kept->name);
        settings.setBool(keys::kIsVisit, kept->visitor);
        settings.setBool(keys::kIsLogin, true);
        note += kAccountKeptText;
        log::info("The account that the profile keeps is taken up again");
    }
    LoginLayer::setStartNote(std::move(note));
}

void Application::start() {
    // The session hears what the connections report from the first frame on.
    Seam<ConnectionListener>::connect(NetWorkManager::getInstance());
    Director::getInstance()->runScene(LogoScene::createScene());
}

void Application::frame(float seconds) {
    if (!m_damageTold && m_config.damagedData) {
        if (const auto where = m_config.damagedData()) {
            // Told once, and in place of the network's failure that the lost connection would otherwise show.
            m_damageTold = true;
            const std::string text = fmt::format(kDataDamagedText, where->string());
            log::error("The profile's data in {} is damaged", where->string());
            DataManagement::getInstance()->_damagedDataText = text;
            showUnaskedTip(text, kDamageTipZ);
        }
    }
    Director::getInstance()->step(seconds);
    if (Settings::getInstance()->hasUnsavedChanges()) {
        Settings::getInstance()->flush();
    }
}

void Application::enterBackground() {
    Director::getInstance()->enterBackground();
    Audio::getInstance()->enterBackground();
    Settings::getInstance()->flush();
}

void Application::enterForeground() {
    Audio::getInstance()->enterForeground();
    Director::getInstance()->enterForeground();
    NetWorkManager::getInstance()->onEnterForeground();
}

} // namespace mirvo
