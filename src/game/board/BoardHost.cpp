/*
 * Gives the board its connected host, or a shared idle one.
 */
#include "game/board/BoardHost.h"

namespace mirvo {

BoardHost& boardHost() {
    static BoardHost none;
    return Seam<BoardHost>::isConnected() ? Seam<BoardHost>::get() : none;
}

} // namespace mirvo
