#pragma once

#include "core/foundation/Logger.h"

#include <gtest/gtest.h>

#include <string>

// Collects what the app logs while it lives: the logger prints to the
// console, which the capture reads back.
class LogCapture {
public:
    LogCapture() {
        Logger::sharedInstance().resetForTesting();
        Logger::sharedInstance().setOutput(Logger::kOutputConsole);
        ::testing::internal::CaptureStdout();
    }
    ~LogCapture() {
        if (capturing_) ::testing::internal::GetCapturedStdout();
        Logger::sharedInstance().resetForTesting();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far; ends the capture.
    std::string text() {
        Logger::sharedInstance().flush();
        capturing_ = false;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool capturing_ = true;
};
