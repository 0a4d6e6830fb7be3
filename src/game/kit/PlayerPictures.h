#pragma once

// What the screens show about a player, made from the data store: the portrait and full-body pictures of a
// growth stage, the name of a growth-road school, the VIP state and its colour and pictures, and the score and
// reward factors that the own growth stage earns.

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "tables/LevelRewards.h"

#include <string>

namespace mirvo {

/// A portrait id as the pictures know it: an id from outside the stages shows the first.
int pictureStage(int iconId);

/// The own portrait, from the own profile card; with `fileNameOnly` only the number and the extension.
std::string TongguoFacPicGetString(bool fileNameOnly);
/// The portrait of a stage; gender 0 is male, any other female.
std::string TongguoFacPicGetString(int iconId, int gender);
/// The portrait of the current duel opponent.
std::string TongguoFacPicGetString_Wang();
/// A full-body figure: `who` 0 the own (with `nextStage`, the next stage's, at most the last), 3 the fixed figure
/// of the portrait screen, any other the last profile card viewed.
std::string TongguotypeGetNowStringPic(int who, bool nextStage);
/// The name of a growth-road school; 0 names a player who has passed no level yet.
std::string TonguoAllchengzhangGetString(int school);

/// Whether the own VIP time runs: its end lies after the server's time.
bool VIPIsKaiTong();
/// Red for a VIP's own name, white otherwise.
Color3B ThouthIsVipGetPlayerNamecoler();
/// The VIP title picture, lit or dark.
std::string ThouthNowVipGetStdString();
/// The VIP-time mark's animation while VIP runs; null otherwise.
Handle<Action> AnimatebacltonguonowPlayerVipTime();

/// Sets the score and reward factors and the number of extra items that the own growth stage earns, from scratch.
void JisuanEwaiAddFenshu();

} // namespace mirvo
