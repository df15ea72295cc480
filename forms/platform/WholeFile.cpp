#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString SystemError() {
  const int code = errno;
  QString said = QString::fromLocal8Bit(std::strerror(code));
  errno = code;  // for a caller that tells one failure from another
  return said;
}

QString WriteAll(int handle, const QByteArray& bytes) {
  const char* next = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(handle, next, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return SystemError();
    if (written == 0) return QStringLiteral("the system wrote nothing more");
    next += written;
    left -= written;
  }
  return QString();
}

std::optional<QByteArray> Contents(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

std::optional<FileTimes> TimesOf(const QString& name) {
  struct stat st {};
  if (::stat(QFile::encodeName(name).constData(), &st) != 0) return std::nullopt;
  return FileTimes{st.st_atim, st.st_mtim};
}

void SetTimes(const QString& name, const std::optional<FileTimes>& times) {
  if (!times) return;
  const timespec both[2] = {times->accessed, times->changed};
  ::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), both, 0);
}

namespace {

// How the file read back falls short of the bytes meant; empty when it
// holds them.
QString Shortfall(const QString& name, const QByteArray& meant) {
  const std::optional<QByteArray> back = Contents(name);
  if (back == meant) return QString();
  if (!back) return QStringLiteral("the file written cannot be read back");
  if (back->size() < meant.size())
    return QStringLiteral("the file written holds %1 of the %2 bytes").arg(back->size()).arg(meant.size());
  return QStringLiteral("the file written is not what was meant");
}

// Writes the bytes over the file itself, in a folder where no file may be
// made beside it; its earlier bytes are put back with its date when the
// write fails or the file read back does not hold them.
bool WriteInPlace(const QString& name, const QByteArray& bytes, const QString& what, QString* why,
                  const ByteWriter& write) {
  const std::optional<QByteArray> earlier = Contents(name);
  const std::optional<FileTimes> times = TimesOf(name);
  // Why the file does not hold the bytes: its own words, or how it falls short.
  const auto put = [&](const QByteArray& text) -> std::pair<QString, QString> {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
      return {file.errorString(), QString()};
    if (QString failed = write(file.handle(), text); !failed.isEmpty()) return {failed, QString()};
    if (::fsync(file.handle()) != 0) return {SystemError(), QString()};
    file.close();
    return {QString(), Shortfall(name, text)};
  };
  if (!earlier) {
    *why = QStringLiteral("a new file cannot be made beside it, and the file cannot be read to be kept");
    return false;
  }
  const auto [failed, shortfall] = put(bytes);
  if (failed.isEmpty() && shortfall.isEmpty()) return true;
  *why = failed.isEmpty() ? QStringLiteral("%1 cannot be written whole (%2)").arg(what, shortfall)
                          : QStringLiteral("%1 cannot be written (%2)").arg(what, failed);
  const auto [again, againShort] = put(*earlier);
  if (again.isEmpty() && againShort.isEmpty())
    SetTimes(name, times);
  else
    *why += QStringLiteral("; its earlier bytes cannot be put back (%1)").arg(again.isEmpty() ? againShort : again);
  return false;
}

}  // namespace

bool ReplaceWhole(const QString& name, const QByteArray& bytes, const QString& what, QString* why,
                  const ByteWriter& write) {
  const QFileInfo info(name);
  struct stat st {};
  const bool there = ::stat(QFile::encodeName(name).constData(), &st) == 0;
  // A file the user may write is written over in place where a new file
  // could not take its place as it stands: its other names would keep the
  // earlier bytes.
  const bool writable = there && S_ISREG(st.st_mode) && info.isWritable();
  if (writable && st.st_nlink > 1) return WriteInPlace(name, bytes, what, why, write);
  mode_t mode = st.st_mode & 07777;
  if (!there) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // A short name of its own: one built on the file's name would pass the
  // longest name a folder takes where the file's name is near it.
  QTemporaryFile fresh(info.absolutePath() + QStringLiteral("/.osko-XXXXXX.tmp"));
  if (!fresh.open()) {
    // A folder the user may not write in, holding a file they may.
    if (writable) return WriteInPlace(name, bytes, what, why, write);
    *why = QStringLiteral("a new file cannot be made beside it (%1)").arg(fresh.errorString());
    return false;
  }
  if (there) {
    // The file's group, and its owner where the user may give it: a file
    // of another's, or of a group the user is not in, is written over in
    // place instead of being made the user's.
    (void)::fchown(fresh.handle(), static_cast<uid_t>(-1), st.st_gid);
    (void)::fchown(fresh.handle(), st.st_uid, static_cast<gid_t>(-1));
    struct stat made {};
    if (writable && (::fstat(fresh.handle(), &made) != 0 || made.st_uid != st.st_uid || made.st_gid != st.st_gid))
      return WriteInPlace(name, bytes, what, why, write);
  }
  QString failed = ::fchmod(fresh.handle(), mode) == 0 ? write(fresh.handle(), bytes) : SystemError();
  if (failed.isEmpty() && ::fsync(fresh.handle()) != 0) failed = SystemError();
  if (!failed.isEmpty()) {
    // A disk with room for one copy and not two: the file takes the bytes
    // in place, or keeps its own.
    if (writable && (errno == ENOSPC || errno == EDQUOT)) {
      fresh.remove();
      return WriteInPlace(name, bytes, what, why, write);
    }
    *why = QStringLiteral("%1 cannot be written (%2)").arg(what, failed);
    return false;
  }
  fresh.close();
  if (const QString shortfall = Shortfall(fresh.fileName(), bytes); !shortfall.isEmpty()) {
    *why = QStringLiteral("%1 cannot be written whole (%2)").arg(what, shortfall);
    return false;
  }
  if (::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(name).constData()) != 0) {
    *why = QStringLiteral("the new file cannot be put in its place (%1)").arg(SystemError());
    return false;
  }
  fresh.setAutoRemove(false);
  return true;
}

QString LinkedFile(const QString& name) {
  constexpr int kMostLinks = 40;  // as the system follows them
  QFileInfo info(name);
  for (int hops = 0; hops < kMostLinks && info.isSymLink(); ++hops) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? name : info.filePath();
}

}  // namespace platform
