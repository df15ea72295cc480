/*
 * Fills and extends the index-addressed parameter list; Init rebuilds it from scratch, Add and
 * AddPar append, and every out-of-range access ends in one shared throw.
 */
#include "CParContainer.h"

#include <stdexcept>

void CParContainer::Init(int n) {
  pars.clear();
  if (n <= 0) return;
  // Reserving first keeps the n appends from reallocating.
  pars.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pars.emplace_back(kEmptyName, kRegisterValue, kRegisterMinimum, kRegisterMaximum);
}

void CParContainer::Add(const CPar& par) { pars.push_back(par); }

void CParContainer::AddPar(const std::string& name, double value, double minimum, double maximum) {
  pars.emplace_back(name, value, minimum, maximum);
}

void CParContainer::ThrowIndexError() { throw std::out_of_range("index < pars.size()"); }
