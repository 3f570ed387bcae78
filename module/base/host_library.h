// Small guards over the host library, so that every lock and temporary block
// a procedure takes is given back on every path.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cassert>
#include <cstdint>

// Keeps a host block locked for the guard's life.
template <typename T>
class LockedBlock {
public:
    explicit LockedBlock(Handle h) : handle_(h), data_(h ? static_cast<T*>(HostLockHandle(h)) : nullptr) {}
    ~LockedBlock() {
        if (handle_) HostUnlockHandle(handle_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    T* get() const { return data_; }
    T* operator->() const { return data_; }
    T& operator*() const { return *data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    Handle handle_;
    T* data_;
};

// Owns a temporary host block and frees it at the end of the scope.
class TempHandle {
public:
    explicit TempHandle(Handle h = 0) : handle_(h) {}
    ~TempHandle() { HostDisposeHandle(handle_); }
    TempHandle(const TempHandle&) = delete;
    TempHandle& operator=(const TempHandle&) = delete;

    Handle get() const { return handle_; }
    Handle release() {
        Handle h = handle_;
        handle_ = 0;
        return h;
    }
    explicit operator bool() const { return handle_ != 0; }

private:
    Handle handle_;
};

// Owns a fixed host block (HostNewPtr) for the scope.
template <typename T>
class TempPtr {
public:
    explicit TempPtr(void* p) : data_(static_cast<T*>(p)) {}
    ~TempPtr() { HostDisposePtr(data_); }
    TempPtr(const TempPtr&) = delete;
    TempPtr& operator=(const TempPtr&) = delete;

    T* get() const { return data_; }
    T& operator[](size_t i) const {
        assert(data_ && "TempPtr indexed while it holds no block: test it first");
        return data_[i];
    }
    explicit operator bool() const { return data_ != nullptr; }

private:
    T* data_;
};

// True when the host holds the file offline: its media file was missing when
// it was last looked for. Its clips keep every field and show the host's
// grey box until the file is there again.
inline bool IsFileOffline(FileRef file) {
    Handle info = HostGetFileInfo(file);
    if (!info || HostGetHandleSize(info) < static_cast<int32_t>(sizeof(HostFileInfo))) return false;
    LockedBlock<const HostFileInfo> record(info);
    return (record->fileFlags & kFileOffline) != 0;
}
