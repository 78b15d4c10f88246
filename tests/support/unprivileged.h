#pragma once
// Permissions do not bind root, and CI runs as root: a test of what a user without rights meets runs its
// body in a child process that has given up root (user and group "nobody"), and the child's verdict is
// the test's. Run as anyone else, the body simply runs.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

inline constexpr uid_t kNobody = 65534;

// `dir`: the test's directory, opened to every user so that the child can work in it.
template <typename Body>
void WithoutRootRights(const std::string& dir, Body body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the child failed (2: it could not give up root)";
}

}  // namespace testing_support
