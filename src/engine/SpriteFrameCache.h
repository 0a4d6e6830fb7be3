#pragma once

#include "engine/Singleton.h"
#include "engine/SpriteFrame.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mirvo {

/// Frames by name, filled from atlases: a property list { "texture": "NAME.png" beside the list,
/// "frames": { name: { "x", "y", "width", "height" } } } in pixels from the texture's top-left corner.
///
/// The cache keeps an atlas's list, not its texture: the frames handed out hold the texture, so it stays while
/// something shows or animates them, goes with the other unused textures after a change of scene, and is read
/// again when one of its frames is next asked for. A few large atlases of effects thus take memory only on the
/// screens that play them.
class SpriteFrameCache : public Singleton<SpriteFrameCache> {
public:
    /// Reads the atlas's list now, and its texture when one of its frames is first asked for. False when the list
    /// cannot be read or names no frames.
    bool addAtlas(const std::string& plistPath);
    /// Reads the list now and the texture in the background; `done` runs on the main thread once the texture is in.
    void addAtlasAsync(const std::string& plistPath, std::function<void(bool)> done = {});
    /// A frame of its own, held for as long as the cache.
    void add(const std::string& name, SpriteFrameRef frame);

    /// The frame, or a placeholder frame (recorded as missing) when there is none.
    SpriteFrameRef frame(const std::string& name);
    /// The frame, or null; its atlas's texture is read now if it is not in memory.
    SpriteFrameRef find(const std::string& name);
    bool contains(const std::string& name) const { return m_frames.count(name) != 0 || m_atlasFrames.count(name) != 0; }

    void removeAll();

private:
    struct AtlasList {
        std::string texturePath;
        std::map<std::string, Rect> frames;
    };
    /// A list read, and its texture while anything holds one of its frames.
    struct Atlas {
        AtlasList list;
        std::weak_ptr<Texture> texture;
    };
    static bool readList(const std::string& plistPath, AtlasList& list);
    std::shared_ptr<Atlas> addList(AtlasList list);
    static TextureRef textureOf(Atlas& atlas);

    std::map<std::string, SpriteFrameRef> m_frames;
    /// Every frame of an atlas, by name, and the atlas it lies in.
    std::map<std::string, std::shared_ptr<Atlas>> m_atlasFrames;
};

} // namespace mirvo
