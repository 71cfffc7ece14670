#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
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

  // Source is a RecordBlockReader or anything with its Next. Whatever the
  // threads, the blocks delivered are those one thread delivers: when the
  // source or process fails, every block before the failing one is delivered
  // first, then what failed is raised (after the workers have stopped). A
  // failing deliver stops the run at once. When fewer threads can be started
  // than asked for, the blocks go to those that could (none: this thread).
  template <typename Source>
  void Run(Source& reader) {
    std::vector<std::thread> workers;
    if (threads_ > 1) workers = StartWorkers();
    if (workers.empty()) {
      Slot slot;
      while (reader.Next(slot.block)) {
        process_(slot.block, slot.output);
        deliver_(slot.output);
      }
      return;
    }
    std::exception_ptr failure;
    try {
      Feed(reader);
    } catch (...) {
      failure = std::current_exception();
    }
    Stop();
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
  }

 private:
  enum class SlotState { kFree, kRead, kProcessing, kProcessed, kFailed };
  struct Slot {
    RecordBlock block;
    Output output;
    SlotState state = SlotState::kFree;
    std::exception_ptr failure;
  };

  std::vector<std::thread> StartWorkers() {
    std::vector<std::thread> workers;
    for (int i = 0; i < threads_; ++i) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had (ulimit -u, memory)
      }
    }
    // The workers wait for a first block before they look at the slots.
    std::lock_guard<std::mutex> lock(mutex_);
    slots_ = std::vector<Slot>(std::max<std::size_t>(workers.size(), 1) * 2);
    return workers;
  }

  Slot& SlotOf(std::size_t sequence) { return slots_[sequence % slots_.size()]; }

  // Delivers the blocks before until in order, waiting for each to be
  // processed; raises the failure of the first that could not be.
  void DeliverInOrder(std::unique_lock<std::mutex>& lock, std::size_t until) {
    while (delivered_ < until) {
      Slot& slot = SlotOf(delivered_);
      changed_.wait(lock, [&] {
        return slot.state == SlotState::kProcessed || slot.state == SlotState::kFailed;
      });
      if (slot.state == SlotState::kFailed) std::rethrow_exception(slot.failure);
      lock.unlock();
      deliver_(slot.output);
      lock.lock();
      slot.state = SlotState::kFree;
      ++delivered_;
    }
  }

  template <typename Source>
  void Feed(Source& reader) {
    for (std::size_t sequence = 0;; ++sequence) {
      std::unique_lock<std::mutex> lock(mutex_);
      // After a failure nothing more is read: the blocks before it go out, then it.
      if (failed_) DeliverInOrder(lock, read_);
      // The ring's slot for this block is free once the block before it in the ring is out.
      if (sequence >= slots_.size()) DeliverInOrder(lock, sequence - slots_.size() + 1);
      Slot& slot = SlotOf(sequence);
      lock.unlock();
      bool more = false;
      try {
        more = reader.Next(slot.block);
      } catch (...) {
        lock.lock();
        DeliverInOrder(lock, read_);
        throw;
      }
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
      // Blocks are taken in order, so those before a failed one are all taken already.
      changed_.wait(lock, [&] { return stopping_ || failed_ || taken_ < read_; });
      if (stopping_ || failed_) return;
      Slot& slot = SlotOf(taken_++);
      slot.state = SlotState::kProcessing;
      lock.unlock();
      SlotState done = SlotState::kProcessed;
      try {
        process_(slot.block, slot.output);
      } catch (...) {
        slot.failure = std::current_exception();
        done = SlotState::kFailed;
      }
      lock.lock();
      slot.state = done;
      if (done == SlotState::kFailed) failed_ = true;
      changed_.notify_all();
    }
  }

  // After Feed every block read is delivered (or the run has failed): the
  // workers have nothing left to do.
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
  bool failed_ = false;  // a block's process has failed
};

}  // namespace torve
