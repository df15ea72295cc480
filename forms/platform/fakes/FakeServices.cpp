/*
 * Builds one fake per service and points the printer at a PDF file in this object's own temporary
 * folder. Install puts every fake into the global services. A separate static slot holds the
 * instance that Current returns, and Current asserts that it is set.
 */
#include "platform/fakes/FakeServices.h"

#include "platform/Services.h"

namespace platform::fakes {

namespace {
FakeServices*& CurrentSlot() {
  static FakeServices* current = nullptr;
  return current;
}
}  // namespace

FakeServices::FakeServices() { printer.PrintToPdf(folder_.filePath(QStringLiteral("printed.pdf"))); }

FakeServices::~FakeServices() {
  // The installed services count as this object's only while their messages pointer is ours;
  // another installed set is left alone.
  if (services().messages == &messages) services() = Services{};
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void FakeServices::Install() {
  services() = Services{&messages, &fileDialogs, &settings, &printer, &printDialogs, &dialogs};
}

QStringList FakeServices::Unexpected() const {
  return messages.unexpected + fileDialogs.unexpected + printDialogs.unexpected + dialogs.unexpected;
}

FakeServices& Current() {
  Q_ASSERT(CurrentSlot());
  return *CurrentSlot();
}

void SetCurrent(FakeServices* fakes) { CurrentSlot() = fakes; }

}  // namespace platform::fakes
