// The names of keys that `kvhost run`'s key step and `kvhost gui --steps`
// take: one table for both.
#pragma once

#include <win16/headless.h>

#include <string>
#include <vector>

// The virtual key of a name: a letter or digit, f1 to f12, or a name of the
// table (return, pagedown, alt, ...); 0 for a name that is no key.
int KeyByName(const std::string& name);
// Every name of the table, for messages: "a letter or digit, f1 to f12, return, ...".
std::string KeyNameList();
// "alt", "down", "alt+f", "ctrl+shift+n": the keys before the last are held
// while the last is pressed, then all let go. False for a name that is no
// key, which goes to *bad.
bool KeySteps(const std::string& keys, std::vector<w16::InputStep>* steps, std::string* bad);
