#pragma once

#include "engine/Layer.h"

#include <string>

namespace mirvo {

class Scene;

/// The picture story that a new player sees before the first duel: nineteen panels slide in, four sheets of them
/// one after another, with their decorations, sounds and music, and the last sheet sets the player against the
/// neighbours' model child. It runs by itself on timed actions and takes no touch. Its end sets up the guided
/// first duel against that child, the tutorial robot, and opens its matching screen. Some panels show the
/// player as a boy or a girl, by the own card's sex.
class Newhandanimation : public Layer {
public:
    static Handle<Newhandanimation> create();
    /// A new scene holding the story from its start.
    static Handle<Scene> createScene();

    /// Sets up the guided first duel: the tutorial robot as the opponent, the three tutorial questions, and both
    /// start results in, so that the matching screen starts the game at its first poll; then opens that screen.
    static void GotoNewbieGuide();

    /// The panel shown last, 1 to 19; 17 for the whole last sheet.
    int panelIndex() const { return _panelIndex; }
    Layer& storyLayer() const { return *_storyLayer; }

    /// The picture of a panel for a player of the sex: a variant of its own for the gendered panels.
    static std::string panelPicture(int panel, int gender);

    static constexpr int kPanels = 19;
    static constexpr int kFinalePanel = 17;

private:
    bool init();
    void CallFucneSSS_s();
    /// Shows panel `panel`: it slides in and its row of the table follows.
    void AddChaHuan(int panel);
    void CallFuncLayerAddother();
    void CallFuncLayer();
    void CallLayerActon();
    void CallLayerDelate();
    void CallEffectClock();
    /// Adds a fire of the story at a point, with its tag.
    void addFire(Vec2 at, float scale, int tag);

    Handle<Layer> _storyLayer;
    int _playerGender = 0;
    int _panelIndex = 1;
    float _panelScale = 1.0f; ///< the scale of most panels, the backdrop's; set by init
    bool _duelStarted = false;
};

} // namespace mirvo
