// The kinds of file the open command knows: dispatch by extension and the
// name helpers of the loaders and saves.
#include <gtest/gtest.h>

#include "app/OpenFileKinds.h"

using openfile::Loader;

namespace {

// Each case pairs a path with the loader that LoaderFor must pick. The extension is matched
// regardless of case and is taken only after the last dot of the last path component, so
// "/d/a.par.bak" gives None, and so does "/d/v1.0/catchment", whose only dot belongs to a folder.
TEST(OpenFileKinds, LoaderByUpperCasedExtensionOfTheFileName) {
  const struct {
    const char* file;
    Loader loader;
  } cases[] = {
      {"/d/a.par", Loader::Parameters},      {"/d/a.xml", Loader::XmlParameters},
      {"/d/a.dat", Loader::TimeSeries},      {"/d/a.obs", Loader::Observed},
      {"/d/a.dr1", Loader::ScenarioData},    {"/d/a.dsd", Loader::Results},
      {"/d/a.ets", Loader::Effluent},        {"/d/a.abs", Loader::Abstraction},
      {"/d/a.sts", Loader::SpatialTimeSeries}, {"/d/a.dts", Loader::Deposition},
      {"/d/a.ofd", Loader::OrganicFertiliser}, {"/d/a.tpi", Loader::TerrestrialPDC},
      {"/d/a.api", Loader::AquaticPDC},      {"/d/a.lup", Loader::LandUsePeriods},
      {"/d/a.ssf", Loader::SystemStructure}, {"/d/a.prj", Loader::Project},
      // Case does not matter.
      {"/d/A.PAR", Loader::Parameters},      {"/d/b.Par", Loader::Parameters},
      {"/d/c.XmL", Loader::XmlParameters},
      // Only the last "." of the file name counts, never one of a folder.
      {"/d/run.2.obs", Loader::Observed},    {"/d/a.par.bak", Loader::None},
      {"/d/data.dat/readme", Loader::None},  {"/d/v1.0/catchment", Loader::None},
      {"/d/v1.0/catchment.ssf", Loader::SystemStructure},
      {"/d/a.txt", Loader::None},            {"/d/a.", Loader::None},
      {"/d/par", Loader::None},
  };
  for (const auto& c : cases) EXPECT_EQ(openfile::LoaderFor(c.file), c.loader) << c.file;
  // The dialog's filter list holds sixteen entries, as many as the distinct loaders other than
  // None tested above. Project files come first and XML parameter files last.
  EXPECT_EQ(openfile::OpenFilters().size(), 16);
  EXPECT_EQ(openfile::OpenFilters().first(), "Project Files (*.prj)");
  EXPECT_EQ(openfile::OpenFilters().last(), "XML parameter file (*.xml)");
}

// StripExtension cuts from the last dot of the file name only. A dot in a folder such as "v1.0" is
// left alone, a name with no dot comes back unchanged, and a bare trailing dot is cut, so "set."
// gives "set".
TEST(OpenFileKinds, StripExtensionCutsOnlyTheFileName) {
  const struct {
    const char* path;
    const char* stripped;
  } cases[] = {
      {"/d/set.par", "/d/set"},
      {"/d/set", "/d/set"},
      {"/d/v1.0/set", "/d/v1.0/set"},
      {"/d/v1.0/set.x.xml", "/d/v1.0/set.x"},
      {"set.", "set"},
  };
  for (const auto& c : cases) EXPECT_EQ(openfile::StripExtension(c.path), c.stripped) << c.path;
}

}  // namespace
