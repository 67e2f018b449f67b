#pragma once
// Runs a list of jobs on worker threads and hands their results out in the
// list's order: the caller takes result i when it gets to it, waiting only
// when that job has not finished yet, while the workers go on with the next.
// A job that throws hands its exception to the one who takes its result.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::gallery {

template <typename T>
class OrderedWork {
 public:
  // With fewer than two threads, or a single job, every job runs in Take on
  // the caller's thread.
  OrderedWork(std::vector<std::function<T()>> jobs, unsigned threads)
      : jobs_(std::move(jobs)), slots_(jobs_.size()) {
    const std::size_t workers = std::min<std::size_t>(threads, jobs_.size());
    if (workers < 2) return;
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;
  // Jobs not started yet are skipped; running ones are waited for.
  ~OrderedWork() {
    next_.store(jobs_.size());
    for (std::thread& t : workers_) t.join();
  }

  std::size_t Count() const { return jobs_.size(); }

  // The result of job i (once per job), or what it threw.
  T Take(std::size_t i) {
    if (i >= slots_.size()) throw std::out_of_range("OrderedWork::Take");
    Slot& slot = slots_[i];
    if (workers_.empty()) {
      if (!slot.finished) Run(i);
    } else {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return slot.finished; });
    }
    if (slot.error) std::rethrow_exception(std::exchange(slot.error, nullptr));
    if (!slot.result) throw std::logic_error("OrderedWork::Take: result taken twice");
    T result = std::move(*slot.result);
    slot.result.reset();
    return result;
  }

 private:
  struct Slot {
    std::optional<T> result;
    std::exception_ptr error;
    bool finished = false;
  };

  void Run(std::size_t i) {
    std::optional<T> result;
    std::exception_ptr error;
    try {
      result.emplace(jobs_[i]());
    } catch (...) {
      error = std::current_exception();
    }
    jobs_[i] = nullptr;  // what the job captured goes with it
    std::lock_guard lock(mutex_);
    slots_[i].result = std::move(result);
    slots_[i].error = error;
    slots_[i].finished = true;
  }

  void Work() {
    for (;;) {
      const std::size_t i = next_.fetch_add(1);
      if (i >= jobs_.size()) return;
      Run(i);
      done_.notify_all();
    }
  }

  std::vector<std::function<T()>> jobs_;
  std::vector<Slot> slots_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
};

}  // namespace vantrel::gallery
