#pragma once
// Base of the app test suites that open the program's windows: a Qt
// application (made once per process), the control ids, the forms and the
// Qt implementors, registered once per suite.

#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QApplication>

#include <gtest/gtest.h>

class AppFormsSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        if (!qApp)
            new QApplication(argc, argv);
        registerControlIds();
        registerForms();
        WIN_IMPLEMENTORFACTORY::installDefault();
    }
};
