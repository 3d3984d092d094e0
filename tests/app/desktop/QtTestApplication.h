#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace desktop::testing {

// One QApplication for the test process, on Qt's offscreen platform unless
// the environment names another. It lives until the process ends: the
// painter's caches of fonts and pixels outlive the tests.
class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_app_desktop";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
};

} // namespace desktop::testing
