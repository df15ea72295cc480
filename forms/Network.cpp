/*
 * Keeps the list of windows that follow the network tool's reach. Registering adds a window only
 * once. Unregistering drops that window along with any listed window that has already been
 * destroyed.
 */
#include "Network.h"

#include <algorithm>

#include "WindowTag.h"

TNetworkForm::TNetworkForm(Workspace& workspace, QWidget* parent) : QWidget(parent), workspace_(workspace) {
  setWindowTitle("NetworkForm");
  windowtag::Set(*this, windowtag::TimeSeries);
  resize(330, 496);
}

void TNetworkForm::RegisterForm(TUpdatingForm* form) {
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.emplace_back(form);
}

void TNetworkForm::UnregisterForm(TUpdatingForm* form) {
  // QPointer turns null when its window is destroyed, so each call also prunes windows that closed
  // without unregistering.
  std::erase_if(forms, [form](const QPointer<TUpdatingForm>& f) { return f == form || f.isNull(); });
}

void TNetworkForm::SetReach(const CReach&) {}
