// Key tables for HostTranslateKey. Table 1002 serves the list windows:
//
//   key                             command
//   VK_ADD, '+' (0xBB, 0x2B)        960  bigger pictures
//   VK_SUBTRACT, '-' (0xBD)         961  smaller pictures
#include <kelvarin/kelvarin.h>

namespace {

struct KeyBinding {
    int16_t table;
    int16_t key;
    int16_t command;
};

constexpr int16_t kOemPlus = 0xBB;
constexpr int16_t kOemMinus = 0xBD;

constexpr KeyBinding kKeys[] = {
    {1002, VK_ADD, 960},
    {1002, kOemPlus, 960},
    {1002, '+', 960},
    {1002, VK_SUBTRACT, 961},
    {1002, kOemMinus, 961},
};

}  // namespace

int16_t HostTranslateKey(int16_t key, int16_t table) {
    for (const KeyBinding& k : kKeys) {
        if (k.table == table && k.key == key) return k.command;
    }
    return -1;
}
