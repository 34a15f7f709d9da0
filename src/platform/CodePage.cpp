/*
 * Converts between Unicode text and code page 950 bytes, with a fresh Qt encoder or decoder on
 * each call.
 */
#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* ansiName = "windows-950";
}

QByteArray CodePage::toAnsi(const QString& text) {
    QStringEncoder encoder(ansiName);
    return encoder.encode(text);
}

QString CodePage::fromAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(ansiName);
    return decoder.decode(bytes);
}
