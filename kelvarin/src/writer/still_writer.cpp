// Still pictures as uncompressed device-independent bitmap files: the
// 14-byte file header ("BM", file size, 0, 0, offset of the pixels), the
// 40-byte info header, the colour table of an 8-bit picture, the rows.
#include "writer/pictures.h"

#include <kelvarin/library_writer.h>

namespace kv {

std::vector<uint8_t> BuildStillFile(const StillSpec& spec) {
    const int bits = spec.bitsPerPixel == 8 ? 8 : 24;
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(0);
    out.u16(0);
    out.u16(0);
    out.u32(0);
    WriteDibHeader(out, spec.width, spec.height, bits, spec.topDown);
    out.putU32At(10, static_cast<uint32_t>(out.size()));
    WriteDibPixels(out, StillPicture(spec.width, spec.height), bits, spec.topDown);
    out.putU32At(2, static_cast<uint32_t>(out.size()));
    return out.take();
}

bool WriteStillFile(const std::string& path, const StillSpec& spec, std::string* error) {
    return WriteBytesToFile(path, BuildStillFile(spec), error);
}

}  // namespace kv
