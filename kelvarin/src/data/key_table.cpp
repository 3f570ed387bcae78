// Key tables for HostTranslateKey. Table 1002 (kListKeyTable) serves the list windows:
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
    {kListKeyTable, VK_ADD, kCmdBiggerPictures},
    {kListKeyTable, kOemPlus, kCmdBiggerPictures},
    {kListKeyTable, '+', kCmdBiggerPictures},
    {kListKeyTable, VK_SUBTRACT, kCmdSmallerPictures},
    {kListKeyTable, kOemMinus, kCmdSmallerPictures},
};

}  // namespace

int16_t HostTranslateKey(int16_t key, int16_t table) {
    for (const KeyBinding& k : kKeys) {
        if (k.table == table && k.key == key) return k.command;
    }
    return -1;
}
