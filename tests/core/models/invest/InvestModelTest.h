#pragma once

#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/LoanDetail.h"
#include "tests/support/models/ModelStack.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Replies of the server.

// A page of the product list: `count` loans from `firstId` on, each usable
// with red envelope ways "0,2".
inline nlohmann::json loanPage(std::int32_t firstId, int count, std::int64_t total = 100) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        items.push_back({{"loanid", firstId + i}, {"title", "L" + std::to_string(firstId + i)}, {"loanpic", "0,2"}});
    return {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {"investList", items}};
}

// A page of the debt market: `count` debts from `firstId` on, each on loan
// 1000 + its index.
inline nlohmann::json debtPage(std::int32_t firstId, int count, std::int64_t total = 100) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        items.push_back({{"debtid", firstId + i}, {"loanid", 1000 + i}, {"soldprice", "4950元"}, {"fee", "24.75"},
                         {"status", 1}});
    return {{"statusCode", 0}, {"statusMessage", ""}, {"totalrows", total}, {"debtList", items}};
}

inline nlohmann::json failure() { return {{"statusCode", 500}, {"statusMessage", "系统繁忙"}}; }

// The investment model on the app's stack against the simulator, logged in.
class InvestModelTest : public ModelStack {
protected:
    void SetUp() override {
        ModelStack::SetUp();
        model = QVInvestModel::create(service);
        loginSession();
    }

    // The "pageno" of every request of `command`, oldest first.
    std::vector<std::int64_t> pagesAsked(const std::string& command) {
        std::vector<std::int64_t> pages;
        for (const auto& body : bodies(command)) pages.push_back(body.value("pageno", -1));
        return pages;
    }

    std::shared_ptr<QVInvestModel> model;
};
