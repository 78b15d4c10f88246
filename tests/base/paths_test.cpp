// File names as the commands use them, and the directories made for the files they write: made as
// `mkdir -p` makes them, and only those left empty removed again.
#include "base/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/made_directories.h"

namespace {

namespace fs = std::filesystem;

TEST(PathsTest, NamesByTheirText) {
  const struct {
    std::string path, stem, place, without_dots;
  } cases[] = {
      {"examples/latch.test", "latch", "examples/latch", "examples/latch.test"},
      {"a.b.test", "a.b", "a.b", "a.b.test"},
      {".test", ".test", ".test", ".test"},
      {"./a//b/./c.awl", "c", "a/b/c", "a/b/c.awl"},
      {"/srv/x.test", "x", "srv/x", "/srv/x.test"},
      {"../up/z.test", "z", "up/z", "../up/z.test"},
      {"a/../b.test", "b", "b", "a/../b.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(base::StemOf(c.path), c.stem);
    EXPECT_EQ(base::PlaceBelow(c.path), c.place);
    EXPECT_EQ(base::WithoutDots(c.path), c.without_dots);
  }
  EXPECT_EQ(base::BesideFile("examples/latch.test", "latch.awl"), "examples/latch.awl");
  EXPECT_EQ(base::BesideFile("latch.test", "latch.awl"), "latch.awl");
  EXPECT_EQ(base::BesideFile("/latch.test", "latch.awl"), "/latch.awl");
  EXPECT_EQ(base::BesideFile("examples/latch.test", "/srv/latch.awl"), "/srv/latch.awl");
  EXPECT_EQ(base::BesideFile("examples/latch.test", "../lists/latch.awl"), "examples/../lists/latch.awl");
  // A name below a directory given with a slash at its end, or several, has one between them.
  for (const char* dir : {"ce", "ce/", "ce//"}) EXPECT_EQ(base::Below(dir, "lists/a/p.1.test"), "ce/lists/a/p.1.test");
  EXPECT_EQ(base::Below("/", "x.vcd"), "/x.vcd");
  EXPECT_EQ(base::Below("//", "x.vcd"), "/x.vcd");
  EXPECT_EQ(base::Below("", "x.vcd"), "x.vcd");
  EXPECT_EQ(base::DirectoryOf("out/deep/r.xml"), "out/deep");
  EXPECT_EQ(base::DirectoryOf("r.xml"), "");
  EXPECT_EQ(base::DirectoryOf("/r.xml"), "/");
}

class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/omrix-paths-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~Scratch() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Every name below it, directories with a slash at the end, sorted.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(path_))
      names.push_back(e.path().lexically_relative(path_).string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

TEST(PathsTest, TheFirstDirectoryMissing) {
  Scratch s;
  fs::create_directory(s / "out");
  std::ofstream(s / "file") << "x";
  EXPECT_EQ(base::FirstMissing(s / "out"), "");
  EXPECT_EQ(base::FirstMissing(s / "out/a/b"), s / "out/a");
  EXPECT_EQ(base::FirstMissing(s / "out//a/"), s / "out/a");
  EXPECT_EQ(base::FirstMissing(s / "file/a"), s / "file/a") << "the part that cannot be a directory";
  EXPECT_EQ(base::FirstMissing(""), "");
}

TEST(PathsTest, DirectoriesMadeAndRemovedWhenLeftEmpty) {
  Scratch s;
  fs::create_directory(s / "there");
  base::MadeDirectories made;
  EXPECT_FALSE(made.Make(s / "there/a/b"));
  EXPECT_FALSE(made.Make(s / "there/a/c/"));
  EXPECT_FALSE(made.Make(s / "new/traces"));
  EXPECT_FALSE(made.Make(s / "there"));
  EXPECT_EQ(s.Tree(), (std::vector<std::string>{"new/", "new/traces/", "there/", "there/a/", "there/a/b/",
                                                 "there/a/c/"}));
  std::ofstream(s / "there/a/c/t.vcd") << "x";
  // The directory an option named stays; so does one with a file in it, and what is above it.
  made.RemoveEmpty({s / "new/./traces/"});
  EXPECT_EQ(s.Tree(), (std::vector<std::string>{"new/", "new/traces/", "there/", "there/a/", "there/a/c/",
                                                 "there/a/c/t.vcd"}));

  base::MadeDirectories again;
  EXPECT_FALSE(again.Make(s / "x/y/z"));
  again.RemoveEmpty();
  EXPECT_EQ(s.Tree().size(), 6u) << "all it made is gone, and nothing it found";

  // What cannot be made says why.
  EXPECT_EQ(again.Make(s / "there/a/c/t.vcd/d"), std::make_error_code(std::errc::not_a_directory));
}

// The directories of an earlier command's file now removed, below the directory an option names, go with
// those made where they are empty: only below it, and never by "..".
TEST(PathsTest, DirectoriesAnEarlierFileLeavesEmpty) {
  Scratch s;
  for (const char* dir : {"ce/lists/a", "ce/lists/b", "ce/up", "ce/x/old", "other"}) fs::create_directories(s / dir);
  std::ofstream(s / "ce/lists/b/p.2.test") << "x";
  base::MadeDirectories made;
  // Made by this command before an earlier file above it was removed: it goes first all the same.
  EXPECT_FALSE(made.Make(s / "ce/x/new"));
  made.Emptied(s / "ce/x/old/p.1.test", s / "ce");
  made.Emptied(s / "ce/lists/a/p.1.test", s / "ce");
  made.Emptied(s / "ce/lists/b/p.1.test", s / "ce/./");
  made.Emptied(s / "ce/../other/p.1.test", s / "ce");
  made.Emptied(s / "other/p.1.test", s / "ce");
  made.Emptied(s / "ce/p.1.test", s / "ce");
  made.RemoveEmpty({s / "ce"});
  EXPECT_EQ(s.Tree(), (std::vector<std::string>{"ce/", "ce/lists/", "ce/lists/b/", "ce/lists/b/p.2.test", "ce/up/", "other/"}));
}

// Jobs on threads make the directories of their files at once: each is made once, and each is known made.
TEST(PathsTest, DirectoriesMadeOnManyThreads) {
  Scratch s;
  base::MadeDirectories made;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) EXPECT_FALSE(made.Make(s / ("d/" + std::to_string(i % 5) + "/" + std::to_string(t % 2))));
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(s.Tree().size(), 1u + 5 + 10);
  made.RemoveEmpty();
  EXPECT_EQ(s.Tree(), std::vector<std::string>{});
}

}  // namespace
