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
//   work[n .. 2n-1]   the state at the start of a step, or the values being
//                     formed: these take turns with y (below)
//   work[2n .. 3n-1]  stage accumulator A
//   work[3n .. 4n-1]  stage accumulator B
// y must lie outside the work space. Nothing is allocated. An exception
// thrown by rhs passes through unchanged; y then holds no useful values.
//
// The exact comparisons and the halving and doubling rules below decide the
// step sequence, and so the results: keep them as they are.

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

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

// What the error test of stage 5 found over all components.
struct Verdict {
  bool over = false;      // some component at or over its tolerance
  bool notSmall = false;  // some component too close to it to double the step
};

// Components are formed two at a time where they can be, then one at a
// time: GCC's vector extension on baseline x86-64 (SSE2) forms two doubles
// with one instruction. Each lane takes the operations of one component in
// the same order, so the bits are those of one at a time.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));

template <class T>
inline T Load(const double* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(double* p, double v) { *p = v; }
inline void Store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }
inline double Abs(double v) { return std::fabs(v); }
inline Pair Abs(Pair v) {
  constexpr long long kMagnitude = 0x7fffffffffffffffLL;  // all but the sign bit
  return reinterpret_cast<Pair>(reinterpret_cast<PairMask>(v) & kMagnitude);
}

// Calls form(i, lanes) for every component i: two at a time (lanes a Pair),
// two pairs to a turn of the loop while four are left, then the last one
// alone (lanes a double).
template <class Form>
inline void EachComponent(int n, Form&& form) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    form(i, Pair{});
    form(i + 2, Pair{});
  }
  for (; i + 2 <= n; i += 2) form(i, Pair{});
  for (; i < n; ++i) form(i, 0.0);
}

// Stage 5 of every component: the new value x = start + d and its error
// test, with k = K f the derivative just written. All components are formed
// and tested, whatever an earlier one found.
inline Verdict FinalStage(const double* f, const double* start, const double* A, const double* B,
                          double* x, double K, int n) {
  PairMask over = {0, 0};
  PairMask small = {-1, -1};  // every error below its share of the tolerance so far
  const Pair absolute = {kAbsoluteTolerance, kAbsoluteTolerance};
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const Pair k = K * Load<Pair>(f + i);
    const Pair d = (k + Load<Pair>(A + i)) * kStage5Mix;
    const Pair err = Abs(2.0 * d - kErrorB * (k + Load<Pair>(B + i)));
    const Pair value = Load<Pair>(start + i) + d;
    Store(x + i, value);
    const Pair a = Abs(value);
    // Tolerance(value) as a maximum, one instruction, not a select: where
    // a < kSmallValue the relative tolerance lies below the absolute one, so
    // the larger of the two is the absolute one; elsewhere (a not a number
    // too) the absolute one is masked to 0 and the relative one is taken.
    const Pair absoluteWhereSmall =
        reinterpret_cast<Pair>(reinterpret_cast<PairMask>(absolute) & (a < kSmallValue));
    const Pair relative = kRelativeTolerance * a;
    const Pair tol = absoluteWhereSmall > relative ? absoluteWhereSmall : relative;
    over |= err >= tol;
    small &= tol * kDoublingShare > err;
  }
  Verdict verdict{(over[0] | over[1]) != 0, (small[0] & small[1]) == 0};
  for (; i < n; ++i) {
    const double k = K * f[i];
    const double d = (k + A[i]) * kStage5Mix;
    const double err = std::fabs(2.0 * d - kErrorB * (k + B[i]));
    x[i] = start[i] + d;
    const double tol = Tolerance(x[i]);
    verdict.over = verdict.over || err >= tol;
    verdict.notSmall = verdict.notSmall || !(tol * kDoublingShare > err);
  }
  return verdict;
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

  // The parts of the work space do not overlap, and y lies outside it.
  double* __restrict const f = work;
  double* __restrict const A = work + 2 * n;
  double* __restrict const B = work + 3 * n;
  // The start of the step and the values being formed take turns in y and
  // work[n..2n-1]: an accepted step's values start the next step, and a
  // rejected step leaves its start as it was, so neither is copied.
  double* start = y;
  double* next = work + n;

  const double end = t1;
  const double hmin = kMinStepFraction * std::fabs(h0);
  double h = (t1 - t0 >= 0) ? std::fabs(h0) : -std::fabs(h0);
  double t = t0;
  bool halvingAllowed = true;
  bool last = false;
  bool clean = true;  // no halving in the current step

  for (;;) {
    const double tStart = t;
    double* __restrict const s = start;
    double* __restrict const x = next;

    bool small;
    bool rejected;
    do {
      if (StepReachesEnd(t, h, end)) {
        h = end - t;
        last = true;
      }
      const double K = h / kStageDivisor;

      // Stage 1: on y.
      rhs(static_cast<const double*>(s), f);
      EachComponent(n, [&](int i, auto lanes) {
        using T = decltype(lanes);
        const T k = K * Load<T>(f + i);
        Store(A + i, k);
        Store(x + i, Load<T>(s + i) + k);
      });
      t += K;

      // Stage 2: on y + k1/3.
      rhs(static_cast<const double*>(x), f);
      EachComponent(n, [&](int i, auto lanes) {
        using T = decltype(lanes);
        const T k = K * Load<T>(f + i);
        Store(x + i, Load<T>(s + i) + (k + Load<T>(A + i)) * kStage2Mix);
      });

      // Stage 3: on y + k1/6 + k2/6.
      rhs(static_cast<const double*>(x), f);
      EachComponent(n, [&](int i, auto lanes) {
        using T = decltype(lanes);
        const T k = K * Load<T>(f + i);
        const T b = kStage3B * k;
        Store(B + i, b);
        Store(x + i, Load<T>(s + i) + (b + Load<T>(A + i)) * kStage3Mix);
      });
      t += K * 0.5;

      // Stage 4: on y + k1/8 + 3 k3/8.
      rhs(static_cast<const double*>(x), f);
      EachComponent(n, [&](int i, auto lanes) {
        using T = decltype(lanes);
        const T k = K * Load<T>(f + i);
        const T a = kStage4A * k + Load<T>(A + i);
        Store(A + i, a);
        Store(x + i, Load<T>(s + i) + (a - Load<T>(B + i)) * kStage4Mix);
      });
      t += h * 0.5;

      // Stage 5: on y + k1/2 - 3 k3/2 + 2 k4; the new values and the error
      // test of every component. A component over its tolerance rejects the
      // step (while halving is allowed) whichever it is, so all are formed
      // and the outcome is taken once.
      rhs(static_cast<const double*>(x), f);
      const Verdict verdict = FinalStage(f, s, A, B, x, K, n);
      small = !verdict.notSmall;
      rejected = verdict.over && halvingAllowed;
      if (rejected) {
        last = false;
        clean = false;
        h = h * 0.5;
        if (std::fabs(h) < hmin) {
          h = (h >= 0.0) ? hmin : -hmin;
          halvingAllowed = false;
        }
        t = tStart;  // the start is untouched: the step begins again from it
      }
    } while (rejected);
    std::swap(start, next);

    if (small && clean && !last) {
      h = 2.0 * h;
      halvingAllowed = true;
    }
    clean = true;
    if (last) break;
  }
  if (start != y) std::memcpy(y, start, sizeof(double) * static_cast<std::size_t>(n));
}
