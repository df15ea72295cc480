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

bool SetTimes(const QString& name, const std::optional<FileTimes>& times) {
  if (!times) return true;
  const timespec both[2] = {times->accessed, times->changed};
  return ::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), both, 0) == 0;
}

namespace {

// The bytes of the open file, read back from its start; none when they
// cannot be read.
std::optional<QByteArray> ReadBack(int handle) {
  QByteArray bytes;
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(handle, chunk, sizeof chunk, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(chunk, got);
    at += got;
  }
}

// How the open file read back falls short of the bytes meant; empty when
// it holds them.
QString Shortfall(int handle, const QByteArray& meant) {
  const std::optional<QByteArray> back = ReadBack(handle);
  if (back == meant) return QString();
  if (!back) return QStringLiteral("the file written cannot be read back (%1)").arg(SystemError());
  if (back->size() < meant.size())
    return QStringLiteral("the file written holds %1 of the %2 bytes").arg(back->size()).arg(meant.size());
  return QStringLiteral("the file written is not what was meant");
}

// Writes the bytes over the file itself where a new file could not take its
// place (`because`, as "a new file cannot be made beside it"). They go over
// the earlier bytes from the start, and the file is cut to their length
// after: the earlier bytes stay on the disk until they are written over, so
// that putting them back needs no room the file had not. They are put back
// with the file's date when the write fails or the file read back does not
// hold the bytes.
bool WriteInPlace(const QString& name, const QByteArray& bytes, const QString& what, const QString& because,
                  QString* why, const ByteWriter& write) {
  const std::optional<QByteArray> earlier = Contents(name);
  if (!earlier) {
    *why = because + QStringLiteral(", and the file cannot be read to be kept");
    return false;
  }
  const std::optional<FileTimes> times = TimesOf(name);
  // Why the file does not hold the text: the system's words, or how it
  // falls short.
  const auto put = [&](const QByteArray& text) -> std::pair<QString, QString> {
    const int handle = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CLOEXEC);
    if (handle < 0) return {SystemError(), QString()};
    QString failed = write(handle, text);
    if (failed.isEmpty() && ::ftruncate(handle, static_cast<off_t>(text.size())) != 0) failed = SystemError();
    if (failed.isEmpty() && ::fsync(handle) != 0) failed = SystemError();
    const QString shortfall = failed.isEmpty() ? Shortfall(handle, text) : QString();
    ::close(handle);
    return {failed, shortfall};
  };
  const auto [failed, shortfall] = put(bytes);
  if (failed.isEmpty() && shortfall.isEmpty()) return true;
  *why = failed.isEmpty() ? QStringLiteral("%1 cannot be written whole (%2)").arg(what, shortfall)
                          : QStringLiteral("%1 cannot be written (%2)").arg(what, failed);
  const auto [again, againShort] = put(*earlier);
  if (!again.isEmpty() || !againShort.isEmpty())
    *why += QStringLiteral("; its earlier bytes cannot be put back (%1)").arg(again.isEmpty() ? againShort : again);
  else if (!SetTimes(name, times))
    *why += QStringLiteral("; its earlier bytes are put back, but not its date (%1)").arg(SystemError());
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
  if (writable && st.st_nlink > 1)
    return WriteInPlace(name, bytes, what,
                        QStringLiteral("a new file in its place would part it from its other names"), why, write);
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
    const QString because = QStringLiteral("a new file cannot be made beside it (%1)").arg(fresh.errorString());
    if (writable) return WriteInPlace(name, bytes, what, because, why, write);
    *why = because;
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
      return WriteInPlace(name, bytes, what,
                          QStringLiteral("a new file in its place would not keep its owner and group"), why, write);
  }
  // The mode goes on after the read back: a file the user may write and not
  // read would refuse it.
  QString failed = write(fresh.handle(), bytes);
  if (failed.isEmpty() && ::fsync(fresh.handle()) != 0) failed = SystemError();
  if (!failed.isEmpty()) {
    // A disk with room for one copy and not two: the file takes the bytes
    // in place, or keeps its own.
    if (writable && (errno == ENOSPC || errno == EDQUOT)) {
      const QString because = QStringLiteral("no room is left for a copy beside it (%1)").arg(failed);
      fresh.remove();
      return WriteInPlace(name, bytes, what, because, why, write);
    }
    *why = QStringLiteral("%1 cannot be written (%2)").arg(what, failed);
    return false;
  }
  if (const QString shortfall = Shortfall(fresh.handle(), bytes); !shortfall.isEmpty()) {
    *why = QStringLiteral("%1 cannot be written whole (%2)").arg(what, shortfall);
    return false;
  }
  if (::fchmod(fresh.handle(), mode) != 0) {
    *why = QStringLiteral("%1 cannot be given the file's mode (%2)").arg(what, SystemError());
    return false;
  }
  fresh.close();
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
