/*
 * Draws a node tree into an off-screen texture and reads the pixels back. Both public drawing
 * functions end in renderInto(), one at a scale of 1 and a given size, the other at the design
 * size times the scale. saveNodeToPng() builds on the first and hands the picture to the
 * platform's codec.
 */
#include "engine/RenderToImage.h"

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/TextureMemory.h"

#include <cmath>

namespace mirvo {
namespace {

std::optional<Image> renderInto(Node& node, int width, int height, float scale) {
    Renderer* renderer = platform().renderer;
    if (!renderer || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    TextureRef target = createTargetTexture(width, height);
    if (!target) {
        return std::nullopt;
    }
    renderer->setTarget(target.get());
    renderer->clear({0, 0, 0, 0});
    // Points count upwards and pixel rows downwards, hence the negative scale and the shift by the
    // height: at scale 0.5 and height 960, y 0 lands on 960 and y 1920 on 0.
    const Transform pointsToPixels{scale, 0, 0, -scale, 0, static_cast<float>(height)};
    DrawContext context(*renderer, pointsToPixels, {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}});
    node.visit(context, Transform{});
    context.submit();
    Image image = renderer->readPixels();
    renderer->setTarget(nullptr);
    return image;
}

} // namespace

std::optional<Image> renderNodeToImage(Node& node, int width, int height) {
    return renderInto(node, width, height, 1);
}

bool saveNodeToPng(Node& node, const std::string& fileName) {
    const Size size = node.contentSize();
    // A side shorter than one point truncates to 0, which renderInto() refuses, so the save fails.
    const auto image = renderNodeToImage(node, static_cast<int>(size.width), static_cast<int>(size.height));
    const ImageCodec* codec = platform().images;
    if (!image || !codec) {
        log::error("cannot draw {} into a picture", fileName);
        return false;
    }
    const auto path = FileUtils::getInstance()->writablePath() / fileName;
    if (!codec->writePng(*image, path.string())) {
        log::error("cannot write the picture {}", path.string());
        return false;
    }
    return true;
}

std::optional<Image> renderRunningScene(float scale) {
    Scene* scene = Director::getInstance()->runningScene();
    if (!scene || scale <= 0) {
        return std::nullopt;
    }
    // Rounded, not truncated: 1080 points at scale 0.3333 make 359.96, thus 360 pixels.
    const int width = static_cast<int>(std::lround(Director::kDesignSize.width * scale));
    const int height = static_cast<int>(std::lround(Director::kDesignSize.height * scale));
    return renderInto(*scene, width, height, scale);
}

} // namespace mirvo
