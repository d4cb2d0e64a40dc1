/*
 * Walks the argument's bytes once and builds its quoted form. SequenceLength measures the next
 * UTF-8 sequence, or gives 0 for a byte to be written alone in hex, after which reading resumes at
 * the very next byte. A valid sequence is decoded, and escaped if IsHidden picks it.
 */
#include "quote.h"

#include <QStringDecoder>

#include <cstring>

namespace record {

namespace {

bool IsHidden(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x061c || c == 0x200e || c == 0x200f || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

QString Escaped(char32_t c) {
    switch (c) {
    case '\n':
        return QStringLiteral("\\n");
    case '\t':
        return QStringLiteral("\\t");
    case '\r':
        return QStringLiteral("\\r");
    case 0x1b:
        return QStringLiteral("\\e");
    default:
        break;
    }
    // Two hex digits do below 0x100: 0x7f gives \x7f. The other characters IsHidden picks end at
    // 0x2069, so four are enough for them.
    if (c < 0x100) return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// The length of the valid UTF-8 sequence at `p` (of at most `left` bytes), or 0.
int SequenceLength(const unsigned char* p, std::size_t left) {
    // The lead byte tells the length: 0xc3 >> 5 is 6, so two bytes. A continuation byte such as
    // 0xa9 fits no case and gives 0.
    const int length = p[0] < 0x80 ? 1 : (p[0] >> 5) == 0x6 ? 2 : (p[0] >> 4) == 0xe ? 3 : (p[0] >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || std::size_t(length) > left) return 0;
    // The lead byte proves little: decoding also refuses overlong forms and wrong continuation
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(reinterpret_cast<const char*>(p), length));
    return utf8.hasError() ? 0 : length;
}

}  // namespace

QString Quoted(const char* bytes) {
    QString shown = QStringLiteral("« ");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t left = std::strlen(bytes);
    while (left > 0) {
        const int length = SequenceLength(p, left);
        if (length == 0) {
            shown += QStringLiteral("\\x%1").arg(uint(*p), 2, 16, QLatin1Char('0'));
            ++p;
            --left;
            continue;
        }
        const QString character = QString::fromUtf8(reinterpret_cast<const char*>(p), length);
        const char32_t c = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                 : char32_t(character[0].unicode());
        shown += IsHidden(c) ? Escaped(c) : character;
        p += length;
        left -= std::size_t(length);
    }
    return shown + QStringLiteral(" »");
}

}  // namespace record
