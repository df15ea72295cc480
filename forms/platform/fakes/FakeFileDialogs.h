// Answers open and save dialogs from a queue and records every request.
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "platform/FileDialogs.h"

namespace platform::fakes {

class FakeFileDialogs : public FileDialogs {
 public:
  FileDialogResult Open(const FileDialogRequest& request) override;
  FileDialogResult Save(const FileDialogRequest& request) override;

  // Queues the next answer: the chosen files (filter index 1 unless given).
  void Choose(const QStringList& files, int filterIndex = 1) { answers.push_back({true, files, filterIndex}); }
  void Cancel() { answers.push_back({false, {}, 1}); }

  std::vector<FileDialogRequest> opened;
  std::vector<FileDialogRequest> saved;
  std::deque<FileDialogResult> answers;
  QStringList unexpected;

 private:
  FileDialogResult Next(const FileDialogRequest& request, const char* kind);
};

}  // namespace platform::fakes
