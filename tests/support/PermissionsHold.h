// File permissions that hold for one scope even when the tests run as root:
// the thread gives up the power to override them and takes it back.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

class PermissionsHold {
 public:
  // With `notOwner`, also the power to act as the owner of any file: where
  // the system protects hard links, another user's file can then not be
  // linked to, as on a file system without links.
  explicit PermissionsHold(bool notOwner = false) {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (notOwner) dropped[0].effective &= ~(1u << CAP_FOWNER);
    held_ = syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~PermissionsHold() {
    if (held_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool held_ = false;
};

}  // namespace test
