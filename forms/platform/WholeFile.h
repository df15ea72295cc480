// Replacing a user's file only with bytes that are there whole. A library's
// or the system's word that a write went through is no proof: a full disk
// can take part of a file and report success, so every file written is read
// back before it takes the earlier one's place.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include <time.h>

namespace platform {

// Why the last system call failed, in the system's words; errno stays.
QString SystemError();

// Writes every byte to the open file; why it could not, in the system's
// words, or empty. A write the disk takes in part is followed by another,
// which tells why the rest could not go.
QString WriteAll(int handle, const QByteArray& bytes);

// How the bytes reach an open file: WriteAll, or a test's full disk.
using ByteWriter = std::function<QString(int handle, const QByteArray& bytes)>;

// The file's bytes; none when there is no file or it cannot be read.
std::optional<QByteArray> Contents(const QString& name);

// A file's times, to be put back with its earlier bytes: its date decides
// which of two files is newer.
struct FileTimes {
  timespec accessed{}, changed{};
};
std::optional<FileTimes> TimesOf(const QString& name);
// False when the system refuses (the file is another's).
bool SetTimes(const QString& name, const std::optional<FileTimes>& times);

// Replaces the file `name` with `bytes`. They go into a new file beside it,
// with its mode, group and owner (a new file's where there is none), which
// is flushed to disk, read back and only then renamed over it. A file the
// user may write is written in place instead, and read back, its earlier
// bytes and date put back when that fails, where a new file could not take
// its place as it stands: in a folder that takes no new file, for a file of
// another owner or group than the user can give, a file with other names,
// or on a disk with room for one copy only. False,
// with why in words that name the bytes as `what` ("its text"), when the
// file could not be replaced: it is then as it was, and nothing is left
// beside it.
bool ReplaceWhole(const QString& name, const QByteArray& bytes, const QString& what, QString* why,
                  const ByteWriter& write = WriteAll);

// The file at the end of the links the name is; the name itself when it is
// no link, or a loop.
QString LinkedFile(const QString& name);

}  // namespace platform
