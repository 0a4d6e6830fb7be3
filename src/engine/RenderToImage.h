#pragma once

#include "engine/Backend.h"

#include <optional>
#include <string>

namespace mirvo {

class Node;

/// Draws the node with its children, as it stands in its parent's space, into a picture of the given size in
/// points, one pixel per point; the picture's lower-left corner is the parent's origin. Nullopt without a renderer.
std::optional<Image> renderNodeToImage(Node& node, int width, int height);

/// Draws the node into a picture of its content size, truncated to whole points, and writes it as a PNG file of
/// that name in the writable folder. False when nothing could be drawn or written.
bool saveNodeToPng(Node& node, const std::string& fileName);

/// The running scene as a picture of the design area at the given scale (0.5 gives 540 × 960).
std::optional<Image> renderRunningScene(float scale);

} // namespace mirvo
