// The user's settings: a store of named values under the program's
// version (QSettings, organisation "OSKO-C", application the version text).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;
class QTemporaryFile;

namespace platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool Exists(const QString& name) const = 0;
  // An invalid QVariant when the value does not exist.
  virtual QVariant Read(const QString& name) const = 0;
  virtual void Write(const QString& name, const QVariant& value) = 0;
  // Writes pending values to disk; false with the reason when that failed.
  virtual bool Sync(QString* error) = 0;
  // Why the stored settings could not be read when the store was made, and
  // where the file as it was is kept; empty when they were read. Given once:
  // empty from then on.
  virtual QString TakeReadFailure() = 0;
  // Which file the stored settings were taken from, when the last release's
  // file was there as well, and where a file's earlier settings are kept;
  // empty when there was no choice. Given once: empty from then on.
  virtual QString TakeFileChoice() = 0;
};

class QtSettingsStore : public SettingsStore {
 public:
  struct File {
    QString name;
  };
  // The program's own file: the one QSettings keeps in its native format for
  // the organisation "OSKO-C" and the version text, on Linux
  // "<config>/OSKO-C/<version>.conf", which every build but one wrote. That
  // one build's "<version>.ini" beside it is read instead when its text
  // changed since the program last read it (or it is the only file), and
  // left for that build. The program's file records the text it read (a
  // digest, in a section of its own); where it records none yet (a file of
  // an earlier build) the ".ini" is read when it was changed last. An empty
  // ".ini" is never read over the program's file. The ".ini" read:
  //  - its text takes the program's file's place, that file's text being
  //    kept beside it under ".older" added to its name;
  //  - when the program's file may not be replaced (read-only, not readable
  //    by the user), the ".ini" is read and nothing is stored;
  //  - when the ".ini" is damaged, what it gives is taken over the program's
  //    file's settings, which give the others; the ".ini" is named as the
  //    damaged file;
  //  - when the user may not read the ".ini", the program's file is read and
  //    nothing is stored.
  // When the program's file is read but is damaged or the user may not read
  // it, the settings it cannot give are read from the ".ini".
  QtSettingsStore(const QString& versionString, const QStringList& settingNames);
  // A store in the given file; a link is followed to the file it names, which
  // is read and written in its place, keeping its mode. `settingNames` are
  // the settings the program stores.
  //  - A file that cannot be read is moved aside, to its name with ".damaged"
  //    added, before anything is written over it; the named settings that
  //    could be read from it, with readable values, are kept and written
  //    afresh at the next sync.
  //  - A read-only file (no write permission at all) is never replaced: it is
  //    read, and a sync after a write says it cannot be written.
  //  - A path that is no regular file (a pipe, a folder), or a file the user
  //    may not read, is not read: the settings start from their defaults and
  //    nothing is written there.
  QtSettingsStore(const File& file, const QStringList& settingNames);
  ~QtSettingsStore() override;
  bool Exists(const QString& name) const override;
  QVariant Read(const QString& name) const override;
  void Write(const QString& name, const QVariant& value) override;
  bool Sync(QString* error) override;
  QString TakeReadFailure() override;
  QString TakeFileChoice() override;

 private:
  // Reads the file as the constructor on a file says. With `unwritten`
  // given, the file is never written: a sync after a write fails with it.
  // The settings a damaged or unreadable file cannot give are read from
  // `older` when it is given, instead of starting from their defaults;
  // whether they were.
  bool Open(const QString& file, const QStringList& settingNames, const QString& unwritten,
            const QString& older = QString());
  // The last release's damaged file, newer (as `newer` says), beside the
  // program's file readable by the user or none: the settings it gives are
  // taken over the program's, and kept in its file when it may be written.
  void TakeReadablePart(const QString& earlier, const QByteArray& earlierText, const QString& newer,
                        const QString& own, const QStringList& settingNames);
  // Records in the program's file, when it is written, the digest of the
  // last release's text read.
  void Record(const QString& digest);
  // Names the file and why it cannot be read; nothing is stored.
  void StartFromDefaults(const QString& name, const QString& why);
  // Works from here on on a private copy holding `text`, never on the file;
  // a sync after a write then fails with `unwritten`, or succeeds when that
  // is empty (the reason was given at start-up).
  void Detach(const QByteArray& text, const QString& unwritten);

  std::unique_ptr<QTemporaryFile> copy_;  // before settings_, which writes it last
  std::unique_ptr<QSettings> settings_;
  QString readFailure_;
  QString fileChoice_;
  QString unwritten_;
  bool written_ = false;
};

}  // namespace platform
