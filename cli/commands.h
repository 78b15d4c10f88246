#pragma once
// The commands of the command line, each given the arguments after its name.
#include <string>
#include <vector>

namespace cli {

int CheckCommand(const std::vector<std::string>& args);
int RunListCommand(const std::vector<std::string>& args);
int TestCommand(const std::vector<std::string>& args);
int ChartCommand(const std::vector<std::string>& args);

extern const char* const kCheckUsage;
extern const char* const kRunUsage;
extern const char* const kTestUsage;
extern const char* const kChartUsage;

}  // namespace cli
