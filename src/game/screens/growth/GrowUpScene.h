#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

class Scene;

/// The map of the growth road: ten schools in three columns, each in colour once the player's progress has
/// reached it and grey before. An open school opens its level pages, the back button the main menu. During the
/// growth-road tutorial a guide darkens all but the first school and tells the map's story.
class GrowUpScene : public Layer {
public:
    GrowUpScene();
    /// A new scene holding a new map.
    static Handle<Scene> createScene();
    static Handle<GrowUpScene> create();
    bool init();

    /// The centre of a school's button.
    Vec2 getSchoolPos(int school) const;
    /// The label under a school's button; one blank for a number outside 1 to 10.
    static std::string getSchoolLabel(int school);

    /// The back button's tag; the schools' buttons carry their numbers.
    static constexpr int kBackTag = 0;

private:
    void addButton();
    /// The one callback of all eleven buttons, told apart by their tags.
    void CallButoon(MenuItem& button);

    // Layout lengths, taken from the visible area when the map is made.
    float m_columnStep;
    float m_rowStep;
    float m_shiftDown;
};

} // namespace mirvo
