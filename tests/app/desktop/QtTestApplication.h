#pragma once

#include "app/desktop/AppSchemes.h"
#include "app/desktop/DocumentDrawing.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace desktop::testing {

// One QApplication for the test process, on Qt's offscreen platform unless
// the environment names another. It lives until the process ends: the
// painter's caches of fonts and pixels outlive the tests. The browser
// engine runs without a GPU, and without its sandbox when the tests run as
// root (the sandbox refuses root). Documents are drawn by the desktop
// program in its drawing mode.
class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        AppSchemes::registerWithEngine();
        static int argc = 1;
        static char name[] = "test_app_desktop";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        DocumentDrawing::setHelperProgram(QStringLiteral(QV_DESKTOP_EXECUTABLE));
    }
};

// Set up once for the whole program, whichever of its files include this.
inline ::testing::Environment* const qtTestApplication = ::testing::AddGlobalTestEnvironment(new QtTestApplication);

} // namespace desktop::testing
