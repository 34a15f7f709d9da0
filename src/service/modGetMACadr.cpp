/*
 * Builds the device identity from the adapter list: FormatMacAddress renders each adapter's bytes,
 * and GetMacAddress makes two passes over the list, the first skipping adapters described as
 * virtual.
 */
#include "service/modGetMACadr.h"

namespace modGetMACadr {

namespace {
const QString zeroAddress = QStringLiteral("00-00-00-00-00-00");
}

QString FormatMacAddress(const QByteArray& address) {
    QStringList groups;
    for (qsizetype i = 0; i < 6; ++i) {
        // Short input is padded: bytes 0A BC give "0A-BC-00-00-00-00"; bytes past the sixth are
        // ignored.
        const auto byte = i < address.size() ? static_cast<unsigned char>(address[i]) : 0u;
        groups.append(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
    }
    return groups.join(QLatin1Char('-'));
}

QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetMacAddress(const QList<NetworkAdapter>& adapters) {
    for (const bool skipVirtual : {true, false}) {
        for (const NetworkAdapter& a : adapters) {
            if (a.type != NetworkAdapter::Ethernet)
                continue;
            const QString address = FormatMacAddress(a.address);
            if (address == zeroAddress)
                continue;
            // Cut at the first NUL so that text after it cannot change the suffix test.
            if (skipVirtual && TrimAtNull(a.description).endsWith(QLatin1String("Virtual Adapter")))
                continue;
            return address;
        }
    }
    return QString();
}

QString GetMacAddress() {
    const auto adapters = AdapterList::read();
    return adapters ? GetMacAddress(*adapters) : QString();
}

} // namespace modGetMACadr
