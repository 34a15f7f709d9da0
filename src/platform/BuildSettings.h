#pragma once

#include <QString>
#include <QStringList>

// What a build of the client carries compiled in: the school it serves and the fixed texts
// that the servers expect. The executable takes them from its build; tests change them at run time.
struct BuildSettings {
    QString schoolCode;        // e.g. "L392"
    QString branchCode;        // empty for a school build
    QString schoolServerHost;  // empty: the tenant table's address of the school
    QString mediaHost;         // the central media host, host[:port]
    QString passwordSalt;      // appended to the typed password before hashing
    QString movieTokenKey1;    // first fixed four digits of the movie token
    QString movieTokenKey2;    // second fixed four digits of the movie token
    QStringList vlcPackages;   // the Debian packages that the VLC player needs
    QString vlcInstallHelpUrl; // a page that tells how to install VLC by hand
};

// The settings in force. Filled from the build's defaults before first use.
BuildSettings& buildSettings();

// Supplied by the executable (src/BuildDefaults.cpp, compiled once for the app and once for the tests).
BuildSettings defaultBuildSettings();
