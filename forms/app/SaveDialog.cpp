#include "app/SaveDialog.h"

#include <QFileInfo>

#include "TextFile.h"
#include "app/FileText.h"
#include "platform/Messages.h"
#include "platform/Services.h"

namespace savedialog {

QString WithExtension(const QString& typed, const QString& extension) {
  return typed.endsWith(extension, Qt::CaseInsensitive) ? typed : typed + extension;
}

platform::FileDialogRequest ShownAgain(platform::FileDialogRequest request, const QString& name) {
  const QFileInfo file(name);
  request.initialDir = file.absolutePath();
  const QString fileName = file.fileName();
  request.fileName = fileName.lastIndexOf('.') == 0 ? QString() : fileName;
  return request;
}

Choice Choose(platform::FileDialogRequest request, const std::function<QString(const QString&, int)>& written) {
  for (;;) {
    const platform::FileDialogResult chosen = platform::services().fileDialogs->Save(request);
    if (!chosen.accepted || chosen.files.isEmpty()) return {};
    const QString typed = chosen.files.first();
    // ".par" would be a hidden file that no dialog lists, and a family
    // with no name.
    const QString typedName = QFileInfo(typed).fileName();
    const bool onlyExtension = typedName.size() > 1 && typedName.lastIndexOf('.') == 0 && typedName != "..";
    if (!onlyExtension) return {written(typed, chosen.filterIndex), chosen.filterIndex};
    platform::services().messages->Show(request.title,
                                        "'" + typedName + "' is only an extension.  Please type a name for the file.",
                                        platform::MsgIcon::Warning, platform::MsgButtons::Ok);
    request = ShownAgain(request, typed);
  }
}

Choice Ask(platform::FileDialogRequest request, const std::function<QString(const QString&, int)>& written,
           const QString& replaced) {
  for (;;) {
    // The name as typed, which the dialog's own question is about.
    QString typed;
    const Choice choice = Choose(request, [&](const QString& name, int filterIndex) {
      typed = name;
      return written(name, filterIndex);
    });
    if (choice.file.isEmpty()) return choice;
    const bool asked = request.overwritePrompt && choice.file == typed;
    // A folder or pipe in the way, or a file the save may not replace, is
    // the save's own refusal, not a question.
    if (asked || !QFileInfo(choice.file).isFile() || !textio::FileReplacement::Check(LocalPath(choice.file), nullptr))
      return choice;
    const QString text = "'" + choice.file + "' already exists.  Do you want to replace " + replaced + "?";
    // No: another name.
    if (platform::services().messages->Show(request.title, text, platform::MsgIcon::Warning,
                                            platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes)
      return choice;
    request = ShownAgain(request, typed);
  }
}

}  // namespace savedialog
