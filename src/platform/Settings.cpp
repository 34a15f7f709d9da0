#include "platform/Settings.h"

#include "platform/VbError.h"

#include <QSettings>
#include <cstdio>

namespace {
// QSettings in the user's configuration folder, one INI file for every application of the store.
class QtSettingsStore : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key, const QString& fallback) override {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kestrova"), QStringLiteral("settings"));
        const QVariant v = s.value(path(app, section, key));
        if (s.status() != QSettings::NoError)
            throw VbError(5, QStringLiteral("無法讀取設定"));
        return v.isValid() ? v.toString() : fallback;
    }
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kestrova"), QStringLiteral("settings"));
        s.setValue(path(app, section, key), value);
        s.sync();
        if (s.status() != QSettings::NoError)
            throw VbError(5, QStringLiteral("無法儲存設定"));
    }

private:
    static QString path(const QString& app, const QString& section, const QString& key) {
        return app.toLower() + QLatin1Char('/') + section.toLower() + QLatin1Char('/') + key.toLower();
    }
};

std::shared_ptr<SettingsStore>& slot() {
    static std::shared_ptr<SettingsStore> store = std::make_shared<QtSettingsStore>();
    return store;
}
} // namespace

SettingsStore& SettingsStore::current() { return *slot(); }

void SettingsStore::install(std::shared_ptr<SettingsStore> store) {
    slot() = store ? std::move(store) : std::make_shared<QtSettingsStore>();
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& fallback) {
    return SettingsStore::current().get(app, section, key, fallback);
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    SettingsStore::current().save(app, section, key, value);
}

void ReportSettingsError(const QString& description) {
    std::fputs(qUtf8Printable(QStringLiteral("settings store: ") + description + QLatin1Char('\n')), stderr);
}
