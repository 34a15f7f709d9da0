#pragma once

#include <QString>
#include <stdexcept>

// A run-time error as the handlers see it: a number and a description for the student.
class VbError : public std::runtime_error {
public:
    VbError(long number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    long number() const { return number_; }
    const QString& description() const { return description_; }

private:
    long number_;
    QString description_;
};

// The run time's overflow error, raised for out-of-range arguments.
inline constexpr long vbErrOverflow = 6;
// The run time's error for a component that cannot be made on this computer (a missing library).
inline constexpr long vbErrCannotCreate = 429;
// Raised when code asks for an element that does not exist (a control array index, a list index).
inline constexpr long vbErrSubscript = 9;
// The run time's error for a piece of a split text that is not there.
inline VbError SubscriptOutOfRange() {
    return VbError(vbErrSubscript, QStringLiteral("陣列索引超出範圍"));
}
