// The user's settings: a store of named values under the program's
// version (QSettings, organisation "OSKO-C", application the version text).
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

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
  // The program's own file: the one QSettings keeps for the organisation
  // "OSKO-C" and the version text.
  explicit QtSettingsStore(const QString& versionString);
  // A store in the given file. A file that cannot be read is moved aside,
  // to its name with ".damaged" added, before anything is written over it;
  // what could be read from it is kept and written afresh at the next sync.
  explicit QtSettingsStore(const File& file);
  ~QtSettingsStore() override;
  bool Exists(const QString& name) const override;
  QVariant Read(const QString& name) const override;
  void Write(const QString& name, const QVariant& value) override;
  bool Sync(QString* error) override;
  QString TakeReadFailure() override;

 private:
  std::unique_ptr<QSettings> settings_;
  QString readFailure_;
};

}  // namespace platform
