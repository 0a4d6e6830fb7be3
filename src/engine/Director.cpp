#include "engine/Director.h"

#include "engine/DrawContext.h"
#include "engine/Http.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirvo {

Director::Director() = default;

Director::~Director() {
    // The scene goes first, while the scheduler and the dispatcher its nodes unregister from still exist.
    auto running = std::move(m_running);
    if (running) {
        running->onExit();
        running->cleanup();
    }
    running.reset();
    m_next.reset();
    m_removed.clear();
}

void Director::setPlatform(const Backend& backend) {
    mirvo::setPlatform(backend);
}

void Director::replaceScene(Handle<Scene> scene, float fadeSeconds) {
    if (!scene) {
        return;
    }
    m_next = std::move(scene);
    m_fadeLength = std::max(0.0f, fadeSeconds);
}

void Director::keepUntilEndOfFrame(Handle<Node> node) {
    if (node) {
        m_removed.push_back(std::move(node));
    }
}

void Director::changeScene() {
    Handle<Scene> old = std::move(m_running);
    m_running = std::move(m_next);
    if (old) {
        old->onExit();
        old->cleanup();
        // Destroyed now, with whatever was put on it meanwhile, before the new scene's first schedule runs.
        old.reset();
        while (!m_removed.empty()) {
            auto removed = std::exchange(m_removed, {});
            removed.clear();
        }
    }
    m_running->onEnter();
    m_fadeLeft = m_fadeLength;
    TextureCache::getInstance()->removeUnused();
#if defined(__GLIBC__)
    // Pictures are decoded into large buffers that the allocator keeps for reuse once they are freed; a change of
    // scene frees the most, and gives the memory back rather than hold it for the rest of the run.
    malloc_trim(0);
#endif
}

void Director::step(float seconds) {
    ++m_frames;
    if (m_background) {
        return;
    }
    TextureCache::getInstance()->deliverLoaded();
    if (HttpClient* http = HttpClient::existingInstance()) {
        http->deliver();
    }
    if (!m_paused) {
        m_actions.update(seconds);
        m_scheduler.update(seconds);
    }
    if (m_next) {
        changeScene();
    } else if (m_fadeLeft > 0) {
        m_fadeLeft = std::max(0.0f, m_fadeLeft - seconds);
    }
    if (Renderer* renderer = platform().renderer; renderer && m_drawing) {
        renderer->setTarget(nullptr);
        draw();
        renderer->present();
    }
    // Nodes removed during the frame end here; their destructors may remove more.
    while (!m_removed.empty()) {
        auto removed = std::exchange(m_removed, {});
        removed.clear();
    }
}

Rect Director::viewport() const {
    const Renderer* renderer = platform().renderer;
    const Size output = renderer ? renderer->outputSize() : kDesignSize;
    const float scale = std::min(output.width / kDesignSize.width, output.height / kDesignSize.height);
    const Size shown{kDesignSize.width * scale, kDesignSize.height * scale};
    return {{(output.width - shown.width) / 2, (output.height - shown.height) / 2}, shown};
}

Vec2 Director::outputToDesign(Vec2 pixels) const {
    const Rect view = viewport();
    const float scale = view.size.width / kDesignSize.width;
    if (scale <= 0) {
        return {};
    }
    return {(pixels.x - view.origin.x) / scale, kDesignSize.height - (pixels.y - view.origin.y) / scale};
}

Rect Director::designToOutput(const Rect& design) const {
    const Rect view = viewport();
    const float scale = view.size.width / kDesignSize.width;
    return {{view.origin.x + design.origin.x * scale, view.origin.y + (kDesignSize.height - design.maxY()) * scale},
            {design.size.width * scale, design.size.height * scale}};
}

void Director::draw() {
    Renderer* renderer = platform().renderer;
    if (!renderer) {
        return;
    }
    renderer->clear({0, 0, 0, 255});
    if (!m_running) {
        return;
    }
    const Rect view = viewport();
    const float scale = view.size.width / kDesignSize.width;
    const Transform sceneToPixels{scale, 0, 0, -scale, view.origin.x, view.origin.y + kDesignSize.height * scale};
    DrawContext context(*renderer, sceneToPixels, view);
    m_running->visit(context, Transform{});
    context.submit();
    drawFade(*renderer);
}

void Director::drawFade(Renderer& renderer) {
    if (m_fadeLeft <= 0 || m_fadeLength <= 0) {
        return;
    }
    const auto alpha = static_cast<std::uint8_t>(255.0f * m_fadeLeft / m_fadeLength);
    const Rect view = viewport();
    const Color4B black{0, 0, 0, alpha};
    const Vertex corners[4] = {{{view.minX(), view.minY()}, {}, black},
                               {{view.maxX(), view.minY()}, {}, black},
                               {{view.maxX(), view.maxY()}, {}, black},
                               {{view.minX(), view.maxY()}, {}, black}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, corners, kIndices, BlendMode::Alpha);
}

void Director::enterBackground() {
    m_background = true;
    m_touches.cancelAll();
}

void Director::enterForeground() {
    m_background = false;
}

void Director::handleTouch(TouchPhase phase, int id, Vec2 designPoint) {
    if (m_background) {
        return;
    }
    // The scene is held for the dispatch: a listener may replace it, which takes effect only at the frame's end.
    const Handle<Scene> scene = m_running;
    m_touches.dispatch(phase, id, designPoint, scene.get());
}

void Director::handleTextInput(const std::string& text) {
    if (m_textFocus) {
        m_textFocus->insertText(text);
    }
}

void Director::handleTextComposition(const std::string& text) {
    if (m_textFocus) {
        m_textFocus->setComposition(text);
    }
}

void Director::handleEditKey(EditKey key) {
    if (!m_textFocus) {
        return;
    }
    switch (key) {
    case EditKey::Backspace:
        m_textFocus->deleteBackward();
        break;
    case EditKey::Return:
        m_textFocus->pressReturn();
        break;
    case EditKey::Paste:
        m_textFocus->paste();
        break;
    }
}

} // namespace mirvo
