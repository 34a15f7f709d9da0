#pragma once

#include <QString>

// MD5 message digests (RFC 1321) written as lower-case hex.
namespace Module_MD5 {

// The digest of the text's bytes in the system code page (Big5; a character it lacks counts as "?")
// as 32 lower-case hex digits. ASCII texts give the standard digest of their ASCII bytes.
QString Md5Hex(const QString& text);

} // namespace Module_MD5
