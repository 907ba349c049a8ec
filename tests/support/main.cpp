// Test main shared by every test executable: a QApplication for offscreen screens.
#include <gtest/gtest.h>

#include <clocale>

#include <QApplication>

#include "platform/io/PasswordHash.h"
#include "support/Engines.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    // Users' password hashes at the cheapest count: a test logs in in a millisecond.
    tamvex::password_hash::setIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    tamvex::test::cleanUpDataSources();
    return failed;
}
