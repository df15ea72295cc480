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

class FloatingPointError : public std::runtime_error {
public:
    // where: the computation that faulted, for the message.
    explicit FloatingPointError(const std::string& where)
        : std::runtime_error("floating-point fault in " + where) {}
};
