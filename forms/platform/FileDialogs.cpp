/*
 * Builds Qt name filters from alternating description and pattern pairs, and runs one QFileDialog
 * for both open and save requests, turning the request's 1-based filter index into the dialog's
 * selection and the filter in use back into the result.
 */
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

QStringList FiltersFromPairs(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read two at a time; a trailing description without patterns is dropped, so "A|*.a|B"
  // gives one filter.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // "*.*" becomes "*", so files without an extension also match.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

namespace {

FileDialogResult Run(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  if (!request.filters.isEmpty()) {
    dialog.setNameFilters(request.filters);
    // An index outside the list, such as 0, leaves the dialog's default filter.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < request.filters.size()) dialog.selectNameFilter(request.filters[index]);
  }
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

  FileDialogResult result;
  result.filterIndex = request.filterIndex;
  if (dialog.exec() != QDialog::Accepted) return result;
  for (const QString& f : dialog.selectedFiles())
    if (save || QFileInfo::exists(f)) result.files << f;
  // A dialog accepted with no file left counts as not accepted.
  result.accepted = !result.files.isEmpty();
  // The filter in use is reported 1-based; when it matches none of the request's filters, the
  // incoming index stays.
  const int chosen = request.filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) result.filterIndex = chosen + 1;
  return result;
}

}  // namespace

FileDialogResult QtFileDialogs::Open(const FileDialogRequest& request) { return Run(request, false); }
FileDialogResult QtFileDialogs::Save(const FileDialogRequest& request) { return Run(request, true); }

}  // namespace platform
