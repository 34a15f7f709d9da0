// The device identity: the choice of the adapter, the address text, the kernel's interface list
// and the computer name.
#include "platform/AdapterList.h"
#include "platform/ComputerName.h"
#include "service/modGetMACadr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace modGetMACadr;

// Registers the list type with the meta-type system, so QTest::addColumn and QFETCH can carry a
// whole adapter list as one row value.
Q_DECLARE_METATYPE(QList<NetworkAdapter>)

namespace {
// Builds an adapter with only its type, description and address set; the choice rules tested below
// read nothing else.
NetworkAdapter adapter(int type, const QString& description, const QByteArray& address) {
    NetworkAdapter a;
    a.type = type;
    a.description = description;
    a.address = address;
    return a;
}
// These format as 00-1A-2B-3C-4D-5E and 0A-0B-0C-0D-0E-0F, the texts the data rows expect.
const QByteArray card1 = QByteArray::fromHex("001a2b3c4d5e");
const QByteArray card2 = QByteArray::fromHex("0a0b0c0d0e0f");
// Six zero bytes: an adapter with this address is never chosen, even when its description would
// otherwise win.
const QByteArray zero(6, '\0');
constexpr int eth = NetworkAdapter::Ethernet;

// Writes one interface of a /sys/class/net-like tree.
void makeInterface(const QDir& root, const QString& name, int index, int arphrd, const QByteArray& address,
                   const QString& driver = QString(), bool wireless = false) {
    // A failed QVERIFY here records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(root.mkpath(name));
    const QString base = root.filePath(name);
    auto write = [&](const QString& file, const QByteArray& text) {
        QFile f(base + '/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each value ends in a newline, so readSysfs has to cope with the trailing line break.
        f.write(text + '\n');
    };
    write("ifindex", QByteArray::number(index));
    write("type", QByteArray::number(arphrd));
    write("address", address);
    // The wireless subdirectory is what sets wlan0 apart: it comes back with type 71, not the type
    // of the wired entries.
    if (wireless)
        QVERIFY(QDir(base).mkdir("wireless"));
    // The device/driver link points into drivers/<name>, and the driver's name becomes the
    // description; interfaces without a link are described as "<name> Virtual Adapter".
    if (!driver.isEmpty()) {
        QVERIFY(QDir(base).mkdir("device"));
        QVERIFY(root.mkpath("drivers/" + driver));
        QVERIFY(QFile::link(root.filePath("drivers/" + driver), base + "/device/driver"));
    }
}
} // namespace

class TestDevice : public QObject {
    Q_OBJECT

private slots:
    // Drops the list source that choice() installs, so a later test never reads an earlier row's
    // adapters.
    void cleanup() { AdapterList::install({}); }

    void choice_data() {
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QString>("address");
        // Both cards qualify, so the earlier one in the list wins.
        QTest::newRow("first in list order")
            << QList{adapter(eth, "Intel(R) Ethernet", card1), adapter(eth, "Realtek PCIe GbE", card2)}
            << "00-1A-2B-3C-4D-5E";
        // A description ending in "Virtual Adapter" is passed over while any other Ethernet
        // adapter qualifies.
        QTest::newRow("virtual passed over")
            << QList{adapter(eth, "VirtualBox Host-Only Virtual Adapter", card1), adapter(eth, "e1000e", card2)}
            << "0A-0B-0C-0D-0E-0F";
        // The zero address rules out e1000e, which leaves only the virtual adapter; a second pass
        // then accepts it.
        QTest::newRow("only a virtual one: second pass")
            << QList{adapter(eth, "e1000e", zero), adapter(eth, "br0 Virtual Adapter", card2)} << "0A-0B-0C-0D-0E-0F";
        // The match is case-sensitive, so "virtual adapter" counts as a real card and comes first.
        QTest::newRow("lower case does not match")
            << QList{adapter(eth, "vmnet virtual adapter", card1), adapter(eth, "e1000e", card2)}
            << "00-1A-2B-3C-4D-5E";
        QTest::newRow("words not at the end")
            << QList{adapter(eth, "Virtual Adapter #2", card1), adapter(eth, "e1000e", card2)} << "00-1A-2B-3C-4D-5E";
        // The description is cut at its first NUL before matching, which leaves "e1000e", a
        // non-virtual name.
        QTest::newRow("description cut at NUL")
            << QList{adapter(eth, QString("e1000e") + QChar(0) + "Virtual Adapter", card1),
                     adapter(eth, "r8169", card2)}
            << "00-1A-2B-3C-4D-5E";
        // Zero addresses give an empty result at every length, the eight-byte one included.
        QTest::newRow("all addresses zero")
            << QList{adapter(eth, "e1000e", zero), adapter(eth, "r8169", QByteArray(8, '\0'))} << "";
        // Only adapters of the Ethernet type are considered; other types give no address, whatever
        // their bytes.
        QTest::newRow("no Ethernet adapter") << QList{adapter(NetworkAdapter::Wireless, "iwlwifi", card1),
                                                      adapter(NetworkAdapter::Loopback, "lo", card2)}
                                             << "";
        QTest::newRow("no adapter") << QList<NetworkAdapter>{} << "";
    }

    // Both entry points must agree: the one given a list and the one that reads the installed
    // source.
    void choice() {
        QFETCH(QList<NetworkAdapter>, adapters);
        QFETCH(QString, address);
        QCOMPARE(GetMacAddress(adapters), address);
        // The lambda captures the list by value, so it stays valid after this row's locals are
        // gone.
        AdapterList::install([adapters] { return std::optional(adapters); });
        QCOMPARE(GetMacAddress(), address);
    }

    // A source that returns no list gives an empty address rather than an error.
    void unreadableListGivesNoAddress() {
        AdapterList::install([] { return std::optional<QList<NetworkAdapter>>(); });
        QCOMPARE(GetMacAddress(), QString());
    }

    void addressText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each byte is two upper-case hex digits, leading zero kept, joined by dashes.
        QTest::newRow("leading zero, upper case") << QByteArray::fromHex("0a00ff1b7c0e") << "0A-00-FF-1B-7C-0E";
        // Only the first six bytes are used.
        QTest::newRow("bytes 6 and 7 unused") << QByteArray::fromHex("0102030405061234") << "01-02-03-04-05-06";
        // Missing bytes are written as 00, so a short address still gives six groups.
        QTest::newRow("short") << QByteArray::fromHex("0102") << "01-02-00-00-00-00";
    }

    void addressText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FormatMacAddress(bytes), text);
    }

    void trimAtNull() {
        // Only the text before the first NUL is kept; a leading NUL gives an empty string.
        QCOMPARE(TrimAtNull(QString("abc") + QChar(0) + "def" + QChar(0)), QStringLiteral("abc"));
        QCOMPARE(TrimAtNull(QString(QChar(0)) + "x"), QString());
        QCOMPARE(TrimAtNull("abc"), QStringLiteral("abc"));
    }

    // The list follows ifindex, not the order of creation: lo 1, wlan0 2, docker0 3, tun0 4, eth1
    // 10.
    void kernelListInIndexOrder() {
        QTemporaryDir tmp;
        const QDir root(tmp.path() + "/net");
        QVERIFY(root.mkpath("."));
        makeInterface(root, "eth1", 10, 1, "00:1a:2b:3c:4d:5e", "e1000e");
        makeInterface(root, "lo", 1, 772, "00:00:00:00:00:00");
        makeInterface(root, "docker0", 3, 1, "02:42:ac:11:00:02");
        makeInterface(root, "wlan0", 2, 1, "0a:0b:0c:0d:0e:0f", "iwlwifi", true);
        // An empty address file comes back as all zeros, and type 65534 comes back as type 1.
        makeInterface(root, "tun0", 4, 65534, "");

        const auto list = AdapterList::readSysfs(root.path());
        QVERIFY(list);
        QStringList seen;
        for (const NetworkAdapter& a : *list)
            seen.append(QString::number(a.type) + ' ' + a.description + ' ' + FormatMacAddress(a.address));
        QCOMPARE(seen, (QStringList{"24 lo Virtual Adapter 00-00-00-00-00-00", "71 iwlwifi 0A-0B-0C-0D-0E-0F",
                                    "6 docker0 Virtual Adapter 02-42-AC-11-00-02",
                                    "1 tun0 Virtual Adapter 00-00-00-00-00-00", "6 e1000e 00-1A-2B-3C-4D-5E"}));
        // e1000e is last in the list yet is chosen. docker0 has the same type but is virtual, and
        // wlan0's type differs.
        QCOMPARE(GetMacAddress(*list), QStringLiteral("00-1A-2B-3C-4D-5E"));
        // A missing directory gives no list at all, not an empty one.
        QVERIFY(!AdapterList::readSysfs(tmp.path() + "/missing"));
    }

    void computerName() {
        // The zeroed buffer and the size minus one keep the name NUL-terminated even if it is cut
        // short.
        char host[256] = {};
        QCOMPARE(gethostname(host, sizeof host - 1), 0);
        const QString name = ComputerName();
        QVERIFY(name.toUtf8().size() <= 79);
        // A host name of "(none)" counts as no name, so ComputerName returns empty; any other name
        // is its first 79 bytes.
        if (QByteArray(host) != "(none)")
            QCOMPARE(name.toUtf8(), QByteArray(host).left(79));
        else
            QCOMPARE(name, QString());
    }
};

QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
