// Feeds arbitrary server answers to every reader of answers: the decoding of the body, the row
// reader and the readers of each row type, and the numeric tests.
#include "service/Protocol.h"
#include "service/mWinhttp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line, when there is one, stands for the Content-Type of the answer.
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
    const QString answer = mWinhttp::decodeAnswer(body, contentType);

    using namespace Protocol;
    const LoginAnswer login = ReadLoginAnswer(answer);
    if (login.kind == LoginAnswer::Good && login.name.size() > answer.size())
        __builtin_trap();
    for (const Row& row : SplitRows(answer)) {
        if (row.text.isEmpty() || row.text.contains(QStringLiteral("<br/>")))
            __builtin_trap();
        if (const auto c = ReadClassRow(row.text))
            ReadClassKey(c->key);
        if (const auto w = ReadWeekRow(row.text)) {
            IsWatchable(w->status);
            CanBeMadeUp(w->status);
            IsNumeric(w->weekId);
            LeadingNumber(w->weekId);
        }
        if (const auto d = ReadDiscRow(row.text))
            (void)d->movieFile();
    }
    IsNumeric(answer);
    LeadingNumber(answer);
    return 0;
}
