#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// The time of day and the local date and time, behind a seam that tests replace.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with the fraction.
    virtual double secondsSinceMidnight() const = 0;
    virtual QDateTime now() const = 0;
    // How long a wait may sleep, in whole milliseconds, for this clock to move on by the given
    // seconds: the system clock moves with real time (rounded up, at least 1 ms).
    virtual int sleepMsFor(double seconds) const;

    static Clock& current();
    static void install(std::shared_ptr<Clock> clock); // nullptr restores the system clock
};

// The run time's Timer function: seconds since midnight, kept in double precision so that a wait
// late in the day still measures milliseconds.
inline double SecondsSinceMidnight() {
    return Clock::current().secondsSinceMidnight();
}
inline QDateTime Now() {
    return Clock::current().now();
}

// How the windows keep a time as text: "2026/12/16 10:00:00".
inline const QString TimeTextFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
