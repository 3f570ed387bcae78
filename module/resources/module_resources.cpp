// The module's resources, exported as one table because a shared library has
// no resource section. The host reads them to learn the module's window types
// and their command lists; the module never reads them itself.
//
//   TYPE 1000   32 bytes: u16 0, "RLDH" (HDLR as a little-endian number), zeros
//   HDLR 1000   32 bytes: u16 0, "PROJ", zeros   (1001 "LIBR", 1002 "FOLD")
//   MFLG 1..3   64 bytes: u16 3, the type's four characters, a zero byte,
//               thirteen u16 command ids (each at an odd offset), u16 flags
//   HDVS 1000   32 bytes: u16 0, u16 2, zeros
//   MENU "PROJ", "LIBR", "FOLD": the control menu, in the Windows menu template layout
#include <kelvarin/kvx.h>
#include <win16/windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using Bytes32 = std::array<uint8_t, 32>;
using Bytes64 = std::array<uint8_t, 64>;

constexpr void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

constexpr Bytes32 TypeResource() {
    Bytes32 r{};
    r[2] = 'R', r[3] = 'L', r[4] = 'D', r[5] = 'H';
    return r;
}

constexpr Bytes32 HandlerResource(const char (&type)[5]) {
    Bytes32 r{};
    for (int i = 0; i < 4; ++i) r[2 + i] = static_cast<uint8_t>(type[i]);
    return r;
}

constexpr Bytes64 CommandList(const char (&type)[5], const std::array<uint16_t, 13>& ids, uint16_t flags) {
    Bytes64 r{};
    Put16(&r[0], 3);
    for (int i = 0; i < 4; ++i) r[2 + i] = static_cast<uint8_t>(type[i]);
    for (size_t i = 0; i < ids.size(); ++i) Put16(&r[7 + 2 * i], ids[i]);
    Put16(&r[33], flags);
    return r;
}

constexpr Bytes32 HdvsResource() {
    Bytes32 r{};
    Put16(&r[2], 2);
    return r;
}

constexpr std::array<uint16_t, 13> kProjectCommands = {501, 504, 506, 542, 541, 547, 546, 502, 579, 593, 557, 596, 525};
constexpr std::array<uint16_t, 13> kLibraryCommands = {501, 504, 506, 542, 541, 547, 546, 502, 525, 579, 593, 557, 596};

constexpr Bytes32 kTypeData = TypeResource();
constexpr Bytes32 kProjHandler = HandlerResource("PROJ");
constexpr Bytes32 kLibrHandler = HandlerResource("LIBR");
constexpr Bytes32 kFoldHandler = HandlerResource("FOLD");
constexpr Bytes64 kProjCommands = CommandList("PROJ", kProjectCommands, 0x2000);
constexpr Bytes64 kLibrCommands = CommandList("LIBR", kLibraryCommands, 0);
constexpr Bytes64 kFoldCommands = CommandList("FOLD", kProjectCommands, 0x2000);
constexpr Bytes32 kHdvsData = HdvsResource();

static_assert(kProjCommands[7] == (501 & 0xFF) && kProjCommands[8] == (501 >> 8));
static_assert(kLibrCommands[33] == 0 && kProjCommands[34] == 0x20);

// The control menu: a header of two zero words, then per item its flags, its
// id and its text; MF_END marks the last item.
struct MenuItem {
    uint16_t flags;
    uint16_t id;
    const char* text;
};

constexpr MenuItem kControlMenu[] = {
    {MF_STRING, 579, "&Options..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, SC_RESTORE, "&Restore"},
    {MF_STRING, SC_MOVE, "&Move"},
    {MF_STRING, SC_SIZE, "&Size"},
    {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, SC_CLOSE, "&Close\tCtrl+F4"},
};

constexpr size_t Length(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

constexpr size_t MenuTemplateSize() {
    size_t size = 4;
    for (const MenuItem& item : kControlMenu) size += 4 + Length(item.text) + 1;
    return size;
}

constexpr std::array<uint8_t, MenuTemplateSize()> MenuTemplate() {
    std::array<uint8_t, MenuTemplateSize()> r{};
    size_t at = 4;
    for (const MenuItem& item : kControlMenu) {
        Put16(&r[at], item.flags);
        Put16(&r[at + 2], item.id);
        at += 4;
        for (size_t i = 0; item.text[i]; ++i) r[at++] = static_cast<uint8_t>(item.text[i]);
        r[at++] = 0;
    }
    return r;
}

constexpr auto kMenuData = MenuTemplate();

}  // namespace

KVX_EXPORT const KvxResource KVX_RESOURCES[] = {
    {kResTYPE, kTypeResourceId, nullptr, kTypeData.data(), kTypeData.size()},
    {kResHDLR, kFirstHandlerId, nullptr, kProjHandler.data(), kProjHandler.size()},
    {kResHDLR, kFirstHandlerId + 1, nullptr, kLibrHandler.data(), kLibrHandler.size()},
    {kResHDLR, kFirstHandlerId + 2, nullptr, kFoldHandler.data(), kFoldHandler.size()},
    {kResMFLG, 1, nullptr, kProjCommands.data(), kProjCommands.size()},
    {kResMFLG, 2, nullptr, kLibrCommands.data(), kLibrCommands.size()},
    {kResMFLG, 3, nullptr, kFoldCommands.data(), kFoldCommands.size()},
    {kResHDVS, kHdvsResourceId, nullptr, kHdvsData.data(), kHdvsData.size()},
    {kResMENU, 0, "PROJ", kMenuData.data(), kMenuData.size()},
    {kResMENU, 0, "LIBR", kMenuData.data(), kMenuData.size()},
    {kResMENU, 0, "FOLD", kMenuData.data(), kMenuData.size()},
    {0, 0, nullptr, nullptr, 0},
};
