#pragma once
// This wing's messages, under the logging category "vostrel.help". They are quiet by default;
// QT_LOGGING_RULES="vostrel.help.info=true" (or ".debug") shows them.

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(LogHelp)
}  // namespace platform
