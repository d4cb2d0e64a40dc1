// The parents' code in a real record file: which codes are taken, tries right and wrong, the
// wait after five wrong tries, kept across a restart, and what the file holds of the code.

#include "record_fixture.h"

#include "record/parentscode.h"
#include "record/store.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace record {
void PrintTo(const CodeTry& t, std::ostream* out) {
    *out << (t.result == CodeTry::Result::Right   ? "right"
             : t.result == CodeTry::Result::Wrong ? "wrong"
                                                  : "waiting")
         << " left " << t.triesLeft << " wait " << t.waitSeconds;
}
}  // namespace record

namespace {

using record::CodeTry;
using Result = record::CodeTry::Result;

// A code set with the fewest iterations, to keep the tests quick; the wait counted on a clock
// of the test's own.
class RecordParentsCode : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        Open();
    }
    void Open() {
        code.reset();
        store.reset();
        store = std::make_unique<record::Store>(File(), 5000);
        code = std::make_unique<record::ParentsCode>(*store, [this] { return now; });
    }
    void SetCode(const char* digits) {
        ASSERT_EQ(code->Set(QString::fromLatin1(digits), record::MinCodeIterations), std::nullopt);
    }
    CodeTry Try(const char* digits) { return code->Check(QString::fromLatin1(digits)); }
    static CodeTry Wrong(int left) { return {Result::Wrong, left, 0}; }
    static CodeTry Waiting(int seconds) { return {Result::Waiting, 0, seconds}; }

    game::Milliseconds now = 1'800'000'000'000;
    std::unique_ptr<record::Store> store;
    std::unique_ptr<record::ParentsCode> code;
};

struct CodeCase {
    const char* code;
    const char* problem;  // empty when taken
};

class RecordParentsCodeRule : public ::testing::TestWithParam<CodeCase> {};

TEST_P(RecordParentsCodeRule, TakesFourToEightDigits) {
    const std::optional<QString> problem = record::CodeProblem(QString::fromUtf8(GetParam().code));
    EXPECT_EQ(problem.value_or(QString()).toStdString(), GetParam().problem);
}

const char* const Length = "le code parents a de 4 à 8 chiffres";
const char* const Digits = "le code parents ne peut avoir que des chiffres";
INSTANTIATE_TEST_SUITE_P(Codes, RecordParentsCodeRule,
                         ::testing::Values(CodeCase{"1234", ""}, CodeCase{"0000", ""}, CodeCase{"12345678", ""},
                                           CodeCase{"", Length}, CodeCase{"123", Length}, CodeCase{"123456789", Length},
                                           CodeCase{"12a4", Digits}, CodeCase{" 1234", Digits},
                                           CodeCase{"1234\n", Digits}, CodeCase{"-1234", Digits},
                                           CodeCase{"\uFF11\uFF12\uFF13\uFF14", Digits},
                                           CodeCase{"\u0661\u0662\u0663\u0664", Digits}));

// With no code, every try is right; a code refused is not kept.
TEST_F(RecordParentsCode, NoCodeLetsEveryTryIn) {
    EXPECT_FALSE(code->IsSet());
    EXPECT_EQ(Try(""), CodeTry{});
    EXPECT_EQ(code->Set(QStringLiteral("12")), QString::fromUtf8(Length));
    EXPECT_FALSE(code->IsSet());
    SetCode("2468");
    EXPECT_TRUE(code->IsSet());
    code->Clear();
    EXPECT_FALSE(code->IsSet());
    EXPECT_EQ(Try("1111"), CodeTry{});
}

// Only the very code is right; each wrong try says how many are left, the fifth makes every try
// wait 30 s (the right code too, and without counting), and after it five tries again.
TEST_F(RecordParentsCode, FiveWrongTriesWaitThirtySeconds) {
    SetCode("02468");
    EXPECT_EQ(Try("02468"), CodeTry{});
    EXPECT_EQ(Try("2468"), Wrong(4));
    EXPECT_EQ(Try("024680"), Wrong(3));
    EXPECT_EQ(Try(""), Wrong(2));
    EXPECT_EQ(Try("02469"), Wrong(1));
    EXPECT_EQ(Try("12468"), Waiting(30));
    now += 100;
    EXPECT_EQ(Try("02468"), Waiting(30));
    now += 19'900;
    EXPECT_EQ(Try("1111"), Waiting(10));
    now += 9'001;
    EXPECT_EQ(Try("02468"), Waiting(1));
    now += 999;
    EXPECT_EQ(Try("1111"), Wrong(4));
    EXPECT_EQ(Try("02468"), CodeTry{});
}

// A right code starts the count again; a new code too.
TEST_F(RecordParentsCode, ARightCodeResetsTheCount) {
    SetCode("1234");
    for (int left = 4; left >= 1; --left) EXPECT_EQ(Try("4321"), Wrong(left));
    EXPECT_EQ(Try("1234"), CodeTry{});
    for (int left = 4; left >= 1; --left) EXPECT_EQ(Try("4321"), Wrong(left));
    SetCode("5678");
    EXPECT_EQ(Try("1234"), Wrong(4));
}

// Quitting and starting again forgets neither the tries nor the wait; a clock put back makes
// the wait no longer than 30 s.
TEST_F(RecordParentsCode, TheWaitSurvivesReopeningTheFile) {
    SetCode("1234");
    EXPECT_EQ(Try("0000"), Wrong(4));
    EXPECT_EQ(Try("0000"), Wrong(3));
    Open();
    EXPECT_TRUE(code->IsSet());
    EXPECT_EQ(Try("0000"), Wrong(2));
    EXPECT_EQ(Try("0000"), Wrong(1));
    EXPECT_EQ(Try("0000"), Waiting(30));
    now += 12'000;
    Open();
    EXPECT_EQ(Try("1234"), Waiting(18));
    now -= 3'600'000;
    EXPECT_EQ(Try("1234"), Waiting(30));
    now += 30'000;
    EXPECT_EQ(Try("1234"), CodeTry{});
}

// The file holds a key derived from the code and a salt of its own each time, never the code.
TEST_F(RecordParentsCode, TheFileHoldsASaltedSlowHashOnly) {
    const QString sql = QStringLiteral("SELECT hex(salt), iterations, hex(derived_key), wrong_tries FROM parents_code");
    ASSERT_EQ(code->Set(QStringLiteral("31415926")), std::nullopt);
    const std::vector<QStringList> first = Rows(File(), sql);
    SetCode("31415926");
    const std::vector<QStringList> second = Rows(File(), sql);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0][0].size(), 32);  // 16 bytes
    EXPECT_EQ(first[0][1], QStringLiteral("600000"));
    EXPECT_EQ(second[0][1], QStringLiteral("100000"));
    EXPECT_EQ(first[0][2].size(), 64);  // 32 bytes
    EXPECT_NE(first[0][0], second[0][0]);
    EXPECT_NE(first[0][2], second[0][2]);
    for (const QStringList& row : {first[0], second[0]}) {
        EXPECT_FALSE(row.join(QLatin1Char(' ')).contains(QStringLiteral("31415926")));
        EXPECT_FALSE(row[2].contains(QStringLiteral("3331343135393236")));  // the digits' bytes
    }
    EXPECT_EQ(Try("31415926"), CodeTry{});
    // Nothing else of the file holds the code either.
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("31415926"));
    QFile journal(File() + QStringLiteral("-wal"));
    if (journal.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(journal.readAll().contains("31415926"));
    }
}

}  // namespace
