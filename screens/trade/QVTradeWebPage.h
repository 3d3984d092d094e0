#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}
class QVWebViewController;

// Opens the web-page screen from a trading screen: a page address (the
// payment and purchase pages, agreements), or a loan's contract text. Only
// http and https addresses are opened; any other is refused with a toast and a log line, so a
// server's link cannot reach another scheme.
class QVTradeWebPage {
public:
    QVTradeWebPage() = delete;

    using Configure = std::function<void(QVWebViewController&)>;

    // Makes the screen, titles it, lets `configure` set its other inputs,
    // gives it the address and pushes it on `from`'s navigation controller.
    // Null when the address is refused or there is no navigation controller.
    static std::shared_ptr<QVWebViewController> pushPage(ui::ViewController& from, const std::string& title,
                                                         const std::string& url, const Configure& configure = {});
    // The same for the contract template of a loan.
    static std::shared_ptr<QVWebViewController> pushContract(ui::ViewController& from, const std::string& title,
                                                             std::int32_t loanId);
};
