#include "engine/Director.h"

#include "engine/DrawContext.h"
#include "engine/Http.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/TextureMemory.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirvo {
namespace {

/// A background of fewer draws than this is not worth its copy: a screen's own backdrop is one copy already.
constexpr std::size_t kFewestBackgroundDraws = 2;
/// Frames drawn in which more than the background stays still, before it takes in the rest: a quarter of a second.
constexpr int kFramesBeforeGrowing = 15;
#if defined(__GLIBC__)
/// Blocks larger than this are mapped apart.
constexpr int kLargestHeapBlock = 1 << 20;
#endif

} // namespace

Director::Director() {
#if defined(__GLIBC__)
    // A picture is decoded into a block of megabytes that goes once it is shrunk and uploaded. The allocator would
    // raise its threshold for mapping blocks apart to the largest one freed, and serve the next ones from its
    // heaps, which keep the pages after a block is freed, the loader thread's heap most of all: mapped apart,
    // each block goes back to the system as it is freed.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
#endif
}

Director::~Director() {
    m_shown.reset();
    m_previous.reset();
    m_still = {};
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
    m_shown.reset();
    m_previous.reset();
    // The picture belongs to the renderer it was made by.
    m_still = {};
    mirvo::setPlatform(backend);
    if (backend.renderer) {
        fitPicturesToOutput();
    }
}

void Director::fitPicturesToOutput() {
    // A picture's pixel is a point of the design area.
    TextureCache::getInstance()->setDrawnScale(viewport().size.width / kDesignSize.width);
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
    fitPicturesToOutput();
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
        drawIfChanged(*renderer);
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

std::shared_ptr<DrawContext> Director::collect(Renderer& renderer) {
    if (!m_running) {
        return nullptr;
    }
    const Rect view = viewport();
    const float scale = view.size.width / kDesignSize.width;
    const Transform sceneToPixels{scale, 0, 0, -scale, view.origin.x, view.origin.y + kDesignSize.height * scale};
    auto context = std::make_shared<DrawContext>(renderer, sceneToPixels, view);
    m_running->visit(*context, Transform{});
    return context;
}

void Director::draw() {
    Renderer* renderer = platform().renderer;
    if (!renderer) {
        return;
    }
    // Whatever the target showed is replaced, so the next frame cannot count on it.
    m_shown.reset();
    renderer->clear({0, 0, 0, 255});
    if (auto context = collect(*renderer)) {
        context->submit();
    }
    drawFade(*renderer);
}

void Director::drawIfChanged(Renderer& renderer) {
    renderer.setTarget(nullptr);
    std::shared_ptr<DrawContext> frame = collect(renderer);
    const std::shared_ptr<DrawContext> previous = std::exchange(m_previous, frame);
    const std::uint8_t fade = fadeAlpha();
    // Collecting the draws is a small part of drawing them: a frame that would draw what is shown is not drawn.
    if (m_shown && frame && fade == m_shownFade && frame->drawsTheSameAs(*m_shown)) {
        return;
    }
    if (frame) {
        drawOverBackground(renderer, frame, previous.get());
    } else {
        renderer.clear({0, 0, 0, 255});
    }
    drawFade(renderer);
    renderer.present();
    ++m_drawnFrames;
    m_shown = std::move(frame);
    m_shownFade = fade;
}

namespace {

/// The commands of a frame of `count` that the first `first` and, of the last `last`, the chosen ones make up.
std::vector<bool> picked(std::size_t count, std::size_t first, std::size_t last, const std::vector<bool>& chosen) {
    std::vector<bool> picked(count, false);
    std::fill_n(picked.begin(), std::min(first, count), true);
    for (std::size_t i = 0; i < last && i < chosen.size() && last <= count; ++i) {
        picked[count - last + i] = chosen[i];
    }
    return picked;
}

std::size_t countOf(const std::vector<bool>& flags) {
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

} // namespace

void Director::drawOverBackground(Renderer& renderer, const std::shared_ptr<DrawContext>& frame,
                                  DrawContext* previous) {
    const Size output = renderer.outputSize();
    const int width = static_cast<int>(output.width);
    const int height = static_cast<int>(output.height);
    StillPicture& background = m_still;
    const bool fits =
        background.picture && background.picture->pixelWidth() == width && background.picture->pixelHeight() == height;
    const std::size_t count = frame->commandCount();
    // The picture holds for a frame that begins and ends with the draws it was made of, where what lies between
    // touches none of the last draws that it holds: a list that scrolls beneath still buttons drawn after it.
    const auto holdsFor = [&]() {
        if (!fits || !background.frame || count < background.draws + background.last ||
            frame->sharedStart(*background.frame) < background.draws ||
            frame->sharedEnd(*background.frame, background.draws) < background.last) {
            return false;
        }
        const std::vector<bool> clear = frame->clearOf(background.draws, count - background.last);
        for (std::size_t i = 0; i < background.last; ++i) {
            if (background.lastHeld[i] && !clear[i]) {
                return false;
            }
        }
        return true;
    };
    bool holds = holdsFor();
    // What this frame begins and ends with as the last one did is taken to stay, of its end what touches nothing
    // that changed: it goes into the background at once when the background no longer fits the frame, and when
    // it is more than the background holds and has stayed so for a while, since an animation that rests a frame
    // or two would be drawn in and out of it again and again.
    const std::size_t still = previous ? frame->sharedStart(*previous) : 0;
    const std::size_t last = previous ? frame->sharedEnd(*previous, still) : 0;
    const std::vector<bool> lastStill = last > 0 ? frame->clearOf(still, count - last) : std::vector<bool>{};
    const std::size_t stillDraws = still + countOf(lastStill);
    const std::size_t heldDraws = background.draws + countOf(background.lastHeld);
    background.framesLonger = holds && stillDraws > heldDraws ? background.framesLonger + 1 : 0;
    // What a new page hides of the screen beneath it would be drawn into the background for nothing; once the page
    // stays, the background holds it and leaves out what it hides.
    const std::vector<bool> stillPart = picked(count, still, last, lastStill);
    if ((!holds || background.framesLonger >= kFramesBeforeGrowing) && stillDraws >= kFewestBackgroundDraws &&
        !frame->hidesPartOf(stillPart)) {
        background.framesLonger = 0;
        if (!fits) {
            background.picture.reset();
            background.picture = createTargetTexture(width, height);
        }
        if (background.picture) {
            renderer.setTarget(background.picture.get());
            renderer.clear({0, 0, 0, 255});
            frame->submitAlone(stillPart);
            renderer.setTarget(nullptr);
            // Cleared opaque and drawn over, it stays opaque: it is copied, never blended.
            background.picture->setOpaque(true);
            background.frame = frame;
            background.draws = still;
            background.last = last;
            background.lastHeld = lastStill;
            holds = true;
        }
    }
    if (!holds) {
        background.frame.reset();
        background.draws = 0;
        background.last = 0;
        background.lastHeld.clear();
    }
    const std::vector<bool> held = picked(count, background.draws, background.last, background.lastHeld);
    // What hides some of the background is drawn over what it leaves showing, without the background's copy.
    if (!holds || frame->hidesPartOf(held)) {
        renderer.clear({0, 0, 0, 255});
        frame->submit();
        return;
    }
    const Color4B white{255, 255, 255, 255};
    const Vertex corners[4] = {{{0, 0}, {0, 0}, white},
                               {{output.width, 0}, {1, 0}, white},
                               {{output.width, output.height}, {1, 1}, white},
                               {{0, output.height}, {0, 1}, white}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(background.picture.get(), corners, kIndices, BlendMode::Alpha);
    frame->submitOver(held);
}

std::uint8_t Director::fadeAlpha() const {
    if (m_fadeLeft <= 0 || m_fadeLength <= 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255.0f * m_fadeLeft / m_fadeLength);
}

void Director::drawFade(Renderer& renderer) {
    const std::uint8_t alpha = fadeAlpha();
    if (alpha == 0) {
        return;
    }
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
