/*
 * Tests OrderedWork, which runs a list of jobs on a given number of threads and hands each result
 * out by its list index through Take. The three tests check three things. Results come back in
 * list order whatever order the jobs finish in. A job's exception is rethrown by Take for that
 * index only. Once the object is gone, no further job starts.
 */
#include "vantrel/gallery/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantrel::gallery {
namespace {

using namespace std::chrono_literals;

TEST(OrderedWork, ResultsComeInListOrderWhateverOrderTheyFinishIn) {
  // The same checks run with 0, 1 and 4 threads, so the order and run-once rules must hold for
  // each of these counts.
  for (unsigned threads : {0u, 1u, 4u}) {
    constexpr int kJobs = 24;
    std::atomic<int> runs{0};
    std::vector<std::function<int()>> jobs;
    for (int i = 0; i < kJobs; ++i)
      jobs.push_back([i, &runs] {
        // Early jobs are the slow ones, so later ones finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds((kJobs - i) % 5));
        // Counts the runs, so that the final check can prove each job ran exactly once.
        ++runs;
        return i * i;
      });
    OrderedWork<int> work(std::move(jobs), threads);
    // Job 3 sleeps (24 - 3) % 5 = 1 ms and job 4 sleeps 0 ms, so job 4 may finish first, yet
    // Take(3) must still give 9.
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(work.Take(i), i * i) << threads;
    EXPECT_EQ(runs.load(), kJobs) << "each job runs once, threads " << threads;
  }
}

TEST(OrderedWork, AJobsExceptionReachesWhoTakesItsResult) {
  std::vector<std::function<std::string()>> jobs{
      [] { return std::string("a"); },
      []() -> std::string { throw std::runtime_error("cannot decode b"); },
      [] { return std::string("c"); },
  };
  OrderedWork<std::string> work(std::move(jobs), 3);
  EXPECT_EQ(work.Take(0), "a");
  try {
    // Take(1) must rethrow the job's own runtime_error with its text; Take(2) afterwards shows
    // that one failure does not block the later results.
    work.Take(1);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cannot decode b");
  }
  EXPECT_EQ(work.Take(2), "c");
}

TEST(OrderedWork, LeftEarlyItWaitsForRunningJobsAndSkipsTheRest) {
  std::atomic<int> started{0};
  {
    std::vector<std::function<int()>> jobs;
    for (int i = 0; i < 100; ++i)
      jobs.push_back([&started] {
        ++started;
        std::this_thread::sleep_for(5ms);
        return 0;
      });
    OrderedWork<int> work(std::move(jobs), 2);
    // Only the first result is taken, and the scope then ends while most of the 100 jobs have not
    // started.
    work.Take(0);
  }
  const int after = started.load();
  // With 2 threads and 5 ms a job, fewer than 100 can have started by the time the object is
  // destroyed.
  EXPECT_LT(after, 100);
  // Waiting 20 ms and finding the count unchanged shows that no job started after destruction.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(started.load(), after) << "nothing runs once the work is gone";
}

}  // namespace
}  // namespace vantrel::gallery
