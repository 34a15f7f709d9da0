#include "platform/Settings.h"

#include "platform/Log.h"
#include "platform/VbError.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// The store holds a few short lines; QSettings reads the whole file at every use, so a larger file
// (or one that is not a plain file, such as a device) is not read at all: the store is unreadable.
constexpr qint64 kMaxStoreBytes = 64 * 1024;

// QSettings in the user's configuration folder, one INI file for every application of the store.
class QtSettingsStore : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key, const QString& fallback) override {
        if (!usable())
            throw VbError(5, QStringLiteral("無法讀取設定"));
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kestrova"), QStringLiteral("settings"));
        const QVariant v = s.value(path(app, section, key));
        if (s.status() != QSettings::NoError)
            throw VbError(5, QStringLiteral("無法讀取設定"));
        return v.isValid() ? v.toString() : fallback;
    }
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override {
        if (!usable())
            throw VbError(5, QStringLiteral("無法儲存設定"));
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kestrova"), QStringLiteral("settings"));
        s.setValue(path(app, section, key), value);
        s.sync();
        if (s.status() != QSettings::NoError)
            throw VbError(5, QStringLiteral("無法儲存設定"));
    }

private:
    // The file that QSettings reads: missing (a first start) or a plain file within the cap.
    static bool usable() {
        const QFileInfo file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/kestrova/settings.ini"));
        return !file.exists() || (file.isFile() && file.size() <= kMaxStoreBytes);
    }
    static QString path(const QString& app, const QString& section, const QString& key) {
        return app.toLower() + QLatin1Char('/') + section.toLower() + QLatin1Char('/') + key.toLower();
    }
};

std::shared_ptr<SettingsStore>& slot() {
    static std::shared_ptr<SettingsStore> store = std::make_shared<QtSettingsStore>();
    return store;
}
} // namespace

SettingsStore& SettingsStore::current() {
    return *slot();
}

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
    qCWarning(lcKestrova).noquote() << "settings store:" << description;
}
