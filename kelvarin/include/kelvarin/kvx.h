// What a plug-in module (.kvx) exports to the host.
//
// A shared library has no resource section, so a module exports its
// resources as one table, KVX_RESOURCES, ended by an entry of type 0. The
// loader finds the table and the entry points by name.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

#if defined(__GNUC__)
#define KVX_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define KVX_EXPORT extern "C"
#endif

// One module resource: a four-character type and either a number or a name.
struct KvxResource {
    TypeCode type;
    uint16_t id;          // 0 when the resource is named
    const char* name;     // null when the resource is numbered
    const uint8_t* data;
    uint32_t size;
};

// Resource types a module may export. Menus use the Windows menu template
// layout (LoadMenuIndirect).
constexpr TypeCode kResTYPE = KvCode("TYPE");
constexpr TypeCode kResHDLR = KvCode("HDLR");
constexpr TypeCode kResMFLG = KvCode("MFLG");
constexpr TypeCode kResHDVS = KvCode("HDVS");
constexpr TypeCode kResMENU = KvCode("MENU");

// The numbers of the resources the host reads: TYPE 1000 names the type of
// the window-type resources (HDLR), numbered from 1000 on, one per window type.
constexpr uint16_t kTypeResourceId = 1000;
constexpr uint16_t kFirstHandlerId = 1000;
constexpr uint16_t kHdvsResourceId = 1000;

// Entry points, by their exported names.
using XNEWProc = uint8_t (*)(const void* document, uint16_t reserved, TypeCode type, HWND* windowOut);
using XMESSAGEProc = int16_t (*)(HWND window, HandlerMessage* message);
using XDISPOSEProc = uint8_t (*)(HWND window);
using WEPProc = int16_t (*)(int16_t exitCode);

constexpr const char* kKvxResourcesSymbol = "KVX_RESOURCES";
constexpr const char* kKvxXNEW = "XNEW";
constexpr const char* kKvxXMESSAGE = "XMESSAGE";
constexpr const char* kKvxXDISPOSE = "XDISPOSE";
constexpr const char* kKvxWEP = "WEP";
constexpr const char* kKvxWindowProc = "PROJWNDPROC";
