#pragma once
// The lists of a class, which omrix test runs every test of its scenario files against: those named, and
// every list below a directory, in an order that is the same on every machine and every run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A list's name: one that ends in ".awl" in any case ("MAX.AWL", as some editors and file systems write
// it), with something before it.
bool IsListName(std::string_view name);

// A file below the directory of a class that a teacher may take for a student's list, but that is none.
struct PassedOver {
  enum class Why : uint8_t {
    kNotListName,  // its name holds ".awl" but does not end in it: "notepad.awl.txt", "max.awl~"
    kHidden,       // a list's name, but hidden: it or a directory on the way to it begins with "."
  };
  std::string path;
  Why why;
};

// Every file below `dir` with a list's name, in the directories below it too, as paths that begin with
// `dir`, sorted byte by byte, as `find DIR -iname '*.awl' | LC_ALL=C sort` lists them. Names that begin
// with "." are passed over, as hidden; so are links to directories, which could lead round in a circle.
// Anything else of such a name is a list, to be found unusable when it is no plain file. The files whose
// names hold ".awl" in any case but do not end in it, and the hidden ones with a list's name, in hidden
// directories too, go to `passed_over`, sorted by their paths, so that the teacher is told of them. False,
// with the reason in `error`, when `dir` or a directory below it that is not hidden cannot be read: a
// hidden one that cannot be read only hides what it holds.
bool ListsBelow(const std::string& dir, std::vector<std::string>& lists, std::vector<PassedOver>& passed_over,
                std::string& error);

// The lists of a class: `named` in their order, then those below `dir` when it is given, with the files
// there that look like lists but were passed over. False, with the reason in `error`, when the directory
// cannot be read or holds no list, or when a list comes twice (two names of one file, as "./a.awl" and
// "a.awl": its rows, reports and coverage would be taken for one).
bool ClassLists(const std::vector<std::string>& named, const std::string& dir, std::vector<std::string>& lists,
                std::vector<PassedOver>& passed_over, std::string& error);

// "; 1 file passed over, whose name does not end in .awl: class/notepad.awl.txt; 1 file passed over as
// hidden: class/.max.awl", for the summary; empty when none was.
std::string PassedOverText(const std::vector<PassedOver>& passed_over);

}  // namespace cli
