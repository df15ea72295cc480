// The project record: which files make up a piece of work, so that they can
// all be loaded again in one step, and its project file (".prj"). The model
// and result options travel at the end of the same file as the option block.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "ProjectOptions.h"

// File kinds of a project, as stored in the project file.
struct ProjectFileKind {
  enum Kind : int {
    Parameter = 0,       // single: ".par" or ".xml"
    InputSeries = 1,     // list: driving data ".dat"
    Observed = 2,        // list: ".obs"
    Effluent = 3,        // list: ".ets"
    Fertiliser = 4,      // single: ".ofd"
    TerrestrialPDC = 5,  // single: ".tpi"
    Deposition = 6,      // single: ".dts"
    Abstraction = 7,     // list: ".abs"
    LandUse = 8,         // single: ".lup"
    Reserved = 9,        // single: never set, always "<NONE>"
    Structure = 10,      // single: ".ssf"
    SpatialSeries = 11,  // single: ".sts"
    AquaticPDC = 12,     // single: ".api"
  };
};

class CProject {
 public:
  static constexpr const char* kNone = "<NONE>";
  static constexpr const char* kVersion = "1.0.0";
  static constexpr const char* kVersionLabel = "Project version: ";

  CProject();

  // Empties the lists and sets every single slot to "<NONE>"; the project
  // counts as saved. path and version stay.
  void Reset();

  // Single kinds only; any other kind changes no slot. Marks the project unsaved.
  void SetFile(int kind, const std::string& file);
  // The slot of a single kind; "<NONE>" for any other kind.
  std::string GetFile(int kind) const;
  // Number of paths of a list kind; 0 for any other kind.
  std::size_t FileCount(int kind) const;
  // Path i of a list kind; "<NONE>" for any other kind. std::out_of_range
  // when i is not below FileCount(kind).
  std::string GetFileAt(int kind, std::size_t i) const;
  // List kinds only (repeats allowed). Marks the project unsaved.
  void AddFile(int kind, const std::string& file);
  // List kinds only. Marks the project unsaved.
  void ClearFiles(int kind);

  // Whether the first line of the file, without the label's 17 characters
  // and blanks or tabs after the version, equals the version.
  // std::out_of_range when the file cannot be read or its first line is
  // shorter than the label; textio::FileError, naming the file, when its
  // bytes are no lines of text (UTF-16, lines ended by CR alone).
  bool CheckFileVersion(const std::string& file) const;

  // SaveAs with `path`.
  bool Save(const ProjectOptions& options, std::string* error = nullptr);
  // Writes the whole project file with the option block. A full path to a
  // file in or below the project file's folder is written relative to that
  // folder; other paths are written as they are held. False when the file
  // cannot be created or written; the project then keeps its state. Does
  // not change `path`.
  bool SaveAs(const std::string& file, const ProjectOptions& options, std::string* error = nullptr);

  // The project part: the version line to the last abstraction path.
  void Write(std::ostream& out) const;

  // Reads a whole project file (project part and option block). On success
  // the slots, lists and options take the file's values, each relative path
  // resolved against the project file's folder; `saved`, `path` and
  // `version` do not change. A missing, truncated or malformed file (a path
  // longer than the system allows among them) gives false, naming file and
  // line, and changes neither the project nor the options.
  bool ReadFile(const std::string& file, ProjectOptions& options, std::string* error = nullptr);
  // The same from a stream, paths as they stand; `source` names it in error texts.
  bool Read(std::istream& in, ProjectOptions& options, const std::string& source, std::string* error = nullptr);

  // Paths as the loaders record them: full paths from the file dialogs.
  std::vector<std::string> inputSeriesFiles;
  std::vector<std::string> observedFiles;
  std::vector<std::string> effluentFiles;
  std::vector<std::string> abstractionFiles;
  std::string parameterFile;
  std::string fertiliserFile;
  std::string terrestrialPDCFile;
  std::string aquaticPDCFile;
  std::string depositionFile;
  std::string landUseFile;
  std::string reservedFile;
  std::string structureFile;
  std::string spatialSeriesFile;
  bool saved = true;
  std::string path;
  std::string version = kVersion;

 private:
  // Every recorded path (not "<NONE>", not empty) through `map`.
  void MapPaths(const std::function<std::string(const std::string&)>& map);

  std::string* Slot(int kind);
  const std::string* Slot(int kind) const;
  std::vector<std::string>* List(int kind);
  const std::vector<std::string>* List(int kind) const;
};
