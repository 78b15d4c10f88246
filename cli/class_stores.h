#pragma once
// The program stores of a class's lists while their tests run: each made from the list's check when the
// first of its tests begins, and freed once the last of its results is printed, so that a class of a
// hundred thousand lists holds the stores of the lists under way and no more (a store is some 6 KB,
// however short the list). Any thread may take a store; the printer says when a result is done with.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "files/list_check.h"
#include "syntax/store.h"

namespace cli {

class ClassStores {
 public:
  // A list of the class, usable, against which `jobs` tests run; its number, from 0.
  size_t Add(const files::CheckedList& list, size_t jobs);
  // The list's store, made on the first call; it stays until its jobs are done.
  const syntax::AWL_STORE& Take(size_t row);
  // One of the row's jobs is done with its store; after the last the store is freed.
  void Done(size_t row);

 private:
  struct Row {
    const files::CheckedList* list;
    size_t left;
    std::unique_ptr<syntax::AWL_STORE> store;
  };
  std::mutex mutex_;
  std::deque<Row> rows_;  // a row stays where it is as others are added
};

}  // namespace cli
