#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {
struct Face {
    const char16_t* windowsName;
    QStringList installed; // the families that stand for it, the best first
};

const QList<Face>& faces() {
    // 新細明體 (a Ming face), 標楷體 (a Kai face), 微軟正黑體 (a sans face).
    static const QList<Face> list{
        {u"新細明體",
         {QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans CJK TC")}},
        {u"標楷體",
         {QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Sans CJK TC")}},
        {u"微軟正黑體", {QStringLiteral("Noto Sans CJK TC"), QStringLiteral("AR PL UMing TW")}},
    };
    return list;
}

// Each face name to the first of its families that this computer has, once.
QHash<QString, QString>& resolved() {
    static QHash<QString, QString> names;
    return names;
}
} // namespace

void installFontSubstitutions() {
    QHash<QString, QString>& names = resolved();
    names.clear();
    const QStringList families = QFontDatabase::families();
    for (const Face& face : faces()) {
        const QString name = QString::fromUtf16(face.windowsName);
        QFont::insertSubstitutions(name, face.installed);
        for (const QString& family : face.installed)
            if (families.contains(family)) {
                names.insert(name, family);
                break;
            }
    }
}

QString installedFamily(const QString& face) {
    return resolved().value(face, face);
}
