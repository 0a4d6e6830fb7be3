#include "game/kit/EffectManager.h"

#include "engine/Animation.h"
#include "engine/MissingAssets.h"
#include "engine/SpriteFrameCache.h"

namespace mirvo {
namespace {

struct EffectRow {
    int id;
    const char* prefix;
    int frames;
    float secondsPerFrame;
};

constexpr EffectRow kEffects[] = {
    {1, "effect1_", 10, 0.1f},       // a candidate button blinking
    {2, "effect2_", 6, 0.15f},       // a mentor effect on the in-game HUD
    {4, "effect4_", 13, 0.1f},       // a mentor item flying to a portrait
    {6, "effect6_", 6, 0.15f},       // the end of a mentor attack
    {7, "effect7_", 10, 0.1f},       // a gift chest
    {8, "effect8_", 10, 0.1f},       // a gift chest opening
    {12, "effect12_", 7, 0.1f},      // duel result
    {16, "effect16_", 3, 0.03f},     // a new question
    {17, "effect17_", 10, 0.1f},     // duel result
    {18, "effect18_", 7, 0.1f},      // duel result
    {19, "effect19_", 10, 0.1f},     // duel result
    {20, "effect20_", 8, 0.15f},     // the highlight over the right candidate
    {21, "effect21_", 5, 0.15f},     // a mentor skill on the HUD
    {23, "effect23_", 11, 0.1f},     // a mentor skill hitting the player
    {24, "effect24_", 8, 0.1f},      // a star on the HUD
    {25, "effect25_", 13, 0.1f},     // a wrong candidate
    {26, "effect26_", 6, 0.1f},      // the in-game banners
    {27, "effect27_", 9, 0.1f},      // the all-right banner
    {29, "effect29_", 13, 0.1f},     // ready, before a duel
    {30, "chosedEffect_", 6, 0.15f}, // a chosen grid cell
    {31, "VIPwenzi", 9, 0.1f},
    {32, "VIPmenui", 10, 0.1f},
    {33, "goldVIP", 7, 0.15f}, // the VIP-time mark
    {35, "c_", 5, 0.1f},       // a cell or candidate flipping
};

} // namespace

Handle<Action> EffectManager::getAnimate(int id) {
    for (const EffectRow& row : kEffects) {
        if (row.id == id) {
            return getAnimate(row.prefix, row.secondsPerFrame, row.frames);
        }
    }
    return nullptr;
}

Handle<Action> EffectManager::getAnimate(const std::string& prefix, float secondsPerFrame, int count) {
    // Frames whose atlas was not loaded would play placeholders for the animation's whole time: the caller goes
    // on without it instead.
    const std::string first = prefix + "1.png";
    if (!SpriteFrameCache::getInstance()->contains(first)) {
        reportMissingAsset("frame", first);
        return nullptr;
    }
    return animate(Animation::fromFrameNames(prefix, count, secondsPerFrame));
}

} // namespace mirvo
