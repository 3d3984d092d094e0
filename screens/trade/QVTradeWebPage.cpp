/*
 * Pushes a web screen on the caller's navigation controller, either for an address or for a loan's
 * contract. Both return the pushed page, or null when nothing was pushed.
 */
#include "screens/trade/QVTradeWebPage.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/view/QVToast.h"
#include "platform/base/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVWebAddress.h"
#include "shell/QVWebViewController.h"

std::shared_ptr<QVWebViewController> QVTradeWebPage::pushPage(ui::ViewController& from, const std::string& title,
                                                              const std::string& url, const Configure& configure) {
    // Only this path checks the address; a refusal shows a toast and logs without the address.
    if (!QVWebAddress::isAllowed(url)) {
        QVLog::warning("Page address refused, not a web address.");
        QVToast::show(base::localized("hint_page_address_refused"));
        return nullptr;
    }
    // No navigation controller or no loaded page also returns null, without a toast.
    auto nav = from.navigationController();
    if (!nav) return nullptr;
    auto page = QVWebViewController::load();
    if (!page) return nullptr;
    page->setTitle(title);
    // configure runs before setUrl, so its settings are in place when the address is set.
    if (configure) configure(*page);
    page->setUrl(url);
    nav->pushViewController(page, true);
    return page;
}

std::shared_ptr<QVWebViewController> QVTradeWebPage::pushContract(ui::ViewController& from, const std::string& title,
                                                                  std::int32_t loanId) {
    auto nav = from.navigationController();
    if (!nav) return nullptr;
    auto page = QVWebViewController::load();
    if (!page) return nullptr;
    page->setTitle(title);
    // The contract page is found by loan id alone, so no address is checked here.
    page->setLoanId(loanId);
    nav->pushViewController(page, true);
    return page;
}
