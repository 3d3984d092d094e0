/*
 * Builds the debt-transfer records from reply JSON, one fresh record per call, filling the nested
 * DebtInfo, LoanDetail and LoanInfo through their never-null getters so nothing nested is made
 * here. The market list, the detail reply and the user's list fill different parts of the same
 * record types. The market list keeps soldPrice as yuanFreeText gives it, possibly nil, while the
 * user's list turns nil into an empty text. Only the detail reply sets a deadline.
 */
#include "core/models/records/DebtReplyParser.h"

#include "core/foundation/TimeUtils.h"
#include "core/models/records/ReplyReader.h"

#include <string>

// Example: status 200 asked with bits 1 gives 2, status 300 gives 4 whatever was asked, and status
// 100 asked with bits 12 gives 12.
std::int64_t DebtReplyParser::ownDebtCategory(std::int32_t status, std::uint64_t statuses) {
    switch (status) {
    case 200: return 2;
    case 300: return 4;
    default: return static_cast<std::int64_t>(statuses);
    }
}

// The market item sets no loan status, so the base record's status stays 0 while debt->status
// keeps the raw number sent.
std::shared_ptr<DebtInfo> DebtReplyParser::debtInfo(const Json& item) {
    ReplyReader in(item);
    auto debt = std::make_shared<DebtInfo>();
    debt->debtId = in.int32("debtid");
    debt->borrowId = in.int32("borrowid");
    debt->annualInterestRate = in.text("annualinterestrate");
    debt->leftTermCount = in.int32("lefttermcount");
    debt->soldPrice = in.yuanFreeText("soldprice");
    debt->nextAmount = in.text("nextamount");
    debt->status = in.int32("status");
    debt->earnings = in.real("tobetotalcollection");
    debt->fee = in.text("fee");

    LoanDetail& loan = *debt->loanInfo();
    loan.repayType = in.text("repaytype");
    LoanInfo& base = *loan.baseInfo();
    base.loanId = in.int32("loanid");
    base.type = in.int32("type");
    base.title = in.text("title");
    return debt;
}

// The id is stored as the caller gives it, not read from the reply, so the detail is filed under
// the requested debt.
std::shared_ptr<DebtDetail> DebtReplyParser::debtDetail(const Json& reply, std::int32_t debtId) {
    ReplyReader in(reply);
    auto detail = std::make_shared<DebtDetail>();
    detail->investorUserId = in.int32("investorUserId");
    detail->payAmount = in.real("payAmount");
    detail->expectedRate = in.real("debtExpectedRate");
    detail->expectedEarning = in.real("debtExpectedEarning");
    detail->investType = in.text("investType");
    // debtResidueTime is in milliseconds. The integer division below drops the leftover
    // milliseconds before the seconds are added: 90500 ms adds 90 s, not 90.5 s. The loan deadline
    // keeps that fraction.
    detail->subscribeLeftTime = in.int64("debtResidueTime");
    // Whole seconds left, then the sum cut to whole seconds.
    detail->deadline = ReplyReader::wholePart(TimeUtils::dateSeconds() + static_cast<double>(detail->subscribeLeftTime / 1000));
    detail->repayDate = in.text("repayTime");
    detail->releaseDate = in.text("releaseTime");

    DebtInfo& debt = *detail->baseInfo();
    debt.debtId = debtId;
    // Read with optionalText, not yuanFreeText as in debtTradeInfo, so value may stay nil here.
    debt.value = in.optionalText("debtValue");
    // debtDeadlineCount fills the leftTermCount field that both lists read from "lefttermcount".
    debt.leftTermCount = in.int32("debtDeadlineCount");

    LoanDetail& loan = *debt.loanInfo();
    loan.interestEndTime = in.text("interestEndTime");
    LoanInfo& base = *loan.baseInfo();
    base.loanId = in.int32("loanid");
    base.title = in.text("loantitle");
    base.startAmount = in.int32("beginamount");
    return detail;
}

std::shared_ptr<DebtTradeInfo> DebtReplyParser::debtTradeInfo(const Json& item, std::uint64_t statuses) {
    ReplyReader in(item);
    auto trade = std::make_shared<DebtTradeInfo>();
    trade->tradeDate = in.text("tradeTime");
    trade->investDate = in.text("investTime");
    trade->incomingInterest = in.real("toBeCollectedInterest");
    trade->incomingPrincipal = in.real("toBeCollectedPrincipal");
    trade->receivedPrincipal = in.real("collectedPrincipal");
    trade->receivedInterest = in.real("collectedInterest");

    DebtInfo& debt = *trade->debtInfo();
    debt.debtId = in.int32("debtid");
    debt.annualInterestRate = in.text("annualinterestrate");
    debt.leftTermCount = in.int32("lefttermcount");
    // The same key is read twice: as a number into leftTermCount and as text into termCount.
    debt.termCount = in.optionalText("lefttermcount");
    // value_or turns a nil into an empty text, so on the user's list soldPrice and value are
    // always present.
    debt.soldPrice = in.yuanFreeText("soldprice").value_or(std::string());
    debt.nextRepayDate = in.text("nextrepaydate");
    debt.value = in.yuanFreeText("value").value_or(std::string());
    debt.nextAmount = in.text("nextamount");
    debt.canBeTrasfer = in.int32("isTransferred");
    debt.fee = in.text("fee");
    // The raw status is kept apart. debt.status gets the category from ownDebtCategory, and the
    // loan's base record gets the raw number through setStatus below.
    const std::int32_t status = in.int32("status");
    debt.status = ownDebtCategory(status, statuses);

    LoanDetail& loan = *debt.loanInfo();
    // Here borrowid goes to the LoanDetail, while the market list puts it on the DebtInfo.
    loan.borrowId = in.int32("borrowid");
    loan.repayType = in.text("repaytype");
    LoanInfo& base = *loan.baseInfo();
    base.loanId = in.int32("loanid");
    base.title = in.text("title");
    base.setStatus(status);
    base.type = in.int32("type");
    return trade;
}

std::shared_ptr<DebtAgreementInfo> DebtReplyParser::debtAgreementInfo(const Json& reply) {
    ReplyReader in(reply);
    auto agreement = std::make_shared<DebtAgreementInfo>();
    agreement->contractTitle = in.text("contractTitle");
    agreement->url = in.text("url");
    return agreement;
}

std::shared_ptr<SystemConfigs> DebtReplyParser::systemConfigs(const Json& reply) {
    ReplyReader in(reply);
    auto configs = std::make_shared<SystemConfigs>();
    configs->transferFee = in.real("fee");
    configs->maxFee = in.real("feemax");
    configs->minFee = in.real("feemin");
    configs->maxDiscountRate = in.real("diccountratemax");
    configs->minDiscountRate = in.real("diccountratemin");
    configs->minDaysAfterBought = in.int32("gmsxhbdyts");
    configs->minDaysBeforeEndRepay = in.int32("hkjsbdyts");
    // The two investment amounts are read as whole numbers; the fees and discount rates are read
    // as reals.
    configs->beginInvestAmount = in.int64("qtje");
    configs->increaseInvestAmount = in.int64("dzje");
    return configs;
}
