#pragma once

// The builders that make each element of a screen one line, so that a screen reads as its layout:
//
//     auto popup = Layer::create();
//     auto [frame, menu] = addModalFrame(*popup, {750, 460}, VisibleRect::center() + Vec2{0, 80});
//     addLabel(*frame, "恭喜您获得", 50, {375, 377}, kTitleStyle);
//     addButton(*menu, kActionButton, "确定", {375, -80}, [](MenuItem&) { ... });
//
// Every builder adds what it makes to the given parent and hands it back for whatever the screen does later.

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mirvo {

class BlockLayer;

// The common pictures.
inline constexpr char kPopupFrame[] = "PublicUI/pop_up.png";
inline constexpr char kActionButton[] = "PublicUI/pulic_btn1.png";
inline constexpr char kSecondButton[] = "PublicUI/pulic_btn3.png";
inline constexpr char kWideButton[] = "PublicUI/pulic_btn2_blank.png";
inline constexpr char kBackButton[] = "PublicUI/go_back1.png";
/// The backdrops are drawn 990 points wide and shown this much larger, to fill the screen's width.
inline constexpr float kBackdropScale = 12.0f / 11.0f;

/// The name of a node that belongs to a screen's top HUD, the bars along its top edge: the scrolling notices run
/// just below the lowest of them.
inline constexpr char kTopHudName[] = "top HUD";

// The colours of text.
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
inline constexpr Color3B kGold{255, 214, 92};
inline constexpr Color3B kYellow{255, 255, 0};
inline constexpr Color3B kSoftBlue{101, 172, 246};

/// The z order and tag of an element within its parent.
struct Slot {
    int z = 0;
    int tag = Node::kNoTag;
};

struct LabelStyle {
    Color3B colour = kWhite;
    FontFace face = FontFace::Regular;
    /// Where the position lies on the label: its centre, or (0, 0.5) for text that starts there.
    Vec2 anchor{0.5f, 0.5f};
    /// Wraps longer lines at this width; 0 keeps one line.
    float wrapWidth = 0;
    /// Shrinks the font of a text wider than this until it fits, for a whole name on a small plate; 0 lets it run.
    float fitWidth = 0;
    TextAlign align = TextAlign::Left;
    Slot slot;
};
/// Gold display lettering, for the titles of popups and pages.
inline constexpr LabelStyle kTitleStyle{.colour = kGold, .face = FontFace::Display};
/// Text that starts at its position and runs to the right.
inline constexpr LabelStyle kLeftStyle{.anchor = {0, 0.5f}};

Handle<Label> addLabel(Node& parent, std::string text, float fontSize, Vec2 position, const LabelStyle& style = {});
/// Shrinks the font of a text wider than `width` until it fits; a text that fits keeps its size.
void fitFontToWidth(Label& label, float width);

struct SpriteStyle {
    float scale = 1;
    Vec2 anchor{0.5f, 0.5f};
    Slot slot;
};

/// A picture file.
Handle<Sprite> addSprite(Node& parent, const std::string& picture, Vec2 position, const SpriteStyle& style = {});
/// A frame of the sprite-frame cache.
Handle<Sprite> addFrameSprite(Node& parent, const std::string& frameName, Vec2 position, const SpriteStyle& style = {});
/// A nine-slice panel of the given size, centred on `centre`.
Handle<NineSliceSprite> addPanel(Node& parent, Size size, Vec2 centre, const std::string& picture = kPopupFrame,
                                 Slot slot = {});

/// A black layer over the visible area that dims what lies below.
Handle<ColorLayer> addDimmer(Node& parent, std::uint8_t alpha = 200, Slot slot = {});
/// A transparent layer over the visible area that takes every touch, so that nothing below reacts.
Handle<BlockLayer> addBlocker(Node& parent, Slot slot = {});
/// A menu at the parent's origin, for the buttons of one panel.
Handle<Menu> addMenu(Node& parent, Slot slot = {});

struct ButtonStyle {
    float fontSize = 40;
    /// The caption's size while pressed, before the pressed image's own scale of 0.9; 0 keeps `fontSize`.
    float pressedFontSize = 0;
    /// The scale of the whole button.
    float scale = 1;
    Color3B textColour = kWhite;
    Slot slot;
};

/// A button of the picture with its caption, pressed at 0.9 of its size; an empty caption leaves the picture alone.
Handle<MenuItemSprite> addButton(Menu& menu, const std::string& picture, const std::string& text, Vec2 position,
                                 MenuItem::Callback callback, const ButtonStyle& style = {});
/// What Escape makes of a button of this picture and caption: the way back for the round back, return and close
/// buttons and for a cancel or a close, whatever its spacing; nothing for the rest. addButton() gives every button its
/// role; Enter's main buttons are chosen by their forms.
ButtonRole buttonRole(std::string_view picture, std::string_view caption);
/// An invisible button over a rectangle of the menu's parent, for a tap on a group of pictures.
Handle<MenuItemSprite> addHotspot(Menu& menu, Rect area, MenuItem::Callback callback, Slot slot = {});

/// What a modal popup is made of: the frame to put its content on and the menu for its buttons, which lies on
/// the frame.
struct ModalFrame {
    Handle<NineSliceSprite> frame;
    Handle<Menu> menu;
};
/// The usual popup under its content: the blocker, the dimmer and the frame of the given size at `centre`.
ModalFrame addModalFrame(Node& popup, Size frameSize, Vec2 centre, std::uint8_t dim = 200);

/// The decorated full-screen page most panels draw behind their content: the touch blocker, the dark backdrop, the
/// large frame with its ornaments and the title plate with the title. Hands back the frame.
Handle<NineSliceSprite> addPageFrame(Node& page, const std::string& title);

} // namespace mirvo
