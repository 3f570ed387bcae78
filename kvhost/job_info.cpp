// kvhost info [MODULE]: the module's window types, command lists and control menus.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCommandCount = 13;

std::string CodeText(TypeCode code) {
    // The high byte comes first: 0x41424344 gives "ABCD".
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((code >> shift) & 0xFF);
    return s;
}

// Low byte first: 0x34 0x12 gives 0x1234. Reading single bytes also allows the odd offsets that
// PrintCommandList uses.
uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

void PrintCommandList(const KvxResource& r) {
    // The commands start at byte 7 and take 13 * 2 = 26 bytes, so the flags word lies at 33 and
    // the record needs 35 bytes. A change to kCommandCount moves both numbers.
    if (r.size < 35) {
        std::printf("MFLG %u: too short (%u bytes)\n", r.id, r.size);
        return;
    }
    std::string type(reinterpret_cast<const char*>(r.data + 2), 4);
    std::printf("MFLG %u %s:", r.id, type.c_str());
    for (int i = 0; i < kCommandCount; ++i) {
        uint16_t command = Word(r.data + 7 + 2 * i);
        std::string name = kv::CommandName(command);
        std::printf(" %u%s", command, name.empty() ? "" : ("=" + name).c_str());
    }
    std::printf(" (flags 0x%04X)\n", Word(r.data + 33));
}

// A Windows menu template: a header of two words, then flags, id and text per item.
void PrintMenu(const KvxResource& r) {
    std::printf("menu %s:", r.name ? r.name : "?");
    // Skips the header's two words, 4 bytes.
    uint32_t at = 4;
    const char* separator = " ";
    while (at + 4 <= r.size) {
        uint16_t flags = Word(r.data + at);
        uint16_t id = Word(r.data + at + 2);
        at += 4;
        // Stops at the terminating zero or at the end of the resource, so an unterminated text is
        // not read past its data.
        std::string text;
        while (at < r.size && r.data[at]) text += static_cast<char>(r.data[at++]);
        // Steps over the zero. After an unterminated text this puts the offset one past the size,
        // which ends the loop.
        ++at;
        if (flags & MF_SEPARATOR) {
            std::printf("%s-", separator);
        } else {
            std::string shown;
            // A tab is printed as a backslash and a t, so it shows inside the quotes.
            for (char c : text) shown += c == '\t' ? std::string("\\t") : std::string(1, c);
            std::string name = kv::CommandName(id);
            std::printf("%s\"%s\" %u%s", separator, shown.c_str(), id, name.empty() ? "" : ("=" + name).c_str());
        }
        separator = " | ";
        // Tested after printing, since the flag sits on the last item itself.
        if (flags & MF_END) break;
    }
    std::printf("\n");
}

}  // namespace

int RunInfoJob(const JobArgs& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: kvhost info [MODULE]\n");
        return 2;
    }
    SessionOptions options;
    // Without an argument modulePath keeps its default.
    if (!args.empty()) options.modulePath = args[0];
    if (!StartSession(options)) return 2;

    const kv::ModuleInfo* module = kv::LoadedModule();
    std::printf("module %s\n", module->path.c_str());
    std::printf("window types:");
    for (TypeCode type : module->windowTypes) std::printf(" %s", CodeText(type).c_str());
    std::printf("\n");
    // Two passes put the command lists before the menus, whatever order the resources have.
    for (const KvxResource& r : module->resources) {
        if (r.type == kResMFLG) PrintCommandList(r);
    }
    for (const KvxResource& r : module->resources) {
        if (r.type == kResMENU) PrintMenu(r);
    }
    EndSession();
    return 0;
}
