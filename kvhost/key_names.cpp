/*
 * Turns key names into virtual keys and a combination such as "ctrl+f" into input steps. KeySteps
 * splits the text at '+' and looks up each part with KeyByName, which tries single characters and
 * function keys before the table. KeyNameList reads the same table, so a name added there is both
 * accepted and listed.
 */
#include "key_names.h"

#include <win16/windows.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct KeyName {
    const char* name;
    int key;
};

constexpr KeyName kKeys[] = {
    {"return", VK_RETURN}, {"enter", VK_RETURN},   {"escape", VK_ESCAPE}, {"tab", VK_TAB},
    {"space", VK_SPACE},   {"delete", VK_DELETE},  {"back", VK_BACK},     {"backspace", VK_BACK},
    {"plus", VK_ADD},      {"minus", VK_SUBTRACT}, {"up", VK_UP},         {"down", VK_DOWN},
    {"left", VK_LEFT},     {"right", VK_RIGHT},    {"home", VK_HOME},     {"end", VK_END},
    {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},  {"alt", VK_MENU},      {"ctrl", VK_CONTROL},
    {"shift", VK_SHIFT},
};

}  // namespace

// Letters and digits have their upper-case ASCII codes as virtual keys.
int KeyByName(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1])) &&
        (name.size() == 2 || std::isdigit(static_cast<unsigned char>(name[2])))) {
        // "f5" gives VK_F1 + 4; "f0" and "f13" give 0.
        const int n = std::atoi(name.c_str() + 1);
        return n >= 1 && n <= 12 ? VK_F1 + n - 1 : 0;
    }
    for (const KeyName& k : kKeys) {
        if (name == k.name) return k.key;
    }
    return 0;
}

std::string KeyNameList() {
    std::string list = "a letter or digit, f1 to f12";
    for (const KeyName& k : kKeys) list += std::string(", ") + k.name;
    return list;
}

bool KeySteps(const std::string& keys, std::vector<w16::InputStep>* steps, std::string* bad) {
    std::vector<int> held;
    std::stringstream all(keys);
    std::string one;
    while (std::getline(all, one, '+')) {
        const int vk = KeyByName(one);
        if (!vk) {
            *bad = one;
            return false;
        }
        // Nothing is appended to *steps until all names are known, so a bad name leaves it
        // unchanged.
        held.push_back(vk);
    }
    if (held.empty()) {
        *bad = keys;
        return false;
    }
    // Keys go down in order and up in reverse: ctrl down, f down, f up, ctrl up.
    for (int vk : held) steps->push_back(w16::KeyDownStep(vk));
    for (auto vk = held.rbegin(); vk != held.rend(); ++vk) steps->push_back(w16::KeyUpStep(*vk));
    return true;
}
