/*
 * Checks that OrderedPipeline delivers results in input order with one thread or several, and that
 * Run passes a worker's exception on to its caller.
 */
#include "cli/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace torve {
namespace {

std::string ManyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
  return text;
}

// Each block's records as "line:text" pairs, delivered in order.
std::string RunOn(const std::string& text, int threads, int failAtLine = 0) {
  // The small sizes cut the text into many blocks, so several workers have a chance to finish out
  // of order.
  TextSource source(text, 7);
  RecordBlockReader reader(source, RecordStyle::kLines, 16);
  std::string delivered;
  OrderedPipeline<std::string> pipeline(
      threads,
      [&](RecordBlock& block, std::string& output) {
        output.clear();
        for (const RecordBlock::Record& record : block.records) {
          // Lines count from 1, so the default of 0 fails nowhere.
          if (record.line == failAtLine) throw std::runtime_error("failed");
          output += std::to_string(record.line) + ":" + std::string(block.Text(record)) + " ";
        }
      },
      [&](std::string& output) { delivered += output; });
  pipeline.Run(reader);
  return delivered;
}

TEST(OrderedPipelineTest, ThreadsKeepTheInputOrder) {
  const std::string text = ManyLines(5000);
  // The single-threaded run is the reference for the others.
  const std::string one = RunOn(text, 1);
  EXPECT_EQ(one.substr(0, 12), "1:1 2:2 3:3 ");
  for (const int threads : {2, 4, 7}) EXPECT_EQ(RunOn(text, threads), one) << threads;
}

TEST(OrderedPipelineTest, AFailureInAWorkerReachesTheCaller) {
  for (const int threads : {1, 4}) {
    EXPECT_THROW(RunOn(ManyLines(3000), threads, 2500), std::runtime_error) << threads;
  }
}

}  // namespace
}  // namespace torve
