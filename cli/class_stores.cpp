/*
 * Makes a list's store on demand and frees it by a countdown of its jobs, both under one mutex.
 */
#include "cli/class_stores.h"

namespace cli {

size_t ClassStores::Add(const files::CheckedList& list, size_t jobs) {
  rows_.push_back({&list, jobs, nullptr});
  return rows_.size() - 1;
}

const syntax::AWL_STORE& ClassStores::Take(size_t row) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Row& r = rows_[row];
  if (!r.store) r.store = std::make_unique<syntax::AWL_STORE>(files::StoreOf(*r.list));
  return *r.store;
}

void ClassStores::Done(size_t row) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Row& r = rows_[row];
  // Tested before the decrement, since an unsigned 0 would wrap; from 2 jobs, the second call
  // frees the store.
  if (r.left > 0 && --r.left == 0) r.store.reset();
}

}  // namespace cli
