// A second, plain transcription of the land phase's rules (drivers,
// equations, storage and loads), written from the rules rather than from
// the model's code, run side by side with LandModel on a synthetic
// sub-catchment. Both use the same integrator, so they must agree exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KuttaMerson.h"
#include "LandModel.h"
#include "support/SyntheticCatchment.h"

namespace {

// Mirrored into the model's options for each case; they select precipitation over series 1 as
// water input, the snow pack, and the exponential temperature response.
struct RefOptions {
  bool usePrecipitation = false, useSnow = false, useCoup = false;
};

// Right-hand side with the parameters by their raw indexes.
void RefRhs(const double* s, double* ds, const double* I, const double* P, const double* H, const double* S,
            double* C) {
  // Layer volumes plus retention, the denominators of every concentration.
  const double VO = s[4] + I[2], VM = s[5] + I[3];
  // Zeroed first, so an empty layer gives zero concentrations instead of dividing by zero.
  C[0] = C[1] = C[2] = C[3] = 0.0;
  if (VO > 0) {
    C[0] = s[8] / VO;
    C[1] = s[9] / VO;
  }
  if (VM > 0) {
    C[2] = s[11] / VM;
    C[3] = s[12] / VM;
  }
  // Combined temperature and moisture response.
  const double R = I[1] * I[6];
  // Organic flow split at the threshold S[1]: with flow 0.03 and threshold 0.025, F = 0.025 and E
  // = 0.005.
  const double F = s[1] > S[1] ? S[1] : s[1];
  const double E = s[1] > S[1] ? s[1] - S[1] : 0.0;
  // Damping by how far C[1] is below the DIC maxima P[28] and P[29]; used only where c1 holds,
  // except in ds[12], ds[33] and ds[34].
  const double LO = (P[28] - C[1]) / P[28];
  const double LM = (P[29] - C[1]) / P[29];
  // Base rate plus a deposition term; with zero deposition and a positive exponent it reduces to
  // P[5] or P[9].
  const double KO = P[5] + P[37] * std::pow(I[26], P[38]);
  const double KM = P[9] + P[39] * std::pow(I[26], P[40]);
  // Falls to zero as the latch count reaches its maximum.
  const double AO = 1 - I[23] / P[31];
  const double AM = 1 - I[24] / P[34];
  // Moves carbon between the slow pool (s[37], s[38]) and the fast pool (s[7], s[10]) toward the
  // split set by P[45] and P[47]; at the initial split both quotients equal the initial SOC, so it
  // starts at zero.
  const double XO = 1e-6 * P[46] * (s[37] / (1 - P[45]) - s[7] / P[45]);
  const double XM = 1e-6 * P[48] * (s[38] / (1 - P[47]) - s[10] / P[47]);
  const bool c1 = C[1] > 0;

  // Flows relax toward their targets with time constants H[0..2]; the volumes change by the same
  // differences times 86400 seconds per day.
  ds[0] = (S[6] * I[19] + E - s[0]) / H[0];
  ds[1] = (I[0] - s[1]) / H[1];
  ds[2] = (S[0] * F - s[2]) / H[2];
  ds[3] = (S[6] * I[19] + E - s[0]) * 86400;
  ds[4] = (I[0] - s[1]) * 86400;
  ds[5] = (S[0] * F - s[2]) * 86400;
  // PDC loses to DOC at the temperature response I[1] alone, while the total ds[20] uses R.
  ds[6] = I[4] + I[5] - P[0] * s[6] * R - P[2] * s[6] * I[1];
  if (c1) ds[6] = ds[6] - LO * P[1] * s[6] * R;
  ds[36] = 0;
  // Organic DOC carried by the excess flow into the direct runoff store.
  if (s[1] > S[1]) ds[36] = ds[36] + (s[1] - S[1]) * s[8] * 86400 / VO;
  // A direct-runoff store below 0.0001 m3 per km2 is empty.
  if (s[3] > 0.0001) {
    // PDC turns to DOC inside the store, and the store's DOC leaves in proportion to its outflow
    // over its volume.
    ds[36] = ds[36] + (P[44] * s[6] * I[1] - s[0] * s[36] * 86400 / s[3]);
    ds[6] = ds[6] - P[44] * s[6] * I[1];
  }
  ds[7] = KO * R * s[8] - P[3] * R * s[7] - P[32] * AO * s[7] * R + XO;
  if (c1) ds[7] = ds[7] - LO * P[4] * s[7] * R;
  ds[37] = P[0] * s[6] * R - XO;
  if (c1) ds[37] = ds[37] - LO * P[4] * s[37] * R;
  ds[8] = P[32] * AO * s[7] * R + P[3] * R * s[7] + P[2] * s[6] * R - KO * R * s[8];
  if (c1) ds[8] = ds[8] - LO * P[6] * s[8] * R;
  // Organic DOC leaves with the organic flow.
  if (C[0] > 0) ds[8] = ds[8] - 86400 * C[0] * s[1];
  ds[9] = 0;
  if (c1) ds[9] = ds[9] + (LO * P[6] * s[8] * R + LO * P[4] * s[7] * R + LO * P[4] * s[37] * R - 86400 * C[1] * s[1]);
  // Air exchange, guarded only by a positive volume; it divides by VO − S[2].
  if (VO > 0) ds[9] = ds[9] - P[11] * s[9] / (VO - S[2]);
  ds[10] = KM * I[1] * s[11] - P[7] * I[1] * s[10] - P[35] * AM * s[10] * I[1] + XM;
  if (c1) ds[10] = ds[10] - LM * P[8] * s[10] * I[1];
  ds[38] = -XM;
  if (c1) ds[38] = ds[38] - LM * P[8] * s[38] * I[1];
  // The mineral layer gains organic DOC with the base-flow share of the capped flow and loses its
  // own DOC with its outflow.
  ds[11] =
      86400 * (S[0] * F * C[0] - s[2] * C[2]) + P[7] * I[1] * s[10] - KM * I[1] * s[11] + P[35] * AM * s[10] * I[1];
  if (c1) ds[11] = ds[11] - LM * P[10] * s[11] * I[1];
  ds[12] = LM * P[8] * s[10] * I[1] + LM * P[8] * s[38] * I[1] + LM * P[10] * s[11] * I[1] +
           86400 * (S[0] * F * C[1] - s[2] * C[3]) - P[30] * s[12] / (VM - S[2]);

  // Running totals from here on: water in and out, then carbon inputs, loads, and the flux of each
  // process.
  ds[13] = (S[6] * I[19] + I[0]) * 86400;
  ds[14] = ((1 - S[0]) * F + s[2] + s[0]) * 86400;
  ds[15] = I[4];
  ds[16] = s[6];
  ds[17] = I[5];
  // DOC to the reach: the share of organic flow not passed down, plus mineral outflow, plus the
  // direct runoff store's outflow once that store is not empty.
  ds[18] = (1 - S[0]) * F * s[8] * 86400 / VO + s[2] * s[11] * 86400 / VM;
  if (s[3] > 0.0001) ds[18] = ds[18] + s[0] * s[36] * 86400 / s[3];
  ds[19] = (1 - S[0]) * F * s[9] * 86400 / VO + s[2] * s[12] * 86400 / VM;
  ds[20] = P[2] * s[6] * R;
  ds[21] = S[0] * 86400 * C[0] * s[1];
  ds[22] = 86400 * C[2] * s[2];
  // For an empty unit this reduces to −S[2] × P[11].
  ds[23] = (C[1] - S[2]) * P[11] + 86400 * C[1] * F;
  ds[24] = S[0] * 86400 * C[1] * s[1];
  ds[25] = 86400 * C[3] * s[2];
  ds[26] = KO * R * s[8];
  ds[27] = P[3] * R * s[7];
  ds[28] = LO * P[6] * s[8] * R;
  ds[29] = LO * P[4] * s[7] * R;
  ds[30] = LO * P[1] * s[6] * R;
  ds[31] = KM * I[1] * s[11];
  ds[32] = P[7] * I[1] * s[10];
  ds[33] = (P[29] - C[3]) / P[29] * P[10] * s[11] * I[1];
  ds[34] = (P[29] - C[3]) / P[29] * P[8] * s[10] * I[1];
  ds[35] = P[0] * s[6] * R;
}

struct Reference {
  std::vector<std::vector<std::vector<double>>> states;  // [unit][state][day]
  std::vector<std::vector<double>> soilTemperature, snowPack;
  // Float, so the exact comparison with the model's daily series matches.
  std::vector<float> flow, doc, dic;
};

// Julian-day span plus one, e.g. 366 for 2000.
double YearDays(int year) { return dateCl::Date(12, 31, year).julianDay - dateCl::Date(1, 1, year).julianDay + 1.0; }

// Runs each unit day by day: computes the drivers, integrates RefRhs over the day, applies the
// flow floors and adds the unit's share to the catchment flow and loads.
Reference RunReference(const test::SyntheticCatchment& c, const RefOptions& o) {
  const int N = c.set.timeSteps, U = c.set.landscapeUnitCount;
  const CInputSeries& drv = c.driving;
  Reference r;
  r.states.assign(U, std::vector<std::vector<double>>(39, std::vector<double>(N, 0.0)));
  r.soilTemperature.assign(U, std::vector<double>(N, 0.0));
  r.snowPack.assign(U, std::vector<double>(N, 0.0));
  r.flow.assign(N, 0.0f);
  r.doc.assign(N, 0.0f);
  r.dic.assign(N, 0.0f);
  // Eight sub-catchment parameters and two annual deposition amounts, dry and wet.
  double S[8], D[2];
  for (int k = 0; k < 8; ++k) S[k] = c.sub.parameters.GetValue(k);
  for (int k = 0; k < 2; ++k) D[k] = c.sub.deposition.GetValue(k);
  auto smd = [&](int d) { return static_cast<double>(drv.Value(0, d)); };
  auto her = [&](int d) { return static_cast<double>(drv.Value(1, d)); };
  auto ta = [&](int d) { return static_cast<double>(drv.Value(2, d)); };
  auto pr = [&](int d) { return static_cast<double>(drv.Value(3, d)); };

  double yearDays = 0, covered = 0, yearPr = 0, dryStore = 0;
  // For a start on 1 March 2000, day of year 61: covered = min(366 − 60, N) = 306 days, and yearPr
  // sums precipitation over those days.
  auto setUpYear = [&](int d, const dateCl::Date& date) {
    yearDays = YearDays(date.year);
    covered = std::min(yearDays - (date.DayOfYear() - 1), static_cast<double>(N - d));
    yearPr = 0;
    for (int i = 0; i < covered; ++i) yearPr += pr(d + i);
  };
  // Day offsets d are added to the floored start, so each date is start + d.
  const long start = static_cast<long>(std::floor(c.set.startDate.julianDay));
  setUpYear(0, dateCl::Date(start));

  std::vector<std::vector<double>> state(U, std::vector<double>(39, 0.0));
  std::vector<double> snow(U), latchO(U, 0.0), latchM(U, 0.0);
  std::vector<int> last(U, -1);
  for (int u = 0; u < U; ++u) {
    const CCellPar& cp = c.set.cellPars[u];
    auto iv = [&](int k) { return cp.initialValues.GetValue(k); };
    auto P = [&](int k) { return cp.parameters.GetValue(k); };
    auto H = [&](int k) { return cp.hydrology.GetValue(k); };
    std::vector<double>& s = state[u];
    s[0] = iv(0), s[1] = iv(1), s[2] = iv(2);
    // Initial volumes are flow × time constant × seconds per day.
    s[3] = iv(0) * H(0) * 86400, s[4] = iv(1) * H(1) * 86400, s[5] = iv(2) * H(2) * 86400;
    s[6] = iv(3);
    s[7] = iv(4) * P(45), s[37] = (1 - P(45)) * iv(4);
    // Concentrations times (retention + volume) × 0.001 give the stored masses.
    s[8] = iv(5) * (H(3) + s[4]) * 0.001, s[9] = iv(6) * (H(3) + s[4]) * 0.001;
    s[10] = P(47) * iv(7), s[38] = (1 - P(47)) * iv(7);
    s[11] = iv(8) * (H(4) + s[5]) * 0.001, s[12] = iv(9) * (H(4) + s[5]) * 0.001;
    s[36] = iv(10) * s[3] * 0.001;
    snow[u] = P(21);  // the initial snow pack depth
  }

  // The integrator works on a scratch space of four state vectors.
  std::vector<double> y(39), work(4 * 39), I(29, 0.0), C(23, 0.0);
  double P[49], H[5], iv[12];
  for (int d = 0; d < N; ++d) {
    const dateCl::Date date(start + d);
    if (dateCl::Date(start + d - 1).year != date.year) setUpYear(d, date);
    // Annual dry deposition, scaled to the share of the year covered and spread evenly over its
    // days.
    const double dryDay = D[0] > 0 ? D[0] * (covered / yearDays) / yearDays : 0;
    // Wet deposition follows the day's share of the year's precipitation; zero when the year has
    // none, avoiding a division by zero.
    const double wetDay = D[1] > 0 && yearPr != 0 ? D[1] * (covered / yearDays) / yearPr * pr(d) : 0;
    dryStore = dryStore + dryDay;
    double washed = 0;
    // Dry deposition builds up until a day with at least 0.0001 precipitation washes it all in.
    if (drv.Value(3, d) >= 0.0001) {
      washed = dryStore;
      dryStore = 0;
    }
    I[0] = her(d) * 1000 / 86400;
    std::vector<double> pct(U);
    for (int u = 0; u < U; ++u) pct[u] = c.sub.landscapePercent.GetValue(u);
    // A period containing the date replaces the standard percentages; when periods overlap, the
    // last one wins.
    for (const CLandItem& item : c.periods)
      if (item.Contains(date)) pct = item.values;
    for (int u = 0; u < U; ++u) {
      // A unit with no share, or a NaN share, is skipped: its state stays frozen and last[u] does
      // not move.
      if (!(pct[u] > 0)) continue;
      const CCellPar& cp = c.set.cellPars[u];
      for (int k = 0; k < 49; ++k) P[k] = cp.parameters.GetValue(k);
      for (int k = 0; k < 5; ++k) H[k] = cp.hydrology.GetValue(k);
      for (int k = 0; k < 12; ++k) iv[k] = cp.initialValues.GetValue(k);
      // Latch maxima are given per year and scaled to days.
      P[31] = P[31] * yearDays;
      P[34] = P[34] * yearDays;
      // On a unit's first active day the latch counts start at their maxima.
      if (last[u] < 0) latchO[u] = P[31], latchM[u] = P[34];
      I[2] = H[3], I[3] = H[4];
      // Temperature carries on from the unit's last active day, not from the previous calendar
      // day.
      const double T0 = last[u] < 0 ? iv[11] : r.soilTemperature[u][last[u]];
      const double cc = T0 > 0 ? P[24] / (1.1 * 1e6) : P[24] / ((P[25] + 1.1) * 1e6);
      double T = T0 + cc * 86400 / 0.16 * (ta(d) - T0);
      if (o.useSnow) {
        const double Ta = ta(d);
        const double sf = Ta <= -1.5 ? pr(d) : Ta < 1.0 ? (1.0 - Ta) * pr(d) / 2.5 : 0.0;
        snow[u] = snow[u] + 1.23 * sf;
        if (Ta > 0.5) snow[u] = snow[u] - std::min((Ta - 0.5) * P[22], snow[u]);
        snow[u] = snow[u] >= 0.09 ? snow[u] - 0.09 : 0.0;
        r.snowPack[u][d] = snow[u];
        T = T * std::exp(P[18] * (snow[u] * 0.1 / P[23]));
      }
      r.soilTemperature[u][d] = T;
      I[1] = o.useCoup ? std::pow(P[19], (T - P[20]) * 0.1) : std::pow(1.047, T - 20);
      const double m = smd(d), zero = P[41], mx = P[42], fr = P[43];
      // Moisture response: 0 at or above the zero point, linear between it and mx, then falling
      // toward fr as m drops below mx.
      I[6] = m >= zero ? 0.0 : mx < m ? 1 - (m - mx) / (zero - mx) : mx == 0 ? 1.0 : 1 - (1 - fr) * (mx - m) / mx;
      I[26] = (washed + wetDay) * 100;
      const double doy = date.DayOfYear();
      I[5] = (P[13] <= doy && doy < P[13] + P[14] ? P[15] : 0.0) * 100;
      I[4] = P[12];
      y = state[u];
      const double W = o.usePrecipitation ? pr(d) : her(d);
      const double f = T > 0.1 && S[7] != 0 ? S[7] / 86.4 * (1 - std::exp(-(W / 86.4) / (S[7] / 86.4))) : 0.0;
      I[19] = W / 86.4 - f;
      // The latch count rises by one per day while P[33] > m, up to the maximum, and resets to
      // zero otherwise.
      latchO[u] = P[33] > m ? std::min(latchO[u] + 1, P[31]) : 0.0;
      latchM[u] = P[36] > m ? std::min(latchM[u] + 1, P[34]) : 0.0;
      I[23] = latchO[u], I[24] = latchM[u];
      auto rhs = [&](const double* s, double* ds) { RefRhs(s, ds, I.data(), P, H, S, C.data()); };
      // Integrates from day d − 1 to d with initial step 0.1.
      KuttaMerson(rhs, d - 1, d, 0.1, 39, y.data(), work.data());
      // Flow floors; a value of 9998 or more turns the floor off.
      if (P[26] < 9998 && P[26] > y[1]) y[1] = P[26];
      if (P[27] < 9998 && P[27] > y[2]) y[2] = P[27];
      state[u] = y;
      for (int i = 0; i < 39; ++i) r.states[u][i][d] = y[i];
      const double w = pct[u] * 0.01, A = S[5];
      const double F = S[1] >= y[1] ? y[1] : S[1];
      // Catchment flow adds this unit's outflow, scaled by area and share.
      r.flow[d] += A * ((1 - S[0]) * F + y[2] + y[0]) * w;
      // Loads are the daily rise in the cumulative DOC and DIC totals since the unit's last active
      // day, counted from zero on its first.
      const double doc0 = last[u] < 0 ? 0.0 : r.states[u][18][last[u]];
      const double dic0 = last[u] < 0 ? 0.0 : r.states[u][19][last[u]];
      r.doc[d] += A * (y[18] - doc0) * w;
      r.dic[d] += A * (y[19] - dic0) * w;
      last[u] = d;
    }
  }
  return r;
}

TEST(LandPhaseReference, ModelAgreesWithAPlainTranscription) {
  struct Case {
    const char* name;
    RefOptions o;
    bool pause;
  } const cases[] = {
      {"plain", {}, false},
      {"snow, coup, precipitation", {true, true, true}, false},
      {"a unit pauses", {false, true, false}, true},
  };
  for (const Case& k : cases) {
    // Three units over 800 days from 1 March 2000.
    test::SyntheticCatchment c(3, 800, dateCl::Date(3, 1, 2000));
    c.options.usePrecipitation = k.o.usePrecipitation;
    c.options.useSnow = k.o.useSnow;
    c.options.useCoup = k.o.useCoup;
    c.set.cellPars[2].parameters.Value(CCellPar::Param::MinOrganicFlow) = 0.015;
    if (k.pause) {
      CLandItem pause(3);
      pause.start = dateCl::Date(6, 1, 2000);
      pause.end = dateCl::Date(7, 15, 2000);
      // Unit 1 has no share from 1 June to 15 July, so it pauses and resumes.
      pause.values = {50.0, 0.0, 50.0};
      c.periods.push_back(pause);
    }
    c.Run();
    const Reference r = RunReference(c, k.o);
    for (int u = 0; u < 3; ++u)
      for (int i = 0; i < 39; ++i)
        for (int d = 0; d < 800; ++d)
          ASSERT_EQ(c.results->landStateDaily[u].values[i][d], r.states[u][i][d])
              << k.name << " unit " << u << " state " << i << " day " << d;
    for (int u = 0; u < 3; ++u)
      for (int d = 0; d < 800; ++d) {
        ASSERT_EQ(c.results->soilTemperatureDaily.values[u][d], r.soilTemperature[u][d])
            << k.name << " unit " << u << " day " << d;
        ASSERT_EQ(c.results->snowPackDaily.values[u][d], r.snowPack[u][d]) << k.name;
      }
    EXPECT_EQ(c.flow, r.flow) << k.name;
    EXPECT_EQ(c.doc, r.doc) << k.name;
    EXPECT_EQ(c.dic, r.dic) << k.name;
  }
}

}  // namespace
