#include "model/text_search.h"

#include "model/item_texts.h"

#include <win16/windows.h>

#include <cstring>

void MakeFindQuery(FindQuery* query, const char* text, uint16_t options) {
    std::memset(query->text, 0, sizeof query->text);
    if (text) lstrcpyn(query->text, text, static_cast<int>(sizeof query->text));
    AnsiUpper(query->text);
    query->length = std::strlen(query->text);
    query->options = options;
}

bool TextContains(FindQuery* query, const char* text, size_t length) {
    const size_t q = query->length;
    if (q == 0 || !text || length < q) return false;
    std::string& upper = query->scratch;
    upper.assign(text, length);
    AnsiUpper(upper.data());
    // A comment ends at its NUL; what follows belongs to no text. The upper case may be shorter.
    upper.resize(std::strlen(upper.c_str()));
    if (upper.size() < q) return false;
    const char* start = upper.c_str();
    const char* last = start + (upper.size() - q);
    const char first = query->text[0];
    // Every character of the text is a possible start, so a partial match
    // never hides one that begins inside it (aab in aaab).
    for (const char* p = start; p <= last && *p; p = AnsiNext(p)) {
        if (*p == first && std::memcmp(p, query->text, q) == 0) return true;
    }
    return false;
}

bool TextContains(FindQuery* query, Handle text) {
    int32_t size = HostGetHandleSize(text);
    if (size <= 0) return false;
    return TextContains(query, static_cast<const char*>(HostHandlePtr(text)), static_cast<size_t>(size));
}

bool ItemMatches(const ListItem& record, FindQuery* query) {
    if (query->options & kFindNames) {
        char name[kNameBufferSize];
        uint8_t flag = 0;
        GetItemName(&record, name, &flag);
        if (TextContains(query, name, std::strlen(name))) return true;
    }
    for (int16_t column = 0; column < 3; ++column) {
        if (!(query->options & (kFindComment1 << column))) continue;
        std::string_view text = CommentTextView(record.comments, column);
        if (TextContains(query, text.data(), text.size())) return true;
    }
    return false;
}
