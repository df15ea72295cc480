#include "app/SaveDialog.h"

#include <QFileInfo>

#include "platform/Messages.h"
#include "platform/Services.h"

namespace savedialog {

QString WithExtension(const QString& typed, const QString& extension) {
  return typed.endsWith(extension, Qt::CaseInsensitive) ? typed : typed + extension;
}

Choice Ask(const platform::FileDialogRequest& request, const std::function<QString(const QString&, int)>& written,
           const QString& replaced) {
  const platform::FileDialogResult chosen = platform::services().fileDialogs->Save(request);
  if (!chosen.accepted || chosen.files.isEmpty()) return {};
  const QString typed = chosen.files.first();
  Choice choice{written(typed, chosen.filterIndex), chosen.filterIndex};
  const bool asked = request.overwritePrompt && choice.file == typed;
  // A folder or pipe in the way is the save's own refusal, not a question.
  if (asked || !QFileInfo(choice.file).isFile()) return choice;
  const QString text = "'" + choice.file + "' already exists.  Do you want to replace " + replaced + "?";
  if (platform::services().messages->Show(request.title, text, platform::MsgIcon::Warning,
                                          platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
    choice.file.clear();
  return choice;
}

}  // namespace savedialog
