#pragma once

#include <QString>
#include <memory>

// The per-user settings store: application, section, key and a text value. Names are compared
// without regard to case, as the Windows store compares them ("Vorlix" and "vorlix" are one application).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key, const QString& fallback) = 0;
    virtual void save(const QString& app, const QString& section, const QString& key, const QString& value) = 0;

    static SettingsStore& current();
    static void install(std::shared_ptr<SettingsStore> store); // nullptr restores the real store
};

// The run time's GetSetting and SaveSetting. Both raise VbError when the store cannot be used.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& fallback = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// A settings error that the program goes on past: one line on standard error, nothing shown.
void ReportSettingsError(const QString& description);
