#pragma once

#include "engine/MenuItem.h"

#include <string>

namespace mirvo {

/// A menu button made of frames of the sprite-frame cache, named by frame rather than by file: a picture for
/// each state, a background with an icon or a caption centred on it, one picture at two scales, or a toggle
/// between two pictures.
class STBButton : public MenuItemSprite {
public:
    STBButton();

    /// The normal frame, and the one shown while pressed.
    static Handle<STBButton> create(const std::string& normal, const std::string& selected, Vec2 position,
                                    Callback callback);
    /// A background with an icon centred on it, for each state.
    static Handle<STBButton> create(const std::string& normalBackground, const std::string& normalIcon,
                                    const std::string& selectedBackground, const std::string& selectedIcon,
                                    Vec2 position, Callback callback);
    /// Two backgrounds with the same icon centred on each.
    static Handle<STBButton> create(const std::string& normalBackground, const std::string& selectedBackground,
                                    const std::string& icon, Vec2 position, Callback callback);
    /// Two backgrounds with the caption centred on each, in black.
    static Handle<STBButton> createString(const std::string& normalBackground, const std::string& selectedBackground,
                                          const std::string& caption, Vec2 position, Callback callback);
    /// One frame, at one scale normally and at another while pressed.
    static Handle<STBButton> create(const std::string& frame, float normalScale, float selectedScale, Vec2 position,
                                    Callback callback);
    /// A toggle: it shows the first frame (the second while pressed) until changeImage() swaps them.
    static Handle<STBButton> createChangeButton(const std::string& first, const std::string& second, Vec2 position,
                                                Callback callback);

    /// Shows the second frame in both states if the button is selected, the first otherwise, and flips the flag.
    void changeImage();
    /// Flips the flag without touching the pictures.
    void changeSelectIs() { _isSelect = !_isSelect; }
    bool isSelect() const { return _isSelect; }
    /// New pictures for both states.
    void changePng(const std::string& normal, const std::string& selected);

private:
    void setImages(Handle<Node> normal, Handle<Node> selected, Vec2 position, Callback callback);

    std::string _firstFrameName;
    std::string _secondFrameName;
    bool _isSelect = false;
};

} // namespace mirvo
