#include "cli/class_lists.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "base/paths.h"

namespace cli {

using base::WithoutDots;

namespace {

namespace fs = std::filesystem;

std::string Reason(const std::error_code& e) {
  if (e == std::errc::no_such_file_or_directory) return "not found";
  if (e == std::errc::not_a_directory) return "is not a directory";
  return "cannot be read (" + e.message() + ")";
}

constexpr std::string_view kExtension = ".awl";

bool SameInAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The name holds the extension of a list in any case, somewhere after its first character.
bool LooksLikeList(std::string_view name) {
  for (size_t at = 1; at + kExtension.size() <= name.size(); ++at)
    if (SameInAnyCase(name.substr(at, kExtension.size()), kExtension)) return true;
  return false;
}

}  // namespace

bool IsListName(std::string_view name) {
  return name.size() > kExtension.size() && SameInAnyCase(name.substr(name.size() - kExtension.size()), kExtension);
}

bool ListsBelow(const std::string& dir, std::vector<std::string>& lists, std::vector<std::string>& passed_over,
                std::string& error) {
  std::error_code e;
  if (!fs::is_directory(dir, e)) {
    error = dir + ": " + (e ? Reason(e) : fs::exists(dir, e) ? "is not a directory" : "not found");
    return false;
  }
  // The paths below it begin with the directory as given, without the slashes it may end in.
  std::string head = dir;
  while (head.size() > 1 && head.back() == '/') head.pop_back();
  if (head != "/") head += '/';
  std::vector<std::string> found, looked_like;
  std::string entering = dir;  // the directory the next step of the walk opens, for a failure to name
  fs::recursive_directory_iterator it(dir, e), end;
  for (; !e && it != end; it.increment(e)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    const bool directory = entry.is_directory(ignored);
    entering = dir;
    if (name.starts_with('.') || (directory && entry.is_symlink(ignored))) {
      if (directory) it.disable_recursion_pending();
      continue;
    }
    const std::string path = head + entry.path().lexically_relative(dir).string();
    if (directory)
      entering = path;
    else if (IsListName(name))
      found.push_back(path);
    else if (LooksLikeList(name))
      looked_like.push_back(path);
  }
  if (e) {
    error = entering + ": " + Reason(e);
    return false;
  }
  std::sort(found.begin(), found.end());
  std::sort(looked_like.begin(), looked_like.end());
  lists.insert(lists.end(), found.begin(), found.end());
  passed_over.insert(passed_over.end(), looked_like.begin(), looked_like.end());
  return true;
}

bool ClassLists(const std::vector<std::string>& named, const std::string& dir, std::vector<std::string>& lists,
                std::vector<std::string>& passed_over, std::string& error) {
  lists = named;
  passed_over.clear();
  if (!dir.empty()) {
    const size_t before = lists.size();
    if (!ListsBelow(dir, lists, passed_over, error)) return false;
    if (lists.size() == before) {
      error = dir + ": holds no list (no file whose name ends in .awl)";
      if (!passed_over.empty())
        error += "; passed over: " + passed_over.front() + (passed_over.size() > 1 ? " and more" : "");
      return false;
    }
  }
  std::unordered_map<std::string, const std::string*> seen;
  for (const std::string& list : lists) {
    const auto [at, fresh] = seen.emplace(WithoutDots(list), &list);
    if (fresh) continue;
    error = *at->second == list ? list + " is given twice" : *at->second + " and " + list + " are one list";
    return false;
  }
  return true;
}

}  // namespace cli
