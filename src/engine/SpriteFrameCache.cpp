/*
 * Resolves frame names to parts of textures, from atlas lists and from frames added singly.
 * Reading a list files its names in m_atlasFrames, all pointing to one shared Atlas; find() builds
 * a frame from such an entry and asks for the texture again if it has gone. A name lies in at most
 * one of the two maps, since adding to either erases it from the other, so the latest addition
 * wins.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/TextureCache.h"

#include "engine/Log.h"
#include <filesystem>

namespace mirvo {

SpriteFrameRef SpriteFrame::whole(TextureRef texture, std::string name) {
    // Measured before the texture is moved away below; a null texture gives a frame of 0 by 0.
    const Rect pixels{
        {0, 0},
        {static_cast<float>(texture ? texture->width() : 0), static_cast<float>(texture ? texture->height() : 0)}};
    return std::make_shared<const SpriteFrame>(SpriteFrame{std::move(texture), pixels, std::move(name)});
}

bool SpriteFrameCache::readList(const std::string& plistPath, AtlasList& list) {
    const ValueMap root = FileUtils::getInstance()->readDictionary(plistPath);
    const std::string texture = root.count("texture") ? root.at("texture").asString() : std::string();
    const Value whole(root);
    const Value& frames = whole["frames"];
    if (texture.empty() || frames.asMap().empty()) {
        reportMissingAsset("atlas", plistPath);
        return false;
    }
    const std::string folder = std::filesystem::path(plistPath).parent_path().generic_string();
    // The texture's name is relative to the list's folder: "fx/glow.plist" with "glow.png" gives
    // "fx/glow.png".
    list.texturePath = folder.empty() ? texture : folder + "/" + texture;
    for (const auto& [name, entry] : frames.asMap()) {
        list.frames[name] =
            Rect{{entry["x"].asFloat(), entry["y"].asFloat()}, {entry["width"].asFloat(), entry["height"].asFloat()}};
    }
    return true;
}

std::shared_ptr<SpriteFrameCache::Atlas> SpriteFrameCache::addList(AtlasList list) {
    auto atlas = std::make_shared<Atlas>(Atlas{std::move(list), {}});
    // An atlas read again replaces the frames of the same names, as a frame added by hand does.
    atlas->texture = TextureCache::getInstance()->find(atlas->list.texturePath);
    for (const auto& entry : atlas->list.frames) {
        m_frames.erase(entry.first);
        m_atlasFrames[entry.first] = atlas;
    }
    return atlas;
}

TextureRef SpriteFrameCache::textureOf(Atlas& atlas) {
    // The atlas holds only a weak reference, so the caller must keep the returned one for the
    // texture to be sure to stay.
    if (auto texture = atlas.texture.lock()) {
        return texture;
    }
    TextureRef texture = TextureCache::getInstance()->texture(atlas.list.texturePath);
    atlas.texture = texture;
    return texture;
}

bool SpriteFrameCache::addAtlas(const std::string& plistPath) {
    AtlasList list;
    if (!readList(plistPath, list)) {
        return false;
    }
    addList(std::move(list));
    return true;
}

void SpriteFrameCache::addAtlasAsync(const std::string& plistPath, std::function<void(bool)> done) {
    AtlasList list;
    if (!readList(plistPath, list)) {
        if (done) {
            done(false);
        }
        return;
    }
    const std::weak_ptr<Atlas> atlas = addList(std::move(list));
    // The lock cannot fail here: readList() refuses a list without frames, so at least one entry
    // of m_atlasFrames owns the atlas. The path is read back from it because the list was moved
    // in.
    const std::string texturePath = atlas.lock()->list.texturePath;
    TextureCache::getInstance()->loadAsync(texturePath, [atlas, done = std::move(done)](const TextureRef& texture) {
        // The atlas may have gone with the cache, or been read again, meanwhile; then it wants nothing.
        if (auto alive = atlas.lock()) {
            alive->texture = texture;
        }
        if (done) {
            done(true);
        }
    });
}

void SpriteFrameCache::add(const std::string& name, SpriteFrameRef frame) {
    m_atlasFrames.erase(name);
    m_frames[name] = std::move(frame);
}

SpriteFrameRef SpriteFrameCache::find(const std::string& name) {
    if (const auto found = m_frames.find(name); found != m_frames.end()) {
        return found->second;
    }
    const auto inAtlas = m_atlasFrames.find(name);
    if (inAtlas == m_atlasFrames.end()) {
        return nullptr;
    }
    Atlas& atlas = *inAtlas->second;
    // Each call makes a new frame object, so two frames of one name can differ as pointers yet
    // share texture and rectangle. at() finds the name because addList() files only names from the
    // atlas's own list.
    return std::make_shared<const SpriteFrame>(SpriteFrame{textureOf(atlas), atlas.list.frames.at(name), name});
}

SpriteFrameRef SpriteFrameCache::frame(const std::string& name) {
    if (auto found = find(name)) {
        return found;
    }
    reportMissingAsset("frame", name);
    return SpriteFrame::whole(TextureCache::getInstance()->placeholder(), name);
}

void SpriteFrameCache::removeAll() {
    // Frames already handed out live on through their own references.
    m_frames.clear();
    m_atlasFrames.clear();
}

} // namespace mirvo
