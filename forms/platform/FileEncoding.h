// The encoding of the program's text files: Windows-1252.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <string_view>

namespace platform {

// Converters of Windows-1252 text; Latin-1 where Qt was built without that
// codec, which differs from it only in 0x80 to 0x9F.
QStringDecoder FileTextDecoder();
QStringEncoder FileTextEncoder();

// A text of a file as the user reads it, and back.
QString FromFileText(std::string_view text);
std::string ToFileText(const QString& text);

}  // namespace platform
