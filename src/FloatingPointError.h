#pragma once

// Floating-point faults. The processor does not trap here: a model phase
// clears the sticky fault flags, does its arithmetic and tests the flags
// once, which costs next to nothing on the normal path. A fault outside a
// guarded model equation leaves the run as a FloatingPointError.

#include <cfenv>
#include <stdexcept>
#include <string>

namespace fpe {

// Division by zero, overflow and invalid operation; underflow and inexact
// results are no faults.
inline constexpr int kFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

inline void Clear() { std::feclearexcept(kFaults); }
inline bool Raised() { return std::fetestexcept(kFaults) != 0; }

}  // namespace fpe

// The phase that throws it knows the day, the run adds the reach, so that
// the user can find the value to fix.
class FloatingPointError : public std::runtime_error {
 public:
  // where: the computation that faulted; day: 1-based, 0 before the first day.
  explicit FloatingPointError(const std::string& where, int day = 0)
      : std::runtime_error(where), where(where), day(day) {
    Compose();
  }

  void SetDay(int d) {
    day = d;
    Compose();
  }
  void SetReach(const std::string& id) {
    reach = id;
    Compose();
  }
  const char* what() const noexcept override { return text.c_str(); }

  std::string where;
  std::string reach;  // empty until the run names it
  int day = 0;

 private:
  void Compose() {
    text = "floating-point fault in " + where;
    if (!reach.empty()) text += " of reach " + reach;
    if (day > 0) text += " on day " + std::to_string(day);
  }
  std::string text;
};
