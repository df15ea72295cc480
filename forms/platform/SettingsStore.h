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
};

class QtSettingsStore : public SettingsStore {
 public:
  struct File {
    QString name;
  };
  // The program's own file: the one QSettings keeps in its native format for
  // the organisation "OSKO-C" and the version text, on Linux
  // "<config>/OSKO-C/<version>.conf", which every build but one wrote. When
  // it does not exist and that one build's "<version>.ini" beside it does,
  // the ".ini" is copied to it once (and left for that build).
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
  //  - A path that is no regular file (a pipe, a folder) is not opened: the
  //    settings start from their defaults and nothing is written there.
  QtSettingsStore(const File& file, const QStringList& settingNames);
  ~QtSettingsStore() override;
  bool Exists(const QString& name) const override;
  QVariant Read(const QString& name) const override;
  void Write(const QString& name, const QVariant& value) override;
  bool Sync(QString* error) override;
  QString TakeReadFailure() override;

 private:
  // Works from here on on a private copy holding `text`, never on the file;
  // a sync after a write then fails with `unwritten`, or succeeds when that
  // is empty (the reason was given at start-up).
  void Detach(const QByteArray& text, const QString& unwritten);

  std::unique_ptr<QTemporaryFile> copy_;  // before settings_, which writes it last
  std::unique_ptr<QSettings> settings_;
  QString readFailure_;
  QString unwritten_;
  bool written_ = false;
};

}  // namespace platform
