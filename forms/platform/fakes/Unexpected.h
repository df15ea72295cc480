// What the fakes do with a call nobody scripted: each fake records it in its
// own `unexpected` list and reports it here, so that a test runner can fail
// the running test at once (the window tests' main installs that).
#pragma once

#include <QString>
#include <functional>

namespace platform::fakes {

using UnexpectedHandler = std::function<void(const QString& what)>;

void SetUnexpectedHandler(UnexpectedHandler handler);
void ReportUnexpected(const QString& what);

}  // namespace platform::fakes
