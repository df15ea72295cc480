// Puts the whole process (C library and C++ streams) into a locale with a
// decimal comma for one test, and back into "C" afterwards. scripts/setup
// generates de_DE.UTF-8; a test on a machine without any such locale skips
// instead of passing without having switched:
//
//   test::CommaLocale comma;
//   if (!comma.active()) GTEST_SKIP() << test::CommaLocale::kMissing;
#pragma once

#include <clocale>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

namespace test {

class CommaLocale {
 public:
  static constexpr const char* kMissing =
      "no locale with a decimal comma on this machine (scripts/setup generates de_DE.UTF-8)";

  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
      try {
        // A named global locale also sets the C library's locale.
        previous_ = std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        continue;
      }
      if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        name_ = name;
        return;
      }
      Restore();
    }
  }
  ~CommaLocale() {
    if (active()) Restore();
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  void Restore() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, "C");
  }

  std::locale previous_ = std::locale::classic();
  std::string name_;
};

}  // namespace test
