// The library most benchmarks open: rows of one clip of one AVI file, each
// with the same three comments.
#pragma once

#include <kelvarin/library_writer.h>

#include <string>

inline kv::LibraryDescription RowLibrary(const std::string& media, int32_t clipOut, int rows, const char* comment1,
                                         const char* comment2, const char* comment3) {
    kv::LibraryDescription library;
    kv::AddMediaFile(library, 1, media, kTypeAVIV);
    kv::AddClipOfFile(library, 1, 1, 0, clipOut);
    for (int i = 0; i < rows; ++i)
        library.items.push_back(kv::ClipItem(1, kv::CommentBlock(comment1, comment2, comment3)));
    return library;
}
