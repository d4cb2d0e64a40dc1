// A school's server keeps no parents' code: neither role finds one, sets one or is asked one,
// and the school's script makes no table for it.

#include "server_fixture.h"

#include "record/parentscode.h"
#include "record/store.h"

#include <gtest/gtest.h>

namespace {

TEST_F(ServerTest, AServerKeepsNoParentsCode) {
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'parents_code'")),
              0);
    for (const char* role : {"enseignant", "poste"}) {
        record::Store store(As(QString::fromLatin1(role)));
        record::ParentsCode code(store);
        EXPECT_FALSE(code.IsSet()) << role;
        EXPECT_EQ(code.Check(QStringLiteral("0000")), record::CodeTry{}) << role;
        EXPECT_THROW(code.Set(QStringLiteral("1234")), record::StoreError) << role;
        EXPECT_THROW(code.Clear(), record::StoreError) << role;
    }
}

}  // namespace
