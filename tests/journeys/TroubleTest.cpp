// The login road when something goes wrong around the player: the same account played on a second phone, a
// platform connection that drops, a server that never answers and a configuration server that is not there.

#include "game/model/DataManagement.h"
#include "game/model/SettingsKeys.h"
#include "game/net/LoopbackPeer.h"
#include "game/net/NetManager.h"
#include "game/session/NetWorkManager.h"
#include "journeys/Journey.h"
#include "wire/FrameSplitter.h"
#include "wire/Messages.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <thread>

namespace mirvo::test {
namespace {

using namespace std::chrono_literals;

/// Another phone with the same account: a bare client of the game's servers, which answer it while the game
/// runs its frames.
class SecondPhone {
public:
    explicit SecondPhone(drive::Driver& game) : m_game(game) {}
    ~SecondPhone() { close(); }

    bool connect(std::uint16_t port) {
        close();
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            return false;
        }
        ::fcntl(m_socket, F_SETFL, O_NONBLOCK);
        return true;
    }
    void close() {
        if (m_socket >= 0) {
            ::close(m_socket);
            m_socket = -1;
        }
        m_splitter.reset();
        m_frames.clear();
    }

    template <class Message>
    void send(const Message& message) {
        const EncodedFrame frame = encodeFrame(0, toWire(messageIdOf<Message>), message, 0);
        ASSERT_TRUE(frame);
        ASSERT_EQ(::send(m_socket, frame.bytes.data(), frame.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(frame.bytes.size()));
    }

    /// The next message of the type, while the game goes on; nullopt when none comes within ten seconds.
    template <class Message>
    std::optional<Message> receive() {
        for (int frames = 0; frames < 600; ++frames) {
            char buffer[8192];
            for (ssize_t got; (got = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0;) {
                m_splitter.feed({buffer, static_cast<std::size_t>(got)}, [this](const FrameSplitter::Frame& frame) {
                    m_frames.emplace_back(frame.header.messageId, std::string(frame.body));
                });
            }
            while (!m_frames.empty()) {
                auto [id, body] = m_frames.front();
                m_frames.pop_front();
                Message message;
                if (id == toWire(messageIdOf<Message>) && message.ParseFromString(body)) {
                    return message;
                }
            }
            m_game.step(1.0 / 60);
        }
        return std::nullopt;
    }

private:
    drive::Driver& m_game;
    int m_socket = -1;
    FrameSplitter m_splitter;
    std::deque<std::pair<std::uint32_t, std::string>> m_frames;
};

class Trouble : public Journey {
protected:
    void settle() { step(0.3); }

    /// The second phone logs in with the account this device keeps, and enters the platform taking it over.
    void takeOverOnASecondPhone(SecondPhone& phone) {
        const DataManagement& store = *DataManagement::getInstance();
        ASSERT_FALSE(store.LoginPortVec.empty());
        ASSERT_TRUE(phone.connect(static_cast<std::uint16_t>(store.LoginPortVec[0])));
        msg::LoginRequest login;
        login.set_accname(DataManagement::getXmlString(keys::kAccount));
        login.set_password(DataManagement::getXmlString(keys::kPassword));
        login.set_is_register(false);
        login.set_is_tourist(false);
        phone.send(login);
        const auto answer = phone.receive<msg::LoginResponse>();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->result(), 0u);
        ASSERT_TRUE(phone.connect(static_cast<std::uint16_t>(answer->plat_port())));
        msg::EnterServer entry;
        entry.set_accid(answer->accid());
        entry.set_session_id(answer->session_id());
        entry.set_login_index(1);
        entry.set_force_in(1);
        phone.send(entry);
        const auto entered = phone.receive<msg::EnterPlatResp>();
        ASSERT_TRUE(entered);
        EXPECT_EQ(entered->result(), 0u);
    }
};

TEST_F(Trouble, APlayerThrownOutByASecondPhoneTakesTheAccountBack) {
    joinAs("两部手机");
    SecondPhone phone(driver());
    takeOverOnASecondPhone(phone);
    waitFor("您的账号已在其他设备登录");
    settle();
    tap("确  定");
    waitFor("开始游戏");

    // Back on this phone the account is online elsewhere: confirmed, this phone takes it over again.
    settle();
    tap("开始游戏");
    waitFor("该账号已在线,是否强制登陆");
    settle();
    tap("确  定");
    waitFor("成长之路");
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
}

TEST_F(Trouble, ADroppedPlatformConnectionLogsInAgainWithoutLeavingTheMenu) {
    joinAs("断线的人");
    // The network takes the connection away.
    NetManager1::getInstance()->disconnect();
    step(2);
    EXPECT_EQ(driver().sceneClass(), "MainMenuScene");
    EXPECT_FALSE(driver().waitFor("您的网络异常!", 0));

    // The platform answers again: a feedback goes through.
    tap("307");
    waitFor("提交反馈");
    tap("请输入您的个人意见,我们会认真对待!");
    type("断线以后还能提交");
    tap("提交反馈");
    waitFor("提交反馈成功");
}

/// A configuration server of the test's own, whose login list names a server that takes connections and never
/// says a word.
class SilentServers {
public:
    SilentServers() {
        m_http.Get("/check/update.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("1,0,0,0,0,0,0,1,0", "text/plain");
        });
        m_http.Get("/check/download/LoginInfo.plist", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<plist version=\"1.0\"><dict><key>num</key><integer>1</integer><key>1</key><dict>"
                                 "<key>ip</key><string>127.0.0.1</string><key>port</key><integer>" +
                                     std::to_string(m_silent.port()) + "</integer></dict></dict></plist>",
                                 "text/plain");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        while (!m_http.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~SilentServers() {
        m_http.stop();
        m_thread.join();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    LoopbackPeer m_silent;
    httplib::Server m_http;
    int m_port = 0;
    std::thread m_thread;
};

TEST_F(Trouble, AServerThatNeverAnswersEndsInTheNetworkErrorAndItsWayBack) {
    SilentServers servers;
    restart(servers.address());
    waitFor("快速登录");
    step(0.5);
    tap("快速登录");
    // The wait for an answer ends after five seconds.
    waitFor("您的网络异常!", 8);
    tap("退  出");
    waitFor("快速登录");
    EXPECT_FALSE(driver().waitFor("您的网络异常!", 0));
}

TEST_F(Trouble, WithoutTheConfigurationServerTheLoginScreenOffersToTryAgain) {
    restart("127.0.0.1:" + std::to_string(closedPort()));
    waitFor("网络异常，请重试！", 8);
    tap("重  试");
    // A new login screen tries again, and fails the same way.
    step(0.5);
    EXPECT_FALSE(driver().waitFor("网络异常，请重试！", 0));
    waitFor("网络异常，请重试！", 8);
}

} // namespace
} // namespace mirvo::test
