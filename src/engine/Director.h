#pragma once

#include "engine/ActionManager.h"
#include "engine/Backend.h"
#include "engine/DrawContext.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Singleton.h"
#include "engine/TextReceiver.h"
#include "engine/TouchDispatcher.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mirvo {

/// Runs the game's frames: the scheduler and actions, the change of scene and the drawing. The design area of
/// 1080 × 1920 points, y upwards, is fitted into the renderer's output at 9:16, with bars where the shapes differ.
class Director : public Singleton<Director> {
public:
    static constexpr Size kDesignSize{1080, 1920};

    Director();
    ~Director();

    /// The platform objects; the host sets them before the first frame.
    void setPlatform(const Backend& backend);

    /// Makes `scene` the running one at the end of the current frame. The old scene exits and is destroyed then,
    /// together with whatever was put on it meanwhile. A fade goes through black over the given time.
    void replaceScene(Handle<Scene> scene, float fadeSeconds = 0);
    /// The same, for the first scene.
    void runScene(Handle<Scene> scene) { replaceScene(std::move(scene)); }
    Scene* runningScene() const { return m_running.get(); }
    Handle<Scene> runningSceneHandle() const { return m_running; }
    /// The scene that will replace the running one at the end of the frame, or null.
    Scene* pendingScene() const { return m_next.get(); }

    /// One frame: delivers loaded textures, runs schedules and actions, changes the scene, and draws and presents
    /// when the picture differs from the one shown. A still screen costs no drawing.
    void step(float seconds);
    /// Draws the running scene on the current target without presenting it.
    void draw();
    /// The picture shown is lost, as when the window was uncovered: the next frame draws it again.
    void redraw() { m_shown.reset(); }
    /// What was drawn into textures is lost, as when the graphics driver was reset: the picture of what stays
    /// still is drawn again, and the frame with it.
    void targetsLost() {
        m_shown.reset();
        m_still = {};
    }
    std::uint64_t frameCount() const { return m_frames; }
    /// Frames drawn and presented.
    std::uint64_t drawnFrameCount() const { return m_drawnFrames; }

    /// Stops actions and schedules; drawing and touches go on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    /// While the game is in the background nothing runs or draws and claimed touches are cancelled.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }
    /// Whether `step` draws its frame. A tool that runs many frames at once, faster than anyone watches, draws
    /// only some of them, or none; everything else runs as it does on screen.
    void setDrawing(bool drawing) { m_drawing = drawing; }
    bool drawing() const { return m_drawing; }

    /// The visible part of the design area: always the whole of it.
    Rect visibleRect() const { return {{0, 0}, kDesignSize}; }
    Size visibleSize() const { return kDesignSize; }
    /// Where the design area lies in the renderer's output, in pixels (y downwards).
    Rect viewport() const;
    /// Design points of a point of the output, in pixels (y downwards).
    Vec2 outputToDesign(Vec2 pixels) const;
    /// Output pixels (y downwards) of a rectangle of design points.
    Rect designToOutput(const Rect& design) const;

    /// Feeds a touch in design points; the host converts window positions with outputToDesign().
    void handleTouch(TouchPhase phase, int id, Vec2 designPoint);

    /// Typing, for the edit box in focus; nothing happens when none is.
    void handleTextInput(const std::string& text);
    void handleTextComposition(const std::string& text);
    void handleEditKey(EditKey key);
    /// The receiver of typing; edit boxes set themselves while they are edited.
    void setTextFocus(TextReceiver* receiver) { m_textFocus = receiver; }
    TextReceiver* textFocus() const { return m_textFocus; }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actions() { return m_actions; }
    TouchDispatcher& touches() { return m_touches; }

    /// Keeps a removed node until the end of the frame, so that the callback that removed it may go on.
    void keepUntilEndOfFrame(Handle<Node> node);

private:
    void changeScene();
    /// Has pictures loaded from now on drawn at the output's scale.
    void fitPicturesToOutput();
    /// What the running scene draws now, collected and not yet drawn; null without a scene.
    std::shared_ptr<DrawContext> collect(Renderer& renderer);
    /// Draws and presents the frame unless it is the one shown.
    void drawIfChanged(Renderer& renderer);
    /// Draws the frame on the output, over the background when it begins and ends as the background does; first
    /// draws into the background what this frame begins and ends with as the last frame collected did, when that
    /// is more.
    void drawOverBackground(Renderer& renderer, const std::shared_ptr<DrawContext>& frame, DrawContext* previous);
    std::uint8_t fadeAlpha() const;
    void drawFade(Renderer& renderer);

    Scheduler m_scheduler;
    ActionManager m_actions;
    TouchDispatcher m_touches;

    Handle<Scene> m_running;
    Handle<Scene> m_next;
    std::vector<Handle<Node>> m_removed;
    TextReceiver* m_textFocus = nullptr;
    float m_fadeLength = 0;
    float m_fadeLeft = 0;
    bool m_paused = false;
    bool m_background = false;
    bool m_drawing = true;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawnFrames = 0;
    /// The draws of the picture last presented, with its fade; null when it is lost or none is.
    std::shared_ptr<DrawContext> m_shown;
    std::uint8_t m_shownFade = 0;
    /// The draws of the frame collected last, drawn or not.
    std::shared_ptr<DrawContext> m_previous;
    /// What the frames of a screen draw first, and the same from one frame to the next, drawn once into a picture
    /// of the output's size: the sky, the panels and their labels beneath whatever moves, and what they draw last
    /// the same where it touches nothing that moves, such as the buttons beside a scrolling list. A frame that
    /// begins and ends with the same draws copies the picture and draws only the rest.
    struct StillPicture {
        std::shared_ptr<DrawContext> frame; ///< the frame whose first `draws` commands the picture holds
        std::size_t draws = 0;
        std::size_t last = 0;       ///< of the frame's last `last` commands,
        std::vector<bool> lastHeld; ///< those that the picture holds
        TextureRef picture;
        int framesLonger = 0; ///< frames drawn in a row in which more than `draws` stayed still
    };
    StillPicture m_still;
};

} // namespace mirvo
