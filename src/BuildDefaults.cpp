/*
 * Builds a BuildSettings from the KV_ macros fixed at build time. The VLC package list is split on
 * single spaces with empty parts dropped, so "a  b" gives two names and an empty macro gives an
 * empty list.
 */
#include "platform/BuildSettings.h"

BuildSettings defaultBuildSettings() {
    BuildSettings s;
    s.schoolCode = QStringLiteral(KV_SCHOOL_CODE);
    s.branchCode = QStringLiteral(KV_BRANCH_CODE);
    s.schoolServerHost = QStringLiteral(KV_SCHOOL_SERVER_HOST);
    s.mediaHost = QStringLiteral(KV_MEDIA_HOST);
    s.passwordSalt = QStringLiteral(KV_PASSWORD_SALT);
    s.movieTokenKey1 = QStringLiteral(KV_MOVIE_TOKEN_KEY1);
    s.movieTokenKey2 = QStringLiteral(KV_MOVIE_TOKEN_KEY2);
    s.vlcPackages = QStringLiteral(KV_VLC_PACKAGES).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    s.vlcInstallHelpUrl = QStringLiteral(KV_VLC_INSTALL_HELP_URL);
    return s;
}
