// GoogleTest's main with the Qt Core application that Qt SQL's drivers expect, in the time zone
// of Paris, so that the export's local times are known.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char* argv[]) {
    qputenv("TZ", "Europe/Paris");
    ::tzset();
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
