/*
 * Tests the rules the record types keep on their own. It covers when a loan reads as closed, how
 * merge copies fields only between records with the same id, that nested records exist on first
 * read and after setting null, and the detail and cents checks derived from fields. Records are
 * built directly, and every merge case also tries an unrelated or null source.
 */
#include "core/models/records/AccountInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/DebtInfo.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/records/InvestInfo.h"
#include "core/models/records/LoanDetail.h"
#include "core/models/records/LoanInfo.h"
#include "core/models/records/ProductInfo.h"
#include "core/models/records/ProjectInfo.h"
#include "core/models/records/UpdateInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a loan with the three fields the merge tests compare; the fixed title lets a test show
// that merge leaves the title alone.
std::shared_ptr<LoanInfo> loan(std::int32_t loanId, std::int32_t type, double salesRate) {
    auto info = std::make_shared<LoanInfo>();
    info->loanId = loanId;
    info->type = type;
    info->salesRate = salesRate;
    info->title = "车贷宝";
    return info;
}

TEST(LoanInfoTest, FullyRaisedLoanIsClosedForGood) {
    LoanInfo info;
    info.setStatus(300);
    info.progress = 99.99;
    EXPECT_EQ(info.status(), 300);

    // Status 300 holds at 99.99 progress, reaching 100 makes status() report 500, and it stays 500
    // after progress falls back to 50.
    info.progress = 100.0;
    EXPECT_EQ(info.status(), 500);
    info.progress = 50.0;
    EXPECT_EQ(info.status(), 500);
}

TEST(LoanInfoTest, MergeTakesTypeAndSalesRateOfTheSameLoanOnly) {
    auto target = loan(7, 2, 1.5);
    // A null source and a loan with id 8 must both leave the id 7 record untouched.
    target->merge(nullptr);
    target->merge(loan(8, 9, 9.0));
    EXPECT_EQ(target->type, 2);
    EXPECT_EQ(target->salesRate, 1.5);

    auto same = loan(7, 0, 0.0);
    same->title = "其他";
    // With the same id 7, type and salesRate are taken even though both are zero, but the title
    // "其他" is not.
    target->merge(same);
    EXPECT_EQ(target->type, 0);
    EXPECT_EQ(target->salesRate, 0.0);
    EXPECT_EQ(target->title, "车贷宝");
}

TEST(LoanDetailTest, BaseInfoIsAlwaysThereAndStays) {
    LoanDetail detail;
    // The first read creates a base record with loanId 0, and later reads must return that same
    // pointer.
    auto first = detail.baseInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->loanId, 0);
    EXPECT_EQ(detail.baseInfo(), first);

    // Setting null swaps in a fresh base record instead of leaving none, and productInfo stays
    // null throughout.
    detail.setBaseInfo(nullptr);
    ASSERT_NE(detail.baseInfo(), nullptr);
    EXPECT_NE(detail.baseInfo(), first);
    EXPECT_EQ(detail.productInfo, nullptr);
}

TEST(LoanDetailTest, HasDetailOnlyWithABorrower) {
    // Only a positive borrowId counts, so zero and -1 both mean no detail.
    for (auto [borrowId, expected] : {std::pair{0, false}, {-1, false}, {1, true}}) {
        LoanDetail detail;
        detail.borrowId = borrowId;
        EXPECT_EQ(detail.hasDetail(), expected) << borrowId;
    }
}

TEST(DebtDetailTest, HasDetailOnlyWithAPriceOfAtLeastOneCent) {
    // The price rounds to whole cents: under half a cent is no price at all.
    for (auto [payAmount, expected] :
         {std::pair{0.0, false}, {-5.0, false}, {0.004, false}, {0.005, true}, {0.01, true}, {1200.5, true}}) {
        // 0.004 rounds to 0 cents and fails, 0.005 rounds up to 1 cent and passes, and negative
        // prices always fail.
        DebtDetail detail;
        detail.payAmount = payAmount;
        EXPECT_EQ(detail.hasDetail(), expected) << payAmount;
    }
}

TEST(LoanDetailTest, MergeTakesRepayTypeAndMergesTheBase) {
    // Each detail's base is loan(loanId, ...), so the base's loanId decides whether two details
    // merge at all.
    auto make = [](std::int32_t loanId, std::string repayType, std::int32_t type, double salesRate) {
        auto detail = std::make_shared<LoanDetail>();
        detail->setBaseInfo(loan(loanId, type, salesRate));
        detail->repayType = std::move(repayType);
        detail->safeType = "本息保障";
        return detail;
    };
    auto target = make(7, "等额本息", 2, 1.5);
    target->merge(nullptr);
    target->merge(make(8, "到期还本", 3, 2.0));
    EXPECT_EQ(target->repayType, "等额本息");
    EXPECT_EQ(target->baseInfo()->type, 2);

    auto older = make(7, "", 0, 0.0);
    older->safeType = "无";
    // The older detail shares loanId 7, so its empty repayType and its zero type and salesRate
    // overwrite the target, yet safeType keeps "本息保障".
    target->merge(older);
    EXPECT_EQ(target->repayType, "");
    EXPECT_EQ(target->baseInfo()->type, 0);
    EXPECT_EQ(target->baseInfo()->salesRate, 0.0);
    EXPECT_EQ(target->safeType, "本息保障");
}

TEST(ProjectInfoTest, EmptyUntilANameIsSet) {
    ProjectInfo project;
    EXPECT_TRUE(project.empty());
    project.content = "项目描述";
    EXPECT_TRUE(project.empty());
    // Even an empty name makes the record non-empty, so empty() asks whether a name was set, not
    // how long it is.
    project.name = "";
    EXPECT_FALSE(project.empty());
}

TEST(RecordNestingTest, NestedRecordsExistOnFirstRead) {
    // Each getter must hand back a record on a freshly built object, even several levels deep.
    EXPECT_NE(ProductInfo().projectInfo(), nullptr);
    EXPECT_NE(InvestInfo().loanInfo(), nullptr);
    EXPECT_NE(InvestInfo().loanInfo()->baseInfo(), nullptr);
    EXPECT_NE(AccountInfo().assetInfo(), nullptr);
    EXPECT_NE(DebtInfo().loanInfo(), nullptr);
    EXPECT_NE(DebtDetail().baseInfo()->loanInfo()->baseInfo(), nullptr);
    EXPECT_NE(DebtTradeInfo().debtInfo()->loanInfo(), nullptr);

    // Setting null never leaves a hole.
    ProductInfo product;
    product.setProjectInfo(nullptr);
    EXPECT_NE(product.projectInfo(), nullptr);
    InvestInfo invest;
    invest.setLoanInfo(nullptr);
    EXPECT_NE(invest.loanInfo(), nullptr);
    AccountInfo account;
    account.setAssetInfo(nullptr);
    EXPECT_NE(account.assetInfo(), nullptr);
    DebtTradeInfo trade;
    trade.setDebtInfo(nullptr);
    EXPECT_NE(trade.debtInfo(), nullptr);
}

TEST(DebtInfoTest, MergeTakesTheMarketFiguresOfTheSameDebt) {
    auto market = std::make_shared<DebtInfo>();
    market->debtId = 31;
    market->borrowId = 88;
    market->annualInterestRate = "12.5";
    market->soldPrice = "10000.00";
    market->nextAmount = "850.00";
    market->status = 200;
    market->fee = "5.00";
    market->earnings = 1200.5;
    market->leftTermCount = 9;
    market->loanInfo()->repayType = "等额本息";
    market->loanInfo()->setBaseInfo(loan(1024, 3, 0.8));

    auto detail = std::make_shared<DebtInfo>();
    detail->debtId = 31;
    detail->value = "10000";
    detail->leftTermCount = 8;
    detail->loanInfo()->setBaseInfo(loan(1024, 0, 0.0));

    // other copies every market figure but carries debtId 32, so merging it, and then null, must
    // change nothing.
    auto other = std::make_shared<DebtInfo>(*market);
    other->debtId = 32;
    detail->merge(other);
    detail->merge(nullptr);
    EXPECT_EQ(detail->borrowId, 0);
    EXPECT_EQ(detail->soldPrice, std::nullopt);

    // With the same debtId the market figures come over, while leftTermCount 8 and value stay as
    // detail had them; the nested loan takes repayType and, as both bases hold loanId 1024, type 3
    // and salesRate 0.8.
    detail->merge(market);
    EXPECT_EQ(detail->borrowId, 88);
    EXPECT_EQ(detail->annualInterestRate, "12.5");
    EXPECT_EQ(detail->soldPrice, "10000.00");
    EXPECT_EQ(detail->nextAmount, "850.00");
    EXPECT_EQ(detail->status, 200);
    EXPECT_EQ(detail->fee, "5.00");
    EXPECT_EQ(detail->earnings, 1200.5);
    EXPECT_EQ(detail->leftTermCount, 8);
    EXPECT_EQ(detail->value, "10000");
    EXPECT_EQ(detail->loanInfo()->repayType, "等额本息");
    EXPECT_EQ(detail->loanInfo()->baseInfo()->type, 3);
    EXPECT_EQ(detail->loanInfo()->baseInfo()->salesRate, 0.8);
}

TEST(DebtInfoTest, MoneyTextsInCents) {
    DebtInfo debt;
    // No sold price reads as 0 cents, and the trailing 元 on value is ignored, so "10000元" gives
    // 1000000 cents.
    EXPECT_EQ(debt.soldPriceCents(), 0);
    debt.soldPrice = "9876.54";
    debt.value = "10000元";
    EXPECT_EQ(debt.soldPriceCents(), 987654);
    EXPECT_EQ(debt.valueCents(), 1000000);
}

TEST(UpdateInfoTest, NewRecordMeansNoUpdate) { EXPECT_EQ(UpdateInfo().flag, UpdateInfo::kNoUpdate); }

} // namespace
