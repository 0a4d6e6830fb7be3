#pragma once

#include "engine/Singleton.h"
#include "engine/SpriteFrame.h"

#include <functional>
#include <map>
#include <string>

namespace mirvo {

/// Frames by name, filled from atlases: a property list { "texture": "NAME.png" beside the list,
/// "frames": { name: { "x", "y", "width", "height" } } } in pixels from the texture's top-left corner.
class SpriteFrameCache : public Singleton<SpriteFrameCache> {
public:
    /// Reads the atlas and its texture now. False when the list cannot be read or names no frames.
    bool addAtlas(const std::string& plistPath);
    /// Reads the list now and the texture in the background; `done` runs on the main thread once the frames are in.
    void addAtlasAsync(const std::string& plistPath, std::function<void(bool)> done = {});
    void add(const std::string& name, SpriteFrameRef frame);

    /// The frame, or a placeholder frame (recorded as missing) when there is none.
    SpriteFrameRef frame(const std::string& name);
    /// The frame, or null.
    SpriteFrameRef find(const std::string& name) const;
    bool contains(const std::string& name) const { return m_frames.count(name) != 0; }

    void removeAll();

private:
    struct AtlasList {
        std::string texturePath;
        std::map<std::string, Rect> frames;
    };
    static bool readList(const std::string& plistPath, AtlasList& list);
    void addFrames(const AtlasList& list, const TextureRef& texture);

    std::map<std::string, SpriteFrameRef> m_frames;
};

} // namespace mirvo
