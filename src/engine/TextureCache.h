#pragma once

#include "engine/Backend.h"
#include "engine/Singleton.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mirvo {

/// Pictures by file name, each loaded once. Loading in the background decodes on a thread of its own and uploads
/// on the main thread when the director delivers it. Textures that nothing uses any more stay while all the
/// cache's textures fit in its budget, so that a screen opened again finds its pictures; past the budget, the
/// longest unused go first, after a change of scene and whenever a new picture comes in.
class TextureCache : public Singleton<TextureCache> {
public:
    using LoadedCallback = std::function<void(const TextureRef&)>;

    TextureCache();
    ~TextureCache();

    /// The picture, loaded now if needed. A picture that cannot be read gives the placeholder, and is
    /// recorded as missing.
    TextureRef texture(const std::string& path);
    /// The cached picture, or null.
    TextureRef find(const std::string& path) const;
    /// Loads in the background; `done` runs on the main thread, with the placeholder when loading failed.
    void loadAsync(const std::string& path, LoadedCallback done);
    /// Uploads what the loader has decoded and runs the callbacks. Main thread; the director calls it every frame.
    void deliverLoaded();
    /// Blocks until the loader has decoded everything asked of it so far, then delivers it.
    void finishLoading();
    std::size_t pendingLoads() const;

    /// The picture in shades of grey, made once per picture; with `pixels`, only that part of it (a frame of an
    /// atlas), as a texture of its own.
    TextureRef grey(const TextureRef& texture, std::optional<Rect> pixels = std::nullopt);
    /// What a missing picture shows: a small chequered square.
    TextureRef placeholder();
    bool isPlaceholder(const Texture* texture) const;
    /// The file name a cached texture was loaded from, or empty.
    std::string nameOf(const Texture* texture) const;

    /// Pixels of the output for each point of the design, which a picture's pixel is: pictures loaded from now on
    /// are shrunk to it when it is less than one, so that drawing copies them without resampling. Any thread.
    void setDrawnScale(float scale);
    float drawnScale() const { return m_drawnScale; }

    /// The most bytes of textures the cache holds on to for their own sake (what is in use is never freed), for
    /// pictures at their own size; at a drawn scale below one, the budget shrinks with the pictures.
    static constexpr std::size_t kDefaultBudget = 48u << 20;
    void setBudget(std::size_t bytes);
    /// Frees textures that only the cache still holds, the longest unused first, until the cache fits its budget.
    void removeUnused();
    void removeAll();

private:
    /// A picture as decoded and shrunk to the drawn scale, with its own size.
    struct Decoded {
        std::string path;
        std::optional<Image> image;
        int pictureWidth = 0;
        int pictureHeight = 0;
    };

    /// Uploads the picture (null when it could not be read) as the texture of a picture of the given size.
    TextureRef load(const std::string& path, const Image* image, int pictureWidth, int pictureHeight);
    /// The decoded picture behind a grey copy: a screen that greys many frames of one atlas decodes it once.
    const Image* greySource(const std::string& path);
    void work();

    std::map<std::string, TextureRef> m_textures;
    /// For each texture that nothing but the cache held at a sweep: the first such sweep.
    std::map<std::string, std::uint64_t> m_unusedSince;
    std::uint64_t m_sweeps = 0;
    std::size_t m_budget = kDefaultBudget;
    std::atomic<float> m_drawnScale{1};
    std::map<std::string, std::vector<LoadedCallback>> m_waiting;
    TextureRef m_placeholder;
    /// The last picture decoded now rather than in the background, or for grey copies, until the next frame.
    std::string m_greySourcePath;
    std::optional<Image> m_greySource;

    mutable std::mutex m_guard;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    std::vector<Decoded> m_decoded;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace mirvo
