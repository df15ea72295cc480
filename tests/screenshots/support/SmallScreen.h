// The smallest screen the windows are made for, 1280 x 800, as the main
// window finds it maximised there: its workspace is the screen less the
// window's title bar, menu, tool bar and status bar and the desktop's panel.
// The screenshot program and the window tests open windows in it alike.
#pragma once

#include <QMdiArea>
#include <QSize>

#include "app/mainmenu.h"

namespace smallscreen {

inline constexpr QSize kWorkspace{1280, 665};

// Shows `main` at the size that leaves it a workspace of `size`; `settle`
// lets the windows lay themselves out. Shown large enough from the start, as
// the program shows it maximised: the log finds its place on the first show.
template <typename Settle>
void ShowWithWorkspace(Tosko98form& main, QSize size, Settle&& settle) {
  main.resize(main.size().expandedTo(size));
  main.show();
  settle();
  main.resize(main.size() + size - main.mdiArea->viewport()->size());
  settle();
}

}  // namespace smallscreen
