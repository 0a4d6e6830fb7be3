/*
 * Simulates particles on the CPU and draws them as one batch of textured quads. Settings come from
 * a dictionary, from code or from the fire preset; the constructor then picks the texture and
 * schedules update(). Each update emits what is due, moves all particles, drops the expired ones
 * and may take the emitter off its parent. Sizes, spins and colours change at rates that emit()
 * fixes for a particle's whole life, so update() has just to add them up. draw() works in scene
 * coordinates whichever space the particles are kept in.
 */
#include "engine/ParticleSystem.h"

#include "engine/DrawContext.h"
#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace mirvo {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

/// The dot that particles show when no picture is given: white, fading out from the middle.
TextureRef softDot() {
    // The weak pointer lets all emitters share one dot without keeping it alive: when the last
    // user lets go it is freed, and the next call builds it again.
    static std::weak_ptr<Texture> shared;
    if (auto texture = shared.lock()) {
        return texture;
    }
    constexpr int kSide = 32;
    Image image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Samples at pixel centres and maps them to −1 to 1: column 0 gives −0.97 and column
            // 31 gives 0.97, so the dot is symmetrical.
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            // Falls from nearly 1 in the middle to 0 at distance 1; the clamp keeps the corners,
            // which lie farther out, at 0. Squaring it below softens the rim: halfway out, 0.5
            // becomes an alpha of 63.
            const float fall = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.pixels[(y * kSide + x) * 4 + 3] = static_cast<std::uint8_t>(255 * fall * fall);
        }
    }
    TextureRef texture = uploadTexture(image);
    shared = texture;
    return texture;
}

// The fallback replaces a colour as a whole. A map that lacks a channel does not take that channel
// from it.
ParticleSettings::Colour readColour(const Value& value, ParticleSettings::Colour fallback) {
    if (!value.isMap()) {
        return fallback;
    }
    return {value["r"].asFloat(), value["g"].asFloat(), value["b"].asFloat(), value["a"].asFloat()};
}

} // namespace

ParticleSettings ParticleSettings::fromDictionary(const ValueMap& dictionary) {
    const Value all(dictionary);
    ParticleSettings s;
    // A key counts as absent when its value is null, so an explicit 0 is kept: a "startSize" of 0
    // gives 0, not 16.
    const auto number = [&](const char* key, float fallback) {
        const Value& value = all[key];
        return value.isNull() ? fallback : value.asFloat();
    };
    s.texture = all["texture"].asString();
    // Bounds the pool for dictionaries alone: 0 becomes 1 and 5000 becomes 2000. Settings built in
    // code are not clamped.
    s.maxParticles = std::clamp(static_cast<int>(number("maxParticles", 50)), 1, 2000);
    s.duration = number("duration", -1);
    s.emissionRate = number("emissionRate", 0);
    s.life = number("life", 1);
    s.lifeVariance = number("lifeVariance", 0);
    s.angle = number("angle", 90);
    s.angleVariance = number("angleVariance", 0);
    s.speed = number("speed", 100);
    s.speedVariance = number("speedVariance", 0);
    s.gravity = {number("gravityX", 0), number("gravityY", 0)};
    s.radialAcceleration = number("radialAcceleration", 0);
    s.radialAccelerationVariance = number("radialAccelerationVariance", 0);
    s.tangentialAcceleration = number("tangentialAcceleration", 0);
    s.tangentialAccelerationVariance = number("tangentialAccelerationVariance", 0);
    s.positionVariance = {number("positionVarianceX", 0), number("positionVarianceY", 0)};
    s.startSize = number("startSize", 16);
    s.startSizeVariance = number("startSizeVariance", 0);
    s.endSize = number("endSize", -1);
    s.endSizeVariance = number("endSizeVariance", 0);
    s.startSpin = number("startSpin", 0);
    s.startSpinVariance = number("startSpinVariance", 0);
    s.endSpin = number("endSpin", 0);
    s.endSpinVariance = number("endSpinVariance", 0);
    s.startColour = readColour(all["startColor"], s.startColour);
    s.startColourVariance = readColour(all["startColorVariance"], s.startColourVariance);
    s.endColour = readColour(all["endColor"], s.endColour);
    s.endColourVariance = readColour(all["endColorVariance"], s.endColourVariance);
    s.additive = all["additive"].asBool();
    // Any value but "relative", a missing key included, means free.
    s.free = all["positionType"].asString() != "relative";
    return s;
}

ParticleSystem::ParticleSystem(ParticleSettings settings) : m_settings(std::move(settings)) {
    // Each new emitter moves this shared seed on, so emitters made one after another throw
    // different patterns.
    static std::uint32_t seeds = 12345;
    // Visual noise of its own, so that effects never move the game's one random stream.
    m_noise = seeds = seeds * 1103515245u + 12345u;
    setAnchorPoint({0.5f, 0.5f});
    m_texture = m_settings.texture.empty() ? softDot() : TextureCache::getInstance()->texture(m_settings.texture);
    scheduleUpdate();
}

Handle<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    const ValueMap dictionary = FileUtils::getInstance()->readDictionary(plistPath);
    // An empty dictionary is treated in the same way as an unreadable one.
    if (dictionary.empty()) {
        reportMissingAsset("particles", plistPath);
        return create(ParticleSettings{});
    }
    ParticleSettings settings = ParticleSettings::fromDictionary(dictionary);
    if (!settings.texture.empty()) {
        // A picture is named relative to the list that mentions it: "dot.png" in
        // "effects/spark.plist" becomes "effects/dot.png". A list without a folder leaves the name
        // as it is.
        const std::string folder = std::filesystem::path(plistPath).parent_path().generic_string();
        settings.texture = folder.empty() ? settings.texture : folder + "/" + settings.texture;
    }
    return create(std::move(settings));
}

Handle<ParticleSystem> ParticleSystem::create(ParticleSettings settings) {
    return std::make_shared<ParticleSystem>(std::move(settings));
}

Handle<ParticleSystem> ParticleSystem::createFire() {
    ParticleSettings fire;
    fire.maxParticles = 250;
    fire.life = 3;
    fire.lifeVariance = 0.25f;
    fire.angle = 90;
    fire.angleVariance = 10;
    fire.speed = 60;
    fire.speedVariance = 20;
    fire.positionVariance = {40, 20};
    fire.startSize = 54;
    fire.startSizeVariance = 10;
    fire.startColour = {0.76f, 0.25f, 0.12f, 1};
    // Under additive blending black adds nothing, so the flames fade out although their alpha
    // stays at 1.
    fire.endColour = {0, 0, 0, 1};
    fire.additive = true;
    return create(std::move(fire));
}

void ParticleSystem::setTexture(const std::string& path) {
    m_settings.texture = path;
    m_texture = TextureCache::getInstance()->texture(path);
}

// Starts emission afresh and drops the living particles at once. m_noise runs on, so the next run
// does not repeat the last.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitDebt = 0;
    m_particles.clear();
}

float ParticleSystem::vary(float value, float variance) {
    m_noise = m_noise * 1664525u + 1013904223u;
    const float unit = static_cast<float>(m_noise >> 8) / static_cast<float>(1u << 24);
    return value + variance * (unit * 2 - 1);
}

void ParticleSystem::emit() {
    const ParticleSettings& s = m_settings;
    // The float members have no defaults, so each must be set below before the particle is stored.
    Particle p;
    // Comes before the steps below, which divide by it; the floor of 0.05 seconds keeps those
    // divisions finite even for a zero or negative life.
    p.timeLeft = std::max(0.05f, vary(s.life, s.lifeVariance));
    const Vec2 offset{vary(0, s.positionVariance.x), vary(0, s.positionVariance.y)};
    const Size size = contentSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    // Fixes the space in which this particle lives. draw() reads the same flag to interpret the
    // position, so the two must agree for as long as the particle lasts.
    p.origin = s.free ? toScene(centre) : centre;
    p.position = p.origin + offset;
    const float angle = vary(s.angle, s.angleVariance) * kDegrees;
    const float speed = vary(s.speed, s.speedVariance);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAcceleration = vary(s.radialAcceleration, s.radialAccelerationVariance);
    p.tangentialAcceleration = vary(s.tangentialAcceleration, s.tangentialAccelerationVariance);
    p.size = std::max(0.0f, vary(s.startSize, s.startSizeVariance));
    // Any negative end size means no change, which makes the step 0. Otherwise 16 shrinking to 0
    // over 2 seconds gives a step of −8 a second.
    const float endSize = s.endSize < 0 ? p.size : std::max(0.0f, vary(s.endSize, s.endSizeVariance));
    p.sizeStep = (endSize - p.size) / p.timeLeft;
    p.spin = vary(s.startSpin, s.startSpinVariance);
    p.spinStep = (vary(s.endSpin, s.endSpinVariance) - p.spin) / p.timeLeft;
    const auto colour = [&](const ParticleSettings::Colour& base, const ParticleSettings::Colour& spread) {
        return ParticleSettings::Colour{
            std::clamp(vary(base.r, spread.r), 0.0f, 1.0f), std::clamp(vary(base.g, spread.g), 0.0f, 1.0f),
            std::clamp(vary(base.b, spread.b), 0.0f, 1.0f), std::clamp(vary(base.a, spread.a), 0.0f, 1.0f)};
    };
    p.colour = colour(s.startColour, s.startColourVariance);
    const ParticleSettings::Colour end = colour(s.endColour, s.endColourVariance);
    // Both ends are clamped before the step is taken, so the colour stays in range on its way from
    // one to the other.
    p.colourStep = {(end.r - p.colour.r) / p.timeLeft, (end.g - p.colour.g) / p.timeLeft,
                    (end.b - p.colour.b) / p.timeLeft, (end.a - p.colour.a) / p.timeLeft};
    m_particles.push_back(p);
}

void ParticleSystem::update(float seconds) {
    const ParticleSettings& s = m_settings;
    if (m_active) {
        // Without a given rate, particles are replaced about as fast as they die: 250 with a life
        // of 3 seconds makes some 83 a second.
        const float rate =
            s.emissionRate > 0 ? s.emissionRate : static_cast<float>(s.maxParticles) / std::max(0.05f, s.life);
        // Carries fractions of a particle between frames. At 50 a second and 60 frames a second
        // each frame adds 0.83: the first emits none, the second reaches 1.67, emits one and keeps
        // 0.67.
        m_emitDebt += rate * seconds;
        while (m_emitDebt >= 1 && static_cast<int>(m_particles.size()) < s.maxParticles) {
            emit();
            m_emitDebt -= 1;
        }
        // While the pool is full the debt cannot be paid; without this cap it would pile up and
        // burst out as soon as room appeared.
        m_emitDebt = std::min(m_emitDebt, 1.0f);
        m_elapsed += seconds;
        // Checked after emission, so a duration of 0 still emits for one update. A negative
        // duration never ends by itself.
        if (s.duration >= 0 && m_elapsed >= s.duration) {
            m_active = false;
        }
    }
    for (Particle& p : m_particles) {
        p.timeLeft -= seconds;
        const Vec2 away = p.position - p.origin;
        const float distance = away.length();
        // A particle still at its origin has no outward direction, and the zero vector avoids
        // dividing by 0.
        const Vec2 radial = distance > 0 ? away * (1 / distance) : Vec2{};
        // The outward direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = s.gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
        p.velocity = p.velocity + acceleration * seconds;
        // Uses the velocity just updated, so swapping these two steps would change the paths.
        p.position = p.position + p.velocity * seconds;
        p.size = std::max(0.0f, p.size + p.sizeStep * seconds);
        p.spin += p.spinStep * seconds;
        p.colour = {p.colour.r + p.colourStep.r * seconds, p.colour.g + p.colourStep.g * seconds,
                    p.colour.b + p.colourStep.b * seconds, p.colour.a + p.colourStep.a * seconds};
    }
    // Must come before the test below, so that the emitter can go in the same update as its last
    // particle.
    std::erase_if(m_particles, [](const Particle& p) { return p.timeLeft <= 0; });
    if (!m_active && m_particles.empty() && m_autoRemove) {
        // Stays the last statement, since leaving the parent may release the last handle to this
        // object.
        removeFromParent();
    }
}

void ParticleSystem::draw(DrawContext& context, const Transform& toScene) {
    if (m_particles.empty() || !m_texture) {
        return;
    }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(m_particles.size() * 4);
    indices.reserve(m_particles.size() * 6);
    // The square root of the area scale, one factor for both axes, so that particles stay square:
    // scales of 2 and 8 give 4. Rotation does not affect it, and abs() allows for mirroring.
    const float scale = std::sqrt(std::abs(toScene.a * toScene.d - toScene.b * toScene.c));
    const auto clamp255 = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255); };
    const float alpha = static_cast<float>(opacity()) / 255;
    for (const Particle& p : m_particles) {
        // Free particles are already in the scene; relative ones follow the emitter.
        const Vec2 centre = m_settings.free ? p.position : toScene.apply(p.position);
        const float half = p.size * scale / 2;
        // Negated so that a positive spin turns clockwise, with y pointing up.
        const float turn = -p.spin * kDegrees;
        const float c = std::cos(turn) * half, sn = std::sin(turn) * half;
        const Color4B colour{clamp255(p.colour.r), clamp255(p.colour.g), clamp255(p.colour.b),
                             clamp255(p.colour.a * alpha)};
        const int base = static_cast<int>(vertices.size());
        // The corners run anticlockwise from the bottom left, each being (±half, ±half) turned and
        // added to the centre. The picture's v runs downwards, so the bottom corners take v = 1.
        vertices.push_back({{centre.x - c + sn, centre.y - sn - c}, {0, 1}, colour});
        vertices.push_back({{centre.x + c + sn, centre.y + sn - c}, {1, 1}, colour});
        vertices.push_back({{centre.x + c - sn, centre.y + sn + c}, {1, 0}, colour});
        vertices.push_back({{centre.x - c - sn, centre.y - sn + c}, {0, 0}, colour});
        // Two triangles a quad, offset by the vertices already stored: the second particle uses 4,
        // 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The vertices are in scene coordinates by now, so passing toScene here would apply it twice.
    context.drawTriangles(m_texture.get(), vertices, indices, Transform{},
                          m_settings.additive ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace mirvo
