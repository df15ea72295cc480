// What the child windows ask of the main window, and the only way they reach
// it. The main window implements it and puts itself in the workspace; a
// window made without a main window (in a test) finds null there.
#pragma once

#include <QString>

class MainWindowLink {
 public:
  // Appends a line to the log window.
  virtual void Log(const QString& line) = 0;
  // Sets the text of one of the status bar's panels.
  virtual void SetStatusPanel(int index, const QString& text) = 0;
  // The main window's caption: "OSKO: " and a line's worth of the
  // parameter set's description.
  virtual void ShowDescription(const QString& description) = 0;
  // A chart window is showing: the Window menu becomes usable.
  virtual void ChildWindowShown() = 0;
  // A child window is about to close: with fewer than two child windows
  // open, the Window menu goes grey.
  virtual void ChildWindowClosing() = 0;
  // Whether the Run menu is usable, that is whether the loaded inputs allow
  // a run.
  virtual bool RunMenuEnabled() const = 0;
  // Before the parameter set is replaced: each open editor with unapplied
  // changes asks whether to keep them. False when the replacement is to stop.
  virtual bool ParameterEditorsSettled() = 0;
  // After the parameter set was replaced: every open editor takes the new set.
  virtual void ReloadParameterEditors() = 0;

 protected:
  ~MainWindowLink() = default;
};
