#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "game/kit/GameScrollView.h"

#include <vector>

namespace mirvo {

class Scene;

/// The levels of one school on pages of five rows of four boxes. A box shows its level's number and the stars
/// won on it, or a lock while the level is out of reach; the dots under the pages show which page is up. The
/// paged scroll view turns a tap on a box into the start of that level; the back button returns to the map.
class SelectLevelScene : public Layer, public GameScrollViewDelegate {
public:
    /// Tells the data store that the paged scroll view serves levels, and takes the progress.
    SelectLevelScene();
    ~SelectLevelScene() override;

    /// The pages of a school, whose level ids `_pveLevelBase` already names.
    static Handle<SelectLevelScene> createLayer(int school);
    /// A new scene holding them.
    static Handle<Scene> createScene(int school);
    virtual bool init(int school);
    void onExit() override;

    void scrollViewInitPage(GameScrollView& view, Node& page, int index) override;
    void scrollViewClick(Vec2 offset, Vec2 point, Node* page, int index) override;
    /// Moves the page marker to the page settled on.
    void scrollViewScrollEnd(Node* page, int index) override;
    Node* scrollViewIcon(int index) override;

    /// Back to the map.
    void removeSelf(MenuItem& item);

    int school() const { return m_school; }
    const std::vector<Handle<Sprite>>& boxes() const { return m_boxes; }
    GameScrollView* scrollView() const { return m_scrollView.get(); }

    /// A box's tag is this and its index over all pages.
    static constexpr int kBoxTagBase = 101;

private:
    void CreateScorllview();
    void CreateSlidePoint(int pageCount);
    /// Puts the stars of a level on its box: three places, lit as won, or four lit in a fan.
    static void showStar(Sprite& box, int stars);

    int m_school = 0;
    int m_passedCount;
    int m_boxCounter = 0;
    std::vector<Handle<Sprite>> m_boxes;
    int m_levelCount = 0;
    Handle<GameScrollView> m_scrollView;
    Size m_dotSize;
    Handle<Sprite> m_pageMarker;
};

} // namespace mirvo
