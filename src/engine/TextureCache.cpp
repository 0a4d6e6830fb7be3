/*
 * Turns file names into textures and keeps them in one map until the budget pushes them out. A
 * path is decoded to an image, uploaded by load() and stored, either at once in texture() or in
 * two steps: the worker thread decodes queued paths, and deliverLoaded() uploads the results and
 * runs the waiting callbacks. The queue, the decoded list and the busy and stopping flags cross
 * threads under m_guard; the worker never touches the texture map, the callbacks or the grey
 * source, so these need no lock. Grey copies share the map under prefixed keys.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/HalfCopies.h"
#include "engine/MissingAssets.h"
#include "engine/Platform.h"
#include "engine/TextureMemory.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mirvo {
namespace {

/// The picture's copy of half its size, for a window at that scale, when it was baked beside the picture that the
/// name stands for: a picture downloaded over the packaged one is decoded itself, and so is one whose copy is
/// missing or does not hold what it should.
std::optional<Image> decodeHalfCopy(const ImageCodec& codec, const std::string& path, int& width, int& height) {
    const std::string name = half::copyName(path);
    if (name.empty()) {
        return std::nullopt;
    }
    const FileUtils& files = *FileUtils::getInstance();
    const std::filesystem::path picture = files.fullPath(path);
    const std::filesystem::path copy = files.fullPath(name);
    // The two names are resolved separately, so they can land in different folders; equal parents
    // are what "beside" means here.
    if (picture.empty() || copy.empty() || picture.parent_path() != copy.parent_path()) {
        return std::nullopt;
    }
    const auto bytes = files.readBytes(copy.string());
    const auto own = bytes ? half::ownSize(*bytes) : std::nullopt;
    if (!own) {
        return std::nullopt;
    }
    auto image = codec.decode(*bytes);
    // The size recorded in the copy must agree with the pixels decoded from it, otherwise the full
    // picture is used.
    if (!image || image->width != shrunkSide(own->width, half::kScale) ||
        image->height != shrunkSide(own->height, half::kScale)) {
        return std::nullopt;
    }
    // Written only on success, so that decodeFile() falls back with its outputs untouched.
    width = own->width;
    height = own->height;
    return image;
}

/// The picture shrunk to `scale` when that is less than one, and its own size.
std::optional<Image> decodeFile(const std::string& path, float scale, int& width, int& height) {
    const ImageCodec* codec = platform().images;
    if (!codec) {
        return std::nullopt;
    }
    // An exact comparison, as copies are looked for at this one scale only: at 0.6 the full
    // picture is decoded and shrunk.
    if (scale == half::kScale) {
        if (auto copy = decodeHalfCopy(*codec, path, width, height)) {
            return copy;
        }
    }
    const auto bytes = FileUtils::getInstance()->readBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return codec->decodeShrunk(*bytes, scale, width, height);
}

// Sets grey copies apart from file names in the shared map; nameOf() passes over keys that start
// with it.
constexpr const char* kGreyPrefix = "grey:";

} // namespace

TextureCache::TextureCache() {
    // Reading files on the loader thread needs the file utilities to exist first.
    FileUtils::getInstance();
}

TextureCache::~TextureCache() {
    {
        // Set under the lock, or the worker could test its condition, miss the change and then
        // sleep through the notification. A decode in progress is finished before the join
        // returns; paths still queued are dropped and their callbacks do not run.
        const std::lock_guard lock(m_guard);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

TextureRef TextureCache::find(const std::string& path) const {
    const auto found = m_textures.find(path);
    return found == m_textures.end() ? nullptr : found->second;
}

TextureRef TextureCache::texture(const std::string& path) {
    if (auto cached = find(path)) {
        return cached;
    }
    int width = 0;
    int height = 0;
    auto image = decodeFile(path, m_drawnScale, width, height);
    TextureRef texture = load(path, image ? &*image : nullptr, width, height);
    // Kept until the next frame, as drawn, for a screen that greys frames of the picture it has just loaded.
    if (image) {
        m_greySource = std::move(*image);
        m_greySourcePath = path;
    }
    return texture;
}

// Zero, negative and above-one scales all become 1, while 0.5 stays 0.5. Textures already cached
// keep the scale they were loaded at.
void TextureCache::setDrawnScale(float scale) {
    m_drawnScale = scale > 0 ? std::min(scale, 1.0f) : 1.0f;
}

// A null image and a failed upload end the same way, with the placeholder stored under the path,
// so that later requests find an entry instead of reading the file again.
TextureRef TextureCache::load(const std::string& path, const Image* image, int pictureWidth, int pictureHeight) {
    TextureRef texture = image ? uploadTexture(*image) : nullptr;
    if (texture) {
        texture->setPictureSize(pictureWidth, pictureHeight);
    } else {
        reportMissingAsset("picture", path);
        texture = placeholder();
    }
    m_textures[path] = texture;
    // The local reference makes the new texture count as in use, so the sweep its own arrival
    // starts cannot free it.
    removeUnused();
    return texture;
}

// For a cached picture `done` runs before this returns; otherwise it runs from deliverLoaded().
void TextureCache::loadAsync(const std::string& path, LoadedCallback done) {
    if (auto cached = find(path)) {
        if (done) {
            done(cached);
        }
        return;
    }
    // One entry gathers all callers of a path, and only the first queues it. An empty callback is
    // stored too, since the number waiting is what tells the first caller from the rest.
    auto& waiting = m_waiting[path];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) {
        return; // already on its way
    }
    {
        const std::lock_guard lock(m_guard);
        m_queue.push_back(path);
        // The thread starts with the first background load and is then reused; it blocks on
        // m_guard until this scope ends.
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { work(); });
        }
    }
    m_wake.notify_one();
}

void TextureCache::work() {
    std::unique_lock lock(m_guard);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) {
            return;
        }
        std::string path = std::move(m_queue.front());
        m_queue.pop_front();
        // Marks a path that has left the queue but is not yet in m_decoded. Without it
        // finishLoading() would see an empty queue and miss the picture being decoded.
        m_busy = true;
        // Decoding runs unlocked, so the main thread can queue more paths or collect finished
        // pictures meanwhile.
        lock.unlock();
        Decoded decoded;
        decoded.image = decodeFile(path, m_drawnScale, decoded.pictureWidth, decoded.pictureHeight);
        decoded.path = std::move(path);
        lock.lock();
        m_decoded.push_back(std::move(decoded));
        m_busy = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}

void TextureCache::deliverLoaded() {
    // Once a frame: the picture decoded for grey copies is not kept for long.
    m_greySource.reset();
    m_greySourcePath.clear();
    std::vector<Decoded> decoded;
    {
        const std::lock_guard lock(m_guard);
        // Taken out in one swap so that the callbacks run without the lock: one that calls
        // loadAsync() locks m_guard again, which would deadlock here.
        decoded.swap(m_decoded);
    }
    for (auto& item : decoded) {
        TextureRef texture = find(item.path);
        // texture() may have loaded the same path while the worker was decoding it; the cached
        // texture then wins and the decoded image is dropped.
        if (!texture) {
            texture = load(item.path, item.image ? &*item.image : nullptr, item.pictureWidth, item.pictureHeight);
        }
        // The entry goes before the callbacks run, so a callback that starts another load does not
        // disturb the list being walked.
        auto callbacks = std::move(m_waiting[item.path]);
        m_waiting.erase(item.path);
        for (auto& callback : callbacks) {
            if (callback) {
                callback(texture);
            }
        }
    }
}

void TextureCache::finishLoading() {
    {
        std::unique_lock lock(m_guard);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    // Called after the lock is released, because deliverLoaded() takes it itself.
    deliverLoaded();
}

std::size_t TextureCache::pendingLoads() const {
    // Counts paths, not callers: three requests for one picture are one pending load.
    return m_waiting.size();
}

// The pointer holds until the next call that replaces the kept image: this one for another path,
// texture() or deliverLoaded(). A failed decode is tried again on the next call.
const Image* TextureCache::greySource(const std::string& path) {
    if (m_greySourcePath != path || !m_greySource) {
        int width = 0;
        int height = 0;
        m_greySource = decodeFile(path, m_drawnScale, width, height);
        m_greySourcePath = path;
    }
    return m_greySource ? &*m_greySource : nullptr;
}

// Gives back the texture it was handed when there is nothing to grey: no cached name, a
// placeholder, an unreadable file or a failed upload. A grey copy has no name by nameOf(), so
// greying it twice changes nothing.
TextureRef TextureCache::grey(const TextureRef& texture, std::optional<Rect> pixels) {
    const std::string name = nameOf(texture.get());
    if (name.empty() || isPlaceholder(texture.get())) {
        return texture;
    }
    // A frame that covers the whole picture shares the key, and so the texture, of the whole grey
    // copy.
    const bool whole = !pixels || (pixels->origin.x == 0 && pixels->origin.y == 0 &&
                                   pixels->size.width == static_cast<float>(texture->width()) &&
                                   pixels->size.height == static_cast<float>(texture->height()));
    const std::string key = whole ? kGreyPrefix + name
                                  : fmt::format("{}{}#{},{},{},{}", kGreyPrefix, name, pixels->origin.x,
                                                pixels->origin.y, pixels->size.width, pixels->size.height);
    if (auto cached = find(key)) {
        return cached;
    }
    const Image* source = greySource(name);
    if (!source) {
        return texture;
    }
    // The source is the picture as drawn, which may be shrunk: the frame is cut at the same scale.
    const float across = static_cast<float>(source->width) / static_cast<float>(std::max(1, texture->width()));
    const float down = static_cast<float>(source->height) / static_cast<float>(std::max(1, texture->height()));
    const auto scaled = [](float value, float scale) { return static_cast<int>(std::lround(value * scale)); };
    int left = 0, top = 0, width = source->width, height = source->height;
    int pictureWidth = texture->width(), pictureHeight = texture->height();
    // With a texture 200 wide and a source 100 wide, `across` is 0.5, so a frame at 50 and 40 wide
    // is cut from 25, 20 wide. The corner is clamped first and the size to what remains, which
    // keeps the copy loop inside the source. The picture size stays unscaled, at 40.
    if (!whole) {
        left = std::clamp(scaled(pixels->origin.x, across), 0, source->width);
        top = std::clamp(scaled(pixels->origin.y, down), 0, source->height);
        width = std::clamp(scaled(pixels->size.width, across), 0, source->width - left);
        height = std::clamp(scaled(pixels->size.height, down), 0, source->height - top);
        pictureWidth = static_cast<int>(pixels->size.width);
        pictureHeight = static_cast<int>(pixels->size.height);
    }
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = &source->pixels[(static_cast<std::size_t>(top + y) * source->width + left) * 4];
        std::uint8_t* to = &image.pixels[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // The weights add up to 1000, so white stays 255, and pure red gives 255 * 299 / 1000
            // = 76. Alpha is copied as it is.
            const auto luminance = static_cast<std::uint8_t>((from[0] * 299 + from[1] * 587 + from[2] * 114) / 1000);
            to[0] = to[1] = to[2] = luminance;
            to[3] = from[3];
        }
    }
    TextureRef made = uploadTexture(image);
    if (!made) {
        return texture;
    }
    made->setPictureSize(pictureWidth, pictureHeight);
    m_textures[key] = made;
    return made;
}

TextureRef TextureCache::placeholder() {
    if (!m_placeholder) {
        constexpr int kSide = 32;
        Image image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Squares of 8 pixels: at (10, 0) the sum is 1 + 0, odd, so the pixel is dark.
                const bool light = ((x / 8) + (y / 8)) % 2 == 0;
                std::uint8_t* pixel = &image.pixels[(y * kSide + x) * 4];
                pixel[0] = light ? 255 : 90;
                pixel[1] = 0;
                pixel[2] = light ? 255 : 90;
                pixel[3] = 255;
            }
        }
        m_placeholder = uploadTexture(image);
    }
    return m_placeholder;
}

bool TextureCache::isPlaceholder(const Texture* texture) const {
    // The null test matters while m_placeholder itself is still null, when a null texture would
    // otherwise match.
    return texture && texture == m_placeholder.get();
}

// A search by pointer through the whole map. Missing pictures share one texture, so for the
// placeholder this gives merely the first such name.
std::string TextureCache::nameOf(const Texture* texture) const {
    if (!texture) {
        return {};
    }
    for (const auto& [name, cached] : m_textures) {
        if (cached.get() == texture && name.rfind(kGreyPrefix, 0) != 0) {
            return name;
        }
    }
    return {};
}

void TextureCache::setBudget(std::size_t bytes) {
    m_budget = bytes;
    removeUnused();
}

void TextureCache::removeUnused() {
    ++m_sweeps;
    // The budget is for pictures at their own size: shrunk ones take less of it, and as many of them are kept.
    const float scale = m_drawnScale;
    // Both sides shrink, so the scale counts twice: the default 48 MiB becomes 12 MiB at a scale
    // of 0.5.
    const auto budget = static_cast<std::size_t>(static_cast<double>(m_budget) * scale * scale);
    // Twice: freeing a texture can leave another that it held with nobody but the cache.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t total = 0;
        std::vector<std::pair<std::uint64_t, std::string>> unused;
        for (const auto& [name, texture] : m_textures) {
            total += texture ? texture->bytes() : 0;
            // Missing pictures keep their placeholder entry, so that they are not looked for again each frame.
            if (texture == m_placeholder || texture.use_count() > 1) {
                m_unusedSince.erase(name);
                continue;
            }
            // try_emplace keeps an existing number: a texture first unused at sweep 5 still has 5
            // at sweep 9, and so sorts before newer ones.
            const auto [since, fresh] = m_unusedSince.try_emplace(name, m_sweeps);
            unused.emplace_back(since->second, name);
        }
        std::sort(unused.begin(), unused.end());
        for (const auto& [since, name] : unused) {
            if (total <= budget) {
                break;
            }
            const auto found = m_textures.find(name);
            total -= found->second ? found->second->bytes() : 0;
            m_textures.erase(found);
            m_unusedSince.erase(name);
        }
    }
}

// Textures held elsewhere live on, and background loads still arrive later. The placeholder is
// kept, so isPlaceholder() goes on recognising it.
void TextureCache::removeAll() {
    m_textures.clear();
    m_unusedSince.clear();
}

} // namespace mirvo
