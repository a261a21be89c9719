#pragma once
// The progress store in memory: the default of a world, the store of tests, and the fallback when
// the data folder cannot be used. Nothing outlives the process.

#include "platform/store/store.h"

namespace aloft {

class MemoryStore final : public Store {
 public:
  MemoryStore() = default;
  // Starts with the given values (the saved progress of a store that cannot be written), and
  // says why nothing is kept.
  MemoryStore(StoreEntries initial, ProgressKeeping why) {
    table() = std::move(initial);
    setKeeping(why);
  }

  void flush() override { ++flushes_; }
  bool persistent() const override { return false; }

  // How many times flush() was called (tests of the callers that must flush).
  int flushes() const { return flushes_; }

 protected:
  void saved(std::string_view, const StoreValue&) override {}
  void erased() override {}

 private:
  int flushes_ = 0;
};

}  // namespace aloft
