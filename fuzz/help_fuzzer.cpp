// The help file's reader. It never throws; what it returns must keep the promises the viewer
// relies on: a file that was read has topics with well-formed, distinct names and a title each,
// a refused one has no topics and says why.

#include "support.h"

#include "platform/help/helpfile.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* Target = "help";

bool IsTopicName(const QString& name) {
    if (name.isEmpty() || name.size() > 64) {
        return false;
    }
    for (QChar c : name) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::HelpBook book = platform::ParseHelpText(fuzz::Bytes(data, size));
    const QString message = platform::HelpProblemMessage(QStringLiteral("aide.hlp"), book);
    switch (book.status) {
    case platform::HelpFileStatus::Read: {
        if (!message.isEmpty()) {
            fuzz::Fail(Target, QStringLiteral("a file that was read has a problem message"));
        }
        QSet<QString> names;
        for (const platform::HelpTopic& topic : book.topics) {
            if (!IsTopicName(topic.id) || names.contains(topic.id)) {
                fuzz::Fail(Target, QStringLiteral("topic name \"%1\"").arg(topic.id));
            }
            names.insert(topic.id);
            if (topic.title.isEmpty() || topic.title.size() > 200) {
                fuzz::Fail(Target, QStringLiteral("topic \"%1\" has no usable title").arg(topic.id));
            }
        }
        if (book.topics.size() > 500) {
            fuzz::Fail(Target, QStringLiteral("%1 topics").arg(book.topics.size()));
        }
        break;
    }
    case platform::HelpFileStatus::Unreadable:
        if (!book.topics.isEmpty() || book.detail.isEmpty() || message.isEmpty()) {
            fuzz::Fail(Target, QStringLiteral("a refused file keeps topics or gives no reason"));
        }
        break;
    case platform::HelpFileStatus::CannotOpen:
        fuzz::Fail(Target, QStringLiteral("bytes in memory reported as a file not opened"));
    }
    return 0;
}
