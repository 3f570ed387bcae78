/*
 * Keeps the one shared host state, built on first use.
 */
#include "host/host_state.h"

namespace kv {

HostState& Host() {
    static HostState state;
    return state;
}

}  // namespace kv
