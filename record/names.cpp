#include "names.h"

#include <QList>

namespace record {

namespace {

// The characters that turn or mark the direction of text: embeddings and overrides, isolates,
// the left-to-right and right-to-left marks, the Arabic letter mark.
bool TurnsDirection(char32_t c) {
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f || c == 0x061c;
}

// Letters that draw nothing (the Hangul fillers, the blank Braille pattern, the Mongolian
// vowel separator): a name of them alone looks empty.
bool IsBlankLetter(char32_t c) {
    return c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0 || c == 0x2800 || c == 0x180e;
}

// Shows something of its own: a letter, a digit, a mark of punctuation or a symbol.
bool Shows(char32_t c) {
    if (IsBlankLetter(c)) return false;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// Takes no room when a name is read: formatting characters and variation selectors.
bool IsIgnorable(char32_t c) {
    return QChar::category(c) == QChar::Other_Format || (c >= 0xfe00 && c <= 0xfe0f) ||
           (c >= 0xe0100 && c <= 0xe01ef) || c == 0x034f;
}

}  // namespace

std::optional<QString> NameProblem(const QString& name) {
    // A lone surrogate would be read as U+FFFD below and pass for a character.
    if (!name.isValidUtf16()) return QStringLiteral("le nom du joueur n'est pas un texte valide");
    const QList<uint> characters = KeptName(name).toUcs4();
    if (characters.isEmpty()) return QStringLiteral("le nom du joueur est vide");
    if (characters.size() > MaxNameLength)
        return QStringLiteral("le nom du joueur a %1 caractères, %2 au plus sont permis")
            .arg(characters.size())
            .arg(MaxNameLength);
    bool shows = false;
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Surrogate || c == 0xfffd)
            return QStringLiteral("le nom du joueur contient un caractère de contrôle");
        if (TurnsDirection(c))
            return QStringLiteral("le nom du joueur contient un caractère qui change le sens de l'écriture");
        shows = shows || Shows(c);
    }
    if (!shows) return QStringLiteral("le nom du joueur ne contient aucun caractère visible");
    return std::nullopt;
}

QString KeptName(const QString& name) {
    return name.trimmed();
}

QString NameKey(const QString& name) {
    const QString folded = KeptName(name)
                               .normalized(QString::NormalizationForm_KC)
                               .toCaseFolded()
                               .normalized(QString::NormalizationForm_KC);
    QString key;
    key.reserve(folded.size());
    for (const uint c : folded.toUcs4())
        if (!IsIgnorable(c)) key.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    return key.simplified();
}

NameTaken::NameTaken(const QString& name)
    : StoreError(Kind::Other, QStringLiteral("un joueur s'appelle déjà « %1 »").arg(name)) {}

}  // namespace record
