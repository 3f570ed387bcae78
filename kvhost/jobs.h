// The jobs of kvhost. Each takes the arguments after the job's name and
// returns the exit status: 0 done, 1 done with errors reported, 2 bad usage
// or nothing could be done.
#pragma once

#include <string>
#include <vector>

using JobArgs = std::vector<std::string>;

int RunInfoJob(const JobArgs& args);
int RunShowJob(const JobArgs& args);
int RunListJob(const JobArgs& args);
int RunPrintJob(const JobArgs& args);
int RunDemoJob(const JobArgs& args);
int RunRunJob(const JobArgs& args);
int RunGuiJob(const JobArgs& args);
int RunExportMltJob(const JobArgs& args);
