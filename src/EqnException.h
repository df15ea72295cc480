#pragma once

#include <array>
#include <string>

// A model equation that met a floating-point fault (division by zero,
// overflow, invalid operation). Thrown by value, caught by reference; the
// phase that catches it sets the 1-based day, the run the reach, and each
// rethrows it.
class EqnException {
 public:
  static constexpr int kOperandCount = 5;
  static constexpr double kUnused = -999.0;  // operand the equation does not fill

  EqnException() { operands.fill(kUnused); }
  EqnException(int code, std::string phase, std::string equation, double op0, double op1, double op2)
      : code(code), phase(std::move(phase)), equation(std::move(equation)) {
    operands = {op0, op1, op2, kUnused, kUnused};
  }

  int code = 0;
  int timestep = 0;  // 1-based day, set by the phase; 0 when thrown
  int count = 1;
  std::array<double, kOperandCount> operands{};
  std::string phase;
  std::string equation;
  std::string reach;  // id; empty until the run names it

  // "Equation 212 (reach volume) of the instream phase failed in reach 101 on day 35"
  std::string Text() const {
    std::string text = "Equation " + std::to_string(code) + " (" + equation + ") of the " + phase + " phase failed";
    if (!reach.empty()) text += " in reach " + reach;
    if (timestep > 0) text += " on day " + std::to_string(timestep);
    return text;
  }
};
