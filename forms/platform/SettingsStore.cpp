#include "platform/SettingsStore.h"

#include <QSettings>

namespace platform {

QtSettingsStore::QtSettingsStore(const QString& versionString)
    : settings_(std::make_unique<QSettings>(QStringLiteral("OSKO-C"), versionString)) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Exists(const QString& name) const { return settings_->contains(name); }

QVariant QtSettingsStore::Read(const QString& name) const { return settings_->value(name); }

void QtSettingsStore::Write(const QString& name, const QVariant& value) { settings_->setValue(name, value); }

bool QtSettingsStore::Sync(QString* error) {
  settings_->sync();
  switch (settings_->status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError:
      if (error) *error = QStringLiteral("The settings file '%1' cannot be written.").arg(settings_->fileName());
      return false;
    case QSettings::FormatError:
      if (error) *error = QStringLiteral("The settings file '%1' is not readable.").arg(settings_->fileName());
      return false;
  }
  return true;
}

}  // namespace platform
