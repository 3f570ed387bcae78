// The host's resource registry, behind HostGetResourcePtr and HostReadResource.
//
// Other parts of the host register their resources here when the host
// starts (the drawing side registers the THMB picture-size tables and the
// text layouts 2000 to 2003 from StartDrawing). The registry keeps a copy of
// the bytes; registering a type and id again replaces the earlier bytes. The
// registry is emptied when the host stops.
#pragma once

#include <kelvarin/kelvarin.h>

namespace kv {

// Resource type of the text layouts that HostReadResource reads.
constexpr TypeCode kResourceLayout = KvCode("LAYO");

void RegisterResource(TypeCode type, int16_t id, const void* data, int32_t size);
// The bytes and size of a registered resource, or null.
const void* FindResource(TypeCode type, int16_t id, int32_t* size = nullptr);
void ClearResources();

}  // namespace kv
