/*
 * Sums the tallies of many runs into one record per list, then turns the records into an lcov
 * tracefile or a summary. Add finds a list's record by its normalized path, or has RecordOf work
 * out from the compiled list what its lines can show, and adds the run's counts line by line. The
 * records hold raw counts only: Tracefile and Summary derive states, changes and totals from them
 * through BranchesOf, Changes and TotalsOf at each call, so both agree and more runs can be added
 * in between.
 */
#include "report/coverage.h"

#include <algorithm>

#include "base/paths.h"
#include "base/shown_text.h"
#include "engine/compiled.h"
#include "engine/memory.h"

namespace report {

using base::Printable, base::WithoutDots;

namespace {

using engine::Action;
using engine::Addressing;

// The step scans an operand with a state of its own, and shows it, for every operation but those that
// write or act on their operand.
bool Scans(const engine::Instruction& in) {
  // The defaults of the two switches point opposite ways: an addressing not named here scans
  // nothing, while an action not named below counts as scanning, so a new action that writes its
  // operand has to be listed there.
  switch (in.addressing()) {
    case Addressing::kCell:
    case Addressing::kTimer:
    case Addressing::kCounter:
    case Addressing::kClock: break;
    default: return false;
  }
  switch (in.action()) {
    case Action::kAssign:
    case Action::kSet:
    case Action::kReset:
    case Action::kCountUp:
    case Action::kCountDown:
    case Action::kCountNone:
    case Action::kBlockEnd:
    case Action::kEnd: return false;
    default: return true;
  }
}

int CellWritten(const engine::Instruction& in) {
  const Action a = in.action();
  const bool writes = a == Action::kAssign || a == Action::kSet || a == Action::kReset;
  // A set or reset whose operand is not a cell gives -1 too, and so makes no function record.
  return writes && in.addressing() == Addressing::kCell ? in.index : -1;
}

// A tracefile is read line by line: a line break in a name would end its line.
std::string OnOneLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += "\\x0a";
    else if (c == '\r')
      out += "\\x0d";
    else
      out += c;
  }
  return out;
}

std::string Number(int64_t n) { return std::to_string(n); }

// "1 of 1 line", "7 of 10 states".
std::string OfAll(int64_t part, int64_t all, std::string_view noun) {
  // The total decides the plural, not the part: "0 of 1 line", but "1 of 10 lines".
  return Number(part) + " of " + Number(all) + " " + std::string(noun) + (all == 1 ? "" : "s");
}

}  // namespace

Coverage::Record Coverage::RecordOf(std::string path, const syntax::AWL_STORE& store) {
  const engine::CompiledList compiled(store);
  Record record;
  record.path = std::move(path);
  // One entry more than there are lines, so that line n is at index n. Entry 0 keeps its defaults,
  // with cell -1 and no counts.
  record.lines.resize(compiled.count() + 1);
  for (int n = 1; n <= compiled.count(); ++n) {
    const engine::Instruction& in = compiled.at(n);
    Line& line = record.lines[n];
    line.scans = Scans(in);
    switch (in.action()) {
      case Action::kOpen:
      case Action::kBlockEnd:
      case Action::kPlain:
      case Action::kEnd: line.result = Result::kNone; break;
      case Action::kConditionalBlockEnd: line.result = Result::kBlockEnd; break;
      default: line.result = Result::kShown; break;
    }
    line.cell = CellWritten(in);
    const bool known = std::any_of(record.cells.begin(), record.cells.end(),
                                   [&](const Cell& c) { return c.index == line.cell; });
    // Lines are visited in ascending order, so the n stored for a new cell is the first line that
    // writes it; later writers of the same index add nothing.
    if (line.cell >= 0 && !known) {
      record.cells.push_back({line.cell, n,
                              std::string(1, engine::AreaOf(line.cell)) + Number(in.segment) + "." + Number(in.bit)});
    }
  }
  return record;
}

void Coverage::Add(std::string_view list, const syntax::AWL_STORE& store, const engine::LineTally& tally) {
  std::string path = WithoutDots(list);
  auto record = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.path == path; });
  if (record == records_.end()) {
    records_.push_back(RecordOf(std::move(path), store));
    // push_back may move the records and invalidate the iterator, so it is taken anew.
    record = records_.end() - 1;
  }
  // The store is read for a list's first run only. Later tallies are added by line number, so they
  // must have an entry for each line of that first store.
  for (size_t n = 1; n < record->lines.size(); ++n) record->lines[n].counts += tally.at[n];
}

int64_t Coverage::Changes(const Record& record, const Cell& cell) {
  int64_t changes = 0;
  for (const Line& line : record.lines)
    if (line.cell == cell.index) changes += line.counts.changes;
  return changes;
}

Coverage::Branches Coverage::BranchesOf(const Line& line) {
  const engine::LineCounts& c = line.counts;
  Branches b{};
  b.shown[0] = line.scans;
  // Filled in even when the block is not shown, so callers must check `shown` first. With 5
  // executed and 3 scanned, the branches are 2 and 3.
  b.taken[0][0] = c.executed - c.scanned;
  b.taken[0][1] = c.scanned;
  b.shown[1] = line.result != Result::kNone;
  if (line.result == Result::kBlockEnd) {
    // `executed` leaves out the steps that ended the pass, which is why nothing is subtracted here
    // and Runs adds the two: 4 and 1 make 5 runs.
    b.taken[1][0] = c.executed;  // it ran without ending the pass
    b.taken[1][1] = c.block_ends;
  } else {
    b.taken[1][0] = c.executed - c.results;
    b.taken[1][1] = c.results;
  }
  return b;
}

Coverage::Totals Coverage::TotalsOf(const Record& record) {
  Totals t;
  t.lines = static_cast<int64_t>(record.lines.size()) - 1;
  for (size_t n = 1; n < record.lines.size(); ++n) {
    const Line& line = record.lines[n];
    t.lines_run += Runs(line) > 0;
    const Branches b = BranchesOf(line);
    for (int block = 0; block < 2; ++block) {
      if (!b.shown[block]) continue;
      // A shown block counts two states even if its line never ran, so unreached lines lower the
      // share seen.
      t.states += 2;
      t.seen += (b.taken[block][0] > 0) + (b.taken[block][1] > 0);
    }
  }
  for (const Cell& cell : record.cells)
    if (Changes(record, cell) > 0) ++t.cells_changed;
  return t;
}

std::string Coverage::Tracefile() const {
  std::string out;
  for (const Record& r : records_) {
    const Totals t = TotalsOf(r);
    out += "TN:\nSF:" + OnOneLine(r.path) + "\n";
    for (const Cell& cell : r.cells) out += "FN:" + Number(cell.first_line) + "," + cell.name + "\n";
    for (const Cell& cell : r.cells) out += "FNDA:" + Number(Changes(r, cell)) + "," + cell.name + "\n";
    out += "FNF:" + Number(static_cast<int64_t>(r.cells.size())) + "\nFNH:" + Number(t.cells_changed) + "\n";
    for (size_t n = 1; n < r.lines.size(); ++n) {
      const Branches b = BranchesOf(r.lines[n]);
      const bool ran = Runs(r.lines[n]) > 0;
      for (int block = 0; block < 2; ++block) {
        // A block that is not shown writes no BRDA, just as TotalsOf skips it, which keeps BRF
        // equal to the number of BRDA lines.
        for (int branch = 0; b.shown[block] && branch < 2; ++branch) {
          out += "BRDA:" + Number(static_cast<int64_t>(n)) + "," + Number(block) + "," + Number(branch) + "," +
                 (ran ? Number(b.taken[block][branch]) : "-") + "\n";
        }
      }
    }
    out += "BRF:" + Number(t.states) + "\nBRH:" + Number(t.seen) + "\n";
    for (size_t n = 1; n < r.lines.size(); ++n)
      out += "DA:" + Number(static_cast<int64_t>(n)) + "," + Number(Runs(r.lines[n])) + "\n";
    out += "LF:" + Number(t.lines) + "\nLH:" + Number(t.lines_run) + "\nend_of_record\n";
  }
  return out;
}

std::vector<std::string> Coverage::Summary() const {
  std::vector<std::string> summary;
  for (const Record& r : records_) {
    const Totals t = TotalsOf(r);
    std::string line = Printable(r.path, true) + ": " + OfAll(t.lines_run, t.lines, "line") + " run, " +
                       OfAll(t.seen, t.states, "state") + " seen";
    std::string never;
    // Stays empty when every written cell changed, or none is written, and the summary line then
    // ends after the states.
    for (const Cell& cell : r.cells)
      if (Changes(r, cell) == 0) never += (never.empty() ? "" : ", ") + cell.name;
    if (!never.empty()) line += "; " + never + " never changed";
    summary.push_back(std::move(line));
  }
  return summary;
}

}  // namespace report
