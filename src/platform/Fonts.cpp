#include "platform/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions() {
    // 新細明體 (a Ming face), 標楷體 (a Kai face), 微軟正黑體 (a sans face).
    QFont::insertSubstitutions(QStringLiteral("新細明體"),
                               {QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK TC"),
                                QStringLiteral("Noto Sans CJK TC")});
    QFont::insertSubstitutions(QStringLiteral("標楷體"),
                               {QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("Noto Sans CJK TC")});
    QFont::insertSubstitutions(QStringLiteral("微軟正黑體"),
                               {QStringLiteral("Noto Sans CJK TC"), QStringLiteral("AR PL UMing TW")});
}
