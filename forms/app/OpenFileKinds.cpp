/*
 * Builds the open dialog's filter strings from kOpenFilters and picks a chosen file's loader by
 * comparing its upper-cased extension with kDispatch in table order. FileNamePart splits on '/'
 * only, so UpperExtension never takes a dot from a folder name.
 */
#include "app/OpenFileKinds.h"

#include <QFile>

#include "ResultFileFormat.h"

namespace openfile {

QStringList OpenFilters() {
  QStringList filters;
  for (const char* f : kOpenFilters) filters << QString::fromLatin1(f);
  return filters;
}

QString FileNamePart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

QString UpperExtension(const QString& path) {
  const QString name = FileNamePart(path);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // The dot is kept, so "run.2.obs" gives ".OBS", the same form as the table's entries.
  return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString StripExtension(const QString& path) {
  const std::string base = resultfile::BaseName(QFile::encodeName(path).toStdString());
  return QFile::decodeName(QByteArray::fromStdString(base));
}

Loader LoaderFor(const QString& path) {
  const QString extension = UpperExtension(path);
  for (const Dispatch& d : kDispatch)
    if (extension == QLatin1String(d.extension)) return d.loader;
  return Loader::None;
}

}  // namespace openfile
