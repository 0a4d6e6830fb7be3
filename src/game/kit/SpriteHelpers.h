#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <string>

namespace mirvo {

/// The name of the caption that `menuSprite` puts on its picture, by which a screen finds it again.
inline constexpr char kButtonLabelName[] = "pLabel";

/// The standard button image: the picture with the text centred on it in white, the whole at `scale`. A button
/// pairs two of them, the normal one at scale 1 and the pressed one at 0.9; a button without text passes " " at
/// size 1.
Handle<Sprite> menuSprite(const char* text, int fontSize, const std::string& picture, float scale);
/// The same with the caption in black, and without its name.
Handle<Sprite> menuSpriteBlack(const char* text, int fontSize, const std::string& picture, float scale);
/// A picture-only button image; the text is not shown.
Handle<Sprite> menuSprite2(const std::string& picture, const std::string& text, float scale);
/// A list cell: the background at `scale`, an icon at a fraction of the background's size and also at `scale`
/// (so it shows at scale × scale), and a caption of the given colour at another fraction.
Handle<Sprite> menuSprite3(const std::string& background, const std::string& icon, float iconX, float iconY,
                           const char* text, int fontSize, int red, int green, int blue, float labelX, float labelY,
                           float scale);

/// Draws the sprite in grey, as for something still locked; it stays grey until removeGray().
void graySprite(Sprite& sprite);
void removeGray(Sprite& sprite);

/// Draws the node, placed to cover (0, 0) to its size, into a PNG of its content size under `fileName` in the
/// writable folder.
void TongGuoSpriteSavetoFile(Node& node, const std::string& fileName);

} // namespace mirvo
