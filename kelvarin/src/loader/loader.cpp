// The module loader: a .kvx is a shared library that exports XNEW,
// XMESSAGE, XDISPOSE, WEP, PROJWNDPROC and its resource table KVX_RESOURCES
// (ended by an entry of type 0). Its TYPE 1000 resource names the resource
// type that lists its window types ("RLDH": HDLR as a little-endian number),
// and each HDLR resource, from 1000 on, names one window type.
#include "loader/loader.h"

#include "core/file_looks.h"
#include "core/file_replace.h"
#include "core/paths.h"
#include "core/window_list.h"
#include "handlers/handlers.h"
#include "host/journal.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace kv {
namespace {

constexpr int kResourceTableLimit = 4096;

struct LoaderState {
    bool loaded = false;
    void* library = nullptr;  // null for a linked module
    ModuleInfo module;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

uint32_t ReadLittle32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

const KvxResource* Find(const ModuleInfo& m, TypeCode type, uint16_t id, const char* name) {
    for (const KvxResource& r : m.resources) {
        if (r.type != type) continue;
        if (name ? (r.name && std::strcmp(r.name, name) == 0) : (!r.name && r.id == id)) return &r;
    }
    return nullptr;
}

// Fills module.resources and module.windowTypes; false with a reason.
bool ReadResources(ModuleInfo& module, const KvxResource* table, std::string* error) {
    module.resources.clear();
    module.windowTypes.clear();
    if (!table) {
        *error = "the module has no resource table";
        return false;
    }
    for (int i = 0; table[i].type != 0; ++i) {
        if (i >= kResourceTableLimit) {
            *error = "the module's resource table has no end";
            return false;
        }
        module.resources.push_back(table[i]);
    }
    const KvxResource* typeResource = Find(module, kResTYPE, kTypeResourceId, nullptr);
    if (!typeResource || typeResource->size < 6 || !typeResource->data) {
        *error = "the module has no TYPE 1000 resource";
        return false;
    }
    TypeCode listType = ReadLittle32(typeResource->data + 2);
    if (listType != kResHDLR) {
        *error = "the module's TYPE 1000 resource does not name HDLR";
        return false;
    }
    for (uint16_t id = kFirstHandlerId;; ++id) {
        const KvxResource* h = Find(module, listType, id, nullptr);
        if (!h) break;
        if (h->size < 6 || !h->data) {
            *error = "the module's HDLR " + std::to_string(id) + " resource is too short";
            return false;
        }
        const uint8_t* p = h->data + 2;
        module.windowTypes.push_back(KvCode({static_cast<char>(p[0]), static_cast<char>(p[1]), static_cast<char>(p[2]),
                                             static_cast<char>(p[3]), '\0'}));
    }
    if (module.windowTypes.empty()) {
        *error = "the module declares no window type (HDLR 1000)";
        return false;
    }
    return true;
}

bool Adopt(ModuleInfo module, const KvxResource* table, void* library, std::string* error) {
    if (!module.xnew || !module.xmessage || !module.xdispose || !module.wep) {
        *error = "the module lacks an entry point (XNEW, XMESSAGE, XDISPOSE, WEP)";
        return false;
    }
    if (!ReadResources(module, table, error)) return false;
    LoaderState& s = State();
    s.loaded = true;
    s.library = library;
    s.module = std::move(module);
    RecordHostCall("LoadModule");
    return true;
}

}  // namespace

std::string DefaultModulePath() {
    if (const char* env = std::getenv("KVX_MODULE"); env && *env) return env;
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "h-proj.kvx";
    self[n] = '\0';
    std::string path(self);
    size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "h-proj.kvx";
}

bool LoadModule(const std::string& path, std::string* error) {
    std::string ignored;
    std::string& why = error ? *error : ignored;
    if (State().loaded) {
        why = "a module is already loaded";
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        why = path + ": no such module file";
        return false;
    }
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        why = path + ": not a module (" + (reason ? reason : "it cannot be loaded") + ")";
        return false;
    }
    ModuleInfo module;
    module.path = path;
    module.xnew = reinterpret_cast<XNEWProc>(::dlsym(library, kKvxXNEW));
    module.xmessage = reinterpret_cast<XMESSAGEProc>(::dlsym(library, kKvxXMESSAGE));
    module.xdispose = reinterpret_cast<XDISPOSEProc>(::dlsym(library, kKvxXDISPOSE));
    module.wep = reinterpret_cast<WEPProc>(::dlsym(library, kKvxWEP));
    module.windowProc = reinterpret_cast<WNDPROC>(::dlsym(library, kKvxWindowProc));
    auto* table = static_cast<const KvxResource*>(::dlsym(library, kKvxResourcesSymbol));
    std::string reason;
    if (!Adopt(std::move(module), table, library, &reason)) {
        ::dlclose(library);
        why = path + ": not a module (" + reason + ")";
        return false;
    }
    return true;
}

bool LoadLinkedModule(const ModuleInfo& entryPoints, const KvxResource* resources) {
    if (State().loaded) return false;
    std::string error;
    return Adopt(entryPoints, resources, nullptr, &error);
}

void UnloadModule() {
    LoaderState& s = State();
    if (!s.loaded) return;
    // The module's windows go first, while its code is still there.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<HWND> windows = ModuleWindows();
        if (windows.empty()) break;
        for (HWND w : windows) {
            if (!IsModuleWindow(w)) continue;
            RefuseClose(w, false);
            if (HostCloseWindow(w) != 0 && IsWindow(w)) DestroyWindow(w);
        }
    }
    // Window classes whose procedure lives in the module cannot outlive it.
    if (s.module.windowProc) {
        for (const char* name : {"lIbR", "pRoJ"}) {
            WNDCLASS wc{};
            if (GetClassInfo(HostGetInstance(), name, &wc) && wc.lpfnWndProc == s.module.windowProc)
                UnregisterClass(name, HostGetInstance());
        }
    }
    s.module.wep(0);
    if (s.library) ::dlclose(s.library);
    s = LoaderState{};
    RecordHostCall("UnloadModule");
}

const ModuleInfo* LoadedModule() { return State().loaded ? &State().module : nullptr; }

const KvxResource* FindModuleResource(TypeCode type, uint16_t id, const char* name) {
    return State().loaded ? Find(State().module, type, id, name) : nullptr;
}

bool IsModuleType(TypeCode type) {
    if (!State().loaded) return false;
    for (TypeCode t : State().module.windowTypes) {
        if (t == type) return true;
    }
    return false;
}

uint8_t ModuleNew(const void* document, TypeCode type, HWND* windowOut) {
    if (windowOut) *windowOut = 0;
    if (!State().loaded) return 1;
    HWND window = 0;
    uint8_t result = State().module.xnew(document, 0, type, &window);
    // A batch of files the module announced ends with the call at the latest.
    ForgetLooks();
    if (result == 0 && window && IsWindow(window)) TellTimeFormat(window);
    if (windowOut) *windowOut = window;
    return result;
}

int16_t ModuleMessage(HWND window, HandlerMessage* message) {
    if (!State().loaded) return 0;
    const int16_t result = State().module.xmessage(window, message);
    ForgetLooks();
    return result;
}

uint8_t ModuleDispose(HWND window) {
    if (!State().loaded) return 1;
    const uint8_t result = State().module.xdispose(window);
    ForgetLooks();
    return result;
}

uint8_t OpenModuleWindow(TypeCode type, const char* path, HWND* windowOut) {
    if (windowOut) *windowOut = 0;
    if (!IsModuleType(type)) return 1;
    if (path && std::strlen(path) >= sizeof(FileSpec::path)) {
        // The module would read another file, cut short, or none: the user is told why nothing opens.
        HostAlertWithText(0, 0, kAlertStrings, kAlertCannotRead, kFileErrorStrings, kErrPathTooLong, path);
        return 1;
    }
    // A save of this library that died while it overwrote a hard-linked file is finished before the file is read.
    // The file is looked at before it is read: a change in between makes the save ask, never miss it.
    DiskStamp read;
    if (path && *path) {
        TidyDeadSaves(LinuxPath(path));
        read = StampOfPath(LinuxPath(path));
    }
    HWND window = 0;
    uint8_t result = ModuleNew(path, type, &window);
    if (result == 0 && window && path && *path) NoteDocumentRead(window, LinuxPath(path), read);
    if (result == 0 && window && IsWindow(window))
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (result == 0 && window && type == kTypePROJ) {
        TitleProjectWindow(window);
        PlaceConstructionBeside(window);
    }
    if (windowOut) *windowOut = window;
    return result;
}

}  // namespace kv
