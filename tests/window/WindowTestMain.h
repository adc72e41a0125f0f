#pragma once

#include <QTest>

#include "RavelkitApplication.h"

// A Qt Test main with the wizard's own application object, so that the application's
// name, titles and icons are those of the program.
#define RAVELKIT_WINDOW_TEST_MAIN(TestClass)                   \
    int main(int argc, char** argv) {                          \
        ravelkit::RavelkitApplication application(argc, argv); \
        TestClass test;                                        \
        return QTest::qExec(&test, argc, argv);                \
    }
