#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// One reach of the river network. Its id joins it to its parameters,
// driving data, observations and results.
class CReach {
 public:
  static constexpr const char* kDefaultId = "1";
  static constexpr const char* kDefaultName = "<none>";

  CReach();
  CReach(const std::string& id, const std::string& name);

  void SetNames(const std::string& id, const std::string& name);
  void SetBoundaries(float upLatitude, float upLongitude, float downLatitude, float downLongitude);
  // Appends without checking for repeats.
  void AddInput(const std::string& reachId);
  // Exact comparison: case and blanks count.
  bool HasInput(const std::string& reachId) const;

  // Reads one reach block of a structure file; throws on a line shorter
  // than its label or the end of the input.
  void Read(std::istream& in);

  std::string id;
  std::string name;
  // Every builder and the structure file set them; zero until then.
  float upstreamLatitude = 0.0f;
  float upstreamLongitude = 0.0f;
  float downstreamLatitude = 0.0f;
  float downstreamLongitude = 0.0f;
  std::vector<std::string> inputs;  // ids of the reaches flowing into this one
};

bool operator==(const CReach& a, const CReach& b);

// Reach lines of a structure file (no trailing empty line).
std::ostream& operator<<(std::ostream& out, const CReach& reach);
std::istream& operator>>(std::istream& in, CReach& reach);
