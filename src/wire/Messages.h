#pragma once

// Every message class of the wire schemas. Four messages share a name with a client record, so code
// names them through `msg::` and never opens the namespace.

#include "proto/Achievement.pb.h"
#include "proto/Activity.pb.h"
#include "proto/Base.pb.h"
#include "proto/Friend.pb.h"
#include "proto/Gacha.pb.h"
#include "proto/Game.pb.h"
#include "proto/GameMatch.pb.h"
#include "proto/Item.pb.h"
#include "proto/Log.pb.h"
#include "proto/Login.pb.h"
#include "proto/Mail.pb.h"
#include "proto/Mall.pb.h"
#include "proto/Mission.pb.h"
#include "proto/Player.pb.h"
#include "proto/Rank.pb.h"
#include "proto/Task.pb.h"

namespace mirvo {
namespace msg = vexo::proto::msg;
} // namespace mirvo
