#pragma once
// The record's own log: every failure of the record is told here, and only here.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogRecord)
