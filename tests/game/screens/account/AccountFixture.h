#pragma once

// The login road's screens on a running scene of the fake platform, with the requests they send recorded and the
// passwords kept in memory.

#include "engine/Credentials.h"
#include "game/model/DataManagement.h"
#include "game/model/ModelFixture.h"
#include "game/screens/ScreenFixture.h"
#include "game/session/NetWorkManager.h"

#include <string>
#include <vector>

namespace mirvo::test {

class AccountScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Credentials::getInstance()->connect(&credentials);
        Seam<Outbox>::connect(&outbox);
    }
    void TearDown() override {
        Seam<Outbox>::connect(nullptr);
        ScreenTest::TearDown();
    }

    /// Puts the screen on the running scene and lets it enter.
    template <class Screen>
    Screen& show(Handle<Screen> screen) {
        EXPECT_TRUE(screen);
        scene->addChild(screen);
        run(0.05);
        return *screen;
    }
    bool showsText(std::string_view text) const { return shown(*scene, text) != nullptr; }
    static void keep(const char* key, const std::string& value) { DataManagement::setXmlString(key, value); }
    static NetWorkManager& session() { return *NetWorkManager::getInstance(); }

    /// What was sent under the id, in order.
    std::vector<SentMessage> sent(MessageId id) const {
        std::vector<SentMessage> found;
        for (const SentMessage& message : outbox.sent) {
            if (message.id == id) {
                found.push_back(message);
            }
        }
        return found;
    }

    RecordingOutbox outbox;
    MemoryCredentialStore credentials;
};

} // namespace mirvo::test
