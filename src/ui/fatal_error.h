#pragma once

#include <QString>
#include <stdexcept>

namespace molvara {

// A failure Molvara cannot recover from. It travels up to the application, which shows the
// error report and ends the program with a non-zero status.
class FatalError : public std::runtime_error
{
public:
    explicit FatalError(const QString& failure) : std::runtime_error(failure.toStdString()) {}

    QString failure() const { return QString::fromStdString(what()); }
};

} // namespace molvara
