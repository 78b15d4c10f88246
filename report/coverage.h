#pragma once
// The coverage of the lists a command ran, for --coverage: for every line of every list how often it ran,
// whether the states it shows were seen both 0 and 1, and for every cell the list writes whether the list
// ever changed it. Written as an lcov tracefile, which genhtml renders, and summed up in one line a list.
//
// What a line can show:
//   - its operand's state, when the step scans one: "U", "UN", "O", "ON" and "L" on an input, output,
//     marker, timer, counter or clock field. The operand of "=", "S", "R", the timer starts, "ZV" and "ZR"
//     is written or acted on, not scanned; a constant, "DD", "IA" to "IF", "JX" and "JY" scan nothing.
//   - its result, on every line whose result can come out either way: every operation but an opening
//     bracket (a new level starts true) and a block end; a "BEB" shows instead whether it ended the pass
//     (1) or not (0). A block end on line 1 never ends a pass, so it shows neither.
//
// In the tracefile each list is one record (SF: its path as the command names it). DA is a line's count;
// BRDA block 0 holds the operand's two states (branch 0 scanned 0, branch 1 scanned 1) and block 1 the
// result's two, each counted; a line that never ran has "-" for them. Each cell the list writes is a
// function record (FN at the first line that writes it, named as the user names it, "A0.1"), counted in
// FNDA by the writes that changed it: 0 is a cell the list never changed.
//
// A test's coverage is its run's tally (engine/tally.h), a value of its own, so that tests may run on any
// thread; Add sums tallies into the records, and the counts come out the same in whatever order. The
// records follow the order their lists first came, which a command keeps by adding its tests in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tally.h"
#include "syntax/store.h"

namespace report {

class Coverage {
 public:
  // Adds the tally of a run of `list` to its record, made from `store` when it is the list's first run.
  // Names that differ only by "." and repeated "/" are one list.
  void Add(std::string_view list, const syntax::AWL_STORE& store, const engine::LineTally& tally);

  // The lcov tracefile: one record a list, in the order their lists first came.
  std::string Tracefile() const;
  // A line a list, in the same order: "latch.awl: 5 of 5 lines run, 7 of 10 states seen; A0.1 never changed".
  std::vector<std::string> Summary() const;

 private:
  enum class Result : uint8_t {
    kNone,      // the same every time
    kShown,     // the step's result
    kBlockEnd,  // a "BEB": whether it ended the pass
  };
  struct Line {
    bool scans = false;
    Result result = Result::kNone;
    int cell = -1;  // the flat index of the cell it writes, or -1
    engine::LineCounts counts;
  };
  struct Cell {
    int index;
    int first_line;  // the first line that writes it
    std::string name;
  };
  struct Record {
    std::string path;
    std::vector<Line> lines;  // by line number; entry 0 is unused
    std::vector<Cell> cells;  // in the order of the lines that first write them
  };
  // The states and cells of every line of a store, without counts.
  static Record RecordOf(std::string path, const syntax::AWL_STORE& store);
  // How often the list changed the cell, over every line that writes it.
  static int64_t Changes(const Record& record, const Cell& cell);
  // The two branches a line shows of its operand (block 0) and of its result (block 1), as counted; empty
  // blocks for what it does not show.
  struct Branches {
    bool shown[2];
    int64_t taken[2][2];
  };
  static Branches BranchesOf(const Line& line);
  // The steps that ran the line.
  static int64_t Runs(const Line& line) { return line.counts.executed + line.counts.block_ends; }
  struct Totals {
    int64_t lines = 0, lines_run = 0;
    int64_t states = 0, seen = 0;
    int64_t cells_changed = 0;
  };
  static Totals TotalsOf(const Record& record);

  std::vector<Record> records_;
};

}  // namespace report
