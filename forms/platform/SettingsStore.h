// The user's settings: a store of named values under the program's
// version (QSettings, organisation "OSKO-C", application the version text).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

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
  // Puts the text in the file's place: true when it did, else false with the
  // reason, the file being then as it was. The store reads back what a
  // writer says it wrote: on a full disk a library may report success and
  // leave a file cut short.
  using FileWriter = std::function<bool(const QString& name, const QByteArray& text, QString* why)>;
  // The writer the store uses unless given another: the text goes into a new
  // file beside the named one, which then takes its place with its mode.
  static bool ReplaceFile(const QString& name, const QByteArray& text, QString* why);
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
  // Every write of a file is read back; where the file does not hold the text
  // meant, its earlier text is put back and the failure is said: at start in
  // the read failure, at a sync in its error.
  QtSettingsStore(const QString& versionString, const QStringList& settingNames, FileWriter writer = {});
  // A store in the given file; a link is followed to the file it names, which
  // is read and written in its place, keeping its mode. `settingNames` are
  // the settings the program stores.
  //  - A file that cannot be read is moved aside, to its name with ".damaged"
  //    added, before anything is written over it; the named settings that
  //    could be read from it, with readable values, are written afresh at
  //    once.
  //  - A read-only file (no write permission at all) is never replaced: it is
  //    read, and a sync after a write says it cannot be written.
  //  - A path that is no regular file (a pipe, a folder), or a file the user
  //    may not read, is not read: the settings start from their defaults and
  //    nothing is written there. So too when no private copy of the text
  //    can be made for QSettings to read (a full temporary folder).
  QtSettingsStore(const File& file, const QStringList& settingNames, FileWriter writer = {});
  ~QtSettingsStore() override;
  bool Exists(const QString& name) const override;
  QVariant Read(const QString& name) const override;
  void Write(const QString& name, const QVariant& value) override;
  bool Sync(QString* error) override;
  QString TakeReadFailure() override;
  QString TakeFileChoice() override;

 private:
  // Chooses and reads the file as the constructor on a version says.
  void StartFrom(const QString& versionString, const QStringList& settingNames);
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
  // Copies the program's file with its mode beside it, under ".older" added
  // to its name, as `kept`. Why it could not, or empty.
  QString KeepEarlier(const QString& own, QString* kept);
  // Puts the last release's text in the program's file, whose own text is
  // first kept beside it, as `kept`. Why it was left as it is, or empty; a
  // write that failed is said in the read failure as well.
  QString TakeOver(const QString& earlier, const QByteArray& text, const QString& own, QString* kept);
  // Records in the program's file, when it is written, the digest of the
  // last release's text read: stored `now`, or with the settings stored next.
  void Record(const QString& digest, bool now);
  // Names the file and why it cannot be read; nothing is stored.
  void StartFromDefaults(const QString& name, const QString& why);
  // No private copy of the settings read from `read` could be made: they
  // start from their defaults, and a sync after a write says that nothing
  // is stored in `own`.
  void NothingCopied(const QString& read, const QString& own, const QString& why);
  // Reads from here on the settings `text` holds. They are stored in `file`
  // at a sync, over `stored`, what it held when read (null: no file).
  void Load(const QByteArray& text, const QString& file, const std::optional<QByteArray>& stored);
  // Works from here on on the settings `text` holds, never on a file; a
  // sync after a write then fails with `unwritten`, or succeeds when that
  // is empty (the reason was given at start-up).
  void Detach(const QByteArray& text, const QString& unwritten);
  // Takes the settings the program stores that the file gives with values
  // as the program wrote them (what a damaged file still gives), to be
  // stored with the others.
  void CarryOver(const QString& from, const QStringList& settingNames);
  // Stores the settings read and those set since in the file where they
  // differ from what it holds, or `always`. Why they could not be, the file
  // being then as it was, or empty.
  QString Store(bool always = false);
  // Stores them `always` or where they differ; a failure is said at start.
  void StoreOrSay(bool always);
  // Goes on reading the settings read and those carried over, storing
  // nothing: a sync after a write fails with `unwritten`.
  void KeepUnstored(const QString& unwritten);
  // Puts the text in the file, which held `earlier` (null: no file), and
  // reads it back. Why the text is not there, or empty.
  QString Put(const QString& name, const QByteArray& text, const std::optional<QByteArray>& earlier);
  // A failed store is said at start with what could not be read.
  void SayIfNotStored(const QString& why);

  FileWriter writer_;
  // The settings read, in a private copy of their text for QSettings, which
  // never writes a file of the user's.
  std::unique_ptr<QTemporaryFile> copy_;
  std::unique_ptr<QSettings> settings_;  // after copy_: gone before its file
  QByteArray text_;                      // the text read or stored last
  QVariantMap values_;                   // set or carried over since
  QString file_;                         // where the settings are stored; empty: nowhere
  std::optional<QByteArray> stored_;     // what the file held when read or written last
  QString readFailure_;
  QString fileChoice_;
  QString unwritten_;
  bool written_ = false;
};

}  // namespace platform
