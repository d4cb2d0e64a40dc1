#include "codeline.h"

#include "log.h"
#include "words.h"

#include "record/config.h"
#include "record/parentscode.h"
#include "record/recorder.h"
#include "record/store.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace parents {

namespace {

constexpr std::size_t LongestLine = 1024;

// The terminal as it was before its echo was turned off, put back on the way out, and by a
// signal that ends the program while a code is typed (Ctrl+C), so the shell echoes again.
struct termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreEcho() {
    if (echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
    }
}

void OnSignal(int number) {
    RestoreEcho();
    ::signal(number, SIG_DFL);
    ::raise(number);
}

// One line of standard input, at most LongestLine bytes of it kept; none at the end of input.
std::optional<QByteArray> ReadLine() {
    QByteArray line;
    bool any = false;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        any = true;
        if (c == '\n') return line;
        if (std::size_t(line.size()) < LongestLine) line.append(char(c));
    }
    if (!any) return std::nullopt;
    return line;
}

std::optional<QString> ReadFromStandardInput(const QString& prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    if (!terminal) {
        const std::optional<QByteArray> line = ReadLine();
        if (!line) return std::nullopt;
        return QString::fromUtf8(line->endsWith('\r') ? line->chopped(1) : *line);
    }
    struct termios quiet;
    const bool canHide = ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    struct sigaction action {};
    struct sigaction before[3]{};
    const int endings[3] = {SIGINT, SIGTERM, SIGHUP};
    if (canHide) {
        action.sa_handler = OnSignal;
        for (int i = 0; i < 3; ++i) ::sigaction(endings[i], &action, &before[i]);
        quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    // Asked once the echo is off, so nothing typed after the question is ever shown.
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    const std::optional<QByteArray> line = ReadLine();
    if (canHide) {
        RestoreEcho();
        for (int i = 0; i < 3; ++i) ::sigaction(endings[i], &before[i], nullptr);
    }
    if (!line) {
        std::fputc('\n', stderr);
        return std::nullopt;
    }
    return QString::fromUtf8(*line);
}

int Tell(const QString& line) {
    std::fputs((words::Program + line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 2;
}

// The new code, typed twice: none once it is kept, else the line to tell.
std::optional<QString> SetFromInput(record::ParentsCode& code, const LineReader& read) {
    const std::optional<QString> first = read(words::CodePromptNew);
    if (!first) return words::CodeLineNoInput;
    if (const std::optional<QString> problem = record::CodeProblem(*first)) return problem;
    const std::optional<QString> again = read(words::CodePromptAgain);
    if (!again) return words::CodeLineNoInput;
    if (*again != *first) return words::CodeLineNotTheSame;
    return code.Set(*first);
}

std::optional<QString> Run(CodeCommand command, record::ParentsCode& code, const LineReader& read) {
    switch (command) {
    case CodeCommand::Set:
        if (std::optional<QString> refused = CheckCodeOnInput(code, read)) return refused;
        return SetFromInput(code, read);
    case CodeCommand::Remove:
        if (std::optional<QString> refused = CheckCodeOnInput(code, read)) return refused;
        code.Clear();
        return std::nullopt;
    case CodeCommand::Forget: {
        if (!code.IsSet()) return std::nullopt;
        const std::optional<QString> answer = read(words::CodePromptForget);
        if (!answer || answer->trimmed() != words::CodeYes) return words::CodeLineNotForgotten;
        code.Clear();
        return std::nullopt;
    }
    }
    return std::nullopt;
}

}  // namespace

LineReader StandardInput() {
    return ReadFromStandardInput;
}

std::optional<QString> CheckCodeOnInput(record::ParentsCode& code, const LineReader& read) {
    if (!code.IsSet()) return std::nullopt;
    const std::optional<QString> typed = read(words::CodePromptCurrent);
    if (!typed) return words::CodeLineNoInput;
    const record::CodeTry tried = code.Check(*typed);
    switch (tried.result) {
    case record::CodeTry::Result::Right:
        return std::nullopt;
    case record::CodeTry::Result::Wrong:
        return words::CodeLineWrong(tried.triesLeft);
    case record::CodeTry::Result::Waiting:
        return words::CodeLineWaiting(tried.waitSeconds);
    }
    return words::CodeLineNoInput;
}

int RunCodeCommand(CodeCommand command, const LineReader& read) {
    // The window reads a class on the teacher's server, where no code guards it.
    if (record::TeachersServer()) return Tell(words::CodeLineServer);
    const QString file = record::RecordFile(record::DataFolder());
    // No record, no code: only setting one makes the record.
    if (command != CodeCommand::Set && !QFileInfo::exists(file)) return 0;
    try {
        // Opened as the window opens it: a damaged file is kept aside and a new one begun.
        const std::unique_ptr<record::Store> store = record::OpenRecord(file, QDateTime::currentMSecsSinceEpoch());
        record::ParentsCode code(*store);
        if (const std::optional<QString> problem = Run(command, code, read)) return Tell(*problem);
        return 0;
    } catch (const record::StoreError& error) {
        LogFailure("running a command of the parents' code", error);
        if (error.kind == record::StoreError::Kind::Damaged) return Tell(words::RecordDamaged(file));
        return Tell(words::RecordUnreadable(file, words::Cause(error)));
    }
}

}  // namespace parents
