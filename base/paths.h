#pragma once
// File names as the commands use them: a file's name without its directory and extension (the scope of a
// trace), the place of a file's traces below a directory, a file named relative to another (a scenario's
// list), and the first directory of a name that is missing. They are worked out by std::filesystem, by
// the name alone unless said otherwise.
#include <string>
#include <string_view>

namespace base {

// "examples/latch.test" -> "latch"; a name that begins with its only dot keeps it (".test" -> ".test").
std::string StemOf(const std::string& path);

// The file's name without its extension, its directories kept as a place below another directory:
// "lists/a/main.test" -> "lists/a/main". What would lead elsewhere is dropped: the root ("/srv/x.test" ->
// "srv/x"), "." and the ".." that climb above the start ("../up/z.test" -> "up/z"; "a/../b.test" -> "b").
std::string PlaceBelow(const std::string& path);

// The same file named without "." and repeated "/": "./a//b.awl" and "a/b.awl" name one file whatever the
// links on the way; ".." is left alone, since through a link it leads elsewhere.
std::string WithoutDots(std::string_view path);

// `name` as seen from the directory of `file`: "examples/latch.test" and "latch.awl" give
// "examples/latch.awl". An absolute name, or a file in the working directory, leaves `name` as it is.
std::string BesideFile(const std::string& file, const std::string& name);

// `name` below the directory `dir` as a message shows it: one "/" between them however many `dir` ends
// in, as a user who gives "ce/" expects to read "ce/a/p.1.test", and `name` alone below "".
std::string Below(std::string_view dir, std::string_view name);

// The directory a file's name names it in, "" for one in the working directory: "out/r.xml" -> "out".
std::string DirectoryOf(const std::string& path);

// The first of `dir` and the directories on the way to it that is not there, from the top down
// ("out/a/b" gives "out/a" when "out" is there and "out/a" is not); empty when `dir` is there. Looked up
// on the file system, following links.
std::string FirstMissing(const std::string& dir);

}  // namespace base
