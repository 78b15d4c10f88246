// The one parser of every command's arguments, on a table of its own: how values are taken, where the
// options end, which mistake is reported and that --help wins over all of them.
#include "cli/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Request {
  std::string values;  // what the options and operands did, in order
};

constexpr cli::Option<Request> kOptions[] = {
    {"--count", "N", "",
     [](Request& r, const cli::Given& g) { r.values += "count=" + std::to_string(cli::NumberOption(g, 1, 9)) + " "; }},
    {"--name", "FILE", "", [](Request& r, const cli::Given& g) { r.values += "name=" + std::string(g.value) + " "; }},
    {"--flag", "", "", [](Request& r, const cli::Given&) { r.values += "flag "; }},
    // A value that may be left out: the next argument is one when it begins with "r".
    {"--rows", "[ROWS]", "", [](Request& r, const cli::Given& g) { r.values += "rows=" + std::string(g.value) + " "; },
     [](std::string_view next) { return next.substr(0, 1) == "r"; }},
    {"--jobs", "N", "", [](Request& r, const cli::Given& g) { r.values += "jobs=" + std::string(g.value) + " "; }, nullptr, "-j"},
};

void Operand(Request& r, std::string_view operand) { r.values += "[" + std::string(operand) + "] "; }

TEST(OptionsTest, OneParserForEveryCommand) {
  const struct {
    std::vector<std::string> args;
    std::string values;   // when there is no mistake
    std::string mistake;  // the first one, "" for none
    bool help = false;
  } cases[] = {
      {{"a", "--count", "3", "--count=4", "b", "--flag"}, "[a] count=3 count=4 [b] flag ", ""},
      // A value is the next argument whatever it begins with, but never one the parser reads itself.
      {{"--name", "-x"}, "name=-x ", ""},
      {{"--name=--help"}, "name=--help ", ""},
      {{"--name="}, "name= ", ""},
      {{"--name", "--", "-x"}, "", "--name needs a value"},
      {{"--name"}, "", "--name needs a value"},
      {{"--flag=1"}, "", "--flag takes no value"},
      // After -- everything is an operand; "-" alone is one anyway.
      {{"-", "--", "--flag", "-h", "--"}, "[-] [--flag] [-h] [--] ", ""},
      // The first mistake is the one reported.
      {{"--count", "0", "--cuont", "2"}, "", "--count: 0 is too small (at least 1)"},
      // A number below the least is too small, also with a minus sign; too big above the most; else none.
      {{"--count", "-3"}, "", "--count: -3 is too small (at least 1)"},
      {{"--count=-0"}, "", "--count: -0 is too small (at least 1)"},
      {{"--count", "10"}, "", "--count: 10 is too big (at most 9)"},
      {{"--count", "+3"}, "", "--count: '+3' is not a whole number"},
      {{"--count", "3x"}, "", "--count: '3x' is not a whole number"},
      {{"--cuont", "2", "--count", "0"}, "", "unknown option --cuont (did you mean --count?)"},
      {{"-x"}, "", "unknown option -x"},
      {{"--nmae=a"}, "", "unknown option --nmae (did you mean --name?)"},
      {{"--fast"}, "", "unknown option --fast"},
      // A short name takes its value as the next argument or joined to it; its mistakes name the long one.
      {{"-j", "4", "-j5", "--jobs=6", "-j", "-x"}, "jobs=4 jobs=5 jobs=6 jobs=-x ", ""},
      {{"-j"}, "", "--jobs needs a value"},
      {{"-k4"}, "", "unknown option -k4"},
      // --help and -h win over every mistake, wherever they stand before the end of the options.
      {{"--count", "0", "--bogus", "--help"}, "", "", true},
      {{"--name", "-h"}, "", "", true},
      {{"--", "--help"}, "[--help] ", ""},
      // An optional value: the next argument when the option says it is one, whatever follows "=".
      {{"--rows", "r1", "a"}, "rows=r1 [a] ", ""},
      {{"--rows", "a", "--rows"}, "rows= [a] rows= ", ""},
      {{"--rows=a"}, "rows=a ", ""},
      {{"--rows", "--", "r1"}, "rows= [r1] ", ""},
      {{"--rows", "-h"}, "", "", true},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const cli::Parsed<Request> p = cli::ParseArguments<Request>(kOptions, Operand, c.args);
    EXPECT_EQ(p.help, c.help) << shown;
    if (c.help) continue;
    EXPECT_EQ(p.mistake ? p.mistake->reason : "", c.mistake) << shown;
    if (c.mistake.empty()) {
      EXPECT_EQ(p.request.values, c.values) << shown;
    }
  }
}

}  // namespace
