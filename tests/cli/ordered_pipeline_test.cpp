#include "cli/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace torve {
namespace {

std::string ManyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
  return text;
}

// Each block's records as "line:text" pairs, delivered in order.
// A source that fails once it has handed out failAt bytes.
class FailingSource : public TextSource {
 public:
  FailingSource(std::string_view text, std::size_t failAt) : TextSource(text, 7), left_(failAt) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (left_ == 0) throw InputError("read failed");
    const std::size_t count = TextSource::Read(buffer, std::min(size, left_));
    left_ -= count;
    return count;
  }

 private:
  std::size_t left_;
};

// What was delivered before the run failed, with the failure.
std::string RunOn(const std::string& text, int threads, int failAtLine = 0,
                  std::size_t failAtByte = SIZE_MAX) {
  FailingSource source(text, failAtByte);
  RecordBlockReader reader(source, RecordStyle::kLines, 16);
  std::string delivered;
  OrderedPipeline<std::string> pipeline(
      threads,
      [&](RecordBlock& block, std::string& output) {
        output.clear();
        for (const RecordBlock::Record& record : block.records) {
          if (record.line == failAtLine) throw std::runtime_error("failed");
          output += std::to_string(record.line) + ":" + std::string(block.Text(record)) + " ";
        }
      },
      [&](std::string& output) { delivered += output; });
  try {
    pipeline.Run(reader);
  } catch (const std::exception& error) {
    delivered += std::string("failed: ") + error.what();
  }
  return delivered;
}

TEST(OrderedPipelineTest, ThreadsKeepTheInputOrder) {
  const std::string text = ManyLines(5000);
  // The single-threaded run is the reference for the others.
  const std::string one = RunOn(text, 1);
  EXPECT_EQ(one.substr(0, 12), "1:1 2:2 3:3 ");
  for (const int threads : {2, 4, 7}) EXPECT_EQ(RunOn(text, threads), one) << threads;
}

// A failing process or source: every block before the failing one is
// delivered, as one thread delivers them, then the failure is raised.
TEST(OrderedPipelineTest, AFailureInAWorkerReachesTheCaller) {
  for (const int threads : {1, 4}) {
    const std::string delivered = RunOn(ManyLines(3000), threads, 2500);
    EXPECT_TRUE(delivered.ends_with("failed: failed")) << threads;
  }
}

TEST(OrderedPipelineTest, WhatOneThreadDeliversBeforeAFailureEveryThreadDelivers) {
  const std::string text = ManyLines(5000);
  for (const auto& [line, byte] : std::vector<std::pair<int, std::size_t>>{
           {2500, SIZE_MAX}, {3, SIZE_MAX}, {0, 10000}, {0, 1}, {4000, 10000}}) {
    const std::string one = RunOn(text, 1, line, byte);
    EXPECT_TRUE(one.ends_with("failed: failed") || one.ends_with("failed: read failed")) << one;
    for (const int threads : {2, 4, 7}) {
      EXPECT_EQ(RunOn(text, threads, line, byte), one) << threads << " at " << line << " " << byte;
    }
  }
}

// A deliver that fails ends the run at once.
TEST(OrderedPipelineTest, AFailingDeliverStopsTheRun) {
  const std::string text = ManyLines(100000);
  for (const int threads : {1, 4}) {
    TextSource source(text, 4096);
    RecordBlockReader reader(source, RecordStyle::kLines, 4096);
    int processed = 0;
    std::mutex counting;
    OrderedPipeline<int> pipeline(
        threads,
        [&](RecordBlock&, int&) {
          std::lock_guard<std::mutex> lock(counting);
          ++processed;
        },
        [&](int&) { throw std::runtime_error("full"); });
    EXPECT_THROW(pipeline.Run(reader), std::runtime_error);
    // The input holds about 140 blocks; a ring of them at most is processed.
    EXPECT_LE(processed, threads * 2 + 1) << threads;
  }
}

}  // namespace
}  // namespace torve
