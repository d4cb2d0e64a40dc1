// The parents' code in Espace parents, through its real controls on a real record: asked at
// opening only when one is set, typed as a parent types it (digits only, masked), each wrong
// try and the wait said; chosen twice alike, changed and removed in "Réglages".

#include "parents/codedialog.h"
#include "record/parentscode.h"
#include "record/store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ParentsCodeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<record::Store>(record::RecordFile(dir.path()), 5000);
    }
    void SetCode(const char* digits) {
        ASSERT_EQ(record::ParentsCode(*store).Set(QString::fromLatin1(digits), record::MinCodeIterations),
                  std::nullopt);
    }
    bool IsSet() { return record::ParentsCode(*store).IsSet(); }

    template <typename T>
    static T* Named(const QWidget* in, const QString& name) {
        for (T* w : in->findChildren<T*>())
            if (w->accessibleName() == name) return w;
        ADD_FAILURE() << "no control named " << name.toStdString();
        return nullptr;
    }
    static QAbstractButton* Button(const QWidget* in, const QString& text) {
        for (QAbstractButton* b : in->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // What the dialog says, as a screen reader reads it (non-breaking spaces as spaces).
    static QString Said(const QWidget* in) {
        QString said;
        for (const QLabel* label : in->findChildren<QLabel*>())
            if (label->isVisible() && label->buddy() == nullptr) said += label->text() + QLatin1Char('\n');
        return said.replace(QChar(0x00a0), QLatin1Char(' '));
    }
    static void Type(QLineEdit* edit, const char* keys) {
        QTest::keyClicks(edit, QString::fromLatin1(keys));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QTemporaryDir dir;
    std::unique_ptr<record::Store> store;
    game::Milliseconds now = 1'800'000'000'000;
};

// With no code, nothing is asked: the window opens at once.
TEST_F(ParentsCodeDialogTest, NoCodeAsksNothing) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget() != nullptr;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    EXPECT_TRUE(parents::AskParentsCode(nullptr, *store));
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

// A code set is asked; "Annuler" keeps the window shut, the right code opens it.
TEST_F(ParentsCodeDialogTest, TheCodeIsAskedAtOpening) {
    SetCode("2468");
    for (const bool right : {false, true}) {
        QString caption;
        QTimer::singleShot(0, [&] {
            // Whatever fails here, the question does not stay open.
            struct Closer {
                ~Closer() {
                    if (QWidget* left = QApplication::activeModalWidget()) left->close();
                }
            } closer;
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
            caption = modal->windowTitle();
            QLineEdit* edit = Named<QLineEdit>(modal, QStringLiteral("Code parents"));
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->hasFocus());
            if (right)
                Type(edit, "2468");
            else
                QTest::keyClick(edit, Qt::Key_Escape);
        });
        EXPECT_EQ(parents::AskParentsCode(nullptr, *store, [this] { return now; }), right);
        EXPECT_EQ(caption, QStringLiteral("Espace parents"));
    }
}

// Digits only, masked, at most 8; each wrong try is said with the tries left, a code too short
// is said and not counted, the fifth wrong try makes every try wait 30 s, counted down, after
// which the right code opens.
TEST_F(ParentsCodeDialogTest, WrongTriesAreSaidAndTheWaitCountedDown) {
    SetCode("2468");
    record::ParentsCode code(*store, [this] { return now; });
    parents::CodeDialog dialog(code, [this] { return now; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* edit = Named<QLineEdit>(&dialog, QStringLiteral("Code parents"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, QStringLiteral("1a2 b-3456789"));
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));
    edit->clear();

    Type(edit, "12");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Le code parents a de 4 à 8 chiffres.")));
    Type(edit, "1111");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Code incorrect. Encore 4 essais.")))
        << Said(&dialog).toStdString();
    EXPECT_EQ(edit->accessibleDescription(), QStringLiteral("Code incorrect. Encore 4 essais."));
    EXPECT_TRUE(edit->text().isEmpty());
    for (const char* tried : {"1112", "1113"}) Type(edit, tried);
    Type(edit, "1114");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Code incorrect. Encore 1 essai.")));
    Type(edit, "1115");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Trop d'essais : attendez encore 30 secondes.")));
    EXPECT_TRUE(dialog.isVisible());

    // The right code waits too, and the countdown goes on each second.
    now += 20'000;
    Type(edit, "2468");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Trop d'essais : attendez encore 10 secondes.")));
    now += 10'000;
    QTimer* countdown = dialog.findChild<QTimer*>();
    ASSERT_NE(countdown, nullptr);
    QSignalSpy tick(countdown, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(3000));
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Vous pouvez essayer à nouveau.")))
        << Said(&dialog).toStdString();
    Type(edit, "2468");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// A new code is typed twice alike, 4 to 8 digits, before it is taken.
TEST_F(ParentsCodeDialogTest, ANewCodeIsTypedTwiceAlike) {
    parents::NewCodeDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* first = Named<QLineEdit>(&dialog, QStringLiteral("Nouveau code"));
    QLineEdit* again = Named<QLineEdit>(&dialog, QStringLiteral("Le même code, encore"));
    ASSERT_TRUE(first && again);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(again->echoMode(), QLineEdit::Password);
    QTest::keyClicks(first, QStringLiteral("123"));
    QTest::keyClick(first, Qt::Key_Tab);
    Type(again, "123");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Le code parents a de 4 à 8 chiffres.")));
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClicks(first, QStringLiteral("97531"));
    QTest::keyClick(first, Qt::Key_Tab);
    Type(again, "97513");
    EXPECT_TRUE(Said(&dialog).contains(QStringLiteral("Les deux codes tapés ne sont pas les mêmes.")));
    EXPECT_TRUE(again->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    Type(again, "97531");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Code(), QStringLiteral("97531"));
}

// In "Réglages": a code chosen is kept at once and then changed or removed (asked first).
TEST_F(ParentsCodeDialogTest, TheSettingsChooseChangeAndRemoveIt) {
    parents::CodeSettings settings;
    std::optional<QString> typed = QStringLiteral("1357");
    settings.hooks.askNewCode = [&] { return typed; };
    bool yes = false;
    QStringList questions;
    settings.hooks.confirm = [&](const QString&, const QString& question) {
        questions << question;
        return yes;
    };
    settings.hooks.warn = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    settings.show();
    EXPECT_FALSE(Button(&settings, QStringLiteral("Définir un code parents…"))->isEnabled());  // no record yet
    settings.SetStore(store.get());
    EXPECT_TRUE(Said(&settings).contains(QStringLiteral("Aucun code parents")));
    EXPECT_TRUE(Said(&settings).contains(QStringLiteral("ce n'est pas un mot de passe du bilan")));
    EXPECT_FALSE(Button(&settings, QStringLiteral("Enlever le code parents…"))->isEnabled());

    Button(&settings, QStringLiteral("Définir un code parents…"))->click();
    EXPECT_TRUE(IsSet());
    EXPECT_EQ(record::ParentsCode(*store).Check(QStringLiteral("1357")), record::CodeTry{});
    EXPECT_TRUE(Said(&settings).contains(QStringLiteral("Un code parents protège Espace parents")));
    typed = std::nullopt;  // cancelled: kept as it was
    Button(&settings, QStringLiteral("Modifier le code parents…"))->click();
    typed = QStringLiteral("86420");
    Button(&settings, QStringLiteral("Modifier le code parents…"))->click();
    EXPECT_EQ(record::ParentsCode(*store).Check(QStringLiteral("86420")), record::CodeTry{});

    QAbstractButton* remove = Button(&settings, QStringLiteral("Enlever le code parents…"));
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_TRUE(IsSet());
    yes = true;
    remove->click();
    EXPECT_FALSE(IsSet());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(Said(&settings).contains(QStringLiteral("Aucun code parents")));
}

}  // namespace
