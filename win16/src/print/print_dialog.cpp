// PrintDlg, answered from the printer settings of the host (w16::SetPrinter)
// as a person at the dialog would: cancelled when the settings say so,
// otherwise with the printer's setup blocks and, if asked, a printer DC.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <cstring>
#include <string>

namespace w16 {

namespace {

#pragma pack(push, 1)
// The device mode block: the printer's name and page as a driver describes them.
struct DeviceMode {
    char deviceName[32];
    WORD specVersion;
    WORD driverVersion;
    WORD size;
    WORD driverExtra;
    DWORD fields;
    int16_t orientation;   // 1 portrait, 2 landscape
    int16_t paperSize;     // 0: given by length and width
    int16_t paperLength;   // tenths of a millimetre
    int16_t paperWidth;
    int16_t scale;         // percent
    int16_t copies;
    int16_t defaultSource;
    int16_t printQuality;  // dots per inch
};
// The device names block: offsets of three texts that follow it.
struct DeviceNames {
    WORD driverOffset;
    WORD deviceOffset;
    WORD outputOffset;
    WORD isDefault;
};
#pragma pack(pop)
static_assert(sizeof(DeviceMode) == 60 && sizeof(DeviceNames) == 8);

constexpr char kDriver[] = "PDF";
constexpr char kDevice[] = "PDF Printer";

HGLOBAL NewDeviceMode(const PrinterSettings& p) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DeviceMode));
    auto* dm = static_cast<DeviceMode*>(GlobalLock(h));
    if (!dm) return h;
    std::strncpy(dm->deviceName, kDevice, sizeof dm->deviceName - 1);
    dm->specVersion = 0x30A;
    dm->size = sizeof(DeviceMode);
    dm->fields = 0x0001 | 0x0004 | 0x0008 | 0x0400;  // orientation, paper length and width, quality
    dm->orientation = p.pageWidth > p.pageHeight ? 2 : 1;
    dm->paperLength = static_cast<int16_t>(p.pageHeight * 254 / p.dpi);
    dm->paperWidth = static_cast<int16_t>(p.pageWidth * 254 / p.dpi);
    dm->scale = 100;
    dm->copies = 1;
    dm->printQuality = static_cast<int16_t>(p.dpi);
    GlobalUnlock(h);
    return h;
}

HGLOBAL NewDeviceNames(const PrinterSettings& p) {
    std::string output = p.outputPath;
    size_t size = sizeof(DeviceNames) + sizeof kDriver + sizeof kDevice + output.size() + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    auto* bytes = static_cast<char*>(GlobalLock(h));
    if (!bytes) return h;
    DeviceNames names{};
    names.driverOffset = sizeof(DeviceNames);
    names.deviceOffset = static_cast<WORD>(names.driverOffset + sizeof kDriver);
    names.outputOffset = static_cast<WORD>(names.deviceOffset + sizeof kDevice);
    names.isDefault = 1;
    std::memcpy(bytes, &names, sizeof names);
    std::memcpy(bytes + names.driverOffset, kDriver, sizeof kDriver);
    std::memcpy(bytes + names.deviceOffset, kDevice, sizeof kDevice);
    std::memcpy(bytes + names.outputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(h);
    return h;
}

}  // namespace

}  // namespace w16

using namespace w16;

BOOL PrintDlg(PRINTDLG* pd) {
    if (!pd) return FALSE;
    const PrinterSettings& p = Printer();
    if (p.cancelDialog && !(pd->Flags & PD_RETURNDEFAULT)) return FALSE;
    if (!pd->hDevMode) pd->hDevMode = NewDeviceMode(p);
    if (!pd->hDevNames) pd->hDevNames = NewDeviceNames(p);
    pd->nCopies = 1;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd->hDC = NewPrinterDc();
        if (!pd->hDC) return FALSE;
    }
    return TRUE;
}
