// The kit's tables: result codes to texts, animation ids to frames, sound ids to files.

#include "BuildPaths.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "game/kit/EffectManager.h"
#include "game/kit/ErrorCode.h"
#include "game/kit/KitFixture.h"
#include "game/kit/MusicManager.h"
#include "game/kit/STBButton.h"
#include "game/model/SettingsKeys.h"

#include <gmock/gmock.h>

namespace mirvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Result codes ----

using ErrorTexts = KitTest;

// Each result code leads to its own box, so two codes leave two boxes on the scene, in the order
// in which they came.
TEST_F(ErrorTexts, AKnownCodeShowsItsTextInABoxOnTheRunningScene) {
    ErrorCode::getInstance()->VerificationResult(4533);
    ErrorCode::getInstance()->VerificationResult(108);
    ASSERT_EQ(routedOnScene().size(), 2u);
    EXPECT_EQ(routedOnScene()[0]->what, "tip: 网络异常");
    EXPECT_EQ(routedOnScene()[1]->what, std::string("tip: ") + kAskForcedLoginText) << "the later box on top";
    EXPECT_EQ(routedOnScene()[1]->position(), (Vec2{0, 0}));
    EXPECT_EQ(ErrorCode::getInstance()->textOf(112), "您的账号已在其他设备登录");
    EXPECT_EQ(ErrorCode::getInstance()->textOf(9999), "未知错误");
    EXPECT_EQ(ErrorCode::getInstance()->textOf(106), "无效Session");
}

TEST_F(ErrorTexts, AServerThatKeepsFailingPilesUpNoMoreThanSoManyBoxes) {
    for (int i = 0; i < 3 * kMostUnaskedBoxes; ++i) {
        // Even turns send code 1 and odd turns 4533, so the box at index 1 must carry the text of
        // 4533. Three times the limit is requested, which leaves two thirds of the calls to be
        // turned away.
        ErrorCode::getInstance()->VerificationResult(i % 2 == 0 ? 1 : 4533);
    }
    EXPECT_EQ(routedOnScene().size(), static_cast<std::size_t>(kMostUnaskedBoxes));
    // The log grows when a box is built and the scene when it is shown. Comparing both proves that
    // a refused request stops before the building.
    EXPECT_EQ(routed.log.size(), static_cast<std::size_t>(kMostUnaskedBoxes)) << "no box is built to be thrown away";
    EXPECT_EQ(routedOnScene()[1]->what, "tip: 网络异常") << "the same failure twice shows two boxes";

    // A box closed makes room for the next failure; what the screen shows of its own counts for nothing.
    routedOnScene()[0]->removeFromParent();
    scene->addChild(Layer::create());
    ErrorCode::getInstance()->VerificationResult(108);
    EXPECT_EQ(routedOnScene().back()->what, std::string("tip: ") + kAskForcedLoginText);
    // One box was closed and one opened, so the count is back at the limit. Had the plain layer
    // been counted, the last request would have been refused.
    EXPECT_EQ(routedOnScene().size(), static_cast<std::size_t>(kMostUnaskedBoxes));
}

TEST_F(ErrorTexts, ACodeOutsideTheTableShowsNothing) {
    // 2 and 4532 stand right beside the known codes 1 and 4533, so only an exact match may open a
    // box.
    for (const int code : {0, -1, 2, 116, 302, 4532}) {
        ErrorCode::getInstance()->VerificationResult(code);
    }
    EXPECT_THAT(routed.log, IsEmpty());
    EXPECT_EQ(ErrorCode::getInstance()->textOf(1), "操作失败") << "lookups of other codes change nothing";
}

// ---- Animations ----

using Animations = KitTest;

// The frame has no texture and measures 10 by 10. Tests compare its name, and the button tests
// rely on the size when they expect a centred child at 5, 5.
SpriteFrameRef frameNamed(const std::string& name) {
    return std::make_shared<const SpriteFrame>(SpriteFrame{nullptr, {{0, 0}, {10, 10}}, name});
}

// The action must not be null. The cast to a reference throws if the action is not an Animate, so
// a wrong type fails the test at once instead of giving an empty list.
std::vector<std::string> frameNames(const Handle<Action>& action) {
    std::vector<std::string> names;
    for (const auto& frame : dynamic_cast<const Animate&>(*action).animation().frames) {
        names.push_back(frame->name);
    }
    return names;
}

TEST_F(Animations, AnIdGivesItsFramesAtItsPace) {
    // The frames have to be in the cache before getAnimate is called, since an animation whose
    // frames are absent comes back as null.
    for (const char* name : {"c_1.png", "c_2.png", "c_3.png", "c_4.png", "c_5.png", "effect16_1.png", "effect16_2.png",
                             "effect16_3.png"}) {
        SpriteFrameCache::getInstance()->add(name, frameNamed(name));
    }
    const auto flip = EffectManager::getInstance()->getAnimate(35);
    const auto question = EffectManager::getInstance()->getAnimate(16);
    // Stops the test here on a null, because the lines below dereference both actions.
    ASSERT_TRUE(flip && question);
    EXPECT_THAT(frameNames(flip), ElementsAre("c_1.png", "c_2.png", "c_3.png", "c_4.png", "c_5.png"));
    EXPECT_FLOAT_EQ(dynamic_cast<const Animate&>(*flip).animation().secondsPerFrame, 0.1f);
    EXPECT_THAT(frameNames(question), ElementsAre("effect16_1.png", "effect16_2.png", "effect16_3.png"));
    // Three frames in 0.09 seconds make 0.03 seconds for each, so the pace differs from the 0.1 of
    // id 35.
    EXPECT_FLOAT_EQ(question->duration(), 0.09f);
    EXPECT_EQ(frameNames(flip).size(), 5u) << "a later animation leaves an earlier one alone";
    SpriteFrameCache::getInstance()->add("effect1_1.png", frameNamed("effect1_1.png"));
    EXPECT_FLOAT_EQ(EffectManager::getInstance()->getAnimate(1)->duration(), 1.0f);
    // An animation whose atlas was not loaded is none, and is reported as missing.
    EXPECT_EQ(EffectManager::getInstance()->getAnimate(31), nullptr);
    // Looking for one frame name in the report shows that the null above came from absent art and
    // not from an id without a row.
    EXPECT_THAT(missingAssets(), ::testing::Contains("VIPwenzi1.png"));
}

TEST_F(Animations, AnIdWithoutARowGivesNone) {
    // The ids cover both ends and the gaps between valid rows: 34 has no row although 35 has one.
    for (const int id : {0, 3, 5, 9, 10, 11, 13, 14, 15, 22, 28, 34, 36, -1}) {
        EXPECT_EQ(EffectManager::getInstance()->getAnimate(id), nullptr) << id;
    }
}

TEST(BakedEffects, EveryFrameOfTheTableIsInTheEffectAtlases) {
    // This test does not use the kit fixture, so it brings its own platform, which has to exist
    // before the first asset is loaded.
    testing::FakePlatform platform;
    FileUtils::getInstance()->setAssetsPath(mirvo::test::assetsDir());
    for (int atlas = 1; atlas <= 5; ++atlas) {
        // A failed atlas ends the test here, as otherwise each of its frames would be reported as
        // a separate failure.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addAtlas("Effect/compress" + std::to_string(atlas) + ".plist"));
    }
    for (int id = 1; id <= 35; ++id) {
        // Ids without a row give null and are passed over, so the loop can run straight from 1 to
        // 35.
        if (const auto action = EffectManager::getInstance()->getAnimate(id)) {
            for (const std::string& name : frameNames(action)) {
                EXPECT_TRUE(SpriteFrameCache::getInstance()->contains(name)) << name;
            }
        }
    }
}

// ---- Sounds ----

class RecordingAudio : public AudioDevice {
public:
    bool playMusic(const std::string& path, bool loop) override {
        // Only the file name is kept, so the log does not depend on where the assets are stored.
        log.push_back("music " + std::filesystem::path(path).filename().string() + (loop ? " looped" : ""));
        return true;
    }
    void stopMusic() override { log.push_back("stop music"); }
    void pauseMusic() override { log.push_back("pause music"); }
    void resumeMusic() override { log.push_back("resume music"); }
    // A constant answer: the tests control which track counts as running through the store and not
    // through this device.
    bool isMusicPlaying() const override { return false; }
    // Volume and preload calls leave no entry, so the exact log comparisons below see only plays,
    // stops, pauses and resumes.
    void setMusicVolume(float) override {}
    int playEffect(const std::string& path, bool loop) override {
        const auto file = std::filesystem::path(path);
        // Effects keep their folder as well, since they come from two of them, Music and ogg.
        log.push_back(file.parent_path().filename().string() + "/" + file.filename().string() +
                      (loop ? " looped" : ""));
        return 1;
    }
    void stopEffect(int) override {}
    void stopAllEffects() override { log.push_back("stop effects"); }
    void preloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    void pauseAll() override { log.push_back("pause effects"); }
    void resumeAll() override { log.push_back("resume effects"); }

    std::vector<std::string> log;
};

class Sounds : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Works on a copy of the current backend and replaces the audio device alone, so the rest
        // of the fixture's platform stays in place.
        Backend backend = mirvo::platform();
        backend.audio = &audio;
        setPlatform(backend);
        // Points at the real assets, so a sound file that does not exist turns up in
        // missingAssets().
        FileUtils::getInstance()->setAssetsPath(mirvo::test::assetsDir());
    }
    static MusicManager& sound() { return *MusicManager::getInstance(); }

    RecordingAudio audio;
};

TEST_F(Sounds, EverySoundPlaysWhileBothSwitchesWereNeverTouched) {
    // With nothing stored yet, both switches have to read as on.
    EXPECT_TRUE(sound().GetPlayingEffect());
    EXPECT_TRUE(sound().GetPlayingMusic());
    sound().playEffect(Sound::Button);
    // Matching is the one effect here that is expected to loop; the other two play once.
    sound().playEffect(Sound::Matching);
    sound().playEffect(Sound::GodNight);
    sound().playMusic(Music::Newhand);
    EXPECT_THAT(audio.log, ElementsAre("Music/E_Button.ogg", "Music/E_IsMatching.ogg looped", "Music/E_shennight.ogg",
                                       "music B_Newhand.ogg looped"));
    EXPECT_THAT(missingAssets(), IsEmpty());
}

TEST_F(Sounds, IdsWithoutAnEffectPlayNothing) {
    for (const int id : {20, 21, 22, 37, -1, 46}) {
        sound().playEffect(id);
    }
    EXPECT_THAT(audio.log, IsEmpty());
}

TEST_F(Sounds, APraiseIsOneOfTheFiveVoices) {
    std::set<std::string> heard;
    // The voice is drawn at random, so many draws are needed to hear all five. With even odds, a
    // given voice stays silent through 200 draws with a chance of 0.8 to the power of 200, which
    // is practically nil. The set drops the repeats, and comparing it as a whole also catches a
    // sixth voice.
    for (int i = 0; i < 200; ++i) {
        sound().playEffect(Sound::Praise);
    }
    heard.insert(audio.log.begin(), audio.log.end());
    EXPECT_EQ(heard, (std::set<std::string>{"ogg/zan.ogg", "ogg/bangbangda.ogg", "ogg/yes.ogg", "ogg/Bingo.ogg",
                                            "ogg/know.ogg"}));
}

TEST_F(Sounds, EffectsOffPausesThemAndPlaysNoMoreButStillStops) {
    sound().SetPlayingEffect(false);
    EXPECT_FALSE(sound().GetPlayingEffect());
    sound().playEffect(Sound::Matching);
    sound().stopEffect();
    sound().SetPlayingEffect(true);
    // The Matching effect asked for in between must leave no entry, while the stop request goes
    // through although effects are off.
    EXPECT_THAT(audio.log, ElementsAre("pause effects", "stop effects", "resume effects"));
    // The switch is kept in the settings under this key and not only in the manager.
    EXPECT_TRUE(Settings::getInstance()->getBool(keys::kSoundEffect));
}

TEST_F(Sounds, TheGuardsKeepARunningTrackAndMusicOffStopsEveryRequest) {
    // The first flag stands for the Outside track and the second for the Game track. With true and
    // false, the request for Outside is dropped and Game plays; after the flags are swapped it is
    // the other way round. Two requests out of four therefore reach the device.
    store().setBackgroundMusic(true, false);
    sound().playMusic(Music::Outside);
    sound().playMusic(Music::Game);
    store().setBackgroundMusic(false, true);
    sound().playMusic(Music::Game);
    sound().playMusic(Music::Outside);
    EXPECT_THAT(audio.log, ElementsAre("music B_Game.ogg looped", "music B_Outside.ogg looped"));

    audio.log.clear();
    sound().SetPlayingMusic(false);
    EXPECT_FALSE(sound().GetPlayingMusic());
    // Both guards are lowered, so the stops below come from the music switch and not from a track
    // that counts as running.
    store().setBackgroundMusic(false, false);
    sound().playMusic(Music::Newhand);
    // Even an id without a track ends in a stop while music is off, which accounts for the second
    // stop in the log.
    sound().playMusic(99);
    EXPECT_THAT(audio.log, ElementsAre("pause music", "stop music", "stop music"));
}

// ---- Sprite buttons ----

using SpriteButtons = KitTest;

std::string shown(const Handle<Node>& image) {
    return image->shownPicture();
}

TEST_F(SpriteButtons, AToggleSwapsItsPicturesForBothStates) {
    for (const char* name : {"on.png", "off.png"}) {
        SpriteFrameCache::getInstance()->add(name, frameNamed(name));
    }
    auto toggle = STBButton::createChangeButton("on.png", "off.png", {10, 20}, {});
    // A toggle starts as selected, with the first picture as its normal image and the second for
    // the pressed state.
    EXPECT_TRUE(toggle->isSelect());
    EXPECT_EQ(toggle->position(), (Vec2{10, 20}));
    EXPECT_EQ(shown(toggle->normalImage()), "on.png");
    EXPECT_EQ(shown(toggle->selectedImage()), "off.png");
    // The state before the call picks the picture: a selected toggle gets off.png on both images
    // and then becomes unselected.
    toggle->changeImage();
    EXPECT_EQ(shown(toggle->normalImage()), "off.png");
    EXPECT_EQ(shown(toggle->selectedImage()), "off.png");
    EXPECT_FALSE(toggle->isSelect());

    auto other = STBButton::createChangeButton("on.png", "off.png", {}, {});
    // Turns the state to unselected without touching the pictures, so the following changeImage()
    // takes the other branch and puts on.png on both images.
    other->changeSelectIs();
    other->changeImage();
    EXPECT_EQ(shown(other->normalImage()), "on.png");
    EXPECT_EQ(shown(other->selectedImage()), "on.png");
}

TEST_F(SpriteButtons, TheOtherStylesCentreTheirIconOrCaption) {
    for (const char* name : {"bg.png", "bg2.png", "icon.png"}) {
        SpriteFrameCache::getInstance()->add(name, frameNamed(name));
    }
    auto icon = STBButton::create("bg.png", "bg2.png", "icon.png", {}, {});
    EXPECT_FALSE(icon->isSelect());
    ASSERT_EQ(icon->selectedImage()->children().size(), 1u);
    // Half of the 10 by 10 background, so the icon sits in its centre.
    EXPECT_EQ(icon->selectedImage()->children()[0]->position(), (Vec2{5, 5}));
    auto caption = STBButton::createString("bg.png", "bg2.png", "开始", {}, {});
    EXPECT_EQ(caption->normalImage()->children()[0]->shownText(), "开始");
    EXPECT_EQ(caption->normalImage()->children()[0]->color(), (Color3B{0, 0, 0}));
    auto scaled = STBButton::create("bg.png", 1.0f, 0.9f, {}, {});
    // The two numbers are the scales of the normal and the pressed image, so a single picture
    // serves both states.
    EXPECT_FLOAT_EQ(scaled->selectedImage()->scale(), 0.9f);
}

} // namespace
} // namespace mirvo::test
