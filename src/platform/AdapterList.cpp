/*
 * Lists the machine's network adapters, either from a function that tests install or from the
 * kernel's sysfs tree. read asks the installed source first and falls back to /sys/class/net.
 * readSysfs turns each interface folder into a NetworkAdapter from its small text files and orders
 * the adapters by interface index. The installed source lives in one function-local static that
 * read and install share.
 */
#include "platform/AdapterList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The one slot for the test source. As a static inside a function it is built on first use,
// whether that is an install or a read.
std::function<std::optional<QList<NetworkAdapter>>()>& source() {
    static std::function<std::optional<QList<NetworkAdapter>>()> f;
    return f;
}

// One sysfs attribute file as trimmed bytes. A file that cannot be opened gives empty bytes, which
// the callers' toInt reads as a failure or as zero.
QByteArray readLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll().trimmed();
}

// "02:fc:00:00:00:01" as its bytes.
QByteArray parseAddress(const QByteArray& text) {
    QByteArray bytes;
    // Each part must be hex from 0 to 255, or the whole address comes back empty. Empty text
    // splits into one empty part, which fails toInt, so a missing address file gives no bytes.
    for (const QByteArray& part : text.split(':')) {
        bool ok = false;
        const int value = part.toInt(&ok, 16);
        if (!ok || value < 0 || value > 255)
            return QByteArray();
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// The values the interface's type file holds for Ethernet-like and loopback links; any other value
// leaves the adapter Other.
constexpr int arphrdEther = 1;
constexpr int arphrdLoopback = 772;

} // namespace

namespace AdapterList {

std::optional<QList<NetworkAdapter>> readSysfs(const QString& root) {
    const QDir dir(root);
    if (!dir.exists())
        return std::nullopt;
    QList<QPair<int, NetworkAdapter>> indexed;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = dir.filePath(name);
        bool ok = false;
        // A folder without a readable ifindex is not taken for an interface and is skipped.
        const int index = readLine(base + QStringLiteral("/ifindex")).toInt(&ok);
        if (!ok)
            continue;
        // An unreadable type reads as 0 and leaves the type Other.
        const int arphrd = readLine(base + QStringLiteral("/type")).toInt();
        // A wireless card reports the Ethernet type, so only these entries tell it apart.
        const bool wireless = QFileInfo::exists(base + QStringLiteral("/wireless")) ||
                              QFileInfo::exists(base + QStringLiteral("/phy80211"));
        NetworkAdapter a;
        a.address = parseAddress(readLine(base + QStringLiteral("/address")));
        if (arphrd == arphrdEther)
            a.type = wireless ? NetworkAdapter::Wireless : NetworkAdapter::Ethernet;
        else if (arphrd == arphrdLoopback)
            a.type = NetworkAdapter::Loopback;
        // A network card has a device behind it; a bridge, veth, tun or a container's link has none.
        const QFileInfo device(base + QStringLiteral("/device"));
        if (device.exists()) {
            const QFileInfo driver(base + QStringLiteral("/device/driver"));
            // The driver entry is a link, and its resolved folder's name is the driver's name.
            // Without a driver, the interface name stands in.
            const QString driverName = driver.exists() ? QFileInfo(driver.canonicalFilePath()).fileName() : QString();
            a.description = driverName.isEmpty() ? name : driverName;
        } else {
            a.description = name + QStringLiteral(" Virtual Adapter");
        }
        indexed.append({index, a});
    }
    // The sort is stable, so adapters with equal indices keep the order of the folder listing.
    std::stable_sort(indexed.begin(), indexed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    QList<NetworkAdapter> adapters;
    for (const auto& entry : indexed)
        adapters.append(entry.second);
    return adapters;
}

std::optional<QList<NetworkAdapter>> read() {
    if (source())
        return source()();
    return readSysfs(QStringLiteral("/sys/class/net"));
}

void install(std::function<std::optional<QList<NetworkAdapter>>()> s) {
    source() = std::move(s);
}

} // namespace AdapterList
