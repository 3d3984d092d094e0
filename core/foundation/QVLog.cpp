/*
 * Hands the output bits, the print level and each formatted message with its level to the shared
 * Logger instance.
 */
#include "core/foundation/QVLog.h"

#include "core/foundation/Logger.h"

void QVLog::configOutput(std::int32_t output, std::int32_t printLevel) {
    auto& logger = Logger::sharedInstance();
    logger.setOutput(output);
    logger.setPrintLevel(printLevel);
}

void QVLog::emit(std::int64_t level, const std::string& message) {
    Logger::sharedInstance().print(message, level);
}
