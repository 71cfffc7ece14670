#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/record_reader.h"

namespace torve {

// Reads the blocks of an input, has each processed (on worker threads when
// there are more than one) and hands the results on in the input's order.
// Memory is bounded by a ring of two slots per worker, whatever the input.
// Output is what process makes of a block; it is reused from block to block.
template <typename Output>
class OrderedPipeline {
 public:
  using Process = std::function<void(RecordBlock&, Output&)>;
  using Deliver = std::function<void(Output&)>;

  OrderedPipeline(int threads, Process process, Deliver deliver)
      : threads_(threads < 1 ? 1 : threads),
        process_(std::move(process)),
        deliver_(std::move(deliver)) {}

  // Source is a RecordBlockReader or anything with its Next. Raises what the
  // source, process or deliver raised, after the workers have stopped.
  template <typename Source>
  void Run(Source& reader) {
    if (threads_ == 1) {
      Slot slot;
      while (reader.Next(slot.block)) {
        process_(slot.block, slot.output);
        deliver_(slot.output);
      }
      return;
    }
    slots_ = std::vector<Slot>(static_cast<std::size_t>(threads_) * 2);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads_; ++i) workers.emplace_back([this] { Work(); });
    try {
      Feed(reader);
    } catch (...) {
      Stop();
      for (std::thread& worker : workers) worker.join();
      throw;
    }
    Stop();
    for (std::thread& worker : workers) worker.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  enum class SlotState { kFree, kRead, kProcessing, kProcessed };
  struct Slot {
    RecordBlock block;
    Output output;
    SlotState state = SlotState::kFree;
  };

  Slot& SlotOf(std::size_t sequence) { return slots_[sequence % slots_.size()]; }

  // Delivers every processed block that is next in order; with wait, until
  // the slot of sequence is free.
  void DeliverInOrder(std::unique_lock<std::mutex>& lock, std::size_t until) {
    while (delivered_ < until) {
      Slot& slot = SlotOf(delivered_);
      changed_.wait(lock, [&] { return slot.state == SlotState::kProcessed || failure_; });
      if (failure_) return;
      lock.unlock();
      deliver_(slot.output);
      lock.lock();
      slot.state = SlotState::kFree;
      ++delivered_;
    }
  }

  template <typename Source>
  void Feed(Source& reader) {
    std::size_t sequence = 0;
    for (;; ++sequence) {
      std::unique_lock<std::mutex> lock(mutex_);
      // The ring's slot for this block is free once the block before it in the ring is out.
      if (sequence >= slots_.size()) DeliverInOrder(lock, sequence - slots_.size() + 1);
      if (failure_) return;
      Slot& slot = SlotOf(sequence);
      lock.unlock();
      const bool more = reader.Next(slot.block);
      lock.lock();
      if (!more) break;
      slot.state = SlotState::kRead;
      read_ = sequence + 1;
      changed_.notify_all();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    DeliverInOrder(lock, read_);
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || failure_ || taken_ < read_; });
      if (failure_ || (stopping_ && taken_ >= read_)) return;
      Slot& slot = SlotOf(taken_++);
      slot.state = SlotState::kProcessing;
      lock.unlock();
      try {
        process_(slot.block, slot.output);
      } catch (...) {
        lock.lock();
        if (!failure_) failure_ = std::current_exception();
        changed_.notify_all();
        return;
      }
      lock.lock();
      slot.state = SlotState::kProcessed;
      changed_.notify_all();
    }
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }

  int threads_;
  Process process_;
  Deliver deliver_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t read_ = 0;       // blocks read so far
  std::size_t taken_ = 0;      // blocks a worker has taken
  std::size_t delivered_ = 0;  // blocks handed on
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace torve
