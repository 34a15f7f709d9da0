/*
 * Hashes the text's code-page bytes with Qt's MD5 and returns them as Latin-1 hex.
 */
#include "service/Module_MD5.h"

#include "platform/CodePage.h"

#include <QCryptographicHash>

QString Module_MD5::Md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(CodePage::toAnsi(text), QCryptographicHash::Md5).toHex());
}
