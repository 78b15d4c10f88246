#pragma once
// The lists of a class, which omrix test runs every test of its scenario files against: those named, and
// every list below a directory, in an order that is the same on every machine and every run.
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A list's name: one that ends in ".awl" in any case ("MAX.AWL", as some editors and file systems write
// it), with something before it.
bool IsListName(std::string_view name);

// Every file below `dir` with a list's name, in the directories below it too, as paths that begin with
// `dir`, sorted byte by byte, as `find DIR -iname '*.awl' | LC_ALL=C sort` lists them. Names that begin
// with "." are passed over, as hidden; so are links to directories, which could lead round in a circle.
// Anything else of such a name is a list, to be found unusable when it is no plain file. The files whose
// names hold ".awl" in any case but do not end in it ("notepad.awl.txt", "max.awl~") are passed over too,
// and go to `passed_over`, sorted, so that the teacher is told of them. False, with the reason in `error`,
// when `dir` or a directory below it cannot be read.
bool ListsBelow(const std::string& dir, std::vector<std::string>& lists, std::vector<std::string>& passed_over,
                std::string& error);

// The lists of a class: `named` in their order, then those below `dir` when it is given, with the files
// there that look like lists but were passed over. False, with the reason in `error`, when the directory
// cannot be read or holds no list, or when a list comes twice (two names of one file, as "./a.awl" and
// "a.awl": its rows, reports and coverage would be taken for one).
bool ClassLists(const std::vector<std::string>& named, const std::string& dir, std::vector<std::string>& lists,
                std::vector<std::string>& passed_over, std::string& error);

}  // namespace cli
