/*
 * Keeps the project record in memory and moves it to and from a project file. Slot and List map a
 * file kind to a single path or to a path list, and the Set, Get, Add and Clear accessors go
 * through them, with each changing call clearing `saved`. SaveAs maps a copy's paths relative to
 * the target folder, checks that each path can stand as a line, and then writes the project part
 * followed by the option block. ReadFile loads and checks the whole text first, Read parses it
 * into copies so that a failure changes nothing, and the paths are then resolved against the
 * file's folder.
 */
#include "CProject.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "CStructure.h"
#include "TextFile.h"

namespace {

// Project lines with their numbers, so that a failure can say where.
class ProjectLines {
 public:
  // source_ is held by reference, so the string passed in must outlive this object; Read passes
  // its own parameter, which it does.
  ProjectLines(std::istream& in, const std::string& source) : in_(in), source_(source) {}

  std::string Next(const char* what) {
    std::string line;
    ++line_;
    if (!textio::GetLine(in_, line)) Fail(std::string("unexpected end of file (expected ") + what + ")");
    return line;
  }

  // A line that names a file; refused when no file can have that name.
  std::string Path(const char* what) {
    std::string line = Next(what);
    // OverlongPath gives an empty text when the name fits; any other text becomes the failure
    // message, with "name" added to `what`, for example "the parameter file name".
    const std::string overlong = textio::OverlongPath(std::string(what) + " name", line);
    if (!overlong.empty()) Fail(overlong);
    return line;
  }

  // A count of paths: a whole number, 0 or more. The lines it announces are
  // read one by one, so a count beyond the file's end fails there instead
  // of sizing anything.
  long Count(const char* what) {
    std::string line = Next(what);
    long n = 0;
    // A line that is not a whole number, or a negative one such as "-1", fails with the line
    // quoted; "0" gives an empty list.
    if (!textio::ParseLong(line, n) || n < 0) Fail(std::string("bad ") + what + " " + textio::Quote(line));
    return n;
  }

  // The list is cleared first, so it ends with exactly the n paths read; a failure midway leaves
  // it partly filled, which is harmless because Read fills a copy.
  void ReadList(std::vector<std::string>& list, const char* countWhat, const char* pathWhat) {
    long n = Count(countWhat);
    list.clear();
    for (long i = 0; i < n; ++i) list.push_back(Path(pathWhat));
  }

  // The error carries the source name and the number of the last line asked for.
  [[noreturn]] void Fail(const std::string& what) const { throw textio::FileError(source_, line_, what); }
  int line() const { return line_; }
  std::istream& stream() { return in_; }

 private:
  std::istream& in_;
  const std::string& source_;
  int line_ = 0;
};

// Empty paths and "<NONE>" mark an unset slot, so MapPaths leaves them as they are.
bool Recorded(const std::string& path) { return !path.empty() && path != CProject::kNone; }

// A count line and then one path per line, the layout that ReadList takes back.
void WriteList(std::ostream& out, const std::vector<std::string>& list) {
  textio::PutLine(out, std::to_string(list.size()));
  for (const std::string& file : list) textio::PutLine(out, file);
}

}  // namespace

CProject::CProject() { Reset(); }

// path and version are not touched; the reserved slot is reset along with the others.
void CProject::Reset() {
  inputSeriesFiles.clear();
  observedFiles.clear();
  effluentFiles.clear();
  abstractionFiles.clear();
  for (std::string* slot : {&parameterFile, &fertiliserFile, &terrestrialPDCFile, &aquaticPDCFile, &depositionFile,
                            &landUseFile, &reservedFile, &structureFile, &spatialSeriesFile})
    *slot = kNone;
  saved = true;
}

std::string* CProject::Slot(int kind) {
  // The const overload holds the kind-to-member switch, so the mapping is kept in one place for
  // both overloads.
  return const_cast<std::string*>(static_cast<const CProject*>(this)->Slot(kind));
}

const std::string* CProject::Slot(int kind) const {
  switch (kind) {
    case ProjectFileKind::Parameter: return &parameterFile;
    case ProjectFileKind::Fertiliser: return &fertiliserFile;
    case ProjectFileKind::TerrestrialPDC: return &terrestrialPDCFile;
    case ProjectFileKind::Deposition: return &depositionFile;
    case ProjectFileKind::LandUse: return &landUseFile;
    case ProjectFileKind::Reserved: return &reservedFile;
    case ProjectFileKind::Structure: return &structureFile;
    case ProjectFileKind::SpatialSeries: return &spatialSeriesFile;
    case ProjectFileKind::AquaticPDC: return &aquaticPDCFile;
    // List kinds and unknown numbers give nullptr, which the callers take as no slot.
    default: return nullptr;
  }
}

std::vector<std::string>* CProject::List(int kind) {
  return const_cast<std::vector<std::string>*>(static_cast<const CProject*>(this)->List(kind));
}

const std::vector<std::string>* CProject::List(int kind) const {
  switch (kind) {
    case ProjectFileKind::InputSeries: return &inputSeriesFiles;
    case ProjectFileKind::Observed: return &observedFiles;
    case ProjectFileKind::Effluent: return &effluentFiles;
    case ProjectFileKind::Abstraction: return &abstractionFiles;
    default: return nullptr;
  }
}

void CProject::SetFile(int kind, const std::string& file) {
  if (std::string* slot = Slot(kind)) *slot = file;
  // `saved` is cleared even when the kind matches no slot and nothing changed.
  saved = false;
}

std::string CProject::GetFile(int kind) const {
  const std::string* slot = Slot(kind);
  // List kinds and unknown kinds give "<NONE>", never an empty string.
  return slot ? *slot : std::string(kNone);
}

std::size_t CProject::FileCount(int kind) const {
  const std::vector<std::string>* list = List(kind);
  return list ? list->size() : 0;
}

std::string CProject::GetFileAt(int kind, std::size_t i) const {
  const std::vector<std::string>* list = List(kind);
  // Only list kinds are bounds-checked: any other kind gives "<NONE>" for any i.
  if (!list) return kNone;
  if (i >= list->size()) throw std::out_of_range("project file index beyond the list");
  return (*list)[i];
}

void CProject::AddFile(int kind, const std::string& file) {
  if (std::vector<std::string>* list = List(kind)) list->push_back(file);
  saved = false;
}

void CProject::ClearFiles(int kind) {
  if (std::vector<std::string>* list = List(kind)) list->clear();
  saved = false;
}

bool CProject::CheckFileVersion(const std::string& file) const {
  textio::TextInput in = textio::OpenRead(file);
  // Bytes that are no lines of text would pass for another version.
  if (!in.refusal().empty()) throw textio::FileError(file, 0, in.refusal());
  // Blanks an editor leaves after the version are no part of it.
  return textio::Trim(ReadLabelledValue(in, kVersionLabel), " \t") == version;
}

bool CProject::Save(const ProjectOptions& options, std::string* error) { return SaveAs(path, options, error); }

void CProject::MapPaths(const std::function<std::string(const std::string&)>& map) {
  for (std::vector<std::string>* list : {&inputSeriesFiles, &observedFiles, &effluentFiles, &abstractionFiles})
    for (std::string& file : *list)
      if (Recorded(file)) file = map(file);
  for (std::string* slot : {&parameterFile, &fertiliserFile, &terrestrialPDCFile, &aquaticPDCFile, &depositionFile,
                            &landUseFile, &reservedFile, &structureFile, &spatialSeriesFile})
    if (Recorded(*slot)) *slot = map(*slot);
}

bool CProject::SaveAs(const std::string& file, const ProjectOptions& options, std::string* error) {
  // Files in or below the project's folder are written relative to it, so
  // that the folder can be moved or opened from anywhere as a whole.
  CProject relative = *this;
  const std::string folder = textio::FolderOfFile(file);
  relative.MapPaths([&folder](const std::string& path) { return textio::RelativeTo(folder, path); });
  // A path is a line of its own: the reader refuses or splits one that
  // holds a control character, and the project would not load again.
  textio::TextsToWrite paths;
  // This pass returns each path unchanged: it only gathers every recorded path for the check
  // below.
  relative.MapPaths([&paths](const std::string& path) {
    paths.Add(path, "a file name");
    return path;
  });
  // A path that cannot stand as a line stops the save before the file is touched.
  if (!paths.Writable(file, error)) return false;
  const bool written = textio::ReplaceFile(
      file,
      [&](std::ostream& out) {
        // The project part comes before the option block in the same stream, the order in which
        // Read takes them.
        relative.Write(out);
        WriteProjectOptions(out, options);
      },
      error);
  if (!written) return false;
  // `saved` is set only once the file is written; on any failure it keeps its value.
  saved = true;
  return true;
}

void CProject::Write(std::ostream& out) const {
  textio::PutLine(out, std::string(kVersionLabel) + version);
  textio::PutLine(out, parameterFile);
  textio::PutLine(out, structureFile);
  // Each driving-data path is followed by its position in the list.
  textio::PutLine(out, std::to_string(inputSeriesFiles.size()));
  // With two driving files this writes "2", the first path, "0", the second path and "1"; Read
  // skips the position lines.
  for (std::size_t i = 0; i < inputSeriesFiles.size(); ++i) {
    textio::PutLine(out, inputSeriesFiles[i]);
    textio::PutLine(out, std::to_string(i));
  }
  textio::PutLine(out, spatialSeriesFile);
  WriteList(out, observedFiles);
  // The order fertiliser, terrestrial PDC, aquatic PDC, deposition, land use and reserved must
  // match the reads in Read.
  for (const std::string* slot :
       {&fertiliserFile, &terrestrialPDCFile, &aquaticPDCFile, &depositionFile, &landUseFile, &reservedFile})
    textio::PutLine(out, *slot);
  WriteList(out, effluentFiles);
  WriteList(out, abstractionFiles);
}

bool CProject::ReadFile(const std::string& file, ProjectOptions& options, std::string* error) {
  // The whole file is loaded and checked before parsing, so a read failure is found before any
  // line is taken.
  std::istringstream in;
  try {
    textio::TextInput input = textio::OpenFile(file);
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (input.bad()) throw textio::FileError(file, 0, "cannot read the file");
    // The option block is read as words, where a CR or a form feed would pass
    // for a blank: the whole file is held to the rules of the lines.
    textio::CheckLines(file, text);
    in.str(std::move(text));
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(file);
    return false;
  }
  textio::Classic(in);
  if (!Read(in, options, file, error)) return false;
  const std::string folder = textio::FolderOfFile(file);
  // Paths are resolved only after Read has succeeded; Read itself keeps them as written, relative
  // ones included.
  MapPaths([&folder](const std::string& path) { return textio::ResolvedFrom(folder, path); });
  return true;
}

bool CProject::Read(std::istream& in, ProjectOptions& options, const std::string& source, std::string* error) {
  // Parsing into copies leaves this project and the options unchanged on failure; the copies also
  // carry path, saved and version, which no line sets.
  CProject read = *this;
  ProjectOptions readOptions = options;
  try {
    ProjectLines lines(in, source);
    // The version line is consumed but its text is not compared here; CheckFileVersion does that
    // on its own.
    lines.Next("the version line");
    read.parameterFile = lines.Path("the parameter file");
    read.structureFile = lines.Path("the structure file");
    long n = lines.Count("driving-data file count");
    read.inputSeriesFiles.clear();
    for (long i = 0; i < n; ++i) {
      read.inputSeriesFiles.push_back(lines.Path("a driving-data file"));
      // The position after each driving-data path is read and discarded, since the list order
      // already gives it.
      lines.Next("the position of a driving-data file");
    }
    read.spatialSeriesFile = lines.Path("the spatial time-series file");
    lines.ReadList(read.observedFiles, "observed-data file count", "an observed-data file");
    read.fertiliserFile = lines.Path("the organic fertiliser file");
    read.terrestrialPDCFile = lines.Path("the terrestrial PDC file");
    read.aquaticPDCFile = lines.Path("the aquatic PDC file");
    read.depositionFile = lines.Path("the deposition file");
    read.landUseFile = lines.Path("the land-use period file");
    read.reservedFile = lines.Path("the reserved file");
    lines.ReadList(read.effluentFiles, "effluent file count", "an effluent file");
    lines.ReadList(read.abstractionFiles, "abstraction file count", "an abstraction file");
    // An incomplete option block goes through Fail, so it is reported with the line count like any
    // other error.
    if (!ReadProjectOptions(lines.stream(), readOptions)) lines.Fail("incomplete option block");
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(source);
    return false;
  }
  *this = std::move(read);
  options = readOptions;
  return true;
}
