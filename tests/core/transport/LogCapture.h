/*
 * Resets the shared logger, routes it to the console only and captures stdout from construction
 * on. take() flushes the logger and returns the captured text. The destructor discards a capture
 * that was never taken and resets the logger again.
 */
#pragma once

#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"

#include <gtest/gtest.h>

#include <string>

// Captures the lines that the logger prints to the console while it lives.
class LogCapture {
public:
    LogCapture() {
        Logger::sharedInstance().resetForTesting();
        QVLog::configOutput(Logger::kOutputConsole, 0);
        ::testing::internal::CaptureStdout();
    }
    ~LogCapture() {
        if (!taken_) ::testing::internal::GetCapturedStdout();
        Logger::sharedInstance().resetForTesting();
    }
    std::string take() {
        Logger::sharedInstance().flush();
        taken_ = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool taken_ = false;
};
