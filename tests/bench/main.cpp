// mirvo-bench: the game's speed and memory, each measure against its reference in the same run. It plays the real
// game through the driver, in software and without a display, and prints one table in Markdown.
//
//     mirvo-bench [--frames N] [--rounds N] [--clients N,N] [--only tour,frames,scroll,rounds,server]

#include "MirrorRenderer.h"
#include "ServerLoad.h"

#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/TextureCache.h"
#include "game/kit/Routes.h"
#include "game/model/DataManagement.h"
#include "game/model/GameEnums.h"
#include "game/screens/menu/MainMenuScene.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/social/RankingListLayer.h"
#include "journeys/GuidedDuel.h"
#include "journeys/GuidedRoad.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mirvo::bench {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kFrameMilliseconds = 1000.0 * kFrameSeconds;

/// One line of the table.
struct Row {
    std::string measure;
    std::string measured;
    std::string reference;
    std::string reach;
    bool met = false;
};

std::vector<Row> rows;

void report(Row row) {
    std::fprintf(stderr, "%s: %s (%s)%s\n", row.measure.c_str(), row.measured.c_str(), row.reference.c_str(),
                 row.met ? "" : "  -- MISSED");
    rows.push_back(std::move(row));
}

/// CPU time of this thread, in milliseconds: a busy machine slows the wall clock, not this.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

/// A figure of /proc/self/status in kB, such as VmHWM, the peak of resident memory.
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return -1;
}

/// Starts the peak of resident memory again from what is resident now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool shows(drive::Driver& driver, std::string_view text) {
    const auto shown = driver.nodes();
    return std::any_of(shown.begin(), shown.end(), [&](const auto& node) { return node.text == text; });
}

void need(bool done, const std::string& what) {
    if (!done) {
        throw std::runtime_error("the game did not get as far as " + what);
    }
}

void closeTheNotices(drive::Driver& driver);

/// A new visitor with a name, on the main menu past the first duel: the menu's guide to the growth road waits for
/// its tap.
void reachMainMenu(drive::Driver& driver) {
    need(driver.waitFor("快速登录", 30), "the login screen");
    driver.tap("快速登录");
    need(driver.waitFor("GO", 30), "the name form");
    driver.step(0.3);
    driver.tap("请输入昵称");
    driver.type("测速同学");
    driver.tap("GO");
    // The story and the guided first duel of a new player come before the main menu.
    const char* stuck = test::duel::stuckInTheFirstDuel(driver);
    need(stuck == nullptr, stuck ? stuck : "");
    driver.step(0.5);
    closeTheNotices(driver);
}

/// The notices and the day's sign-in that a menu shows a player past the tutorials, closed.
void closeTheNotices(drive::Driver& driver) {
    if (shows(driver, "知道了")) {
        driver.tap("知道了");
        driver.step(0.5);
    }
    if (shows(driver, "领取奖励")) {
        driver.tap("领取奖励");
        driver.waitFor("恭喜您获得");
        driver.tap("确定");
        driver.tap("关 闭");
    }
    driver.step(1);
}

DataManagement& store() {
    return *DataManagement::getInstance();
}

void showScene(Handle<Node> screen) {
    Director::getInstance()->replaceScene(Scene::containing(std::move(screen)));
}

/// The first level of the growth road, past its opening, with the clock running.
void enterLevel(drive::Driver& driver) {
    store().SetGameMode(GAME_PVE);
    store()._pveLevelBase = 10000;
    store()._pveLevelIndex = 1;
    store().setLevelStar(0);
    store().SetIsPVENewbieGuide(false);
    store().SetIsNewbieGuide(false);
    Director::getInstance()->replaceScene(GameScene::createScene());
    for (int i = 0; i < 600 && !(store().GetGameScene() && store().GetGameScene()->canTouch()); ++i) {
        driver.step(kFrameSeconds);
    }
    need(store().GetGameScene() && store().GetGameScene()->canTouch(), "the answer scene's clock");
    driver.step(0.5);
}

template <class T>
T* findNode(Node& node) {
    if (auto* found = dynamic_cast<T*>(&node)) {
        return found;
    }
    for (const auto& child : node.children()) {
        if (auto* found = findNode<T>(*child)) {
            return found;
        }
    }
    return nullptr;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Frames of the driver, timed: the game's whole frame, update, drawing and its own servers.
double timeFrames(drive::Driver& driver, int frames, const std::function<void()>& beforeEach = {}) {
    double spent = 0;
    for (int i = 0; i < frames; ++i) {
        if (beforeEach) {
            beforeEach();
        }
        const double start = threadMilliseconds();
        driver.step(kFrameSeconds);
        spent += threadMilliseconds() - start;
    }
    return spent / frames;
}

// ---- Opening screens, peak memory and textures over a tour of every screen of the main menu ----

struct Screen {
    const char* name;
    /// The main menu's entry that opens it.
    int entry;
};

std::vector<Screen> tourScreens() {
    return {
        {"settings", MainMenuScene::kSettings},       {"tasks", MainMenuScene::kTasks},
        {"friends", MainMenuScene::kFriends},         {"mail", MainMenuScene::kMail},
        {"rankings", MainMenuScene::kRanking},        {"exchange", MainMenuScene::kExchange},
        {"activities", MainMenuScene::kActivities},   {"shop", MainMenuScene::kShop},
        {"own card", MainMenuScene::kOwnZone},        {"achievements", MainMenuScene::kAchievements},
        {"shake gift", MainMenuScene::kShake},        {"challenges", MainMenuScene::kChallenges},
        {"growth road", MainMenuScene::kGrowthRoad},  {"duel topics", MainMenuScene::kDuel},
        {"competition", MainMenuScene::kCompetition},
    };
}

struct Opened {
    double milliseconds = -1;    ///< negative when the menu has no such entry or it opened nothing
    int frames = 0;              ///< frames run from the tap to the finished screen
    std::size_t labelsDrawn = 0; ///< label textures made meanwhile
    std::size_t textureBytes = 0;
};

/// The menu entry of the running scene with this tag, shown or in a part of the menu that is folded away.
MenuItem* menuEntry(Node& node, int tag) {
    if (auto* item = dynamic_cast<MenuItem*>(&node); item && item->tag() == tag) {
        return item;
    }
    for (const auto& child : node.children()) {
        if (MenuItem* found = menuEntry(*child, tag)) {
            return found;
        }
    }
    return nullptr;
}

/// Opens a screen as the tap on its menu entry does, and runs frames until the screen is shown with all its
/// pictures: the CPU time from the tap to the end of that frame, and the bytes of all textures while it shows. The
/// entry is activated as a finger lifted from it activates it, since the menu's guide for a new player covers
/// some entries. The servers answer in the same frames, on the stepped clock.
Opened openOnce(drive::Driver& driver, const Screen& screen, const std::function<void()>& shown = {}) {
    Director& director = *Director::getInstance();
    MenuItem* entry = director.runningScene() ? menuEntry(*director.runningScene(), screen.entry) : nullptr;
    if (!entry) {
        return {};
    }
    Scene* scene = director.runningScene();
    // Pages open over the menu's screen, which the scene holds.
    Node* menu = findNode<MainMenuScene>(*scene);
    if (!menu) {
        return {};
    }
    const std::vector<Handle<Node>> before = menu->children();
    const auto opened = [&] { return director.runningScene() != scene || menu->children().size() > before.size(); };
    const std::size_t labels = Label::rasterisedCount();
    const double start = threadMilliseconds();
    entry->activate();
    int frames = 0;
    constexpr int kMostFrames = 600;
    while (frames < kMostFrames && (frames == 0 || !opened() || TextureCache::getInstance()->pendingLoads() > 0)) {
        driver.step(kFrameSeconds);
        ++frames;
    }
    const double spent = threadMilliseconds() - start;
    if (!opened()) {
        return {};
    }
    const std::size_t labelsDrawn = Label::rasterisedCount() - labels;
    driver.step(1.5);
    if (shown) {
        shown();
    }
    const std::size_t textures = driver.stats().textureBytes;
    if (director.runningScene() == scene) {
        // A page over the menu: whatever came after the tap goes again.
        for (const Handle<Node>& child : std::vector<Handle<Node>>(menu->children())) {
            if (std::find(before.begin(), before.end(), child) == before.end()) {
                child->removeFromParent();
            }
        }
    } else {
        Seam<Routes>::get().openMainMenu();
    }
    driver.step(1);
    return {spent, frames, labelsDrawn, textures};
}

/// Where the tour writes a picture of each screen, when it does, the size it draws at, and the player's data
/// that it leaves behind, when it does.
struct TourPictures {
    std::filesystem::path folder;
    std::filesystem::path profile;
    int width = 540;
    int height = 960;
};

/// A player as the tour found one, past the first duel with the menu's guide waiting, left in the folder.
void leavePlayer(const std::filesystem::path& folder) {
    drive::Driver driver(drive::Driver::Options{.dataDir = folder});
    reachMainMenu(driver);
}

void tour(const TourPictures& pictures) {
    resetPeakMemory();
    drive::Driver driver(drive::Driver::Options{.outputWidth = pictures.width, .outputHeight = pictures.height});
    const auto shoot = [&](const std::string& name) {
        if (!pictures.folder.empty()) {
            driver.shot(pictures.folder / (name + ".png"));
        }
    };
    reachMainMenu(driver);
    // While the menu's guide waits, only the growth road takes a tap: a player opens the pages once it is done.
    // The tour's player is led through the growth road's tutorial, by the taps the guide asks for, and back.
    const char* stuck = test::road::stuckInTheTutorial(driver);
    need(stuck == nullptr, stuck ? stuck : "");
    stuck = test::road::stuckOnTheWayBack(driver);
    need(stuck == nullptr, stuck ? std::string("the way back to ") + stuck : "");
    need(!store().getIsPVENewbieGuide() && store().getNewBieguidNode() == nullptr, "a main menu without its guide");
    driver.step(0.5);
    closeTheNotices(driver);
    shoot("menu");
    // Making the visitor's account hashes its password on the game's own server, in this process: memory that a
    // game on a shared server never spends, so the tour's peak starts after it.
    const double loginPeak = static_cast<double>(statusKilobytes("VmHWM")) / 1024.0;
    std::fprintf(stderr, "on the menu: %ld MB resident (%ld MB anonymous, %ld MB of files), textures %.1f MB\n",
                 statusKilobytes("VmRSS") / 1024, statusKilobytes("RssAnon") / 1024, statusKilobytes("RssFile") / 1024,
                 megabytes(driver.stats().textureBytes));
    resetPeakMemory();
    std::size_t peakTextures = driver.stats().textureBytes;
    double worstFirst = 0;
    double worstAgain = 0;
    std::string worstFirstName;
    std::string worstAgainName;
    for (const Screen& screen : tourScreens()) {
        const Opened opened = openOnce(driver, screen, [&] { shoot(screen.name); });
        const double first = opened.milliseconds;
        peakTextures = std::max(peakTextures, opened.textureBytes);
        const Opened reopened = openOnce(driver, screen);
        const double again = reopened.milliseconds;
        if (first < 0) {
            std::fprintf(stderr, "%s: not built\n", screen.name);
            continue;
        }
        std::fprintf(stderr,
                     "open %-13s first %6.1f ms (%2d frames, %3zu labels), again %6.1f ms (%2d frames, %3zu labels), "
                     "textures %5.1f MB, peak so far %4ld MB\n",
                     screen.name, first, opened.frames, opened.labelsDrawn, again, reopened.frames,
                     reopened.labelsDrawn, megabytes(opened.textureBytes), statusKilobytes("VmHWM") / 1024);
        if (first > worstFirst) {
            worstFirst = first;
            worstFirstName = screen.name;
        }
        if (again > worstAgain) {
            worstAgain = again;
            worstAgainName = screen.name;
        }
    }
    Seam<Routes>::get().openLevelPage(1);
    driver.step(1.5);
    shoot("level page");
    enterLevel(driver);
    driver.step(3);
    shoot("answer scene");
    peakTextures = std::max(peakTextures, driver.stats().textureBytes);
    Seam<Routes>::get().openMainMenu();
    driver.step(1);

    report({"opening a screen from the tap, the first time (slowest: " + worstFirstName + ")",
            fmt::format("{:.1f} frames ({:.1f} ms)", worstFirst / kFrameMilliseconds, worstFirst), "1 frame = 16.7 ms",
            "at most 2 frames", worstFirst <= 2 * kFrameMilliseconds});
    report({"opening a screen from the tap again (slowest: " + worstAgainName + ")",
            fmt::format("{:.1f} frames ({:.1f} ms)", worstAgain / kFrameMilliseconds, worstAgain), "1 frame = 16.7 ms",
            "at most 1 frame", worstAgain <= kFrameMilliseconds});
    const double peak = static_cast<double>(statusKilobytes("VmHWM")) / 1024.0;
    report({"peak memory over the tour", fmt::format("{:.0f} MB resident", peak),
            fmt::format("textures at most {:.0f} MB; {:.0f} MB at the login", megabytes(peakTextures), loginPeak),
            "at most 150 MB", peak <= 150});
}

// ---- Frames against the floor: one opaque picture copied over the whole output ----

struct FrameMeasure {
    const char* name;
    std::function<void(drive::Driver&)> enter;
    std::function<void()> beforeEachFrame;
};

/// Fills the national list with `count` rows, as the server would send them.
void fillRanking(int count) {
    RankingList& list = store()._userData._RankingList;
    list = {};
    static constexpr const char* kPlaces[] = {"北京", "上海", "广州", "成都", "西安", "杭州"};
    for (int i = 0; i < count; ++i) {
        list.v_rank.push_back(i + 1);
        list.v_iconId.push_back(1 + i % 6);
        list.v_accid.push_back(900000 + i);
        list.v_gender.push_back(i % 2);
        list.v_iq.push_back(100000 - i);
        list.v_time.push_back(0);
        list.v_continuous.push_back(i % 30);
        list.v_nickname.push_back(fmt::format("玩家{}", i + 1));
        list.v_location.push_back(kPlaces[i % 6]);
    }
}

/// The ranking page over the menu, on the national list of `count` rows.
TableView* openRanking(drive::Driver& driver, int count) {
    auto page = Seam<Routes>::get().rankingPage();
    need(page != nullptr, "the ranking page");
    Director::getInstance()->runningScene()->addChild(page, 50);
    driver.step(1);
    // As a tap on the tab would, which the menu's guide for a new player may cover.
    MenuItem* national = menuEntry(*page, RankingListLayer::kNationalTab);
    need(national != nullptr, "the national list's tab");
    national->activate();
    driver.step(1);
    fillRanking(count);
    TableView* table = findNode<TableView>(*page);
    need(table != nullptr, "the ranking's list");
    table->reloadData();
    driver.step(0.2);
    need(table->innerSize().height > table->viewSize().height, "a national list longer than the page");
    return table;
}

/// Moves the list by a finger's steady scroll each frame, back up when it reaches its end.
std::function<void()> scroller(TableView* table) {
    auto step = std::make_shared<float>(24.0f);
    return [table, step] {
        Vec2 offset = table->contentOffset();
        offset.y += *step;
        const float lowest = table->viewSize().height - table->innerSize().height;
        if (offset.y > 0 || offset.y < lowest) {
            *step = -*step;
            offset.y = std::clamp(offset.y, lowest, 0.0f);
        }
        table->setContentOffset(offset);
    };
}

/// Frames on the stepped clock in which the game drew, of `frames`, and their CPU time per frame.
std::pair<std::uint64_t, double> drawnFrames(drive::Driver& driver, int frames) {
    const std::uint64_t before = Director::getInstance()->drawnFrameCount();
    const double spent = timeFrames(driver, frames);
    return {Director::getInstance()->drawnFrameCount() - before, spent};
}

void framesAgainstTheFloor(int frames) {
    std::unique_ptr<MirrorRenderer> mirror;
    drive::Driver driver(drive::Driver::Options{.wrapRenderer = [&mirror](Renderer& game) {
        mirror = std::make_unique<MirrorRenderer>(game);
        return mirror.get();
    }});
    reachMainMenu(driver);
    TableView* ranking = nullptr;
    const FrameMeasure measures[] = {
        {"the main menu", [](drive::Driver&) {}, {}},
        {"the answer scene", [](drive::Driver& d) { enterLevel(d); }, {}},
        {"a scrolling ranking of 10,000 rows",
         [&ranking](drive::Driver& d) {
             Seam<Routes>::get().openMainMenu();
             d.step(1);
             ranking = openRanking(d, 10000);
         },
         {}},
    };
    // Each measure's frames in turns, each turn timed and at once the floor and the replay, so that all three
    // meet the same load of the machine; the medians of the turns.
    constexpr int kTurns = 5;
    const int framesEach = std::max(1, frames / kTurns);
    for (const FrameMeasure& measure : measures) {
        measure.enter(driver);
        const auto move = ranking ? scroller(ranking) : std::function<void()>{};
        driver.step(1);
        if (!ranking) {
            // Still, or with only its clock and animations: frames are drawn when something moved.
            const auto [drawn, spent] = drawnFrames(driver, 120);
            const bool still = std::string_view(measure.name) == "the main menu";
            report({std::string("frames drawn in 2 s of ") + measure.name,
                    fmt::format("{} of 120, {:.2f} ms a frame", drawn, spent), "frames in which something moved",
                    still ? "none" : "only those", !still || drawn == 0});
        }
        // Each timed frame is drawn in full, as if its picture had been lost.
        const auto each = [&move] {
            if (move) {
                move();
            }
            Director::getInstance()->redraw();
        };
        std::vector<double> games, floors, bares, ratios;
        for (int turn = 0; turn < kTurns; ++turn) {
            mirror->startRecording();
            games.push_back(timeFrames(driver, framesEach, each));
            mirror->stopRecording();
            double start = threadMilliseconds();
            mirror->replay();
            bares.push_back((threadMilliseconds() - start) / framesEach);
            start = threadMilliseconds();
            for (int i = 0; i < framesEach; ++i) {
                mirror->drawFloorFrame();
            }
            floors.push_back((threadMilliseconds() - start) / framesEach);
            ratios.push_back(games.back() / floors.back());
        }
        const double ratio = median(ratios);
        report({std::string("a frame of ") + measure.name + ", drawn in full", fmt::format("{:.2f} ms", median(games)),
                fmt::format("floor {:.2f} ms: {:.1f} times; bare SDL replaying the same draws {:.2f} ms",
                            median(floors), ratio, median(bares)),
                "at most 3 times the floor", ratio <= 3});
    }
}

// ---- Scrolling a long list against a short one ----

/// The two lists in turn, several times over, so that a change in the machine's load falls on both alike; the
/// median of each.
void scrolling(int frames) {
    constexpr int kTurns = 5;
    drive::Driver driver;
    reachMainMenu(driver);
    std::vector<double> spent[2];
    const int counts[2] = {20, 10000};
    for (int turn = 0; turn < kTurns; ++turn) {
        for (int i = 0; i < 2; ++i) {
            TableView* table = openRanking(driver, counts[i]);
            const auto each = scroller(table);
            driver.step(0.5);
            const std::uint64_t drawn = Director::getInstance()->drawnFrameCount();
            spent[i].push_back(timeFrames(driver, frames, each));
            need(Director::getInstance()->drawnFrameCount() - drawn == static_cast<std::uint64_t>(frames),
                 "a frame drawn for each step of the scroll");
            Seam<Routes>::get().openMainMenu();
            driver.step(1);
        }
        std::fprintf(stderr, "scrolling, turn %d: 20 rows %.2f ms, 10,000 rows %.2f ms a frame\n", turn + 1,
                     spent[0].back(), spent[1].back());
    }
    const double few = median(spent[0]);
    const double many = median(spent[1]);
    const double ratio = many / few;
    report({"scrolling 10,000 rows", fmt::format("{:.2f} ms a frame", many),
            fmt::format("20 rows {:.2f} ms: {:.2f} times", few, ratio), "at most 1.1 times", ratio <= 1.1});
}

// ---- No growth over rounds of menu, level and duel ----

void oneRound(drive::Driver& driver) {
    Routes& to = Seam<Routes>::get();
    showScene(to.growthRoadScene());
    driver.step(1);
    to.openLevelPage(1);
    driver.step(1);
    enterLevel(driver);
    driver.step(2);
    to.openMainMenu();
    driver.step(1);
    showScene(to.topicChoiceScene());
    driver.step(1.5);
    to.openMainMenu();
    driver.step(1);
}

void rounds(int count) {
    drive::Driver driver;
    reachMainMenu(driver);
    const int settled = std::max(1, count / 10);
    drive::Driver::Stats early;
    for (int i = 1; i <= count; ++i) {
        oneRound(driver);
        if (i == settled) {
            early = driver.stats();
        }
    }
    const auto late = driver.stats();
    report({fmt::format("live nodes after {} rounds of menu, level and duel topics", count),
            fmt::format("{}", late.liveNodes), fmt::format("{} after {} rounds", early.liveNodes, settled), "no growth",
            late.liveNodes <= early.liveNodes});
    report({fmt::format("texture bytes after {} rounds", count), fmt::format("{:.1f} MB", megabytes(late.textureBytes)),
            fmt::format("{:.1f} MB after {} rounds", megabytes(early.textureBytes), settled), "no growth",
            late.textureBytes <= early.textureBytes});
}

void server(const std::vector<int>& clientCounts) {
    // Each client holds a platform and a battle connection on both sides; the server is a process of its own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    for (const int clients : clientCounts) {
        const ServerLoadResult result = measureServerLoad({clients, 100});
        report(
            {fmt::format("`mirvo-server` with {} clients duelling on loopback: 99th-percentile score at the "
                         "opponent",
                         result.clients),
             fmt::format("{:.2f} ms (the last answers {:.2f} ms), {} of {} answers lost", result.serverP99,
                         result.lastAnswerP99, result.lost, result.sent),
             fmt::format("bare echo server {:.2f} ms: {:.2f} times", result.echoP99, result.serverP99 / result.echoP99),
             "no answer lost; at most 3 times", result.lost == 0 && result.serverP99 <= 3 * result.echoP99});
        report({fmt::format("server memory for each of {} clients entered and duelling", result.clients),
                fmt::format("{:.1f} KB", result.kilobytesPerClient), "19 to 20 KB before", "at most 20 KB",
                result.kilobytesPerClient <= 20});
        if (clients == clientCounts.front()) {
            const double hash = passwordHashMilliseconds();
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            const double possible = parallelHashesPerSecond(cores);
            report({fmt::format("new visitors logged in a second, {} at once", result.clients),
                    fmt::format("{:.0f}", result.loginsPerSecond),
                    fmt::format("{} threads hashing side by side {:.0f} a second ({} cores ÷ {:.0f} ms a hash = "
                                "{:.0f}): {:.0f} %",
                                cores, possible, cores, hash, cores * 1000.0 / hash,
                                100 * result.loginsPerSecond / possible),
                    "at least 80 %", result.loginsPerSecond >= 0.8 * possible});
        }
    }
    const auto [few, many] = compareRankingReplies(20, 100'000);
    report({"the national list with 100,000 accounts, asked for by the last player",
            fmt::format("median {:.2f} ms, 99th percentile {:.2f} ms", many.median, many.p99),
            fmt::format("20 accounts: median {:.2f} ms; {:.2f} times", few.median, many.median / few.median),
            "at most 1 ms; at most 2 times", many.median <= 1 && many.median <= 2 * few.median});
}

} // namespace
} // namespace mirvo::bench

namespace {

int measure(int argc, char** argv) {
    using namespace mirvo::bench;
    CLI::App app("Measures the game's speed and memory against their references, and prints the table.");
    int frames = 300;
    int roundCount = 100;
    std::vector<std::string> only;
    TourPictures pictures;
    std::string size = "540x960";
    app.add_option("--shots", pictures.folder, "Writes a picture of each screen of the tour into this folder");
    app.add_option(
        "--profile", pictures.profile,
        "Leaves a new player in this folder, past the first duel on the main menu, for the game's --data-dir");
    app.add_option("--size", size, "The tour's picture in pixels, such as 1080x1920");
    std::vector<int> clients{500, 1000, 2000, 5000};
    app.add_option("--frames", frames, "Frames timed for each frame measure")->check(CLI::PositiveNumber);
    app.add_option("--rounds", roundCount, "Rounds of menu, level and duel topics")->check(CLI::PositiveNumber);
    app.add_option("--only", only, "Only these measures: tour, frames, scroll, rounds, server")->delimiter(',');
    app.add_option("--clients", clients, "The server load's numbers of clients, each an even number")
        ->delimiter(',')
        ->check(CLI::Range(2, 10000));
    CLI11_PARSE(app, argc, argv);
    if (std::sscanf(size.c_str(), "%dx%d", &pictures.width, &pictures.height) != 2 || pictures.width <= 0 ||
        pictures.height <= 0) {
        std::fprintf(stderr, "mirvo-bench: --size is WIDTHxHEIGHT, such as 1080x1920\n");
        return 2;
    }
    // The table is what counts; the game's and the server's own lines would only hide it.
    mirvo::log::setLevel(mirvo::log::Level::Warning);
    spdlog::set_level(spdlog::level::warn);
    const auto wanted = [&only](const std::string& name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    if (wanted("tour")) {
        tour(pictures); // first, so that its peak is the game's own
        if (!pictures.profile.empty()) {
            leavePlayer(pictures.profile);
        }
    }
    if (wanted("frames")) {
        framesAgainstTheFloor(frames);
    }
    if (wanted("scroll")) {
        scrolling(frames);
    }
    if (wanted("rounds")) {
        rounds(roundCount);
    }
    if (wanted("server")) {
        server(clients);
    }
    std::printf("| measure | measured | reference | reach | met |\n|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %s | %s | %s | %s |\n", row.measure.c_str(), row.measured.c_str(), row.reference.c_str(),
                    row.reach.c_str(), row.met ? "yes" : "**no**");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return measure(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "mirvo-bench: %s\n", failure.what());
        return 1;
    }
}
