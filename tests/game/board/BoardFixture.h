#pragma once

// The board on a running scene of the fake platform, over a fresh data store: banks written as the game packages
// them, cells and candidate buttons made and placed as the answer scene makes them, and recorders for the
// notifications, the sounds and the calls into the scene.

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FakePlatform.h"
#include "engine/NotificationCentre.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace mirvo::test {

/// One row of a question bank.
struct BankRow {
    int id;
    std::string question;
    std::string answer;
    std::string distractors;
};

class RecordingHost : public BoardHost {
public:
    void NewGuide() override { calls.push_back("NewGuide"); }
    void StopTime() override { calls.push_back("StopTime"); }
    void PVEScheduleGetTimeScore() override { calls.push_back("PVEScheduleGetTimeScore"); }
    void PVEScheduleWin() override { calls.push_back("PVEScheduleWin"); }
    void CanNotBeUsedDaoshi() override { calls.push_back("CanNotBeUsedDaoshi"); }
    std::vector<std::string> calls;
};

/// Sound effects by their file names, without the folders.
class RecordingSounds : public AudioDevice {
public:
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    int playEffect(const std::string& path, bool) override {
        const std::string name = std::filesystem::path(path).stem().string();
        played.push_back(path.find("/ogg/") != std::string::npos ? "praise" : name);
        return 1;
    }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    std::vector<std::string> played;
};

class BoardTest : public ::testing::Test {
protected:
    static constexpr int kCellStep = 128;
    static constexpr Vec2 kGridOrigin{151.2f, 1626.24f};
    static constexpr Vec2 kPanelOrigin{133.8f, 426.6f};

    void SetUp() override {
        Settings::getInstance()->open(platform.writable / "settings.plist");
        Backend backend = mirvo::platform();
        backend.audio = &sounds;
        setPlatform(backend);
        for (const char* picture : {kDarkCellPicture, kLightCellPicture, kRedCellPicture}) {
            platform.addPicture(picture, 110, 110);
        }
        for (const char* sound :
             {"Music/E_Cancel.ogg", "Music/E_Selected.ogg", "Music/E_AnswerError.ogg", "Music/ogg/zan.ogg",
              "Music/ogg/bangbangda.ogg", "Music/ogg/yes.ogg", "Music/ogg/Bingo.ogg", "Music/ogg/know.ogg"}) {
            platform.addFile(sound, "sound");
        }
        // The frames of the board's animations, at the sizes the effect atlases give them.
        struct Frames {
            const char* prefix;
            int count;
            float side;
        };
        for (const Frames& frames : {Frames{"c_", 5, 110}, Frames{"chosedEffect_", 6, 140}, Frames{"effect1_", 10, 130},
                                     Frames{"effect20_", 8, 150}, Frames{"effect25_", 13, 150}}) {
            for (int i = 1; i <= frames.count; ++i) {
                const std::string name = frames.prefix + std::to_string(i) + ".png";
                SpriteFrameCache::getInstance()->add(name, std::make_shared<const SpriteFrame>(SpriteFrame{
                                                               nullptr, {{0, 0}, {frames.side, frames.side}}, name}));
            }
        }
        Seam<BoardHost>::connect(&host);
        scene = Scene::create();
        Director::getInstance()->runScene(scene);
        Director::getInstance()->step(0);
        for (const char* name : {kNotificationShowTimu, kNotificationPVPModeAddScore, kNotificationPVEModeAddScore,
                                 kNotificationFDModeIswin}) {
            std::string copy = name;
            subscriptions.push_back(NotificationCentre::getInstance()->observe(
                name, [this, copy](const Value&) { posted.push_back(copy); }));
        }
    }

    void TearDown() override {
        subscriptions.clear();
        Seam<BoardHost>::connect(nullptr);
    }

    static DataManagement& store() { return *DataManagement::getInstance(); }
    static ModeManage& board() { return *ModeManage::getinstance(); }

    /// Writes the bank file as the game packages it.
    void writeBank(const std::string& file, const std::vector<BankRow>& rows) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lines>\n";
        for (const BankRow& row : rows) {
            xml += "<Line><question_id>" + std::to_string(row.id) + "</question_id><question>" + row.question +
                   "</question><answer>" + row.answer + "</answer>";
            if (!row.distractors.empty()) {
                xml += "<answer_1>" + row.distractors + "</answer_1>";
            }
            xml += "</Line>\n";
        }
        platform.addFile(file, xml + "</Lines>\n");
    }

    /// Starts a game of the mode over the question list, as the screens do before the answer scene asks.
    ModeManage& startGame(EnumGameTpye mode, std::vector<int> questions) {
        store().SetGameMode(mode);
        store().questionlist_vec = std::move(questions);
        return board();
    }

    /// A growth-road level of the given questions, in school 1 of the road.
    ModeManage& startLevel(const std::vector<BankRow>& rows) {
        writeBank("data/data_98.xml", rows);
        ValueMap level;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            level["question_id_" + std::to_string(i)] = rows[i].id;
        }
        store().TimuList = ValueMap{{"1", ValueMap{{"1", level}}}};
        store()._pveLevelBase = 10000;
        store()._pveLevelIndex = 1;
        return startGame(GAME_PVE, {});
    }

    static Vec2 placeCentre(int place) { return PlaceToPoint(place, kCellStep, 7, 7, kGridOrigin); }

    /// An answer cell at its place, added to the scene and to the board as the grid builders do.
    Handle<BlockSp> addCell(int place, const std::string& answerType) {
        BlockSp::sInitData data;
        data.TopicID = std::atoi(answerType.c_str());
        data.MarkNum = place;
        data.Pos = placeCentre(place);
        data.AnswerType = answerType;
        auto cell = BlockSp::createPoint(data, BlockSp::kAnswerCell, 1.0f);
        cell->setPosition(data.Pos);
        scene->addChild(cell, 2);
        board().SetAllBlockVec(cell);
        board().PushWord(data.TopicID);
        return cell;
    }

    /// The cells of one answer across a row of the grid, selected from the start as on the one-answer board.
    std::vector<Handle<BlockSp>> addSelectedAnswer(int answerId, int firstPlace, int length) {
        std::vector<Handle<BlockSp>> cells;
        for (int j = 0; j < length; ++j) {
            cells.push_back(addCell(firstPlace + j, std::to_string(answerId)));
            board().pushBackChosenBlock(cells.back());
            board().SetAnswerId(answerId);
        }
        return cells;
    }

    /// The sixteen candidate buttons, flipped in so that they take touches.
    std::vector<Handle<ChoseWordMenu>> addPanel() {
        std::vector<Handle<ChoseWordMenu>> buttons;
        for (int index = 0; index < kCandidateCount; ++index) {
            ChoseWordMenu::sInitData data;
            data.Index = index;
            data.Pos = PlaceToPoint(index + 1, kPanelStep, kPanelColumns, kPanelRows, kPanelOrigin);
            auto button = ChoseWordMenu::createPoint(data);
            button->setPosition(data.Pos);
            scene->addChild(button);
            board().PushChoseWordMenu(button);
            button->playFlipEffect();
            buttons.push_back(button);
        }
        run(1);
        return buttons;
    }

    /// Shows the deal of the selected answer on the buttons, as the answer scene does after every selection.
    void showDeal(const std::vector<Handle<ChoseWordMenu>>& buttons) {
        const std::vector<std::string> deal = board().GetWordManageMap(board().GetAnswerId());
        for (const auto& button : buttons) {
            const auto index = static_cast<std::size_t>(button->GetInitData().Index);
            button->SetWord(index < deal.size() ? deal[index] : "");
            button->SetChoseWordColor(kFreeWhite);
            button->SetChoseMenuVisible(true);
            button->SetMenuIsRight(false);
            button->SetIsErrorWord(false);
        }
        const auto record = board().GetchooseWordManage().find(board().GetAnswerId());
        if (record != board().GetchooseWordManage().end()) {
            for (const auto& [index, place] : record->second) {
                buttons[static_cast<std::size_t>(index)]->SetChoseWordColor(kUsedGreen);
            }
        }
    }

    /// The first button that shows the character and is free.
    static ChoseWordMenu& buttonOf(const std::vector<Handle<ChoseWordMenu>>& buttons, const std::string& character) {
        for (const auto& button : buttons) {
            if (button->GetWord().text() == character && button->picture().color() != kUsedGreen) {
                return *button;
            }
        }
        ADD_FAILURE() << "no free button shows " << character;
        return *buttons.front();
    }

    /// Taps free buttons of the characters of `text`, one after another.
    static void spell(const std::vector<Handle<ChoseWordMenu>>& buttons, const std::string& text) {
        std::vector<std::string> characters;
        Jiezi(text, characters);
        for (const std::string& character : characters) {
            buttonOf(buttons, character).Touchend();
        }
    }

    static std::string textOf(const std::vector<Handle<BlockSp>>& cells) {
        std::string text;
        for (const auto& cell : cells) {
            text += cell->GetWordLable().text().empty() ? "_" : cell->GetWordLable().text();
        }
        return text;
    }

    /// Runs frames of 1/60 s for this long.
    static void run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) {
            Director::getInstance()->step(1.0f / 60);
        }
    }

    testing::FakePlatform platform;
    RecordingSounds sounds;
    RecordingHost host;
    Handle<Scene> scene;
    std::vector<std::string> posted;
    std::vector<Subscription> subscriptions;
};

} // namespace mirvo::test
