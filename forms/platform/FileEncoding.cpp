/*
 * Converts file text between bytes and QString in Windows-1252, using Latin-1 converters when Qt
 * cannot build that codec.
 */
#include "platform/FileEncoding.h"

#include <QByteArray>
#include <QByteArrayView>

namespace platform {

namespace {
constexpr const char* kFileEncoding = "windows-1252";
}  // namespace

QStringDecoder FileTextDecoder() {
  QStringDecoder decoder(kFileEncoding);
  return decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringConverter::Latin1);
}

QStringEncoder FileTextEncoder() {
  QStringEncoder encoder(kFileEncoding);
  return encoder.isValid() ? std::move(encoder) : QStringEncoder(QStringConverter::Latin1);
}

QString FromFileText(std::string_view text) {
  QStringDecoder decode = FileTextDecoder();
  // Each call gets a fresh decoder, so no partial byte state carries over between texts.
  return decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::string ToFileText(const QString& text) {
  QStringEncoder encode = FileTextEncoder();
  return QByteArray(encode(text)).toStdString();
}

}  // namespace platform
