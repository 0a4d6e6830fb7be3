#pragma once

#include "engine/Backend.h"
#include "engine/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mirvo {

class Node;

/// Collects what one pass over the scene draws, ranks it by global z and hands it to the renderer in batches.
/// Nodes give positions in their own design points; the context maps them onto the target's pixels.
class DrawContext {
public:
    /// `sceneToPixels` maps scene points onto the target (y downwards); `target` is the target's whole area.
    DrawContext(Renderer& renderer, const Transform& sceneToPixels, const Rect& target);

    /// How many target pixels one design point covers.
    float pixelsPerPoint() const { return m_pixelsPerPoint; }

    /// The global z of what is drawn next; the visit sets it for every node.
    void setGlobalZ(float z) { m_globalZ = z; }

    /// A textured rectangle. `local` is in the node's points; `uv` is the part of the texture, from its top-left
    /// corner, in fractions of its size.
    void drawQuad(const Texture* texture, const Rect& uv, const Transform& toScene, const Rect& local, Color4B colour,
                  BlendMode blend = BlendMode::Alpha);
    /// Triangles with positions in the node's points.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       const Transform& toScene, BlendMode blend = BlendMode::Alpha);

    /// Whether a rectangle of the node would show any pixel within the clip in force: a quad drawn where this is
    /// false is left out of the pass anyway, so what it needs made first can wait until it comes into sight.
    bool inSight(const Transform& toScene, const Rect& local) const;

    /// Limits what follows to a rectangle of the node (or, inverted, to everything outside it), within the
    /// limits already in force.
    void pushClip(const Transform& toScene, const Rect& local, bool inverted);
    void popClip();

    /// The nodes kept below the shades that wait to be drawn, each with its parent's transform to the scene.
    std::vector<std::pair<Node*, Transform>>& waitingBelowShades() { return m_waitingBelowShades; }

    /// Draws everything collected, in order of global z and then of submission, leaving out what opaque
    /// rectangles drawn later would hide entirely. What was collected stays, to be compared with the next pass.
    void submit();
    /// Draws the chosen commands in drawing order, leaving out what chosen opaque rectangles drawn after them would
    /// hide entirely: the chosen part alone, as if nothing else were drawn.
    void submitAlone(const std::vector<bool>& chosen);
    /// Draws every command that is not chosen, in drawing order, over a picture of the chosen ones: leaves out
    /// what opaque rectangles of the whole pass would hide entirely.
    void submitOver(const std::vector<bool>& chosen);
    /// How many commands the pass draws, in batches of one texture, clip and blending.
    std::size_t commandCount() const { return m_commands.size(); }

    /// Whether this pass draws exactly what `other` drew: the same textures, in the same places and colours,
    /// within the same clips and in the same order. A frame that draws the same as the one shown need not be drawn.
    bool drawsTheSameAs(DrawContext& other);
    /// How many of the first commands in drawing order this pass and `other` share, drawn alike within clips of
    /// the same pixels and on targets of the same area: what they both draw first, before anything differs.
    std::size_t sharedStart(DrawContext& other);
    /// How many of the last commands in drawing order this pass and `other` share, drawn alike within clips of the
    /// same pixels, none of them among the first `after` of either: what both draw last, after what differs.
    std::size_t sharedEnd(DrawContext& other, std::size_t after);
    /// Which of the commands from `end` on touch no pixel that the commands from `begin` up to `end` may touch,
    /// nor any that those of them touching such a pixel may touch in turn: these could be drawn before the
    /// commands from `begin` and give the same pixels. One flag for each command from `end` on.
    std::vector<bool> clearOf(std::size_t begin, std::size_t end);
    /// Whether any of the chosen commands is hidden by commands that are not chosen: a page that has just opened
    /// over a screen, which a picture of the chosen commands would draw for nothing.
    bool hidesPartOf(const std::vector<bool>& chosen);

private:
    struct Command {
        float globalZ;
        const Texture* texture;
        /// The texture's serial, which tells it from a later one at the same address.
        std::uint64_t serial;
        BlendMode blend;
        int clip;
        /// For a single opaque quad, the pixels it covers: such a command takes no other draws.
        std::optional<Rect> solid;
        std::vector<Vertex> vertices;
        std::vector<int> indices;

        bool operator==(const Command&) const = default;
    };

    /// Puts the commands in drawing order, once.
    void arrange();

    /// Which of the commands nothing of would show, being wholly under solid ones drawn after them; only the
    /// chosen commands count, when some are, and the others are never hidden.
    std::vector<bool> hiddenCommands(const std::vector<bool>* chosen = nullptr) const;
    /// The pixel rectangles that a command may touch: its corners' box within each rectangle of its clip.
    std::vector<Rect> touchedPixels(std::size_t index) const;
    bool alike(const Command& a, const Command& b, const DrawContext& other) const;
    void draw(const std::vector<bool>& drawn, const std::vector<bool>& hidden);

    Renderer& m_renderer;
    Transform m_sceneToPixels;
    Rect m_target;
    float m_pixelsPerPoint;
    float m_globalZ = 0;
    std::vector<Command> m_commands;
    bool m_arranged = false;
    /// Each region is a union of disjoint pixel rectangles.
    std::vector<std::vector<Rect>> m_regions;
    std::vector<int> m_clipStack;
    std::vector<std::pair<Node*, Transform>> m_waitingBelowShades;
};

} // namespace mirvo
