// The spatial time-series file (".sts"): for each driving-data series, the
// path of the file it was read from and the reaches assigned to it, one pair
// of lines per series in name order. A driving-data file in or below the
// .sts file's folder is named relative to that folder, as a project names
// its files, so that the folder can be moved or opened from anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CInputSeriesContainer;
class CParSet;

namespace spatialseries {

struct Pair {
  std::string named;                 // the driving-data file as the line names it, blanks trimmed
  std::string file;                  // the file read: `named` found as Read says
  bool fromWorkingFolder = false;    // `file` is the working folder's: nothing of its name is beside the .sts
  std::vector<std::string> reaches;  // as CInputSeries::SetColumnNames splits them, each id trimmed (TrimId)
  int line = 0;                      // the file line's number, 1-based
  int reachLine = 0;                 // the reach line's number; 0 when the file ends before it
};

// Writes one pair per series (its fileName, relative to the folder of
// `path` when in or below it and full otherwise; its assigned reaches
// joined with commas), CR LF line ends. A name that starts with a blank is
// written after "./", so that it reads back as the same file; a file whose
// name ends in a blank cannot be named by a line of the file and is refused,
// naming it. The file is written beside the target and moved over it only
// when complete, so a failed write leaves the old file. False, with the
// reason in *error, when it cannot be written.
bool Write(const std::string& path, const CInputSeriesContainer& series, std::string* error = nullptr);

// Reads the pairs. A relative path names a file in the .sts file's folder,
// as a project's names do. Where nothing of that name is beside the .sts and
// the working folder holds a file of it, the working folder's is read, as
// earlier builds read every relative name (fromWorkingFolder). Where both
// hold one, the .sts is refused at its line, naming both, unless the two
// hold the same bytes (the file beside it is then read): either may be the
// one meant, and the other would be run without a word. A
// last line 1 without its reach line gets an empty list; blank lines 1 are
// skipped. Blanks around each id of a reach list ("101,
// 102", as people type a list, or with the no-break space a spreadsheet
// writes) are no part of it, and a field without an id (a comma too many)
// assigns nothing. False, with
// "<path>: <reason>", when the file cannot be opened, and with
// "<path>, line N: <reason>" for a path longer than the system allows, for
// a name found in both folders as above and for a pair that assigns a reach
// an earlier pair assigns (N the later pair's line).
bool Read(const std::string& path, std::vector<Pair>& pairs, std::string* error = nullptr);

// Whether every listed id names a reach (`isReach`). False, with
// "<path>, line N: ..." naming the first id that does not: the reach it
// was meant for would run on other driving data without a word.
bool CheckReaches(const std::string& path, const std::vector<Pair>& pairs,
                  const std::function<bool(const std::string&)>& isReach, std::string* error = nullptr);

// The driving-data files of the pairs, each once, in first-use order.
std::vector<std::string> Files(const std::vector<Pair>& pairs);

// Hands each pair's reach list to a series its file loaded: the pairs of one
// file go, in order, to that file's series in name order (the order the
// writer wrote them). Lists of series that get no pair are emptied. Returns
// the number of pairs that found no series.
int Assign(const std::vector<Pair>& pairs, CInputSeriesContainer& series);

// Reads the pairs' driving-data files (Files), as CInputSeriesContainer::Load
// adds them, and assigns their reach lists (Assign); `series` is replaced
// only on success. False, with "<path>, line N: <reason>" at the pair's
// line, when no file is named, a file cannot be read (the reader's own
// reason follows on a line of its own), or a pair gets no series: its file
// holds fewer series than pairs name it, or a series of it is dropped since
// an earlier file gave one of that name (or the file itself did). The
// reaches of such a pair would run on other driving data without a word.
bool Load(const std::string& path, const std::vector<Pair>& pairs, const CParSet& parSet,
          CInputSeriesContainer& series, std::string* error = nullptr);

}  // namespace spatialseries
