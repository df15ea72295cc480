// The point and diffuse input kinds that File, Open and a project load: one
// row per kind with everything its loader needs, so that one load routine
// serves them all.
#pragma once

#include <array>
#include <string>

#include "app/OpenFileKinds.h"

class QCheckBox;
class TOptionsForm;
class Workspace;

struct InputKind {
  openfile::Loader loader;  // the open command's dispatch to this kind
  int projectKind;          // ProjectFileKind: where the project records the file
  // A list kind gathers several files (the add question, "No" replaces);
  // a single kind keeps one (the replace question).
  bool list;
  const char* caption;      // of the question asked when data are loaded
  const char* addQuestion;  // list kinds only
  const char* logLabel;     // the log line: label, file name, "' loaded"
  QCheckBox* TOptionsForm::*useBox;  // the options' box that a read switches on
  // Whether data of the kind are loaded.
  bool (*loaded)(const Workspace& workspace);
  // Reads the file into a fresh object that takes its place in the workspace
  // (beside the loaded ones of a list kind unless `replace`) only when the
  // whole file was read; false, with the reason in `error`, when it was not.
  bool (*read)(Workspace& workspace, const std::string& path, bool replace, std::string* error);
  // Empties the kind before a project's files are read; null for the kinds
  // whose loaded data a project without such a file leaves in place.
  void (*clear)(Workspace& workspace);
};

// In the order a project reads them.
const std::array<InputKind, 7>& InputKinds();
// The row of an open-command loader; null for the other loaders.
const InputKind* InputKindOf(openfile::Loader loader);
