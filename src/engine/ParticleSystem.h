#pragma once

#include "engine/Backend.h"
#include "engine/Node.h"
#include "tables/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mirvo {

/// How an emitter throws its particles. Angles are in degrees, anticlockwise from the right (90 is up); colours
/// are fractions from 0 to 1; a variance widens a value by up to that much either way.
struct ParticleSettings {
    struct Colour {
        float r = 1, g = 1, b = 1, a = 1;
    };

    std::string texture; ///< empty: a soft round dot
    int maxParticles = 50;
    float duration = -1;    ///< seconds of emission; −1 emits until stopped
    float emissionRate = 0; ///< particles a second; 0: as many as keep the pool full
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 100, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    Vec2 positionVariance;
    float startSize = 16, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; ///< −1: the start size throughout
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Colour startColour, startColourVariance{0, 0, 0, 0}, endColour{1, 1, 1, 0}, endColourVariance{0, 0, 0, 0};
    bool additive = false;
    /// Free particles stay where they were thrown when the emitter moves, as a trail does.
    bool free = true;

    /// Reads a property-list dictionary with these keys: "texture", "maxParticles", "duration", "emissionRate",
    /// "life", "angle", "speed", "gravityX", "gravityY", "radialAcceleration", "tangentialAcceleration",
    /// "positionVarianceX", "positionVarianceY", "startSize", "endSize", "startSpin", "endSpin" (each number with a
    /// "…Variance" beside it), "startColor", "endColor" (and their "…Variance"), each a dictionary of "r", "g",
    /// "b", "a"; "additive" (bool) and "positionType" ("free" or "relative").
    static ParticleSettings fromDictionary(const ValueMap& dictionary);
};

/// Throws short-lived pictures from its position: sparks, trails, fire.
class ParticleSystem : public Node {
public:
    explicit ParticleSystem(ParticleSettings settings);
    /// From a property list; a missing file is recorded and gives a plain white burst.
    static Handle<ParticleSystem> create(const std::string& plistPath);
    static Handle<ParticleSystem> create(ParticleSettings settings);
    /// The ready-made fire: warm particles rising and fading.
    static Handle<ParticleSystem> createFire();

    void setTexture(const std::string& path);
    void setAdditive(bool additive) { m_settings.additive = additive; }
    void setFree(bool free) { m_settings.free = free; }
    /// Removes the emitter from its parent once it has stopped and its last particle has gone.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    void stopSystem() { m_active = false; }
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t particleCount() const { return m_particles.size(); }
    const ParticleSettings& settings() const { return m_settings; }
    std::string shownPicture() const override { return m_settings.texture; }

    void update(float seconds) override;

protected:
    void draw(DrawContext& context, const Transform& toScene) override;

private:
    struct Particle {
        Vec2 position; ///< in the scene when free, else in the emitter's space
        Vec2 velocity;
        Vec2 origin;
        float radialAcceleration, tangentialAcceleration;
        float size, sizeStep;
        float spin, spinStep;
        ParticleSettings::Colour colour, colourStep;
        float timeLeft;
    };
    void emit();
    float vary(float value, float variance);

    ParticleSettings m_settings;
    TextureRef m_texture;
    std::vector<Particle> m_particles;
    float m_elapsed = 0;
    float m_emitDebt = 0;
    bool m_active = true;
    bool m_autoRemove = false;
    std::uint32_t m_noise;
};

} // namespace mirvo
