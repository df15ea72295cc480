// Project file reader: any bytes read or are refused with the line, leaving
// the project and options alone; a project that reads saves, reads back the
// same files and options and saves the same bytes again.
#include <cstddef>
#include <cstdint>

#include "CProject.h"
#include "FuzzFile.h"
#include "TextFile.h"

namespace {


bool SameFiles(const CProject& a, const CProject& b) {
  for (int kind = ProjectFileKind::Parameter; kind <= ProjectFileKind::AquaticPDC; ++kind) {
    if (a.GetFile(kind) != b.GetFile(kind) || a.FileCount(kind) != b.FileCount(kind)) return false;
    for (size_t i = 0; i < a.FileCount(kind); ++i)
      if (a.GetFileAt(kind, i) != b.GetFileAt(kind, i)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteInput("input.prj", data, size);
  CProject project;
  const CProject untouched = project;
  ProjectOptions options;
  std::string error;
  if (!project.ReadFile(path, options, &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    fuzz::Check(SameFiles(project, untouched), "a refused file leaves the project alone");
    fuzz::Check(options == ProjectOptions{}, "a refused file leaves the options alone");
    return 0;
  }

  const std::string first = fuzz::ScratchPath("first.prj");
  fuzz::Check(project.SaveAs(first, options), "the project saves");
  CProject again;
  ProjectOptions againOptions;
  fuzz::Check(again.ReadFile(first, againOptions, &error), "the saved file reads");
  fuzz::Check(SameFiles(again, project), "the same files read back");
  fuzz::Check(againOptions == options, "the same options read back");
  const std::string second = fuzz::ScratchPath("second.prj");
  fuzz::Check(again.SaveAs(second, againOptions), "the project read back saves");
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second), "saving what was read gives the same bytes");
  return 0;
}
