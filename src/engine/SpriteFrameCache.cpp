#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/MissingAssets.h"
#include "engine/TextureCache.h"

#include "engine/Log.h"
#include <filesystem>

namespace mirvo {

SpriteFrameRef SpriteFrame::whole(TextureRef texture, std::string name) {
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
    list.texturePath = folder.empty() ? texture : folder + "/" + texture;
    for (const auto& [name, entry] : frames.asMap()) {
        list.frames[name] =
            Rect{{entry["x"].asFloat(), entry["y"].asFloat()}, {entry["width"].asFloat(), entry["height"].asFloat()}};
    }
    return true;
}

void SpriteFrameCache::addFrames(const AtlasList& list, const TextureRef& texture) {
    for (const auto& [name, pixels] : list.frames) {
        m_frames[name] = std::make_shared<const SpriteFrame>(SpriteFrame{texture, pixels, name});
    }
}

bool SpriteFrameCache::addAtlas(const std::string& plistPath) {
    AtlasList list;
    if (!readList(plistPath, list)) {
        return false;
    }
    addFrames(list, TextureCache::getInstance()->texture(list.texturePath));
    return true;
}

void SpriteFrameCache::addAtlasAsync(const std::string& plistPath, std::function<void(bool)> done) {
    auto list = std::make_shared<AtlasList>();
    if (!readList(plistPath, *list)) {
        if (done) {
            done(false);
        }
        return;
    }
    TextureCache::getInstance()->loadAsync(list->texturePath,
                                           [list, done = std::move(done)](const TextureRef& texture) {
                                               // The cache may have ended with the scene that asked; then the frames
                                               // are simply not wanted any more.
                                               if (auto* cache = SpriteFrameCache::existingInstance()) {
                                                   cache->addFrames(*list, texture);
                                               }
                                               if (done) {
                                                   done(true);
                                               }
                                           });
}

void SpriteFrameCache::add(const std::string& name, SpriteFrameRef frame) {
    m_frames[name] = std::move(frame);
}

SpriteFrameRef SpriteFrameCache::find(const std::string& name) const {
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second;
}

SpriteFrameRef SpriteFrameCache::frame(const std::string& name) {
    if (auto found = find(name)) {
        return found;
    }
    reportMissingAsset("frame", name);
    return SpriteFrame::whole(TextureCache::getInstance()->placeholder(), name);
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
}

} // namespace mirvo
