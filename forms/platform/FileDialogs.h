// Open and save dialogs.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct FileDialogRequest {
  QString title;
  QStringList filters;  // "Description (*.ext)", one per entry
  int filterIndex = 1;  // 1-based, as the callers count
  QString initialDir;
  QString fileName;       // proposed name
  QString defaultSuffix;  // added to a typed name without one, no dot
  bool multiple = false;  // open: more than one file may be chosen
  bool overwritePrompt = true;  // save: ask before replacing a file
};

struct FileDialogResult {
  bool accepted = false;
  QStringList files;    // full paths; Open returns only files that exist
  int filterIndex = 1;  // 1-based index of the filter in use at the end
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual FileDialogResult Open(const FileDialogRequest& request) = 0;
  virtual FileDialogResult Save(const FileDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  FileDialogResult Open(const FileDialogRequest& request) override;
  FileDialogResult Save(const FileDialogRequest& request) override;
};

// "Text files|*.txt|All files|*.*" -> {"Text files (*.txt)", "All files (*)"}.
// Patterns separated by ';' become a space-separated list.
QStringList FiltersFromPairs(const QString& pairs);

}  // namespace platform
