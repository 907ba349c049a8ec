// Test main shared by every test executable: a QApplication for offscreen screens.
#include <gtest/gtest.h>

#include <clocale>

#include <QApplication>

#include "support/Engines.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    tamvex::test::cleanUpDataSources();
    return failed;
}
