// The one fuzzy comparison the tests share: relative where values are large,
// absolute near zero.
#pragma once

#include <cmath>

namespace test {

inline bool Near(double a, double b, double rel = 1e-9, double abs = 1e-12) {
  return std::fabs(a - b) <= abs + rel * std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace test

#define EXPECT_NEAR_REL(a, b, rel) \
  EXPECT_PRED3([](double x, double y, double r) { return test::Near(x, y, r); }, (a), (b), (rel))
