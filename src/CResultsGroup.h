// The results of one model run (calibration or scenario), or of one set of
// result files loaded back: one results set per reach, found by reach id.
#pragma once

#include <bitset>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CResultsSet.h"
#include "DATECL.h"
#include "MemoryBudget.h"
#include "ResultFileFormat.h"

class CObsContainer;
class CParSet;
class CStructure;

// What building a results group takes from around it: where the memory
// limits are read, and a call made on a building thread just before it
// makes each set. Tests point the one at a tree of their own and fail the
// other as an allocation would.
struct ResultsGroupBuild {
  memorybudget::Sources memory;
  std::function<void()> beforeEachSet;
};

class CResultsGroup {
 public:
  // The program's version text, written into the header of every result file.
  static inline const std::string versionString = "2.0.0 BETA 14";

  // One empty set per reach of `structure`, each sized for `days` days and
  // `landscapeUnitCount` units; `parSet` is read for its start date. The
  // group shares ownership of the network, so it stays valid when the
  // caller replaces its own. The sets are built on `threads` threads at
  // once (0: one per hardware thread, as a run takes by default), so that
  // the memory of a big run is first touched in a fraction of the time; they
  // read the same however many built them. Throws std::invalid_argument
  // without a network and std::runtime_error, naming the size, when the sets
  // and the working arrays of a run on as many threads cannot fit in memory,
  // or when memory for a set runs out on any of the threads.
  CResultsGroup(unsigned days, int reachCount, const CParSet& parSet, std::shared_ptr<const CStructure> structure,
                unsigned landscapeUnitCount, int threads = 0, const ResultsGroupBuild& build = ResultsGroupBuild());
  CResultsGroup(const CResultsGroup&) = delete;
  CResultsGroup& operator=(const CResultsGroup&) = delete;
  ~CResultsGroup() = default;

  // Statistics and percentiles of every set, in id order; the group then
  // holds them (Holds(resultfile::Kind::kStatistics)).
  void CalcStatistics();

  // Goodness of fit against observed data (defined in GoodnessOfFit.cpp).
  // Every fit entry of every set becomes "not computed"; then each item of
  // the observations (the set at `setIndex` in name order, or all sets with
  // -1) of an in-stream variable with more than 4 positive observations
  // inside the run is scored against its reach's daily values. `parSet` is
  // read for its start date; the observed data are not changed.
  // The choice is kept in fitSetIndex and fitDailyMeans.
  void CalcFitStatistics(const CParSet& parSet, int setIndex, bool dailyMeans, const CObsContainer* observed);
  void ResetFitStatistics();

  // Calendar years from the year of `startDate` to the year of its day
  // `days` - 1, ascending; empty for a run of no days.
  static std::vector<int> YearsOfRun(const dateCl::Date& startDate, unsigned days);

  // Result files (CResultsGroupFiles.cpp). SaveResults writes the family of
  // result files of the group; false, with the file named in `error`, when a
  // file cannot be created or written. It writes the kinds the options ask
  // for that the group holds (KindsSaved): a kind it does not hold would go
  // out as the zeros of a fresh group, which the next load takes for
  // results. Every member's name is checked first; every file of the family
  // goes into a temporary, and the temporaries are renamed only when all are
  // written, the aquatic files last. A rename that fails part way puts back
  // the files already replaced, so a failed save leaves the previous family
  // whole, no new file and no temporary behind. Once the family is in place,
  // each family it writes loses what an earlier save under the same name
  // left of the kinds a load reads and this save did not write
  // (EarlierFiles, staleFilesRemoved), which a load would otherwise read
  // with the new family; one it may not or cannot remove, and a member it
  // writes that is a link or a file of another making, refuse the save
  // before anything is written, naming it (PlanSave). The sizes (days, landscape
  // units, reaches) are the group's own and its tables', never the
  // parameter set's; names past the end of the set's lists are written
  // empty.
  bool SaveResults(const std::string& fileName, const CParSet* parameters, int level, int writeHeaders, int grouping,
                   bool dailyLoads, bool riverBalance, bool landBalance, bool soilTemperature, bool snowDepth,
                   bool snowWater, bool initialValues, std::string* error = nullptr);
  bool SaveResults(const std::string& fileName, const CParSet& parameters, const resultfile::SaveOptions& options,
                   std::string* error = nullptr);
  // Names the file, opens `out` on it and writes the file header when headers are on.
  bool OpenResultFile(const std::string& fileName, const std::string& title, const std::string& extension,
                      const std::string& titleDetail, const std::string& streamId, const std::string& reachId,
                      int unitNumber, std::string* error = nullptr);
  // The kinds a save with these options writes, in writing order: those the
  // options ask for (resultfile::KindsWritten) that the group holds.
  std::vector<resultfile::Kind> KindsSaved(const resultfile::SaveOptions& options) const;
  // A file at the name of a member of a family the save writes (one per
  // stream or reach when grouped): one the save would replace, remove or
  // leave as it is, or something else in the way.
  struct EarlierFile {
    resultfile::Kind kind;
    int unit;             // the landscape unit, -1 for a kind of one file
    std::string path;
    std::string refusal;  // why the save may not or cannot replace or remove it, naming it; empty when it may
    std::string family;   // the aquatic results file of the member's family
  };
  // What a save with these options under this name would find of files of
  // the kinds a load reads and the save would not write, before anything
  // is written, in the order a load reads them.
  std::vector<EarlierFile> EarlierFiles(const std::string& fileName, const resultfile::SaveOptions& options) const;
  // What a save would do to the files under its name, found before anything
  // is written: the first refusal (a text the files cannot hold, a folder
  // it may not write in, a member
  // name that is too long, or a member written or removed that is a link, a
  // folder, a pipe, read-only, immutable or a file of another making),
  // naming the file; the families it writes; the members it replaces; the earlier
  // files it removes (EarlierFiles); and the result files of an earlier save
  // of the kinds no load reads that it neither writes nor removes.
  struct SavePlan {
    std::string refusal;
    std::vector<std::string> families;  // the aquatic results file of each family written
    std::vector<EarlierFile> replaced;
    std::vector<EarlierFile> removed;
    std::vector<EarlierFile> leftAlone;
  };
  SavePlan PlanSave(const std::string& fileName, const CParSet& parameters,
                    const resultfile::SaveOptions& options) const;
  // The files the last save removed as an earlier save's, full paths.
  std::vector<std::string> staleFilesRemoved;
  // Heading line of a statistics section, cells of the given width.
  static std::ostream& WriteStatsHeads(std::ostream& out, int width);
  // Reads a family saved with grouping 0 and headers on into this freshly
  // built group; the sets change only when every file present was read,
  // and the group then counts as holding results (resultsAvailable).
  // False, naming file and line, for a missing or empty aquatic results file
  // or a file that is cut short, out of step or holds an unreadable number.
  bool Load(const std::string& fileName, std::string* error = nullptr);
  // Words of a line: runs of characters other than blanks, tabs and line ends.
  static int CountWords(const std::string& line);

  // Whether the group holds the values of a kind of result file. A run
  // holds every kind. A load holds the aquatic results and each kind whose
  // files it found whole: a kind of one file per landscape unit with a
  // unit's file missing is not held, since that unit would read as the
  // zeros of a fresh group. The statistics are held again once
  // CalcStatistics has computed them from the values read; the balances are
  // never read back.
  bool Holds(resultfile::Kind kind) const { return held_.test(static_cast<std::size_t>(kind)); }
  // A file of the family that a load looked for and did not find.
  struct MissingFile {
    resultfile::Kind kind;
    std::string path;
  };
  // Those of the last load, in the order it reads them; none after a run.
  std::vector<MissingFile> missingFiles;

  bool saved = false;
  // Iterated in ascending order of the id text, not in network order.
  std::map<std::string, std::unique_ptr<CResultsSet>> sets;
  int days = 0;
  int reachCount = 0;
  int landscapeUnitCount = 0;
  bool resultsAvailable = false;
  // The set index and means flag of the last CalcFitStatistics: the choice
  // the fit entries hold.
  int fitSetIndex = -1;
  bool fitDailyMeans = true;
  bool dateColumn = false;
  // The network the group was built from; walkers take a copy to walk.
  std::shared_ptr<const CStructure> structure;
  std::ofstream out;
  std::string parameterFileLine;
  std::string createdLine;
  int writeHeaders = 0;
  std::vector<int> simulatedYears;

 private:
  std::bitset<resultfile::kKindCount> held_{(1ull << resultfile::kKindCount) - 1};

  // Opens `out` on `path` and writes the header; a failure names the file `named`.
  bool OpenResultPath(const std::string& path, const std::string& named, const std::string& title,
                      const std::string& titleDetail, std::string* error);
};
