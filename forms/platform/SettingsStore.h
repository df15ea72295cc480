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
};

class QtSettingsStore : public SettingsStore {
 public:
  explicit QtSettingsStore(const QString& versionString);
  ~QtSettingsStore() override;
  bool Exists(const QString& name) const override;
  QVariant Read(const QString& name) const override;
  void Write(const QString& name, const QVariant& value) override;
  bool Sync(QString* error) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
