#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCellPar.h"
#include "CReachPar.h"
#include "CRiverPar.h"
#include "CSubPar.h"
#include "DATECL.h"

class CStructure;

// The whole parameter set of a catchment. A value: every model object and
// history entry holds its own complete copy, so a run never sees later edits.
// Blocks are reached through the public members; look a reach id up with
// find(), since operator[] would insert an empty block for a missing id.
class CParSet {
 public:
  static constexpr const char* kVersionText = "2.0.0 BETA 14";  // written into every XML file
  static constexpr const char* kNoFileName = "<none>";
  static constexpr int kDefaultLandscapeUnits = 6;
  // Longest landscape-unit name a name line can give; longer ones are cut.
  static constexpr std::size_t kMaxNameLength = 256;

  CParSet();
  // startDate is copied member by member so that its day number stays
  // identical (the date's own copy constructor recomputes it).
  CParSet(const CParSet& other);
  CParSet(CParSet&& other) noexcept;
  CParSet& operator=(const CParSet& other) = default;
  CParSet& operator=(CParSet&& other) noexcept = default;
  ~CParSet() = default;

  // Replaces cellPars by landscapeUnitCount new blocks of zeros.
  void ResetLandscapeUnits();

  // XML parameter file. WriteXml writes the set with the stream values of
  // the network (streams and reaches in ascending walk order, one reach
  // container per reach that has both blocks in the set); it sets the date
  // print format to day/month/year and does not touch the network's walk.
  bool WriteXml(const std::string& path, const CStructure& network, std::string* error = nullptr) const;
  // Appends the start-date record.
  void WriteStartDateXml(tinyxml2::XMLElement& parent) const;
  // Reads a file written by WriteXml into a copy of this set and builds a
  // new one-stream network of its reaches (flagged changed and generated);
  // on success both take the place of this set and `network`. A document of
  // another shape, a missing element or attribute, a value that is not a
  // number, a count that does not match its containers or a bad start date
  // gives false and changes nothing.
  bool ReadXml(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error = nullptr);
  // Sets startDate from a start-date record ("day/month/year", any single
  // separators); parxml::XmlError when it holds no valid date.
  void ReadStartDateXml(const tinyxml2::XMLElement& record);

  // Version 1.0 text parameter file (six landscape units, one line per
  // reach, one per sub-catchment; the hydraulics values of the current
  // in-stream equations get fixed values). Reads into a new set taken over
  // only on success; a missing, truncated or malformed file gives false
  // and changes nothing. Every unit gets a name (the file may give fewer
  // than six). When `network` is empty it receives the one-stream network
  // of the file's reaches (flagged generated); a loaded one is left alone.
  bool ImportV1(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error = nullptr);

  // Splits one landscape-unit name line at commas outside double quotes
  // and appends the names to `names` (not cleared first). Quotes, and line
  // feeds, toggle quoting and are dropped; nothing is trimmed; the last
  // field is always appended, even when empty.
  static void SplitNameList(std::vector<std::string>& names, const std::string& line);

  // Appends an editor's finished change line, unchanged.
  void AddChangeLogEntry(const std::string& line);

  // Text parameter file (.par). ReadText reads into a new set and takes it
  // over only on success; a malformed or truncated file leaves this set and
  // the network as they were. When `network` is empty it receives
  // the one-stream network of the file's reaches (flagged changed and
  // generated); a loaded network is left alone.
  bool ReadText(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error = nullptr);
  // Reach blocks go in the descending walk order of the network, one per
  // reach that has both blocks in the set, after the count of those blocks.
  // Sets the date print format to day/month/year. The network is not touched.
  bool WriteText(const std::string& path, const CStructure& network, std::string* error = nullptr) const;

  std::vector<std::string> landscapeLongNames;
  std::vector<std::string> landscapeShortNames;
  bool changed = false;  // edits not yet saved
  int timeSteps = 0;     // daily time steps of a run
  int reachCount = 0;
  dateCl::Date startDate;  // first day of a run
  std::string description;
  std::string fileName = kNoFileName;
  std::vector<CCellPar> cellPars;              // one per landscape unit, in unit order
  CRiverPar riverPar;                          // stream values of a text parameter file
  std::map<std::string, CReachPar> reachPars;  // by reach id
  std::map<std::string, CSubPar> subPars;      // by reach id
  std::vector<std::string> changeLog;          // oldest first
  int landscapeUnitCount = kDefaultLandscapeUnits;
  bool runSucceeded = false;  // outcome of the last run made with the set
};
