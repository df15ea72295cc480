#pragma once

// Adaptive five-stage Kutta-Merson integrator with step halving and doubling.
// Both model phases call it once per day, from day - 1 to day, with h0 = 0.1.
//
// The right-hand side is any callable rhs(const double* y, double* dydt) that
// reads y[0..n-1] and writes dydt[0..n-1]; it carries its own context, so the
// call can be inlined. The integrator never passes the time: the equations
// are autonomous within the interval.
//
// Work space, owned by the caller (at least 4n doubles):
//   work[0 .. n-1]    derivatives written by rhs
//   work[n .. 2n-1]   state at the start of the current step
//   work[2n .. 3n-1]  stage accumulator A
//   work[3n .. 4n-1]  stage accumulator B
// y must lie outside the work space. Nothing is allocated. An exception
// thrown by rhs passes through unchanged; y then holds partly updated values.
//
// With k_j = h * f_j the step is
//   y_new = y + k1/6 + 2 k4/3 + k5/6
// with the stages evaluated on
//   y + k1/3,  y + k1/6 + k2/6,  y + k1/8 + 3 k3/8,  y + k1/2 - 3 k3/2 + 2 k4
// and the error measure err = (h/6) |2 f1 - 9 f3 + 8 f4 - f5|.
// The exact comparisons and the halving and doubling rules below decide the
// step sequence, and so the results: keep them as they are.

#include <cmath>
#include <stdexcept>

namespace kutta_merson {

// Smallest step, as a fraction of |h0|.
inline constexpr double kMinStepFraction = 0.01;
// Components with |y| below this are held to an absolute tolerance.
inline constexpr double kSmallValue = 0.001;
inline constexpr double kAbsoluteTolerance = 0.0005;
inline constexpr double kRelativeTolerance = 0.0005;
// A step whose errors all stay below this share of their tolerance doubles.
inline constexpr double kDoublingShare = 0.03125;

// Stage coefficients: K = h/3 scales every derivative. Divided, not
// multiplied by 1/3: that differs in the last bit for many step sizes.
inline constexpr double kStageDivisor = 3.0;
inline constexpr double kStage2Mix = 0.5;    // y + (k2 + k1)/6
inline constexpr double kStage3B = 3.0;      // B = 3 k3 (as a multiple of K f)
inline constexpr double kStage3Mix = 0.375;  // y + (3 k3 + k1)/8
inline constexpr double kStage4A = 4.0;      // A = 4 k4 + k1
inline constexpr double kStage4Mix = 1.5;    // y + (A - B) * 3/2
inline constexpr double kStage5Mix = 0.5;    // y + (k5 + A)/2
inline constexpr double kErrorB = 1.5;       // err = |2 d - 1.5 (k5 + B)|

// True when a step of h from t reaches or passes t1 in the direction of h.
// A step of 0 never reaches it.
inline bool StepReachesEnd(double t, double h, double t1) {
  return (h > 0.0 && t + h - t1 >= 0.0) || (h < 0.0 && t + h - t1 <= 0.0);
}

// Tolerance of one component at its new value.
inline double Tolerance(double y) {
  const double a = std::fabs(y);
  const double relative = kRelativeTolerance * a;
  return a < kSmallValue ? kAbsoluteTolerance : relative;
}

}  // namespace kutta_merson

// Integrates y from t0 to t1 (days; t1 < t0 integrates backwards) with the
// initial step |h0|. t0 == t1 sets y[0..n-1] to 0 without calling rhs.
// Throws std::invalid_argument for h0 of 0 or not finite, which would never
// reach t1.
template <class Rhs>
void KuttaMerson(Rhs&& rhs, int t0, int t1, double h0, int n, double* y, double* work) {
  using namespace kutta_merson;
  if (t0 == t1) {
    for (int i = 0; i < n; ++i) y[i] = 0.0;
    return;
  }
  if (!(std::fabs(h0) > 0.0) || !std::isfinite(h0))
    throw std::invalid_argument("KuttaMerson: initial step must be finite and non-zero");

  // The four parts of the work space do not overlap, and y lies outside it:
  // said so, the element-wise loops below are vectorised. Each element is
  // formed by the same operations in the same order as one at a time, so the
  // bits do not change.
  double* __restrict const f = work;
  double* __restrict const start = work + n;
  double* __restrict const A = work + 2 * n;
  double* __restrict const B = work + 3 * n;
  double* __restrict const x = y;

  const double end = t1;
  const double hmin = kMinStepFraction * std::fabs(h0);
  double h = (t1 - t0 >= 0) ? std::fabs(h0) : -std::fabs(h0);
  double t = t0;
  bool halvingAllowed = true;
  bool last = false;
  bool clean = true;  // no halving in the current step

  for (;;) {
    const double tStart = t;
    for (int i = 0; i < n; ++i) start[i] = x[i];

    bool small;
    bool rejected;
    do {
      if (StepReachesEnd(t, h, end)) {
        h = end - t;
        last = true;
      }
      const double K = h / kStageDivisor;

      // Stage 1: on y.
      rhs(static_cast<const double*>(x), f);
      for (int i = 0; i < n; ++i) {
        const double k = K * f[i];
        A[i] = k;
        x[i] = start[i] + k;
      }
      t += K;

      // Stage 2: on y + k1/3.
      rhs(static_cast<const double*>(x), f);
      for (int i = 0; i < n; ++i) {
        const double k = K * f[i];
        x[i] = start[i] + (k + A[i]) * kStage2Mix;
      }

      // Stage 3: on y + k1/6 + k2/6.
      rhs(static_cast<const double*>(x), f);
      for (int i = 0; i < n; ++i) {
        const double k = K * f[i];
        B[i] = kStage3B * k;
        x[i] = start[i] + (B[i] + A[i]) * kStage3Mix;
      }
      t += K * 0.5;

      // Stage 4: on y + k1/8 + 3 k3/8.
      rhs(static_cast<const double*>(x), f);
      for (int i = 0; i < n; ++i) {
        const double k = K * f[i];
        A[i] = kStage4A * k + A[i];
        x[i] = start[i] + (A[i] - B[i]) * kStage4Mix;
      }
      t += h * 0.5;

      // Stage 5: on y + k1/2 - 3 k3/2 + 2 k4; the new value and the error
      // test of every component. A component over its tolerance rejects the
      // step (while halving is allowed) whichever it is, so all are formed
      // and the outcome is taken once.
      rhs(static_cast<const double*>(x), f);
      int over = 0;      // components at or over their tolerance
      int notSmall = 0;  // components too close to it to double the step
      for (int i = 0; i < n; ++i) {
        const double k = K * f[i];
        const double d = (k + A[i]) * kStage5Mix;
        const double err = std::fabs(2.0 * d - kErrorB * (k + B[i]));
        x[i] = start[i] + d;
        const double tol = Tolerance(x[i]);
        over += err >= tol;
        notSmall += !(tol * kDoublingShare > err);
      }
      small = notSmall == 0;
      rejected = over > 0 && halvingAllowed;
      if (rejected) {
        last = false;
        clean = false;
        h = h * 0.5;
        if (std::fabs(h) < hmin) {
          h = (h >= 0.0) ? hmin : -hmin;
          halvingAllowed = false;
        }
        for (int j = 0; j < n; ++j) x[j] = start[j];
        t = tStart;
      }
    } while (rejected);

    if (small && clean && !last) {
      h = 2.0 * h;
      halvingAllowed = true;
    }
    clean = true;
    if (last) return;
  }
}
