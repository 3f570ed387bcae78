// `kvhost run` steps of projects (run_steps_project.cpp): `construction`, and
// the project forms of `new` and `drag`, which those steps hand over.
#pragma once

#include "run_steps.h"

StepTable ProjectSteps();
// new project [NAME]: a new project window, the new-project dialog answered with NAME.
bool StepNewProject(RunSession& session, const StepArgs& args);
// drag FROM ROW construction [audio] [at SECONDS], and drag construction SECONDS TO ROW|list
bool StepDragToConstruction(RunSession& session, const StepArgs& args);
