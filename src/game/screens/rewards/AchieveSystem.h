#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "game/kit/GameScrollView.h"

#include <string>
#include <vector>

namespace mirvo {

class NewbieGuide;

/// Posted when the tutorial's first title was worn; the achievement pages then tell the closing story.
inline constexpr char kNotificationAchieveNewbie2[] = "AchieveNewbie2";

/// The achievement pages: the 41 achievements as badges, twelve a page on four pages that the player swipes
/// through, with a row of page dots. A badge not yet earned is grey; a tap on one opens its details. The pages
/// also run the first and last steps of the achievements tutorial.
class AchieveSystem : public Layer, public GameScrollViewDelegate {
public:
    AchieveSystem();
    ~AchieveSystem() override;
    /// The pages; the two numbers are not used.
    static Handle<AchieveSystem> createLayer(int, int);

    void scrollViewInitPage(GameScrollView& view, Node& page, int index) override;
    void scrollViewClick(Vec2 offset, Vec2 point, Node* page, int index) override;
    void scrollViewScrollEnd(Node* page, int index) override;
    Node* scrollViewIcon(int index) override;
    void onExit() override;

    /// Icon 1 was tapped: the tutorial's first guide goes.
    void haveAchieveNewbie1();
    /// The first title was worn: the closing story.
    void haveAchieveNewbie2();
    /// Back to a new main menu.
    void removeSelf();

    GameScrollView& scrollView() const { return *_scrollView; }
    Sprite& currentPageMarker() const { return *_curPoint; }
    float pageDotWidth() const { return _pointSize.width; }

private:
    bool init(int, int);
    void initData();
    void CreateScorllview();
    void CreateSlidePoint(int pages);
    /// Where the view stands on the screen, which the icons' hit rectangles and the tutorial's hole add.
    Vec2 viewPosition() const;

    std::vector<Handle<Sprite>> _achieveSprites;
    WeakHandle<NewbieGuide> _pageGuide;
    WeakHandle<NewbieGuide> _doneGuide;
    int _totalNum = 0;
    int _rowNum = 0;
    int _colNum = 0;
    float _colSpace = 0;
    float _rowSpace = 0;
    float _iconScale = 1;
    std::string _curPointPic;
    std::string _pointPic;
    GameScrollView* _scrollView = nullptr;
    Size _pointSize;
    Sprite* _curPoint = nullptr;
    int _builtNum = 0;
};

} // namespace mirvo
