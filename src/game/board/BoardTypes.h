#pragma once

// Names and numbers that the board shares with the answer scene.

#include "engine/Geometry.h"

namespace mirvo {

/// Posted, with no object, when a slide has selected an answer: the chain and the answer id are final.
inline constexpr char kNotificationShowTimu[] = "ShowTimu";
/// Posted when a duel question's word is solved, unless the store says the answer is in already.
inline constexpr char kNotificationPVPModeAddScore[] = "PVPModeAddScore";
/// Posted for every growth-road answer judged right.
inline constexpr char kNotificationPVEModeAddScore[] = "PVEModeAddScore";
/// Posted when every answer of the competition's grid is solved.
inline constexpr char kNotificationFDModeIswin[] = "FDModeIswin";

/// The cell pictures; the candidate buttons wear the same ones. A cell starts dark, shows the light one once it
/// has turned over or been chosen, and the red one when its answer was wrong.
inline constexpr char kDarkCellPicture[] = "CrosswordMode/heigezi.png";
inline constexpr char kLightCellPicture[] = "CrosswordMode/baigezi.png";
inline constexpr char kRedCellPicture[] = "CrosswordMode/honggezi.png";

/// A cell of an answer judged right.
inline constexpr Color3B kSolvedGreen{0, 220, 0};
/// A cell of an answer judged wrong.
inline constexpr Color3B kErrorRed{251, 0, 5};
/// A candidate whose character stands in a cell of the selected answer.
inline constexpr Color3B kUsedGreen{0, 150, 0};
/// A free candidate.
inline constexpr Color3B kFreeWhite{255, 255, 255};

/// The candidate panel: two rows of eight buttons, 116 points apart.
inline constexpr int kPanelRows = 2;
inline constexpr int kPanelColumns = 8;
inline constexpr int kPanelStep = 116;
inline constexpr int kCandidateCount = kPanelRows * kPanelColumns;

/// The label of a cell or a button, by which the scene finds it on the picture.
inline constexpr int kWordLabelTag = 100;
inline constexpr float kWordFontSize = 55;

/// The mentor items by their buttons: 1 belko, 2 kalep (wrong candidates removed), 3 delvo (the answer filled
/// in), 4 selka.
inline constexpr int kItemBelko = 10010;
inline constexpr int kItemKalep = 10008;
inline constexpr int kItemDelvo = 10007;
inline constexpr int kItemSelka = 10009;
/// Mentor items a game allows.
inline constexpr int kUsableItemsPerGame = 3;

} // namespace mirvo
