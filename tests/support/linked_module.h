// The module's own code, linked into the program, loaded as the host's module.
// Tests, benchmarks and fuzz targets all load it through here; a test that
// watches the messages passes its own XMESSAGE.
#pragma once

#include "core/entry_points.h"
#include "resources/module_resources.h"

#include <kelvarin/host.h>

inline bool LoadModuleCode(XMESSAGEProc xmessage = XMESSAGE) {
    kv::ModuleInfo module;
    module.path = "(linked)";
    module.xnew = XNEW;
    module.xmessage = xmessage;
    module.xdispose = XDISPOSE;
    module.wep = WEP;
    module.windowProc = PROJWNDPROC;
    return kv::LoadLinkedModule(module, KVX_RESOURCES);
}
