#include "KuttaMerson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Right-hand side that counts its calls and records every attempted step.
// Component 0 has a constant slope, except that the third evaluation of each
// attempt may return a different value ("kick"): that value never enters the
// new state but drives the error measure, 1.5 h |slope - kick|.
// Component 1 is a clock (slope 1, no error), from which the step of each
// attempt is read: its value moves by h/3 between the first two evaluations.
struct SpyRhs {
  double slope = 0.0;
  double kick = 0.0;
  int calls = 0;
  double clockAtStage1 = 0.0;
  std::vector<double> attempts;

  void operator()(const double* y, double* dydt) {
    const int stage = calls % 5;
    if (stage == 0) clockAtStage1 = y[1];
    if (stage == 1) attempts.push_back(3.0 * (y[1] - clockAtStage1));
    dydt[0] = stage == 2 ? kick : slope;
    dydt[1] = 1.0;
    ++calls;
  }
};

struct StepCase {
  std::string name;
  int t0, t1;
  double y0, slope, kick;
  std::vector<double> firstAttempts;  // leading attempted steps
  int attempts;                       // total attempts (-1: not checked)
  double y1;                          // expected component 0 at t1
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class KuttaMersonSteps : public testing::TestWithParam<StepCase> {};

TEST_P(KuttaMersonSteps, TakesTheExpectedStepsAndEndsAtT1) {
  const StepCase& c = GetParam();
  SpyRhs rhs;
  rhs.slope = c.slope;
  rhs.kick = c.kick;
  std::vector<double> y = {c.y0, static_cast<double>(c.t0)};
  std::vector<double> work(8, 0.0);

  KuttaMerson(rhs, c.t0, c.t1, 0.1, 2, y.data(), work.data());

  EXPECT_EQ(rhs.calls % 5, 0) << "every attempt calls the right-hand side five times";
  ASSERT_GE(rhs.attempts.size(), c.firstAttempts.size());
  for (std::size_t i = 0; i < c.firstAttempts.size(); ++i)
    EXPECT_NEAR(rhs.attempts[i], c.firstAttempts[i], 1e-12) << "attempt " << i;
  if (c.attempts >= 0) {
    EXPECT_EQ(static_cast<int>(rhs.attempts.size()), c.attempts);
  }
  EXPECT_NEAR(y[0], c.y1, 1e-12);
  EXPECT_NEAR(y[1], c.t1, 1e-9) << "the clock ends at t1";
}

// The kick whose error on a first step of 0.1 (1.5 x 0.1 x kick, the slope
// being 0) is `factor` times 1/32 of the tolerance `tol`.
double KickForShare(double tol, double factor) { return factor * tol / 32.0 / (1.5 * 0.1); }

std::vector<double> Halvings() {
  std::vector<double> h;
  for (double s = 0.1; s >= 0.001; s *= 0.5) h.push_back(s);  // 0.1 .. 0.0015625
  h.push_back(0.001);                                         // floor: 1 % of h0
  return h;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KuttaMersonSteps,
    testing::Values(
        // Constant slope: small and clean, so the step doubles and the fourth
        // step is cut to the remaining 0.3; the result is exact.
        StepCase{"Constant", 0, 1, 1.0, 2.0, 2.0, {0.1, 0.2, 0.4, 0.3}, 4, 3.0},
        // Backwards: negative steps, the cut tests t + h - t1 <= 0.
        StepCase{"Backwards", 1, 0, 1.0, 2.0, 2.0, {-0.1, -0.2, -0.4, -0.3}, 4, -1.0},
        StepCase{"BackwardsSeveralDays", 5, 2, 0.0, 1.0, 1.0, {-0.1, -0.2, -0.4, -0.8, -1.5}, 5, -3.0},
        // Error never below tolerance: halved to 0.0015625, then the floor
        // 0.001 is accepted with halving off and kept to the end.
        StepCase{"HalvingToTheFloor", 0, 1, 0.0, 0.0, 1000.0, Halvings(), -1, 0.0},
        // |y| just below 0.001 is held to 5e-4: the error 1.5e-4 of a 0.1
        // step passes, but reaches 1/32 of it, so the step never doubles.
        StepCase{"AbsoluteToleranceBelow0001",
                 0,
                 1,
                 0.000999,
                 0.0,
                 0.001,
                 {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
                 -1,
                 0.000999},
        // |y| of exactly 0.001 is held to 5e-7: the same error is rejected.
        StepCase{"RelativeToleranceFrom0001", 0, 1, 0.001, 0.0, 0.001, Halvings(), -1, 0.001},
        // The doubling share, 1/32 of the tolerance, from both sides: an error
        // 0.1 % below it doubles the first step (the doubled step's error is
        // then above it), 0.1 % above it keeps 0.1 to the end. Absolute
        // tolerance 5e-4 at y = 0, relative 5e-4 x 2 at y = 2.
        StepCase{"AbsoluteErrorJustBelowTheDoublingShare",
                 0,
                 1,
                 0.0,
                 0.0,
                 KickForShare(0.0005, 0.999),
                 {0.1, 0.2, 0.2, 0.2, 0.2, 0.1},
                 6,
                 0.0},
        StepCase{"AbsoluteErrorJustAboveTheDoublingShare", 0, 1, 0.0, 0.0, KickForShare(0.0005, 1.001),
                 std::vector<double>(10, 0.1), 10, 0.0},
        StepCase{"RelativeErrorJustBelowTheDoublingShare",
                 0,
                 1,
                 2.0,
                 0.0,
                 KickForShare(0.001, 0.999),
                 {0.1, 0.2, 0.2, 0.2, 0.2, 0.1},
                 6,
                 2.0},
        StepCase{"RelativeErrorJustAboveTheDoublingShare", 0, 1, 2.0, 0.0, KickForShare(0.001, 1.001),
                 std::vector<double>(10, 0.1), 10, 2.0}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(KuttaMerson, FloorStepsRunToTheEndWithoutHalvingAgain) {
  SpyRhs rhs;
  rhs.kick = 1000.0;
  std::vector<double> y = {0.0, 0.0};
  std::vector<double> work(8, 0.0);
  KuttaMerson(rhs, 0, 1, 0.1, 2, y.data(), work.data());

  const std::size_t rejected = Halvings().size() - 1;  // 0.1 .. 0.0015625
  const std::size_t accepted = rhs.attempts.size() - rejected;
  EXPECT_GE(accepted, 1000u);
  EXPECT_LE(accepted, 1001u);
  for (std::size_t i = rejected; i + 1 < rhs.attempts.size(); ++i)
    ASSERT_NEAR(rhs.attempts[i], 0.001, 1e-12) << "attempt " << i;
  EXPECT_LE(rhs.attempts.back(), 0.001 + 1e-12);
}

// h * (1/3) differs from h / 3 in the last bit for these steps.
TEST(KuttaMerson, StepFractionIsTheStepDividedByThree) {
  for (double h0 : {0.005, 0.01, 0.03}) {
    ASSERT_NE(h0 / 3.0, h0 * (1.0 / 3.0)) << h0;
    // A clock from 0: at the second evaluation it reads K.
    int calls = 0;
    double K = 0.0;
    auto clock = [&](const double* y, double* dydt) {
      if (calls++ == 1) K = y[0];
      dydt[0] = 1.0;
    };
    std::vector<double> y = {0.0};
    std::vector<double> work(4, 0.0);
    KuttaMerson(clock, 0, 1, h0, 1, y.data(), work.data());
    EXPECT_EQ(K, h0 / 3.0) << h0;
  }
}

TEST(KuttaMerson, EqualEndsZeroTheStateWithoutCallingTheRightHandSide) {
  SpyRhs rhs;
  std::vector<double> y = {5.0, -3.0, 7.0};
  std::vector<double> work(12, 1.0);
  KuttaMerson(rhs, 4, 4, 0.1, 2, y.data(), work.data());
  EXPECT_EQ(rhs.calls, 0);
  EXPECT_EQ(y, (std::vector<double>{0.0, 0.0, 7.0}));  // only n entries
}

TEST(KuttaMerson, LeavesWorkBeyondFourNAlone) {
  SpyRhs rhs;
  rhs.slope = 1.0;
  std::vector<double> y = {0.0, 0.0};
  std::vector<double> work(10, 42.0);
  KuttaMerson(rhs, 0, 1, 0.1, 2, y.data(), work.data());
  EXPECT_EQ(work[8], 42.0);
  EXPECT_EQ(work[9], 42.0);
}

TEST(KuttaMerson, ZeroInitialStepIsRefused) {
  SpyRhs rhs;
  std::vector<double> y = {0.0, 0.0};
  std::vector<double> work(8, 0.0);
  EXPECT_THROW(KuttaMerson(rhs, 0, 1, 0.0, 2, y.data(), work.data()), std::invalid_argument);
  EXPECT_THROW(KuttaMerson(rhs, 0, 1, NAN, 2, y.data(), work.data()), std::invalid_argument);
  EXPECT_EQ(rhs.calls, 0);
}

TEST(KuttaMerson, OnlyTheMagnitudeOfTheInitialStepCounts) {
  SpyRhs a, b;
  a.slope = b.slope = 2.0;
  std::vector<double> ya = {1.0, 0.0}, yb = {1.0, 0.0}, work(8, 0.0);
  KuttaMerson(a, 0, 1, 0.1, 2, ya.data(), work.data());
  KuttaMerson(b, 0, 1, -0.1, 2, yb.data(), work.data());
  EXPECT_EQ(a.attempts, b.attempts);
  EXPECT_EQ(ya, yb);
}

// dy/dt = -k y day after day, as the model calls it: each day's error stays
// within the relative tolerance of the exact exp(-k t).
TEST(KuttaMerson, ExponentialDecayFollowsTheAnalyticSolution) {
  for (double k : {0.5, 2.0, 8.0}) {
    int calls = 0;
    auto decay = [&](const double* y, double* dydt) {
      dydt[0] = -k * y[0];
      dydt[1] = -0.5 * k * y[1];
      ++calls;
    };
    std::vector<double> y = {100.0, 1.0};
    std::vector<double> work(8, 0.0);
    for (int day = 1; day <= 5; ++day) {
      KuttaMerson(decay, day - 1, day, 0.1, 2, y.data(), work.data());
      const double exact0 = 100.0 * std::exp(-k * day);
      const double exact1 = std::exp(-0.5 * k * day);
      const double tol0 = std::fmax(5e-4 * exact0, 5e-4);
      const double tol1 = std::fmax(5e-4 * exact1, 5e-4);
      EXPECT_NEAR(y[0], exact0, tol0) << "k " << k << " day " << day;
      EXPECT_NEAR(y[1], exact1, tol1) << "k " << k << " day " << day;
    }
    EXPECT_EQ(calls % 5, 0);
  }
}

}  // namespace

// Components are formed two at a time and the last of an odd count alone: a
// system of identical copies of one equation must give every copy the bits
// and the steps of the equation integrated by itself. The copies fall below
// the absolute-tolerance threshold 0.001 on the way; with n from 2 to 6 both
// paths are taken.
TEST(KuttaMerson, EveryComponentGetsTheBitsOfOneAtATime) {
  auto integrate = [](int n, std::vector<double>& y, int& calls) {
    auto logistic = [n, &calls](const double* s, double* dydt) {
      for (int i = 0; i < n; ++i) dydt[i] = -2.5 * s[i] * (1.0 + 40.0 * s[i]);
      ++calls;
    };
    std::vector<double> work(4 * static_cast<std::size_t>(n), 0.0);
    for (int day = 1; day <= 4; ++day) KuttaMerson(logistic, day - 1, day, 0.1, n, y.data(), work.data());
  };
  int aloneCalls = 0;
  std::vector<double> alone = {0.05};
  integrate(1, alone, aloneCalls);
  ASSERT_LT(alone[0], 0.001);
  for (int n = 2; n <= 6; ++n) {
    int calls = 0;
    std::vector<double> copies(static_cast<std::size_t>(n), 0.05);
    integrate(n, copies, calls);
    EXPECT_EQ(calls, aloneCalls) << n << " components";
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(std::memcmp(&copies[i], &alone[0], sizeof(double)), 0) << "component " << i << " of " << n;
  }
}
