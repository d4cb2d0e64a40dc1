// The help file the build puts beside the game, as the help viewer reads it.

#include "platform/help/helpfile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using platform::HelpBook;
using platform::HelpFileStatus;

// The help file the build puts beside the game: every topic there, every link leads somewhere,
// and the texts the game shows are named as the game shows them.
TEST(GameHelpFile, HasTheExpectedTopicsAndWorkingLinks) {
    // The two string literals join at compile time, so VOSTREL_RUN_DIR must be defined as a quoted
    // string.
    const QString path = QStringLiteral(VOSTREL_RUN_DIR "/vostrel.hlp");
    ASSERT_TRUE(QFileInfo::exists(path)) << "the build makes " << path.toStdString();
    const HelpBook book = platform::ReadHelpFile(path);
    ASSERT_EQ(book.status, HelpFileStatus::Read) << book.detail.toStdString();

    // One pass gathers what the later checks need: ids in file order, keywords pooled over the
    // topics, and the titles and bodies as one text.
    QStringList ids;
    QSet<QString> keywords;
    QString allText;
    for (const platform::HelpTopic& topic : book.topics) {
        ids.append(topic.id);
        EXPECT_FALSE(topic.keywords.isEmpty()) << topic.id.toStdString();
        EXPECT_FALSE(topic.body.isEmpty()) << topic.id.toStdString();
        for (const QString& keyword : topic.keywords) {
            keywords.insert(keyword);
        }
        // The newlines keep the end of one piece and the start of the next from forming a phrase
        // that neither contains.
        allText += topic.title + QLatin1Char('\n') + topic.body + QLatin1Char('\n');
    }
    // Lists compare by order and count, so a moved, repeated or extra topic fails as well as a
    // missing one.
    EXPECT_EQ(ids, (QStringList{"bienvenue", "jouer", "images-sons", "gagner-perdre", "recommencer", "horloge", "menu",
                                "parametres", "image", "son", "a-propos", "aide", "quitter", "parents",
                                "espace-parents", "messages", "code-parents", "entrainement-cible"}));

    // Captures what stands between "](" and the next ")": from "[Aide](#aide)" it takes "#aide",
    // and mid(1) leaves the id "aide".
    const QRegularExpression link(QStringLiteral("\\]\\(([^)]*)\\)"));
    // A second pass, because a link may point to a later topic and ids must be complete first. An
    // empty target or an outside address fails too, having no leading '#'.
    for (const platform::HelpTopic& topic : book.topics) {
        for (const QRegularExpressionMatch& m : link.globalMatch(topic.body)) {
            const QString target = m.captured(1);
            EXPECT_TRUE(target.startsWith(QLatin1Char('#')) && ids.contains(target.mid(1)))
                << topic.id.toStdString() << " -> " << target.toStdString();
        }
    }

    for (const char* text : {"Paramètres du jeu",
                             "Image",
                             "Son actif",
                             "Son inactif",
                             "A propos",
                             "Aide",
                             "Quitter",
                             "Veux-tu recommencer ?",
                             "OUI",
                             "NON",
                             "addition",
                             "soustraction",
                             "multiplication",
                             "nombre max utilisé",
                             "nombre d'erreurs max",
                             "nombre d'opérations",
                             "opération par un nombre constant",
                             "horloge",
                             "temps limite",
                             "Chargement image",
                             "600 x 400",
                             "GAGNE !!!"}) {
        // Here a text may sit inside a longer sentence, with case and accents exact; as a keyword,
        // below, it must match a whole entry.
        EXPECT_TRUE(allText.contains(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(keywords.contains(QString::fromUtf8(text))) << text;
    }
}

}  // namespace
