// The save dialogs' names: the file a save writes for the name typed, and
// the question before it replaces a file the dialog did not ask about.
#pragma once

#include <QString>
#include <functional>

#include "platform/FileDialogs.h"

namespace savedialog {

// The name typed, whole, with the kind's `extension` (".par") added unless
// it already ends in it, in any case: "v1.2" -> "v1.2.par", "set.PAR" stays.
QString WithExtension(const QString& typed, const QString& extension);

struct Choice {
  QString file;  // the file the save writes; empty after Cancel
  int filterIndex = 1;
};

// `request` to show the dialog again after `name` was given: in the folder
// of the name, proposing its file name (none for a bare extension).
platform::FileDialogRequest ShownAgain(platform::FileDialogRequest request, const QString& name);

// Shows the save dialog of `request` until it is cancelled or given a name
// that is more than an extension (".par" is refused with a message); the
// file the save writes is `written(name, filterIndex)` of the name chosen.
Choice Choose(platform::FileDialogRequest request, const std::function<QString(const QString&, int)>& written);

// Shows the save dialog of `request` as Choose does; the file the save writes is
// `written(name, filterIndex)` of the name chosen. The dialog asks only
// about the name it gives back: when the file written is another one that
// exists, a question under the dialog's title asks whether to replace
// `replaced` ("it", or what goes with the file); No shows the dialog again.
Choice Ask(platform::FileDialogRequest request, const std::function<QString(const QString&, int)>& written,
           const QString& replaced = QStringLiteral("it"));

}  // namespace savedialog
