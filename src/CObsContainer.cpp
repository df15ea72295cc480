#include "CObsContainer.h"

#include "CStructure.h"
#include "ObsVariables.h"
#include "RandomGenerator.h"

CObsSet& CObsContainer::operator[](const std::string& name) { return sets[name]; }

CObsSet* CObsContainer::GetByIndex(int i) {
  return const_cast<CObsSet*>(static_cast<const CObsContainer&>(*this).GetByIndex(i));
}

const CObsSet* CObsContainer::GetByIndex(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= sets.size()) return nullptr;
  auto it = sets.begin();
  std::advance(it, i);
  return &it->second;
}

std::vector<std::string> CObsContainer::GetNames() const {
  std::vector<std::string> names;
  names.reserve(sets.size());
  for (const auto& entry : sets) names.push_back(entry.first);
  return names;
}

void CObsContainer::AddReachNames(const CObsSet& set) {
  for (const std::string& name : set.GetReachNames()) reachNames.insert(name);
}

bool CObsContainer::HasReach(const std::string& reachName) const { return reachNames.count(reachName) != 0; }

void CObsContainer::AssignColours() {
  RandomGenerator& random = ProgramRandom();
  random.Seed(kColourSeed);
  for (auto& entry : sets) {
    int r = random.Draw() % kColourModulus;
    int g = random.Draw() % kColourModulus;
    int b = random.Draw() % kColourModulus;
    entry.second.SetColour(r, g, b);
  }
  if (!structure) return;
  // The first set, in walk order of the reaches downstream-order first, that
  // observes ORGANIC DOC at a reach is drawn in red. A snapshot of the walk
  // order leaves the network's own walk alone.
  for (const std::string& reachId : structure->OrderedReachIds(CStructure::kDescending)) {
    for (auto& entry : sets) {
      if (entry.second.Find(obs::kOrganicDoc, reachId)) {
        entry.second.SetColour(kMarkedRed, 0, 0);
        return;
      }
    }
  }
}
