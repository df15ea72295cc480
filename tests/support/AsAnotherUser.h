// While it lives, this thread opens and makes files with the rights of the
// user "nobody", as a user opens another's file. Root reads a file of mode
// 000 anyway; anyone else already lacks the rights.
#pragma once

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/types.h>

namespace test {

class AsAnotherUser {
 public:
  explicit AsAnotherUser(bool on) : on_(on && ::geteuid() == 0) {
    if (!on_) return;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    EXPECT_EQ(::setfsuid(kNobody), int(kNobody));  // tells the id in force
  }
  ~AsAnotherUser() {
    if (!on_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

  static constexpr uid_t kNobody = 65534;

 private:
  bool on_;
};

}  // namespace test
