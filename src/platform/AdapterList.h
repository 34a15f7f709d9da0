#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One network adapter as the operating system lists it.
struct NetworkAdapter {
    // The interface types that matter here; every other kind of interface is Other.
    enum Type { Other = 1, Ethernet = 6, Loopback = 24, Wireless = 71 };

    QString description; // the device's driver, or "<name> Virtual Adapter" with no device behind it
    QByteArray address;  // the hardware address bytes (six for Ethernet)
    int type = Other;
};

// The machine's network adapters in the system's order.
namespace AdapterList {

// The adapters in interface index order, or nothing when the list cannot be read.
std::optional<QList<NetworkAdapter>> read();

// The list read from a tree laid out as the kernel's /sys/class/net (tests pass a folder of their own).
std::optional<QList<NetworkAdapter>> readSysfs(const QString& root);

// Tests replace the list with one of their own (an empty function restores the real one).
void install(std::function<std::optional<QList<NetworkAdapter>>()> source);

} // namespace AdapterList
