#pragma once
// The error the platform raises: it carries the exact French message that the error box shows.

#include <QString>

#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace platform
