#pragma once

// A fresh session for every test, on a running scene of the fake platform, over a fresh data store, with the
// outbox, the presenter and the routes replaced by recorders and the clock stepped by the test.

#include "engine/Clock.h"
#include "engine/Credentials.h"
#include "engine/Director.h"
#include "engine/FakePlatform.h"
#include "engine/Layer.h"
#include "engine/NotificationCentre.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"
#include "game/session/NetWorkManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace mirvo::test {

/// A layer that stands for a popup opened through the routes, named after what it shows.
class RoutedPopup : public Layer {
public:
    explicit RoutedPopup(std::string what) : what(std::move(what)) {}
    std::string what;
};

class SessionRoutes : public Routes {
public:
    Handle<Node> tipFrame(const std::string& text) override { return open("tip " + text); }
    Handle<Node> competitionStartFrame(Size) override { return open("competition start"); }
    Handle<Node> rematchInvitationFrame(const std::string& challenger, const std::string& text, int topic,
                                        Size) override {
        return open("invitation " + challenger + " " + text + " " + std::to_string(topic));
    }

    std::vector<std::string> opened;

private:
    Handle<Node> open(std::string what) {
        opened.push_back(what);
        return std::make_shared<RoutedPopup>(std::move(what));
    }
};

/// Every notification of the names given, in order, with the text of its object.
class Posts {
public:
    explicit Posts(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            m_subscriptions.push_back(NotificationCentre::getInstance()->observe(
                name, [this, name](const Value& object) { seen.emplace_back(name, object.asString()); }));
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& [name, object] : seen) {
            found.push_back(name);
        }
        return found;
    }

    std::vector<std::pair<std::string, std::string>> seen;

private:
    std::vector<Subscription> m_subscriptions;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&clock);
        Settings::getInstance()->open(platform.writable / "settings.plist");
        Credentials::getInstance()->connect(&credentials);
        Seam<Outbox>::connect(&outbox);
        Seam<Presenter>::connect(&presenter);
        Seam<Routes>::connect(&routed);
        scene = Scene::create();
        director().runScene(scene);
        director().step(0);
    }

    void TearDown() override {
        Seam<ConnectionListener>::connect(nullptr);
        Seam<Routes>::connect(nullptr);
        Seam<Presenter>::connect(nullptr);
        Seam<Outbox>::connect(nullptr);
        setRandom(nullptr);
        setClock(nullptr);
    }

    static Director& director() { return *Director::getInstance(); }
    static DataManagement& store() { return *DataManagement::getInstance(); }
    static NetWorkManager& session() { return *NetWorkManager::getInstance(); }

    /// Hands a body to the handler that the session registered for the id, as a connection does.
    void deliverBytes(MessageId id, const std::string& body) {
        const auto handler = session().getDispatcher().getReceiveHandler(toWire(id));
        ASSERT_TRUE(handler) << "no handler for " << messageLogName(toWire(id));
        handler(static_cast<int>(body.size()), body);
    }
    template <class Message>
    void deliver(const Message& message) {
        deliverBytes(messageIdOf<Message>, message.SerializePartialAsString());
    }

    /// Runs frames of 1/60 s for this long, with the clock.
    void run(double seconds) {
        constexpr float kFrame = 1.0f / 60;
        for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) {
            clock.advance(kFrame);
            director().step(kFrame);
        }
    }

    /// The ids of what the session sent, in order.
    std::vector<MessageId> sentIds() const {
        std::vector<MessageId> ids;
        for (const SentMessage& message : outbox.sent) {
            ids.push_back(message.id);
        }
        return ids;
    }

    testing::FakePlatform platform;
    SteppedClock clock;
    MemoryCredentialStore credentials;
    RecordingOutbox outbox;
    RecordingPresenter presenter;
    SessionRoutes routed;
    Handle<Scene> scene;
};

} // namespace mirvo::test
