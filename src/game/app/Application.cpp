#include "game/app/Application.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Credentials.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/net/NetManager.h"
#include "game/session/NetWorkManager.h"

namespace mirvo {
namespace {

/// The title picture over the whole screen; a tap makes it bounce, so that one sees the game answer.
Handle<Scene> firstScene() {
    auto scene = Scene::create();
    auto logo = Sprite::create("Background/gameLogo.png");
    logo->setScale(2.0f);
    logo->setPosition(Director::kDesignSize.width / 2, Director::kDesignSize.height / 2);
    logo->setOpacity(0);
    logo->runAction(fadeIn(2.0f));
    scene->addChild(logo);

    auto listener = TouchListener::create();
    listener->onBegan = [](const Touch&) { return true; };
    listener->onEnded = [weak = WeakHandle<Sprite>(logo)](const Touch&) {
        if (auto picture = weak.lock(); picture && picture->runningActionCount() == 0) {
            picture->runAction(sequence(scaleTo(0.15f, 2.2f), scaleTo(0.25f, 2.0f)));
        }
    };
    scene->addTouchListener(listener);
    return scene;
}

} // namespace

Application::Application(const Backend& backend, Config config)
    : m_config(std::move(config)), m_outbox(std::make_unique<NetOutbox>()) {
    setPlatform(backend);
    Director::getInstance()->setPlatform(backend);
    Credentials::getInstance()->connect(backend.credentials);
    FileUtils::getInstance()->setWritablePath(m_config.dataDir);
    FileUtils::getInstance()->setAssetsPath(m_config.assetsDir);
    Settings::getInstance()->open(m_config.dataDir / "settings.plist");
    Seam<Routes>::connect(&m_routes);
    Seam<Presenter>::connect(&m_presenter);
    if (!m_config.server.empty()) {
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

void Application::start() {
    // The session hears what the connections report from the first frame on.
    Seam<ConnectionListener>::connect(NetWorkManager::getInstance());
    Director::getInstance()->runScene(firstScene());
}

void Application::frame(float seconds) {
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
