#include "vantrel/gallery/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vantrel::gallery {
namespace {

using namespace std::chrono_literals;

TEST(OrderedWork, ResultsComeInListOrderWhateverOrderTheyFinishIn) {
  for (unsigned threads : {0u, 1u, 4u}) {
    constexpr int kJobs = 24;
    std::atomic<int> runs{0};
    std::vector<std::function<int()>> jobs;
    for (int i = 0; i < kJobs; ++i)
      jobs.push_back([i, &runs] {
        // Early jobs are the slow ones, so later ones finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds((kJobs - i) % 5));
        ++runs;
        return i * i;
      });
    OrderedWork<int> work(std::move(jobs), threads);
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
    work.Take(0);
  }
  const int after = started.load();
  EXPECT_LT(after, 100);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(started.load(), after) << "nothing runs once the work is gone";
}

// The address space this process has mapped now, in bytes.
rlim_t MappedBytes() {
  unsigned long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// The stack size of a new thread.
rlim_t ThreadStackBytes() {
  pthread_attr_t attr;
  std::size_t size = 8u << 20;
  if (::pthread_getattr_default_np(&attr) == 0) {
    ::pthread_attr_getstacksize(&attr, &size);
    ::pthread_attr_destroy(&attr);
  }
  return size;
}

// In a child process: the jobs' sum with only `room` bytes of address space left.
[[noreturn]] void SumWithRoomOf(rlim_t room) {
  std::vector<std::function<int()>> jobs;
  for (int i = 0; i < 8; ++i) jobs.push_back([i] { return i + 1; });
  rlimit limit{};
  limit.rlim_cur = MappedBytes() + room;
  limit.rlim_max = RLIM_INFINITY;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  int sum = 0;
  {
    OrderedWork<int> work(std::move(jobs), 4);
    for (int i = 0; i < 8; ++i) sum += work.Take(i);
  }
  std::_Exit(sum == 36 ? 0 : 2);
}

// A system that has fewer threads to give than asked, or none: the jobs still run, on the
// threads it gave or on the caller's, instead of the program ending.
TEST(OrderedWorkDeathTest, WithFewerThreadsThanAskedTheWorkIsStillDone) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's run time needs address space beyond the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer's run time needs address space beyond the limit";
#endif
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    rlim_t room;
  } cases[] = {
      {"no thread", rlim_t{1} << 20},
      {"one thread of the four", ThreadStackBytes() + (rlim_t{4} << 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(SumWithRoomOf(c.room), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace vantrel::gallery
