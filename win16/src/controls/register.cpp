#include "internal/hooks.h"

namespace w16 {

void RegisterSystemControlClasses() {}
void DialogDriverPoll() {}
void ResetControlsState() {}

}  // namespace w16
