// Settings held in memory; tests may fill `values` beforehand.
#pragma once

#include <QMap>
#include <utility>

#include "platform/SettingsStore.h"

namespace platform::fakes {

class FakeSettingsStore : public SettingsStore {
 public:
  bool Exists(const QString& name) const override { return values.contains(name); }
  // A name that was never written reads as a default-constructed QVariant, which is what
  // QMap::value returns for a missing key.
  QVariant Read(const QString& name) const override { return values.value(name); }
  void Write(const QString& name, const QVariant& value) override { values[name] = value; }
  // Fails only while failSync is set, and writes the message only when error is non-null.
  bool Sync(QString* error) override {
    if (failSync && error) *error = QStringLiteral("The settings cannot be written.");
    return !failSync;
  }
  // Each Take hands back the text that was set and empties it, so a second call gets an empty
  // string until a test sets it again.
  QString TakeReadFailure() override { return std::exchange(readFailure, QString()); }
  QString TakeFileChoice() override { return std::exchange(fileChoice, QString()); }

  QMap<QString, QVariant> values;
  bool failSync = false;
  QString readFailure;
  QString fileChoice;
};

}  // namespace platform::fakes
