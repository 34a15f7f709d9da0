#pragma once

#include "Requests.h"

// The requests of every page as the protocol gives them, for the client build that the run drives.
struct Student {
    QString number;
    QString password;
};

struct BuildValues {
    QString salt;
    QString tokenKey1;
    QString tokenKey2;
    QString version = QStringLiteral(KESTROVA_VERSION); // the project version the client reports
    QString schoolCode = QStringLiteral("L392");
};

class Pages {
public:
    explicit Pages(BuildValues build);

    // The school's server.
    Expected stuLogin(const Student& s) const;
    Expected checkMac(const Student& s) const;
    Expected classList1(const Student& s) const;
    Expected classList2(const Student& s, const QString& groupId, const QString& classId) const;
    Expected classPoint(const Student& s, const QString& classId) const;
    Expected weekNote(const QString& classId, const QString& weekId) const;
    Expected movieList(const Student& s, const QString& weekId, const QString& classId) const;
    Expected checkPoint(const Student& s, const QString& weekId, const QString& classId) const;
    Expected saveLogin(const Student& s, const QString& weekId, const QString& classId, const QString& flag) const;
    Expected saveLogout(const Student& s, const QString& weekId, const QString& classId, const QString& flag) const;

    // The media host.
    Expected keepSession() const;
    Expected mediaSaveLogin(const Student& s, const QString& weekId, const QString& classId, const QString& flag) const;
    Expected mediaLogoutCopy() const; // the school's logout request just sent, whole, to the media host
    Expected movieUrl(const Student& s, const QString& movieFile) const;

    // The value sent as StuPass.
    QString hash(const QString& password) const;

private:
    Expected school(const QString& path, QList<QPair<QString, Value>> params) const;
    QList<QPair<QString, Value>> who(const Student& s) const;
    BuildValues build_;
    Value macId_;
    Value computerName_;
};
