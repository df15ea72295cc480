/*
 * Tests CParContainer, an ordered vector of CPar parameters reached by index. Value, GetValue,
 * GetName and GetPar check the index against the size and throw std::out_of_range with one fixed
 * message, and Init rebuilds the vector with placeholder entries.
 */
#include "CParContainer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <stdexcept>
#include <string>

namespace {

// Runs f and checks it throws std::out_of_range with the container's text.
template <class F>
void ExpectIndexRefused(F f) {
  try {
    f();
    ADD_FAILURE() << "index was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "index < pars.size()");
  }
}

void ExpectRegistrationValues(const CPar& p) {
  EXPECT_EQ(p.units, "");
  EXPECT_EQ(p.currentValue, 0.0);
  EXPECT_EQ(p.defaultValue, 0.0);
  // These are DBL_MIN and DBL_MAX, so a placeholder's lower bound is the smallest positive normal
  // double, not the most negative one.
  EXPECT_EQ(p.minimumValue, 2.2250738585072014e-308);
  EXPECT_EQ(p.maximumValue, 1.7976931348623157e+308);
}

TEST(CParContainer, EveryAccessorRefusesIndexAtOrBeyondSize) {
  CParContainer c;
  ExpectIndexRefused([&] { c.Value(0); });
  c.AddPar("a", 1.0, 0.0, 2.0);
  c.AddPar("b", 2.0, 0.0, 3.0);
  c.AddPar("c", 3.0, 0.0, 4.0);
  EXPECT_EQ(c.GetName(2), "c");
  EXPECT_EQ(c.GetValue(2), 3.0);
  const CParContainer& cc = c;
  ExpectIndexRefused([&] { c.Value(3); });
  ExpectIndexRefused([&] { cc.GetValue(3); });
  ExpectIndexRefused([&] { c.GetName(3); });
  ExpectIndexRefused([&] { cc.GetName(3); });
  ExpectIndexRefused([&] { c.GetPar(3); });
  ExpectIndexRefused([&] { cc.GetPar(99); });
  // Casting -1 gives the largest size_t, which must be refused rather than wrap round.
  ExpectIndexRefused([&] { c.Value(static_cast<std::size_t>(-1)); });
  EXPECT_EQ(c.Size(), 3u);  // a refused call leaves the container as it was
}

TEST(CParContainer, InitReplacesContentWithEmptyEntries) {
  CParContainer c;
  for (int i = 0; i < 5; ++i) c.AddPar("p" + std::to_string(i), i + 1.0, -1.0, 10.0);
  // Init drops the five parameters and creates three placeholder entries; a count of zero or below
  // leaves the container empty.
  c.Init(3);
  ASSERT_EQ(c.Size(), 3u);
  for (const CPar& p : c.pars) {
    EXPECT_EQ(p.name, "empty");
    ExpectRegistrationValues(p);
  }
  for (int n : {0, -2}) {
    c.Init(n);
    EXPECT_EQ(c.Size(), 0u) << n;
  }
}

TEST(CParContainer, ValueWritesCurrentValueOnly) {
  CParContainer c;
  c.AddPar("x", 0.0, DBL_MIN, DBL_MAX);
  ExpectRegistrationValues(c.GetPar(0));
  // Value and GetName return references, so assigning through them changes the stored parameter
  // while its default value stays as it was.
  c.Value(0) = 4.5;
  EXPECT_EQ(c.GetValue(0), 4.5);
  EXPECT_EQ(c.GetPar(0).defaultValue, 0.0);
  c.GetName(0) = "renamed";
  EXPECT_EQ(c.GetPar(0).name, "renamed");
}

TEST(CParContainer, AddAppendsCopyInOrder) {
  CParContainer c;
  CPar p("first", 1.5, 1.0, 2.0);
  // Judged by the checks below, the CPar arguments are name, current value, minimum and maximum.
  c.Add(p);
  p.currentValue = 9.0;  // the container holds its own copy
  c.Add(c.GetPar(0));    // adding an element of itself is safe
  ASSERT_EQ(c.Size(), 2u);
  EXPECT_EQ(c.GetValue(0), 1.5);
  EXPECT_EQ(c.GetPar(1).name, "first");
  EXPECT_EQ(c.GetPar(1).minimumValue, 1.0);
  EXPECT_EQ(c.GetPar(1).maximumValue, 2.0);
}

}  // namespace
