/*
 * Keeps byte blocks in one process-wide map keyed by type and id, and serves them as pointers or
 * as copies. RegisterResource fills the map, and both host calls read it through FindResource. A
 * pointer handed out belongs to the map, so it must not be used after its key is registered again
 * or ClearResources runs. Nothing here locks the map.
 */
#include "core/resources.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace kv {
namespace {

std::map<std::pair<TypeCode, int16_t>, std::vector<uint8_t>>& Registry() {
    static std::map<std::pair<TypeCode, int16_t>, std::vector<uint8_t>> registry;
    return registry;
}

}  // namespace

void RegisterResource(TypeCode type, int16_t id, const void* data, int32_t size) {
    if (size < 0 || (size > 0 && !data)) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    Registry()[{type, id}] = std::vector<uint8_t>(bytes, bytes + size);
}

const void* FindResource(TypeCode type, int16_t id, int32_t* size) {
    auto it = Registry().find({type, id});
    if (it == Registry().end()) return nullptr;
    if (size) *size = static_cast<int32_t>(it->second.size());
    return it->second.data();
}

void ClearResources() { Registry().clear(); }

}  // namespace kv

const void* HostGetResourcePtr(TypeCode type, int16_t id) { return kv::FindResource(type, id); }

HostErr HostReadResource(int16_t layoutId, int16_t count, void* dest) {
    int32_t size = 0;
    const void* data = kv::FindResource(kv::kResourceLayout, layoutId, &size);
    if (!data || !dest || count < 0) return kErrModule;
    // A short resource is padded: asking for 100 bytes of a 60-byte one copies 60, leaves 40 zeros
    // and returns kErrEndOfFile.
    if (count > size) {
        std::memset(dest, 0, static_cast<size_t>(count));
        std::memcpy(dest, data, static_cast<size_t>(size));
        return kErrEndOfFile;
    }
    std::memcpy(dest, data, static_cast<size_t>(count));
    return kErrNone;
}
