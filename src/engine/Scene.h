#pragma once

#include "engine/Node.h"

namespace mirvo {

/// The root of what the director shows: it covers the design area.
class Scene : public Node {
public:
    Scene();
    static Handle<Scene> create();
    /// A scene whose only child is `content`, the usual way to show a screen.
    static Handle<Scene> containing(Handle<Node> content);
};

} // namespace mirvo
