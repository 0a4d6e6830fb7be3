#pragma once

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

// What the keyboard and the mouse wheel of a desktop do to the running scene. Each only ever does what a finger
// could: a key taps a button or a text box where a touch would reach it, through the touch dispatcher, and the
// wheel moves the list that a drag at the pointer would move. None of them reaches what something on top covers.
namespace mirvo::keys {

/// The touch that keys tap with, apart from the fingers and the mouse.
inline constexpr int kKeyTouch = 0x4B;
/// How far one notch of the wheel or one press of an arrow moves a list, in design points.
inline constexpr float kNotch = 160;

/// Taps the button of that role drawn on top that a touch could reach; whether one was pressed.
bool pressButton(ButtonRole role);
/// Taps the text box after the one being edited in reading order (the one before, going backwards), or the first
/// (the last) when none is; whether one was tapped.
bool moveTextFocus(bool backwards);
/// Scrolls the list, or pages the paged view, that a drag beginning at the point would move, by notches: x to the
/// right, y downwards, towards the end of a column. A view across takes the downward notches as notches to the
/// right. Whether anything moved.
bool scrollAt(Vec2 designPoint, Vec2 notches);
/// The same for the list on top that a touch could reach and that moves along the notches' axis, wherever it is:
/// the arrow keys'.
bool scrollFront(Vec2 notches);

} // namespace mirvo::keys
