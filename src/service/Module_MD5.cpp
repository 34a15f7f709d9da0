#include "service/Module_MD5.h"

#include "platform/CodePage.h"
#include "platform/VbError.h"

namespace Module_MD5 {

namespace {
void checkShift(int bits) {
    if (bits < 0 || bits > 31)
        throw VbError(vbErrOverflow, QStringLiteral("溢位"));
}
} // namespace

std::uint32_t ShiftLeft32(std::uint32_t value, int bits) {
    checkShift(bits);
    return value << bits;
}

std::uint32_t ShiftRight32(std::uint32_t value, int bits) {
    checkShift(bits);
    return value >> bits;
}

std::uint32_t RotateLeft32(std::uint32_t value, int bits) {
    checkShift(bits);
    if (bits == 0)
        return value;
    return ShiftLeft32(value, bits) | ShiftRight32(value, 32 - bits);
}

std::uint32_t AddMod32(std::uint32_t a, std::uint32_t b) {
    return a + b;
}

std::uint32_t Md5F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & y) | (~x & z);
}
std::uint32_t Md5G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & z) | (y & ~z);
}
std::uint32_t Md5H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
std::uint32_t Md5I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

namespace {
using AuxFunction = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

std::uint32_t step(AuxFunction f, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
                   int s, std::uint32_t ac) {
    a = AddMod32(a, AddMod32(AddMod32(f(b, c, d), x), ac));
    return AddMod32(RotateLeft32(a, s), b);
}
} // namespace

std::uint32_t Md5FF(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac) {
    return step(Md5F, a, b, c, d, x, s, ac);
}
std::uint32_t Md5GG(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac) {
    return step(Md5G, a, b, c, d, x, s, ac);
}
std::uint32_t Md5HH(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac) {
    return step(Md5H, a, b, c, d, x, s, ac);
}
std::uint32_t Md5II(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                    std::uint32_t ac) {
    return step(Md5I, a, b, c, d, x, s, ac);
}

std::vector<std::uint32_t> PackMessageWords(const QByteArray& message) {
    const auto length = static_cast<std::size_t>(message.size());
    const std::size_t blocks = (length + 8) / 64 + 1;
    std::vector<std::uint32_t> words(blocks * 16, 0);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(message[static_cast<qsizetype>(i)]));
        words[i / 4] |= ShiftLeft32(byte, static_cast<int>(8 * (i % 4)));
    }
    words[length / 4] |= ShiftLeft32(0x80u, static_cast<int>(8 * (length % 4)));
    // The length in bits as a 64-bit little-endian number: the low word is the byte count times 8,
    // the high word the bits that shifting by 3 pushed out.
    const auto low = static_cast<std::uint32_t>(length);
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(length) >> 32);
    words[words.size() - 2] = ShiftLeft32(low, 3);
    words[words.size() - 1] = ShiftRight32(low, 29) | ShiftLeft32(high, 3);
    return words;
}

QString WordToHexLE(std::uint32_t word) {
    static const char digits[] = "0123456789abcdef";
    QString hex;
    hex.reserve(8);
    for (int shift = 0; shift <= 24; shift += 8) {
        const std::uint32_t byte = ShiftRight32(word, shift) & 0xFFu;
        hex += QLatin1Char(digits[byte >> 4]);
        hex += QLatin1Char(digits[byte & 0xFu]);
    }
    return hex;
}

QString Md5Hex(const QString& text) {
    const std::vector<std::uint32_t> x = PackMessageWords(CodePage::toAnsi(text));

    std::uint32_t a = 0x67452301u;
    std::uint32_t b = 0xEFCDAB89u;
    std::uint32_t c = 0x98BADCFEu;
    std::uint32_t d = 0x10325476u;

    for (std::size_t k = 0; k < x.size(); k += 16) {
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;
        const std::uint32_t* w = &x[k];

        a = Md5FF(a, b, c, d, w[0], 7, 0xD76AA478u);
        d = Md5FF(d, a, b, c, w[1], 12, 0xE8C7B756u);
        c = Md5FF(c, d, a, b, w[2], 17, 0x242070DBu);
        b = Md5FF(b, c, d, a, w[3], 22, 0xC1BDCEEEu);
        a = Md5FF(a, b, c, d, w[4], 7, 0xF57C0FAFu);
        d = Md5FF(d, a, b, c, w[5], 12, 0x4787C62Au);
        c = Md5FF(c, d, a, b, w[6], 17, 0xA8304613u);
        b = Md5FF(b, c, d, a, w[7], 22, 0xFD469501u);
        a = Md5FF(a, b, c, d, w[8], 7, 0x698098D8u);
        d = Md5FF(d, a, b, c, w[9], 12, 0x8B44F7AFu);
        c = Md5FF(c, d, a, b, w[10], 17, 0xFFFF5BB1u);
        b = Md5FF(b, c, d, a, w[11], 22, 0x895CD7BEu);
        a = Md5FF(a, b, c, d, w[12], 7, 0x6B901122u);
        d = Md5FF(d, a, b, c, w[13], 12, 0xFD987193u);
        c = Md5FF(c, d, a, b, w[14], 17, 0xA679438Eu);
        b = Md5FF(b, c, d, a, w[15], 22, 0x49B40821u);

        a = Md5GG(a, b, c, d, w[1], 5, 0xF61E2562u);
        d = Md5GG(d, a, b, c, w[6], 9, 0xC040B340u);
        c = Md5GG(c, d, a, b, w[11], 14, 0x265E5A51u);
        b = Md5GG(b, c, d, a, w[0], 20, 0xE9B6C7AAu);
        a = Md5GG(a, b, c, d, w[5], 5, 0xD62F105Du);
        d = Md5GG(d, a, b, c, w[10], 9, 0x02441453u);
        c = Md5GG(c, d, a, b, w[15], 14, 0xD8A1E681u);
        b = Md5GG(b, c, d, a, w[4], 20, 0xE7D3FBC8u);
        a = Md5GG(a, b, c, d, w[9], 5, 0x21E1CDE6u);
        d = Md5GG(d, a, b, c, w[14], 9, 0xC33707D6u);
        c = Md5GG(c, d, a, b, w[3], 14, 0xF4D50D87u);
        b = Md5GG(b, c, d, a, w[8], 20, 0x455A14EDu);
        a = Md5GG(a, b, c, d, w[13], 5, 0xA9E3E905u);
        d = Md5GG(d, a, b, c, w[2], 9, 0xFCEFA3F8u);
        c = Md5GG(c, d, a, b, w[7], 14, 0x676F02D9u);
        b = Md5GG(b, c, d, a, w[12], 20, 0x8D2A4C8Au);

        a = Md5HH(a, b, c, d, w[5], 4, 0xFFFA3942u);
        d = Md5HH(d, a, b, c, w[8], 11, 0x8771F681u);
        c = Md5HH(c, d, a, b, w[11], 16, 0x6D9D6122u);
        b = Md5HH(b, c, d, a, w[14], 23, 0xFDE5380Cu);
        a = Md5HH(a, b, c, d, w[1], 4, 0xA4BEEA44u);
        d = Md5HH(d, a, b, c, w[4], 11, 0x4BDECFA9u);
        c = Md5HH(c, d, a, b, w[7], 16, 0xF6BB4B60u);
        b = Md5HH(b, c, d, a, w[10], 23, 0xBEBFBC70u);
        a = Md5HH(a, b, c, d, w[13], 4, 0x289B7EC6u);
        d = Md5HH(d, a, b, c, w[0], 11, 0xEAA127FAu);
        c = Md5HH(c, d, a, b, w[3], 16, 0xD4EF3085u);
        b = Md5HH(b, c, d, a, w[6], 23, 0x04881D05u);
        a = Md5HH(a, b, c, d, w[9], 4, 0xD9D4D039u);
        d = Md5HH(d, a, b, c, w[12], 11, 0xE6DB99E5u);
        c = Md5HH(c, d, a, b, w[15], 16, 0x1FA27CF8u);
        b = Md5HH(b, c, d, a, w[2], 23, 0xC4AC5665u);

        a = Md5II(a, b, c, d, w[0], 6, 0xF4292244u);
        d = Md5II(d, a, b, c, w[7], 10, 0x432AFF97u);
        c = Md5II(c, d, a, b, w[14], 15, 0xAB9423A7u);
        b = Md5II(b, c, d, a, w[5], 21, 0xFC93A039u);
        a = Md5II(a, b, c, d, w[12], 6, 0x655B59C3u);
        d = Md5II(d, a, b, c, w[3], 10, 0x8F0CCC92u);
        c = Md5II(c, d, a, b, w[10], 15, 0xFFEFF47Du);
        b = Md5II(b, c, d, a, w[1], 21, 0x85845DD1u);
        a = Md5II(a, b, c, d, w[8], 6, 0x6FA87E4Fu);
        d = Md5II(d, a, b, c, w[15], 10, 0xFE2CE6E0u);
        c = Md5II(c, d, a, b, w[6], 15, 0xA3014314u);
        b = Md5II(b, c, d, a, w[13], 21, 0x4E0811A1u);
        a = Md5II(a, b, c, d, w[4], 6, 0xF7537E82u);
        d = Md5II(d, a, b, c, w[11], 10, 0xBD3AF235u);
        c = Md5II(c, d, a, b, w[2], 15, 0x2AD7D2BBu);
        b = Md5II(b, c, d, a, w[9], 21, 0xEB86D391u);

        a = AddMod32(a, aa);
        b = AddMod32(b, bb);
        c = AddMod32(c, cc);
        d = AddMod32(d, dd);
    }
    return WordToHexLE(a) + WordToHexLE(b) + WordToHexLE(c) + WordToHexLE(d);
}

} // namespace Module_MD5
