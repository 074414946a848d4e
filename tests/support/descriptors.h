#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

/// Takes every descriptor that the process has left, and gives them back.
class DescriptorsTaken {
 public:
  DescriptorsTaken() {
    getrlimit(RLIMIT_NOFILE, &limit_);
    // A handful past the highest one in use, so that taking the rest is quick.
    const int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(first, 0);
    taken_.push_back(first);
    rlimit lowered = limit_;
    lowered.rlim_cur = std::min<rlim_t>(limit_.rlim_cur, static_cast<rlim_t>(first) + 64);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    TakeTheRest();
    TakeWhatIsGivenBack();
  }
  ~DescriptorsTaken() {
    for (const int taken : taken_) close(taken);
    setrlimit(RLIMIT_NOFILE, &limit_);
  }
  DescriptorsTaken(const DescriptorsTaken&) = delete;
  DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

  /// Those that other threads let go of meanwhile.
  void TakeWhatIsGivenBack() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TakeTheRest();
  }

 private:
  void TakeTheRest() {
    for (int taken = dup(taken_.front()); taken >= 0; taken = dup(taken_.front())) taken_.push_back(taken);
    EXPECT_EQ(errno, EMFILE);
  }

  rlimit limit_{};
  std::vector<int> taken_;
};

}  // namespace test_support
