// wsprintf and wvsprintf: the Windows formatter.
//
// Conversions: %d %i %u %x %X %c %s and %%, with the size prefix 'l' (a long
// argument, taken as the 32-bit value Windows would see) or 'h' (an int taken
// as 16 bits), the flags '-' (left-justify), '0' (pad with zeros) and '#'
// (0x or 0X before hexadecimal), a width and a precision (at least that many
// digits; at most that many characters of a string). An unknown conversion
// is copied as its character. A null string argument prints "(null)".
// The output is at most kFormatLimit bytes with its NUL; what does not fit is
// cut off, and the result is the number of characters written.
#include <win16/windows.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int kFormatLimit = 1024;

class BoundedOutput {
public:
    explicit BoundedOutput(LPSTR buffer) : buffer_(buffer) {}
    void Put(char c) {
        if (length_ < kFormatLimit - 1) buffer_[length_++] = c;
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; ++i) Put(c);
    }
    void Append(const char* text, int count) {
        for (int i = 0; i < count; ++i) Put(text[i]);
    }
    int Finish() {
        buffer_[length_] = 0;
        return length_;
    }

private:
    LPSTR buffer_;
    int length_ = 0;
};

struct Spec {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    char size = 0;  // 'l', 'h' or 0
    char type = 0;
};

void PutPadded(BoundedOutput& out, const Spec& spec, const char* prefix, const char* body, int bodyLength) {
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    const int padding = spec.width > prefixLength + bodyLength ? spec.width - prefixLength - bodyLength : 0;
    if (spec.left) {
        out.Append(prefix, prefixLength);
        out.Append(body, bodyLength);
        out.Repeat(' ', padding);
    } else if (spec.zero) {
        out.Append(prefix, prefixLength);
        out.Repeat('0', padding);
        out.Append(body, bodyLength);
    } else {
        out.Repeat(' ', padding);
        out.Append(prefix, prefixLength);
        out.Append(body, bodyLength);
    }
}

void PutNumber(BoundedOutput& out, Spec spec, uint32_t magnitude, bool negative) {
    char digits[40];
    int count = 0;
    const bool hex = spec.type == 'x' || spec.type == 'X';
    const char* alphabet = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const uint32_t base = hex ? 16 : 10;
    do {
        digits[count++] = alphabet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0 && count < 32);
    if (spec.precision == 0 && count == 1 && digits[0] == '0') count = 0;

    char body[kFormatLimit + 40];
    int length = 0;
    const int leadingZeros = spec.precision > count ? spec.precision - count : 0;
    for (int i = 0; i < leadingZeros; ++i) body[length++] = '0';
    while (count > 0) body[length++] = digits[--count];

    const char* prefix = "";
    if (negative) prefix = "-";
    else if (hex && spec.alternate) prefix = spec.type == 'X' ? "0X" : "0x";
    if (spec.precision >= 0) spec.zero = false;
    PutPadded(out, spec, prefix, body, length);
}

// A width or precision; anything beyond the output limit means the same.
int ReadCount(const char** p) {
    int value = 0;
    while (**p >= '0' && **p <= '9') {
        if (value < kFormatLimit) value = value * 10 + (**p - '0');
        ++*p;
    }
    return value < kFormatLimit ? value : kFormatLimit;
}

}  // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
    if (!buffer) return 0;
    BoundedOutput out(buffer);
    if (!format) return out.Finish();

    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        Spec spec;
        ++p;
        for (;; ++p) {
            if (*p == '-') spec.left = true;
            else if (*p == '0') spec.zero = true;
            else if (*p == '#') spec.alternate = true;
            else break;
        }
        spec.width = ReadCount(&p);
        if (*p == '.') {
            ++p;
            spec.precision = ReadCount(&p);
        }
        if (*p == 'l' || *p == 'L' || *p == 'h') {
            spec.size = *p == 'h' ? 'h' : 'l';
            ++p;
        }
        spec.type = *p;
        if (spec.type == 0) break;

        switch (spec.type) {
        case 'd':
        case 'i': {
            int32_t value = spec.size == 'l' ? static_cast<int32_t>(va_arg(args, long)) : va_arg(args, int);
            if (spec.size == 'h') value = static_cast<int16_t>(value);
            const bool negative = value < 0;
            const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            PutNumber(out, spec, magnitude, negative);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint32_t value = spec.size == 'l' ? static_cast<uint32_t>(va_arg(args, unsigned long))
                                              : va_arg(args, unsigned int);
            if (spec.size == 'h') value &= 0xFFFF;
            PutNumber(out, spec, value, false);
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            PutPadded(out, spec, "", &c, 1);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (!text) text = "(null)";
            int length = 0;
            while (text[length] && (spec.precision < 0 || length < spec.precision)) ++length;
            spec.zero = false;
            PutPadded(out, spec, "", text, length);
            break;
        }
        default:
            out.Put(spec.type);
            break;
        }
    }
    return out.Finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int length = wvsprintf(buffer, format, args);
    va_end(args);
    return length;
}
