/*
 * Open and Save each record their request, then take the front answer through Next. Both kinds
 * share one answer queue, so answers must be queued in the order the dialogs will be asked for.
 */
#include "platform/fakes/FakeFileDialogs.h"

#include "platform/fakes/Unexpected.h"

namespace platform::fakes {

FileDialogResult FakeFileDialogs::Next(const FileDialogRequest& request, const char* kind) {
  if (answers.empty()) {
    const QString what = QStringLiteral("unscripted %1 dialog \"%2\"").arg(QLatin1String(kind), request.title);
    unexpected << what;
    ReportUnexpected(what);
    // An unscripted dialog is answered as cancelled and keeps the filter index that was requested.
    return FileDialogResult{false, {}, request.filterIndex};
  }
  FileDialogResult answer = answers.front();
  answers.pop_front();
  return answer;
}

FileDialogResult FakeFileDialogs::Open(const FileDialogRequest& request) {
  opened.push_back(request);
  return Next(request, "open");
}

FileDialogResult FakeFileDialogs::Save(const FileDialogRequest& request) {
  saved.push_back(request);
  return Next(request, "save");
}

}  // namespace platform::fakes
