/*
 * Builds the simulator's pages as HTML strings. A payment page lists its query parameters and
 * offers a success link and a session-expired link made by outcomeLink. An agreement page shows
 * only a title. A table gives titles and success messages for known pages, and other "start-"
 * pages fall back to the page name and a generic message.
 */
#include "tools/platform-sim/WebPages.h"

#include "platform/base/PercentEncoding.h"

#include <map>

namespace sim {

namespace {

// The heading text and the message that the success link carries for one page.
struct PageText {
    const char* title;
    const char* success;
};

// The function-local static builds the table once, on first use, and C++ makes that initialization
// thread-safe.
const std::map<std::string, PageText>& pages() {
    static const std::map<std::string, PageText> table{
        {"start-recharge", {"充值", "充值成功"}},
        {"start-cash", {"提现", "提现申请已提交"}},
        {"start-bindCard", {"绑定银行卡", "银行卡绑定成功"}},
        {"start-initiativeTender", {"投资", "投资成功"}},
        {"start-creditAssign", {"购买债权", "债权购买成功"}},
        {"start-userRegister", {"实名认证", "实名认证成功"}},
        {"start-resetPayPassword", {"重置支付密码", "支付密码重置成功"}},
        {"debt/debtAgreementOut", {"债权转让协议", "已阅读协议"}},
    };
    return table;
}

const char* const expiredMessage = "登录已过期，请重新登录";

} // namespace

std::string WebPages::percentEscape(const std::string& text) { return base::percentEncode(text); }

std::string WebPages::htmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

bool WebPages::isPaymentPage(const std::string& page) {
    // Any "start-" path counts, not just the ones in the table; the table adds
    // debt/debtAgreementOut, which lacks that prefix.
    return pages().count(page) != 0 || page.rfind("start-", 0) == 0;
}

std::string WebPages::outcomeLink(const std::string& page, int status, const std::string& message) {
    return "p2p://" + page + "?status=" + std::to_string(status) + "&message=" + percentEscape(message);
}

std::optional<std::string> WebPages::paymentPage(const std::string& page, const nlohmann::json& query) {
    if (!isPaymentPage(page)) return std::nullopt;
    const auto known = pages().find(page);
    const std::string title = known != pages().end() ? known->second.title : page;
    const std::string success = known != pages().end() ? known->second.success : "操作成功";

    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
                       "</title></head>\n<body>\n<h1>" + htmlEscape(title) + "</h1>\n<dl>\n";
    if (query.is_object()) {
        for (const auto& [key, value] : query.items()) {
            // sessionId is left off the page, whatever else the query holds.
            if (key == "sessionId") continue;
            html += "<dt>" + htmlEscape(key) + "</dt><dd>" +
                    htmlEscape(value.is_string() ? value.get<std::string>() : value.dump()) + "</dd>\n";
        }
    }
    // The whole link also goes through htmlEscape, so the "&" before message becomes "&amp;"
    // inside the href.
    html += "</dl>\n<a id=\"success\" href=\"" + htmlEscape(outcomeLink(page, 1, success)) + "\">确认</a>\n";
    html += "<a id=\"expired\" href=\"" + htmlEscape(outcomeLink(page, -100, expiredMessage)) + "\">会话过期</a>\n";
    html += "</body></html>\n";
    return html;
}

std::string WebPages::agreementPage(const std::string& name) {
    static const std::map<std::string, std::string> titles{
        {"sytk", "使用条款"}, {"ystk", "隐私条款"}, {"xymc", "协议"}, {"brqjytzxy", "投资协议"}};
    // An unknown name is used as its own title.
    const auto it = titles.find(name);
    const std::string title = it != titles.end() ? it->second : name;
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
           "</title></head>\n<body>\n<h1>" + htmlEscape(title) + "</h1>\n<p>" + htmlEscape(title) +
           "：本页为演示文本。</p>\n</body></html>\n";
}

} // namespace sim
