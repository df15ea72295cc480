#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <string>
#include <vector>

#include "CPar.h"

namespace tinyxml2 {
class XMLElement;
}

// Ordered list of parameters addressed by index: a parameter's position is
// its identity in the editors, the models and the parameter files.
// Access by index is inline and checked; an index at or beyond the size
// throws std::out_of_range("index < pars.size()").
class CParContainer {
 public:
  // Values every block registers its parameters with.
  static constexpr double kRegisterValue = 0.0;
  static constexpr double kRegisterMinimum = DBL_MIN;  // smallest positive normal, not -DBL_MAX
  static constexpr double kRegisterMaximum = DBL_MAX;
  static constexpr const char* kEmptyName = "empty";

  // Removes every parameter, then appends n parameters named "empty";
  // n of 0 or below leaves the container empty.
  void Init(int n);
  void Add(const CPar& par);
  void AddPar(const std::string& name, double value, double minimum, double maximum);

  double& Value(std::size_t index) { return At(index).currentValue; }
  const double& GetValue(std::size_t index) const { return At(index).currentValue; }
  std::string& GetName(std::size_t index) { return At(index).name; }
  const std::string& GetName(std::size_t index) const { return At(index).name; }
  CPar& GetPar(std::size_t index) { return At(index); }
  const CPar& GetPar(std::size_t index) const { return At(index); }

  std::size_t Size() const { return pars.size(); }

  // XML parameter file: appends every record, index 0 first; returns the
  // number written.
  unsigned WriteXml(tinyxml2::XMLElement& parent) const;
  // Reads one record per parameter, starting at `first` and going on to
  // the next sibling elements; returns the element after the last record
  // read (null when there is none).
  const tinyxml2::XMLElement* ReadXml(const tinyxml2::XMLElement* first);
  // Parameter i from the first record of the i-th container of `group`.
  unsigned ReadXmlNested(const tinyxml2::XMLElement& group);

  std::vector<CPar> pars;

 private:
  CPar& At(std::size_t index) {
    if (index >= pars.size()) ThrowIndexError();
    return pars[index];
  }
  const CPar& At(std::size_t index) const {
    if (index >= pars.size()) ThrowIndexError();
    return pars[index];
  }
  [[noreturn]] static void ThrowIndexError();
};

// Registers one parameter per name, in index order, with the registration
// values; the blocks build their containers with it.
template <std::size_t N>
void RegisterPars(CParContainer& container, const std::array<const char*, N>& names) {
  container.pars.reserve(container.pars.size() + N);
  for (const char* name : names)
    container.AddPar(name, CParContainer::kRegisterValue, CParContainer::kRegisterMinimum,
                     CParContainer::kRegisterMaximum);
}
