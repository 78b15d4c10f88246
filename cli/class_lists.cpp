#include "cli/class_lists.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "base/number.h"
#include "base/paths.h"
#include "base/shown_text.h"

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

// The files with a list's name below the hidden directory `hidden` (`shown` as the command names it), in
// its directories too, whatever their names. What cannot be read in it is passed over: a hidden directory
// is no part of the class.
void HiddenListsBelow(const fs::path& hidden, const std::string& shown, std::vector<PassedOver>& out) {
  std::error_code e;
  for (fs::recursive_directory_iterator it(hidden, e), end; !e && it != end; it.increment(e)) {
    std::error_code ignored;
    if (!it->is_directory(ignored) && IsListName(it->path().filename().string()))
      out.push_back({base::Below(shown, it->path().lexically_relative(hidden).string()), PassedOver::Why::kHidden});
  }
}

}  // namespace

bool IsListName(std::string_view name) {
  return name.size() > kExtension.size() && SameInAnyCase(name.substr(name.size() - kExtension.size()), kExtension);
}

bool ListsBelow(const std::string& dir, std::vector<std::string>& lists, std::vector<PassedOver>& passed_over,
                std::string& error) {
  std::error_code e;
  if (!fs::is_directory(dir, e)) {
    error = dir + ": " + (e ? Reason(e) : fs::exists(dir, e) ? "is not a directory" : "not found");
    return false;
  }
  std::vector<std::string> found;
  std::vector<PassedOver> over;
  std::string entering = dir;  // the directory the next step of the walk opens, for a failure to name
  fs::recursive_directory_iterator it(dir, e), end;
  for (; !e && it != end; it.increment(e)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    const bool directory = entry.is_directory(ignored);
    const bool link = entry.is_symlink(ignored);
    // The paths below it begin with the directory as given, without the slashes it may end in.
    const std::string path = base::Below(dir, entry.path().lexically_relative(dir).string());
    entering = dir;
    if (name.starts_with('.') || (directory && link)) {
      if (!directory) {
        if (IsListName(name)) over.push_back({path, PassedOver::Why::kHidden});
        continue;
      }
      it.disable_recursion_pending();
      // A hidden directory is walked on its own, so that what it holds is named without taking the
      // class down with it; a link leads elsewhere, and is no part of the class at all.
      if (!link) HiddenListsBelow(entry.path(), path, over);
      continue;
    }
    if (directory)
      entering = path;
    else if (IsListName(name))
      found.push_back(path);
    else if (LooksLikeList(name))
      over.push_back({path, PassedOver::Why::kNotListName});
  }
  if (e) {
    error = entering + ": " + Reason(e);
    return false;
  }
  std::sort(found.begin(), found.end());
  std::sort(over.begin(), over.end(), [](const PassedOver& a, const PassedOver& b) { return a.path < b.path; });
  lists.insert(lists.end(), found.begin(), found.end());
  passed_over.insert(passed_over.end(), over.begin(), over.end());
  return true;
}

bool ClassLists(const std::vector<std::string>& named, const std::string& dir, std::vector<std::string>& lists,
                std::vector<PassedOver>& passed_over, std::string& error) {
  lists = named;
  passed_over.clear();
  if (!dir.empty()) {
    const size_t before = lists.size();
    if (!ListsBelow(dir, lists, passed_over, error)) return false;
    if (lists.size() == before) {
      const auto hidden = [](const PassedOver& p) { return p.why == PassedOver::Why::kHidden; };
      const bool any_hidden = std::any_of(passed_over.begin(), passed_over.end(), hidden);
      error = dir + ": holds no list (no file whose name ends in .awl" + (any_hidden ? " that is not hidden" : "") + ")";
      if (!passed_over.empty()) {
        const PassedOver& first = passed_over.front();
        error += "; passed over: " + first.path + (hidden(first) ? " (hidden)" : "") +
                 (passed_over.size() > 1 ? " and more" : "");
      }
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

std::string PassedOverText(const std::vector<PassedOver>& passed_over) {
  constexpr struct {
    PassedOver::Why why;
    const char* one;   // why, of one file
    const char* many;  // of several
  } kWhy[] = {
      {PassedOver::Why::kNotListName, ", whose name does not end in .awl", ", whose names do not end in .awl"},
      {PassedOver::Why::kHidden, " as hidden", " as hidden"},
  };
  std::string text;
  for (const auto& w : kWhy) {
    size_t count = 0;
    std::string names;
    for (const PassedOver& p : passed_over)
      if (p.why == w.why) names += (count++ == 0 ? "" : ", ") + base::Printable(p.path, true);
    if (count == 0) continue;
    text += "; " + base::Counted(static_cast<int64_t>(count), "file") + " passed over" + (count == 1 ? w.one : w.many) +
            ": " + names;
  }
  return text;
}

}  // namespace cli
