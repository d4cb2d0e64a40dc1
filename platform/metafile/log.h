#pragma once
// This wing's messages, under the logging category "vostrel.metafile". They are quiet by default;
// QT_LOGGING_RULES="vostrel.metafile.info=true" (or ".debug") shows them.

#include <QLoggingCategory>

namespace platform {
Q_DECLARE_LOGGING_CATEGORY(LogMetafile)
}  // namespace platform
