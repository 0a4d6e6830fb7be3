/*
 * Wires recorders behind the interfaces the store talks to, so a test can call the store and then
 * inspect what it tried to send, show or keep. ModelTest owns the recorders and lends out their
 * addresses from SetUp to TearDown, which makes them valid for one test only. Scripted random
 * numbers are not connected here: a test that needs them installs its own source, and TearDown
 * takes it out again.
 */
#pragma once

// A fresh data store for every test, over files in a temporary folder, with the outbox, the presenter, the random
// source and the credential store replaced by recorders.

#include "engine/Backend.h"
#include "engine/Credentials.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Singleton.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/model/Presenter.h"
#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::test {

// Keeps a message as bytes, so that messages of different types fit in one list.
struct SentMessage {
    ConnectionKind connection;
    MessageId id;
    std::string body;

    // The caller has to name the right type. Protocol buffers skip unknown fields, so bytes of
    // another message may well parse; checking the id as well rules that out. A failed parse marks
    // the test as failed but still returns the message.
    template <class Message>
    Message as() const {
        Message message;
        EXPECT_TRUE(message.ParseFromString(body));
        return message;
    }
};

class RecordingOutbox : public Outbox {
public:
    // The message is only borrowed for the call, so it is serialised at once. The partial form
    // accepts a message whose required fields are unset; such a gap then surfaces as a parse
    // failure in as().
    void send(ConnectionKind connection, MessageId id, const google::protobuf::MessageLite& message) override {
        sent.push_back({connection, id, message.SerializePartialAsString()});
    }
    std::vector<SentMessage> sent;
};

class RecordingPresenter : public Presenter {
public:
    void showTip(const std::string& text) override { tips.push_back(text); }
    void showWaitOverlay() override { ++waitOverlays; }
    // Network errors land in the same list as ordinary tips, so a test sees their order but cannot
    // tell the two apart.
    void showNetworkError(const std::string& text) override { tips.push_back(text); }
    void showNewAchievement(int achievementId, int zOrder) override {
        achievements.emplace_back(achievementId, zOrder);
    }

    std::vector<std::string> tips;
    int waitOverlays = 0;
    std::vector<std::pair<int, int>> achievements;
};

class MemoryCredentialStore : public CredentialStore {
public:
    bool write(std::string_view name, std::string_view secret) override {
        secrets[std::string(name)] = std::string(secret);
        return true;
    }
    std::optional<std::string> read(std::string_view name) override {
        const auto found = secrets.find(std::string(name));
        // Both branches need a common type, and nullopt has none with a plain string, hence the
        // explicit optional.
        return found == secrets.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool erase(std::string_view name) override { return secrets.erase(std::string(name)) > 0; }

    std::map<std::string, std::string> secrets;
};

/// Hands out the given numbers in turn, then zeros, and ignores seeding.
class ScriptedRandom : public Random {
public:
    void seed(std::uint32_t) override {}
    std::int32_t next() override {
        if (values.empty()) {
            return 0;
        }
        const std::int32_t value = values.front();
        values.pop_front();
        return value;
    }
    std::deque<std::int32_t> values;
};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that the instances configured below are new ones and carry no paths or
        // state from an earlier test. The store is not requested here, which leaves a test time to
        // package files before its first store() call.
        destroySingletons();
        FileUtils::getInstance()->setAssetsPath(files.path() / "assets");
        FileUtils::getInstance()->setWritablePath(files.path() / "writable");
        Settings::getInstance()->open(files.path() / "settings.plist");
        Credentials::getInstance()->connect(&credentials);
        Seam<Outbox>::connect(&outbox);
        Seam<Presenter>::connect(&presenter);
    }

    void TearDown() override {
        // The seams are cut before the singletons go, so nothing that runs during their
        // destruction can reach a recorder through them.
        Seam<Outbox>::connect(nullptr);
        Seam<Presenter>::connect(nullptr);
        // A derived fixture may have installed a source that is its own member. TearDown runs
        // before members are destroyed, so the pointer is withdrawn while it is still valid.
        setRandom(nullptr);
        destroySingletons();
    }

    /// Writes a packaged file that the store reads.
    void package(const std::string& name, const std::string& bytes) { files.write("assets/" + name, bytes); }

    DataManagement& store() { return *DataManagement::getInstance(); }

    TemporaryDirectory files;
    RecordingOutbox outbox;
    RecordingPresenter presenter;
    MemoryCredentialStore credentials;
};

} // namespace mirvo::test
