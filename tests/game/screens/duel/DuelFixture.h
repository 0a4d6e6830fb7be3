#pragma once

// The duel's screens on a running scene of the fake platform, with the topic list file, the rows' pictures, the
// requests recorded instead of sent and the routes into other features noted.

#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/model/ModelFixture.h"
#include "game/screens/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mirvo::test {

class DuelRoutes : public ScreenRoutes {
public:
    void openAnswerScene() override { log.push_back("answer scene"); }
    void openDuelResult() override { log.push_back("duel result"); }
    void openMatchingScene() override { log.push_back("matching screen"); }
    /// The screens close the battle connection whenever a duel's state is reset; that is counted, not logged.
    void closeConnection(ConnectionKind connection) override { battleClosed += connection == ConnectionKind::Battle; }
    int battleClosed = 0;
};

class DuelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Seam<Routes>::connect(&duelRoutes);
        Seam<Outbox>::connect(&outbox);
        platform.addFile("Game/topicname.plist", kTopics);
        for (const auto& [picture, width, height] : kDuelPictures) {
            platform.addPicture(picture, width, height);
        }
        UserData& user = store()._userData;
        user._OwnInformation._accid = 20500;
        user._OwnInformation._brain = 5;
    }
    void TearDown() override {
        Seam<Outbox>::connect(nullptr);
        ScreenTest::TearDown();
    }

    /// Replaces the running scene, as the screens do, and lets it come on.
    void show(Handle<Scene> next) {
        director().replaceScene(std::move(next));
        run(0.02);
        scene = std::static_pointer_cast<Scene>(director().runningScene()->handle());
    }
    /// The class of the layer that the running scene holds.
    template <class Screen>
    Screen* running() const {
        Scene* now = director().runningScene();
        if (!now) {
            return nullptr;
        }
        for (const auto& child : now->children()) {
            if (auto* screen = dynamic_cast<Screen*>(child.get())) {
                return screen;
            }
        }
        return nullptr;
    }
    /// The ids of the messages sent, in order.
    std::vector<MessageId> sentIds() const {
        std::vector<MessageId> ids;
        for (const SentMessage& message : outbox.sent) {
            ids.push_back(message.id);
        }
        return ids;
    }
    /// The last message of the id that was sent, parsed; fails the test when none was.
    template <class Message>
    Message lastSent(MessageId id) const {
        const auto found = std::find_if(outbox.sent.rbegin(), outbox.sent.rend(),
                                        [id](const SentMessage& message) { return message.id == id; });
        EXPECT_NE(found, outbox.sent.rend()) << "nothing sent as " << static_cast<int>(id);
        return found == outbox.sent.rend() ? Message{} : found->template as<Message>();
    }
    bool wasSent(MessageId id) const {
        const auto ids = sentIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    std::vector<std::string>& routeLog() { return duelRoutes.log; }

    static PKMailData duelMail(std::uint64_t id, std::uint32_t sender, int topic) {
        PKMailData mail;
        mail._mailId = id;
        mail._senderId = sender;
        mail._senderName = "对手" + std::to_string(sender);
        mail._senderInfo.set_accid(sender);
        mail._senderInfo.set_icon_id(4);
        mail._senderInfo.set_gender(1);
        mail._senderInfo.set_title(7);
        mail._senderInfo.set_location("成都");
        mail._pkInfo.set_type(static_cast<std::uint32_t>(topic));
        return mail;
    }

    DuelRoutes duelRoutes;
    RecordingOutbox outbox;

private:
    static constexpr char kTopics[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>1</key><dict><key>type</key><integer>12</integer><key>name</key><string>自然科学</string><key>info</key><string>万物之理</string></dict>
<key>2</key><dict><key>type</key><integer>14</integer><key>name</key><string>中外影视</string><key>info</key><string>台前幕后</string></dict>
<key>3</key><dict><key>type</key><integer>24</integer><key>name</key><string>神秘历史</string><key>info</key><string>古今往事</string></dict>
</dict></plist>)";
    struct Picture {
        const char* name;
        int width;
        int height;
    };
    static constexpr Picture kDuelPictures[] = {
        {"RankingList/kuang_xiao.png", 940, 192},
        {"Game/anniu.png", 240, 90},
        {"Game/anniu_hong.png", 240, 90},
        {"Game/pk_orange.png", 620, 120},
        {"Game/pk_red.png", 620, 120},
        {"Game/pk_green.png", 620, 120},
        {"Game/friendrankbg.png", 1000, 230},
        {"PublicUI/go_back.png", 110, 116},
        {"PublicUI/go_back1.png", 110, 116},
    };
};

} // namespace mirvo::test
