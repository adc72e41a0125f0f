#pragma once

#include <QTest>

#include "RavelkitApplication.h"

// A Qt Test main with the wizard's own application object, so that the application's
// name, titles and icons are those of the program. The command line is Qt Test's, not
// the application's.
#define RAVELKIT_WINDOW_TEST_MAIN(TestClass)                  \
    int main(int argc, char** argv) {                         \
        ravelkit::ProgramArguments arguments(argc, argv);     \
        ravelkit::RavelkitApplication application(arguments); \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
