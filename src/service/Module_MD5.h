#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// MD5 message digests (RFC 1321) written as lower-case hex.
namespace Module_MD5 {

// The digest of the text's bytes in the system code page (Big5; a character it lacks counts as "?")
// as 32 lower-case hex digits. ASCII texts give the standard digest of their ASCII bytes.
QString Md5Hex(const QString& text);

// The building blocks of the digest. Only Md5Hex is meant for other code.
// Shifts take counts from 0 to 31; any other count raises the overflow error.
std::uint32_t ShiftLeft32(std::uint32_t value, int bits);
std::uint32_t ShiftRight32(std::uint32_t value, int bits);
std::uint32_t RotateLeft32(std::uint32_t value, int bits);
std::uint32_t AddMod32(std::uint32_t a, std::uint32_t b);

std::uint32_t Md5F(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t Md5G(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t Md5H(std::uint32_t x, std::uint32_t y, std::uint32_t z);
std::uint32_t Md5I(std::uint32_t x, std::uint32_t y, std::uint32_t z);

// One step of each round: a = b + ((a + f(b, c, d) + x + ac) <<< s).
std::uint32_t Md5FF(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac);
std::uint32_t Md5GG(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac);
std::uint32_t Md5HH(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac);
std::uint32_t Md5II(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac);

// The message padded and packed into little-endian 32-bit words, a multiple of sixteen of them.
std::vector<std::uint32_t> PackMessageWords(const QByteArray& message);
// The word's four bytes from the lowest to the highest, as eight lower-case hex digits.
QString WordToHexLE(std::uint32_t word);

} // namespace Module_MD5
