/*
 * Maps school codes to per-school settings. serverRow returns the first row whose key equals the
 * code, where the key "W*" takes any code starting with W, and falls back to a default row.
 * titleRow builds the window title, status line and contact text from a table of schools. It falls
 * back to the provider's short name and telephone. Every table is a function-local static, built
 * once on first use, so the references handed out stay valid for the whole run.
 */
#include "mainwindow/TenantTable.h"

#include <QList>

namespace TenantTable {
namespace {

// A row with the school's code, server and launcher file; every other field keeps its common value.
ServerRow row(const char* key, const char* host, const char* exe) {
    ServerRow r;
    r.key = QString::fromLatin1(key);
    r.serverHost = QString::fromLatin1(host);
    r.exeName = QString::fromLatin1(exe);
    return r;
}

// The school servers. The addresses are settings of each school.
const QList<ServerRow>& serverRows() {
    // The lambda runs only on the first call; later calls return the same list. Order matters only
    // in that the first matching row wins.
    static const QList<ServerRow> rows = [] {
        QList<ServerRow> r;
        ServerRow l310 = row("L310", "192.0.2.10:8080", "");
        l310.classNotice = true;
        r << l310;
        ServerRow l374 = row("L374", "192.0.2.74", "");
        l374.look = {QStringLiteral("PicL374"), whiteSkin, {}, {}, {}};
        r << l374;
        r << row("L439", "192.0.2.39", "Corvel_DVD.exe");
        r << row("M580", "198.51.100.80", "Mistra_DVD.exe");
        ServerRow l358 = row("L358", "192.0.2.58", "Olvenor_DVD.exe");
        l358.look = {QStringLiteral("PicL358"), whiteSkin, QStringLiteral("imgGoUp_L358"),
                     QStringLiteral("imgGoDown_L358"), QStringLiteral("imgBigL358")};
        l358.desktopShortcut = ShortcutNames{QStringLiteral("OlvenorKestrova"), QStringLiteral("Olvenor_DVD")};
        r << l358;
        r << row("L427", "192.0.2.27", "Zuppin_DVD.exe");
        ServerRow l451 = row("L451", "192.0.2.51", "Fendral_DVD.exe");
        l451.deviceNote = QStringLiteral("(電腦共2台)");
        l451.pointNote1 = QStringLiteral("註：1. 同一堂課扣完點數後，必須於【5小時內看完整堂課程】，");
        l451.pointNote2a = QStringLiteral("2. 只能從2台固定設備登入，第3台將無法順利登入。");
        l451.pointNote2b = QString();
        l451.classNotice = true;
        l451.sessionLimits = SessionLimits{361, 300};
        r << l451;
        r << row("L392", "203.0.113.92", "Pandry_DVD.exe");
        r << row("L415", "203.0.113.15", "Ruvik_DVD.exe");
        r << row("L342", "198.51.100.42", "Selbo_DVD.exe");
        r << row("L326", "198.51.100.26", "Qiv_DVD.exe");
        r << row("L386", "203.0.113.86", "Gorvin_DVD.exe");
        r << row("L463", "203.0.113.63", "Lusset_DVD.exe");
        // No other key starts with W, so every W code lands here, including a build with a branch
        // code, which Entry turns into "W" plus the branch. A row keyed with a W code added after
        // this one would never be reached.
        ServerRow w = row("W*", "qzweb.vorlix.example", "QZWeb_DVD.exe");
        w.studentNoLength = 7;
        w.filterOffered = false;
        r << w;
        return r;
    }();
    return rows;
}

// This row is for codes that no row matches, the empty code included; it has an empty key and no
// look of its own.
const ServerRow& defaultServerRow() {
    static const ServerRow r = row("", "192.168.50.10:8080", "QZ_DVD.exe");
    return r;
}

// These are used by titleRow for codes without a School entry, and as the contact telephone of
// W6094.
const QString providerShortName = QStringLiteral("Tolvane");
const QString providerTelephone = QStringLiteral("(02)2790-5566");

struct School {
    QString code;
    QString title;       // the window's title
    QString telephone;   // the status line's, after the title
    QString contactName; // the contact text's name
    QString contactTelephone;
};

// A school of its own name: the title is the short name followed by "Kestrova", the contact its full
// name, both with the school's telephone.
School school(const char* code, const QString& shortName, const QString& fullName, const QString& telephone) {
    // For example, code "L439" with short name "Corvel" gives the title "CorvelKestrova", and its
    // one telephone is used for both the status line and the contact.
    return {QString::fromLatin1(code), shortName + QStringLiteral("Kestrova"), telephone, fullName, telephone};
}

// W6094 is written out in full because its contact name and telephone differ from its title and
// status telephone. In serverRow the same code resolves to the "W*" row.
const QList<School>& titleSchools() {
    static const QList<School> rows = {
        school("L374", QStringLiteral("Averin"), QStringLiteral("艾維林文理補習班"), QStringLiteral("(02)2365-0374")),
        school("L439", QStringLiteral("Corvel"), QStringLiteral("柯維爾升學補習班"), QStringLiteral("(03)5331-0439")),
        school("M580", QStringLiteral("Mistra"), QStringLiteral("米斯卓數理補習班"), QStringLiteral("(04)2258-0580")),
        school("L358", QStringLiteral("Olvenor"), QStringLiteral("奧維諾文理補習班"), QStringLiteral("(02)2911-0358")),
        school("L427", QStringLiteral("Zuppin"), QStringLiteral("卓品升學補習班"), QStringLiteral("(07)2227-0427")),
        school("L451", QStringLiteral("Fendral"), QStringLiteral("芬卓爾文理補習班"), QStringLiteral("(06)2135-0451")),
        school("L392", QStringLiteral("Pandry"), QStringLiteral("潘卓文理補習班"), QStringLiteral("(02)2708-0392")),
        school("L342", QStringLiteral("Selbo"), QStringLiteral("賽爾柏數理補習班"), QStringLiteral("(03)4225-0342")),
        school("L326", QStringLiteral("Qiv"), QStringLiteral("祺維升學補習班"), QStringLiteral("(04)2376-0326")),
        school("L415", QStringLiteral("Ruvik"), QStringLiteral("如維克文理補習班"), QStringLiteral("(05)2781-0415")),
        school("L386", QStringLiteral("Gorvin"), QStringLiteral("高文升學補習班"), QStringLiteral("(07)3815-0386")),
        school("L463", QStringLiteral("Lusset"), QStringLiteral("露賽特數理補習班"), QStringLiteral("(08)7326-0463")),
        // Its own title and telephone on the status line; the contact is the service provider's telephone.
        {QStringLiteral("W6094"), QStringLiteral("Quzelvire"), QStringLiteral("(02)8811-6094"), QStringLiteral("Quzel"),
         providerTelephone},
    };
    return rows;
}

} // namespace

const ServerRow& serverRow(const QString& schoolCode) {
    // Keys other than "W*" are compared exactly and case-sensitively. For example, "W6094" gives
    // the W* row, and "L999" falls through to the default.
    for (const ServerRow& row : serverRows()) {
        if (row.key == QLatin1String("W*") ? schoolCode.startsWith(QLatin1Char('W')) : row.key == schoolCode)
            return row;
    }
    return defaultServerRow();
}

// Only an exact code match counts here, so a W code other than W6094 gets the provider's default
// texts.
TitleRow titleRow(const QString& schoolCode) {
    const QString defaultTitle = providerShortName + QStringLiteral("Kestrova");
    for (const School& s : titleSchools()) {
        if (schoolCode == s.code)
            return {s.title, s.title + QStringLiteral(" TEL: ") + s.telephone,
                    s.contactName + QStringLiteral(" TEL: ") + s.contactTelephone};
    }
    // The default pairs the provider's short name with the same suffix as the title, and uses the
    // provider's telephone on both the status line and the contact.
    return {defaultTitle, defaultTitle + QStringLiteral(" TEL: ") + providerTelephone,
            providerShortName + QStringLiteral(" TEL: ") + providerTelephone};
}

} // namespace TenantTable
