// The server program killed at random moments while a player buys and passes levels: every purchase and level
// that was answered is still there after the restart, no purchase is paid twice, a gift code pays once, and the
// account logs in again.
// And the game killed at random moments while it plays on its own servers: it comes back to the same player.
//
// MIRVO_KILLS chooses how many kills of each.

#include "BuildPaths.h"
#include "drive/Driver.h"
#include "journeys/DuelBoard.h"
#include "server/GameData.h"
#include "server/GrowthRoad.h"
#include "server/ServerTestKit.h"
#include "tables/Json.h"
#include "tables/LevelRewards.h"
#include "tables/PropertyList.h"
#include "tables/Resources.h"

#include <fmt/format.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

namespace mirvo::test {
namespace {

constexpr int kDefaultKills = 4;
constexpr int kDefaultGameKills = 2;
/// The diamond offer of the shop: this much gold for this many diamonds.
constexpr std::uint32_t kOffer = 201;
constexpr std::int64_t kOfferPrice = 1500;
constexpr std::int64_t kOfferDiamonds = 10;
constexpr char kGiftCode[] = "MIRVO";
constexpr std::int64_t kGiftGold = 500;
constexpr std::uint32_t kAlreadyRedeemed = 827;
constexpr std::int64_t kStartingGold = 10'000'000;
constexpr auto kAnswerWait = std::chrono::seconds(20);

/// `mirvo-server` as its own process, on free ports over a data folder.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataDir) {
        int output[2];
        EXPECT_EQ(::pipe(output), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            const std::string program = mirvo::test::binDir() + "/mirvo-server";
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", dataDir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(output[1]);
        std::string line;
        char c = 0;
        while (::read(output[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(output[0]);
        const auto colon = line.rfind(':');
        EXPECT_TRUE(line.starts_with("listening on ") && colon != std::string::npos) << line;
        const int configPort = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);

        // The configuration server tells where the login server is, as it tells the game.
        httplib::Client http("127.0.0.1", configPort);
        const auto list = http.Get("/check/download/LoginInfo.plist");
        EXPECT_TRUE(list && list->status == 200);
        const auto parsed = list ? parsePropertyList(list->body) : std::nullopt;
        loginPort = parsed ? static_cast<std::uint16_t>((*parsed)["1"]["port"].asInt()) : 0;
        EXPECT_NE(loginPort, 0);
    }
    ~ServerProcess() { kill(); }

    /// Ends it at once, as a power cut would.
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    std::uint16_t loginPort = 0;

private:
    pid_t m_pid = -1;
};

/// A client of a server in another process, which waits for its answers in real time.
class RemoteClient {
public:
    explicit RemoteClient(std::uint16_t port) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RemoteClient() { ::close(m_socket); }
    RemoteClient(const RemoteClient&) = delete;
    RemoteClient& operator=(const RemoteClient&) = delete;

    template <class Message>
    void send(const Message& message) {
        const std::string bytes = encodeFrame(1, toWire(messageIdOf<Message>), message, 0).bytes;
        EXPECT_EQ(::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    /// The next message of this type; the others stay for their own turn. Nothing when none comes.
    template <class Message>
    std::optional<Message> receive() {
        const std::uint32_t wanted = toWire(messageIdOf<Message>);
        const auto until = std::chrono::steady_clock::now() + kAnswerWait;
        while (std::chrono::steady_clock::now() < until) {
            const auto found = std::find_if(m_frames.begin(), m_frames.end(),
                                            [&](const ReceivedFrame& frame) { return frame.messageId == wanted; });
            if (found != m_frames.end()) {
                Message message;
                EXPECT_TRUE(message.ParseFromString(found->body));
                m_frames.erase(found);
                return message;
            }
            pollfd readable{m_socket, POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0) {
                continue;
            }
            char block[8192];
            const ssize_t got = ::recv(m_socket, block, sizeof block, 0);
            if (got <= 0) {
                return std::nullopt;
            }
            m_splitter.feed(std::string_view(block, static_cast<std::size_t>(got)),
                            [this](const FrameSplitter::Frame& frame) {
                                m_frames.push_back({frame.header.messageId, std::string(frame.body)});
                            });
        }
        return std::nullopt;
    }

private:
    int m_socket = -1;
    FrameSplitter m_splitter;
    std::deque<ReceivedFrame> m_frames;
};

std::uint32_t setting(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

class Kills : public ::testing::Test {
protected:
    /// Logs in, as a new visitor the first time, and enters; the snapshot of the entry.
    std::pair<std::unique_ptr<RemoteClient>, msg::EnterPlatResp> enter(ServerProcess& server) {
        msg::LoginRequest request = visitorRequest();
        if (!m_accname.empty()) {
            request.set_accname(m_accname);
            request.set_password("908172");
            request.set_is_register(false);
        }
        RemoteClient login(server.loginPort);
        login.send(request);
        const auto answer = login.receive<msg::LoginResponse>();
        EXPECT_TRUE(answer && answer->result() == 0u) << "the account is lost";
        if (!answer || answer->result() != 0) {
            return {};
        }
        if (m_accname.empty()) {
            m_accname = answer->accname();
            m_accid = answer->accid();
        }
        EXPECT_EQ(answer->accid(), m_accid);
        auto platform = std::make_unique<RemoteClient>(static_cast<std::uint16_t>(answer->plat_port()));
        msg::EnterServer entry;
        entry.set_accid(answer->accid());
        entry.set_session_id(answer->session_id());
        entry.set_login_index(1);
        entry.set_force_in(1);
        entry.set_gender(0);
        entry.set_nickname(answer->freshman() ? "买东西的人" : "");
        entry.set_location("杭州");
        entry.set_imei("");
        platform->send(entry);
        const auto snapshot = platform->receive<msg::EnterPlatResp>();
        EXPECT_TRUE(snapshot && snapshot->result() == 0u);
        return {std::move(platform), snapshot.value_or(msg::EnterPlatResp())};
    }

    /// Gold, and stamina, enough for every purchase and level to come.
    void setGold(std::int64_t gold) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((m_data.path() / "mirvo-server.sqlite").c_str(), &database), SQLITE_OK);
        const std::string statement =
            fmt::format("UPDATE players SET gold = {}, brain = 1000000 WHERE accid = {}", gold, m_accid);
        EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }

    TemporaryDirectory m_data;
    std::string m_accname;
    std::uint32_t m_accid = 0;
};

/// The level at this place of the whole growth road, counted from 1 over the schools in order; 0 past its end.
std::uint32_t levelAt(std::uint32_t place) {
    static const std::vector<std::uint32_t> schools = server::GameData::load(resourceDirectories()).schoolLevels;
    for (std::uint32_t school = 1; school <= schools.size(); ++school) {
        if (place <= schools[school - 1]) {
            return school * server::kSchoolBase + place;
        }
        place -= schools[school - 1];
    }
    return 0;
}

/// The levels that the player has passed, as the server tells them.
std::int64_t levelsPassed(RemoteClient& platform) {
    platform.send(msg::GetLevelInfoReq());
    const auto levels = platform.receive<msg::GetLevelInfoResp>();
    EXPECT_TRUE(levels);
    return levels ? levels->pve_info_size() : 0;
}

TEST_F(Kills, AKilledServerKeepsEveryAnsweredPurchaseAndLevelAndPaysNothingTwice) {
    std::mt19937 random(setting("MIRVO_KILLS_SEED", 1));
    {
        // A player with gold enough for every purchase to come.
        ServerProcess server(m_data.path());
        enter(server);
        server.kill();
        setGold(kStartingGold);
    }

    std::int64_t answeredPurchases = 0;
    std::int64_t sentPurchases = 0;
    std::int64_t answeredLevels = 0;
    std::int64_t sentLevels = 0;
    // A level passed with one star and no time left pays the same gold each time, at the portrait's first stage,
    // where it stays while the player only passes levels.
    const std::int64_t levelGold = levelGoldReward(0, 1, stageBonus(1).rewardRate, false);
    bool codeAnswered = false;
    bool codeSent = false;
    std::optional<std::int64_t> startingDiamonds;
    const std::uint32_t kills = setting("MIRVO_KILLS", kDefaultKills);
    for (std::uint32_t kill = 0; kill <= kills && !HasFailure(); ++kill) {
        ServerProcess server(m_data.path());
        auto [platform, snapshot] = enter(server);
        ASSERT_TRUE(platform);
        const std::int64_t gold = snapshot.p_info().gold();
        const std::int64_t diamonds = snapshot.p_info().diamond();
        if (!startingDiamonds) {
            startingDiamonds = diamonds;
        }

        // What the last life of the server did: at least what it answered, at most what it was asked.
        const std::int64_t bought = (diamonds - *startingDiamonds) / kOfferDiamonds;
        EXPECT_EQ(diamonds, *startingDiamonds + bought * kOfferDiamonds) << "after kill " << kill;
        EXPECT_GE(bought, answeredPurchases) << "an answered purchase was lost at kill " << kill;
        EXPECT_LE(bought, sentPurchases) << "a purchase was made twice by kill " << kill;
        const std::int64_t passed = levelsPassed(*platform);
        EXPECT_GE(passed, answeredLevels) << "an answered level was lost at kill " << kill;
        EXPECT_LE(passed, sentLevels) << "a level was counted that was never passed, by kill " << kill;
        const std::int64_t codeGold = gold - (kStartingGold - bought * kOfferPrice + passed * levelGold);
        EXPECT_TRUE(codeGold == 0 || codeGold == kGiftGold)
            << "gold out of step by " << codeGold << " at kill " << kill;
        EXPECT_TRUE(codeGold == 0 || codeSent);
        EXPECT_TRUE(codeGold == kGiftGold || !codeAnswered) << "the gift code's gold was lost at kill " << kill;
        answeredPurchases = sentPurchases = bought;
        answeredLevels = sentLevels = passed;
        codeAnswered = codeSent = codeGold == kGiftGold;
        if (kill == kills) {
            break;
        }

        // A burst of purchases, with the next levels and the gift code among them, then the kill after a random
        // number of answers.
        const int burst = 1 + static_cast<int>(random() % 8);
        const int codeAt = static_cast<int>(random() % 16);
        const int levelsAt = static_cast<int>(random() % 8);
        const int levels = static_cast<int>(random() % 3);
        for (int i = 0; i < burst; ++i) {
            msg::BuyCommodityReq buy;
            buy.set_id(kOffer);
            platform->send(buy);
            ++sentPurchases;
            for (int level = 0; i == levelsAt && level < levels; ++level) {
                msg::FinishLevelReq finish;
                finish.set_level_id(levelAt(static_cast<std::uint32_t>(sentLevels + 1)));
                finish.set_star(1);
                finish.set_score(100);
                finish.set_remain_time(0);
                ASSERT_NE(finish.level_id(), 0u) << "the road is too short for so many kills";
                platform->send(finish);
                ++sentLevels;
            }
            if (i == codeAt) {
                msg::GetPrivilegeCodeAwardReq redeem;
                redeem.set_privilege_code(kGiftCode);
                platform->send(redeem);
                codeSent = true;
            }
        }
        const int waitFor = static_cast<int>(random() % (burst + 1));
        for (int i = 0; i < waitFor; ++i) {
            const auto answer = platform->receive<msg::BuyCommodityResp>();
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->result(), 0u);
            ++answeredPurchases;
        }
        for (std::int64_t level = answeredLevels; level < sentLevels && random() % 2 == 0; ++level) {
            const auto answer = platform->receive<msg::FinishLevelResp>();
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->result(), 0u);
            ++answeredLevels;
        }
        if (codeSent && !codeAnswered && random() % 2 == 0) {
            const auto answer = platform->receive<msg::GetPrivilegeCodeAwardResp>();
            ASSERT_TRUE(answer);
            // Redeemed now, or before the last kill without an answer reaching us.
            EXPECT_TRUE(answer->result() == 0u || answer->result() == kAlreadyRedeemed) << answer->result();
            codeAnswered = answer->result() == 0u;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        server.kill();
    }
    EXPECT_GT(answeredLevels, 0) << "no level was passed: the trial proves nothing of them";
}

/// `mirvo-drive` as its own process: the game on its own servers, played through its commands.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& profile, std::uint32_t seed) {
        int commands[2];
        int answers[2];
        EXPECT_EQ(::pipe(commands), 0);
        EXPECT_EQ(::pipe(answers), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(commands[0], STDIN_FILENO);
            ::dup2(answers[1], STDOUT_FILENO);
            ::close(commands[1]);
            ::close(answers[0]);
            ::setenv("MIRVO_LOG", "warning", 1);
            const std::string program = mirvo::test::binDir() + "/mirvo-drive";
            const std::string seedText = std::to_string(seed);
            ::execl(program.c_str(), program.c_str(), "--data-dir", profile.c_str(), "--seed", seedText.c_str(),
                    nullptr);
            ::_exit(127);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        m_commands = commands[1];
        m_answers = answers[0];
    }
    ~GameProcess() {
        kill();
        ::close(m_commands);
        ::close(m_answers);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    /// Runs one command and gives its answer.
    rapidjson::Document command(const std::string& line) {
        const std::string sent = line + "\n";
        EXPECT_EQ(::write(m_commands, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        std::string answer;
        char c = 0;
        while (::read(m_answers, &c, 1) == 1 && c != '\n') {
            answer += c;
        }
        rapidjson::Document document;
        document.Parse(answer.c_str());
        EXPECT_TRUE(document.IsObject() && document["ok"].GetBool()) << line << ": " << answer;
        return document;
    }

    /// Sends a command without waiting for its answer.
    void start(const std::string& line) {
        const std::string sent = line + "\n";
        EXPECT_EQ(::write(m_commands, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    }

    /// Taps the last shown node of this text; false when none is shown.
    bool tap(std::string_view text) {
        const rapidjson::Document shown = command("dump");
        if (!shown.IsObject() || !shown.HasMember("nodes")) {
            return false;
        }
        std::optional<std::array<double, 4>> box;
        for (const auto& node : shown["nodes"].GetArray()) {
            if (node.HasMember("text") && node["text"].GetString() == text) {
                const auto& b = node["box"].GetArray();
                box = {b[0].GetDouble(), b[1].GetDouble(), b[2].GetDouble(), b[3].GetDouble()};
            }
        }
        if (box) {
            command(fmt::format("tap {} {}", (*box)[0] + (*box)[2] / 2, (*box)[1] + (*box)[3] / 2));
        }
        return box.has_value();
    }

    /// Whether a node of this text is shown now.
    bool shows(std::string_view text) {
        const rapidjson::Document shown = command("dump");
        if (shown.IsObject() && shown.HasMember("nodes")) {
            for (const auto& node : shown["nodes"].GetArray()) {
                if (node.HasMember("text") && node["text"].GetString() == text) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Steps until a node of this text shows, for at most `seconds` of the game's time.
    bool waitFor(std::string_view text, double seconds = 15) {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            if (shows(text)) {
                return true;
            }
            command("step 0.25");
        }
        return false;
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
};

TEST(GameKills, AKilledGameComesBackToTheSamePlayer) {
    constexpr char kName[] = "被杀的人";
    constexpr char kMainMenu[] = "成长之路";
    std::mt19937 random(setting("MIRVO_KILLS_SEED", 1));
    const TemporaryDirectory profile;
    {
        // The first start is played here, undrawn: the name, the story and the guided duel, and the main menu,
        // whose first visit marks the device as a returning one.
        drive::Driver game({.dataDir = profile.path(), .seed = 1, .draw = false});
        ASSERT_TRUE(game.waitFor("快速登录") && game.tap("快速登录"));
        ASSERT_TRUE(game.waitFor("GO"));
        game.step(0.3);
        ASSERT_TRUE(game.tap("请输入昵称"));
        ASSERT_TRUE(game.type(kName));
        ASSERT_TRUE(game.tap("GO"));
        duel::passTheFirstDuel(game);
        ASSERT_FALSE(HasFatalFailure());
        game.step(0.5);
    }
    const std::uint32_t kills = setting("MIRVO_KILLS", kDefaultGameKills);
    for (std::uint32_t kill = 1; kill <= kills && !HasFailure(); ++kill) {
        GameProcess game(profile.path(), kill);
        // A device that has reached the menu before starts from the upper button, as the same player.
        ASSERT_TRUE(game.waitFor("开始游戏")) << "the account was lost at kill " << kill;
        game.tap("开始游戏");
        ASSERT_TRUE(game.waitFor(kMainMenu)) << "no way back in after kill " << kill;
        game.command("step 1");
        ASSERT_TRUE(game.shows(kName)) << "another player after kill " << kill;
        // A while of play, wherever it leads, and the kill in the middle of it.
        for (int action = static_cast<int>(random() % 12); action > 0; --action) {
            game.command(fmt::format("tap {} {}", random() % 1080, random() % 1920));
            game.command(fmt::format("step {}", static_cast<double>(random() % 100) / 100));
        }
        // Killed while it runs frames, at a moment of the real clock.
        game.start("step 5");
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
        game.kill();
    }
}

} // namespace
} // namespace mirvo::test
