#pragma once

#include "ServiceSupport.h"
#include "platform/Settings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

// A message box that records what it was asked to show and answers from a queue (OK when empty).
struct ShownMessage {
    QString prompt;
    int style;
    QString title;
};

class FakeMessageBox {
public:
    FakeMessageBox();
    ~FakeMessageBox();
    void setNextAnswer(int answer) { answers_.append(answer); }
    // While a box is open the window messages run, as in a real box's own event loop.
    void setDispatching(bool on) { dispatching_ = on; }
    const QList<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    QList<ShownMessage> shown_;
    QList<int> answers_;
    bool dispatching_ = false;
};

// A settings store in memory with the store's case rule; it can be told to fail.
class MemorySettings : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key, const QString& fallback) override;
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override;
    QMap<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
};

// Thrown by the test end handler in place of ending the test program.
struct ProgramEnded {};
// Makes Program::End throw ProgramEnded.
void catchProgramEnd();

// The watermark's text of a number and a name as its label holds it: the name set apart in a
// left-to-right run after the comma.
QString watermarkText(const QString& number, const QString& name);

// Whether a library whose path holds the text is mapped into this process.
bool libraryMapped(const QByteArray& path);
