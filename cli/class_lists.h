#pragma once
// The lists of a class, which omrix test runs every test of its scenario files against: those named, and
// every list below a directory, in an order that is the same on every machine and every run.
#include <string>
#include <vector>

namespace cli {

// Every file below `dir` whose name ends in ".awl", in the directories below it too, as paths that begin
// with `dir`, sorted byte by byte, as `find DIR -name '*.awl' | LC_ALL=C sort` lists them. Names that begin
// with "." are passed over, as hidden; so are links to directories, which could lead round in a circle.
// Anything else of such a name is a list, to be found unusable when it is no plain file. False, with the
// reason in `error`, when `dir` or a directory below it cannot be read.
bool ListsBelow(const std::string& dir, std::vector<std::string>& lists, std::string& error);

// The lists of a class: `named` in their order, then those below `dir` when it is given. False, with the
// reason in `error`, when the directory cannot be read or holds no list, or when a list comes twice (two
// names of one file, as "./a.awl" and "a.awl": its rows, reports and coverage would be taken for one).
bool ClassLists(const std::vector<std::string>& named, const std::string& dir, std::vector<std::string>& lists,
                std::string& error);

}  // namespace cli
