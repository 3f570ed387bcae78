#include "model/dialog_1071.h"

// FIXME: not built yet.
void RunDialog1071(WindowInstance*) {}
