/*
 * Builds the loan-side records from reply JSON, one fresh record per call. List and detail replies
 * fill the same LoanInfo shape differently. The list folds the server's status through listStatus
 * and reads the term count and unit from separate keys. The detail stores the raw status and
 * splits one term text into count and unit. Detail and investment replies reach the nested base
 * record through LoanDetail's never-null baseInfo. Red-envelope kinds go through RedEnvelopeTypes.
 */
#include "core/models/records/LoanReplyParser.h"

#include "core/foundation/TimeUtils.h"
#include "core/models/records/RedEnvelopeTypes.h"
#include "core/models/records/ReplyReader.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace {

// One decimal and a percent sign: 37.26 gives "37.3%" and 100 gives "100.0%".
std::string progressText(double progress) { return fmt::format("{:.1f}%", progress); }

// "12个月": the leading digits give the count, the text without every
// occurrence of those digits the unit. A text that does not start with a
// digit is all unit.
void splitTerm(const std::string& text, LoanInfo& loan) {
    // Counts the leading ASCII digits only; the loop stops at the first other character.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // No leading digit gives count 0 and keeps the whole text as the unit.
    if (digits == 0) {
        loan.termCount = 0;
        loan.term = text;
        return;
    }
    const std::string run = text.substr(0, digits);
    loan.termCount = ReplyReader::leadingInt32(run);
    std::string unit;
    // Every occurrence of the digit run is removed, not only the leading one. "12月12" gives
    // termCount 12 and term "月"; an all-digit text such as "24" leaves an empty unit.
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, run.size(), run) == 0) {
            at += run.size();
        } else {
            unit.push_back(text[at++]);
        }
    }
    loan.term = std::move(unit);
}

} // namespace

// Folds the server's list statuses into the three that LoanInfo knows. 300 and 301 pass through,
// 302, 400, 500 and 600 become 500, and any other value becomes 0. The value is compared as int64
// before any cast, so a status out of int32 range falls to 0.
std::int32_t LoanReplyParser::listStatus(std::int64_t status) {
    switch (status) {
    case 300:
    case 301:
        return static_cast<std::int32_t>(status);
    case 302:
    case 400:
    case 500:
    case 600:
        return 500;
    default:
        return 0;
    }
}

std::shared_ptr<BannerInfo> LoanReplyParser::bannerInfo(const Json& item) {
    ReplyReader in(item);
    auto banner = std::make_shared<BannerInfo>();
    banner->bannerUrl = in.text("bannerurl");
    banner->link = in.text("link");
    return banner;
}

std::shared_ptr<LoanInfo> LoanReplyParser::loanInfo(const Json& item) {
    ReplyReader in(item);
    auto loan = std::make_shared<LoanInfo>();
    loan->loanId = in.int32("loanid");
    loan->title = in.text("title");
    loan->progress = in.real("progress");
    loan->progressStr = progressText(loan->progress);
    loan->interest = in.real("interest");
    loan->startAmount = in.int32("beginamount");
    loan->classify = in.int32("classify");
    loan->termCount = in.int32("termCount");
    loan->term = in.text("term");
    loan->redEnvelopeTypes = RedEnvelopeTypes::convertWayToRedEnvelopeTypes(in.optionalText("loanpic"));
    // The folded status is stored; a progress of exactly 100 still makes LoanInfo::status read
    // 500.
    loan->setStatus(listStatus(in.int64("status")));
    loan->statusName = in.text("statusName");
    // Left at 0.0 when the reply says 0, so that a merge keeps an older rate.
    if (double salesRate = in.real("salesRate"); salesRate != 0.0) loan->salesRate = salesRate;
    return loan;
}

std::shared_ptr<LoanDetail> LoanReplyParser::loanDetail(const Json& reply) {
    ReplyReader in(reply);
    auto detail = std::make_shared<LoanDetail>();
    LoanInfo& base = *detail->baseInfo();
    base.loanId = in.int32("loanid");
    base.title = in.text("title");
    base.progress = in.real("progress");
    base.progressStr = progressText(base.progress);
    base.interest = in.real("interest");
    // The detail sends the term as one text, e.g. "12个月", which becomes termCount 12 and term
    // "个月"; the list reply sends the two apart.
    splitTerm(in.text("term"), base);
    // Stored as sent, so a detail status such as 302 stays 302 instead of being folded to 500 as
    // list replies are.
    base.setStatus(in.int32("status"));
    base.statusName = in.text("statusName");
    base.startAmount = in.int32("beginamount");
    base.classify = in.int32("classify");
    // The detail's envelope kinds come from "isWay", the list's from "loanpic"; both go through
    // the same converter.
    base.redEnvelopeTypes = RedEnvelopeTypes::convertWayToRedEnvelopeTypes(in.optionalText("isWay"));

    // A positive borrowid is what makes hasDetail() true for this record.
    detail->borrowId = in.int32("borrowid");
    detail->totalAmount = in.money("amount");
    detail->safeType = in.text("safetype");
    detail->repayType = in.text("repaytype");
    detail->repayNumber = in.text("repayNumber");
    detail->monthlyAmount = in.text("monthlyamount");
    detail->prepayment = in.text("prepayment");
    detail->subjectAmount = in.money("subjectamount");
    detail->increaseAmount = in.int64("increaseamount");
    detail->maxInvestLimit = in.real("limitmoney");
    detail->countdownName = in.text("countdownName");
    detail->countdownNumber = in.int64("countdownNumber");
    // countdownNumber is in milliseconds and keeps its fraction: 90500 adds 90.5 s to the clock
    // read at parse time, whereas a debt deadline drops it.
    detail->deadline = TimeUtils::dateSeconds() + static_cast<double>(detail->countdownNumber) / 1000.0;
    detail->interestBeginTime = in.text("interestStartTime");
    detail->interestEndTime = in.text("interestEndTime");
    detail->raiseBeginTime = in.text("raiseStartTime");
    detail->raiseEndTime = in.text("raiseEndTime");
    detail->debtCloseDays = in.text("debtClosedDays");
    detail->contractName = in.text("contractName");
    detail->rate = in.real("salesRate");
    return detail;
}

std::shared_ptr<ProductFileInfo> LoanReplyParser::productFileInfo(const Json& item) {
    ReplyReader in(item);
    auto file = std::make_shared<ProductFileInfo>();
    file->fileName = in.text("filename");
    file->filepath = in.text("path");
    return file;
}

// The loan id comes from the caller and is stored in loadId on every record of the list; a nil
// amount becomes an empty text.
std::shared_ptr<InvestRecord> LoanReplyParser::investRecord(const Json& item, std::int32_t loanId) {
    ReplyReader in(item);
    auto record = std::make_shared<InvestRecord>();
    record->loadId = loanId;
    record->investor = in.text("investor");
    record->createDateTime = in.text("createtime");
    record->amount = in.yuanFreeText("amount").value_or(std::string());
    return record;
}

// redId may stay nil. The envelope's "way" number goes through convertIntToRedEnvelopeType, while
// loans convert a text into redEnvelopeTypes bits.
std::shared_ptr<RedEnvelope> LoanReplyParser::availableRedEnvelope(const Json& item) {
    ReplyReader in(item);
    auto envelope = std::make_shared<RedEnvelope>();
    envelope->redId = in.optionalText("id");
    envelope->amount = in.real("amount");
    envelope->requirement = in.real("requirement");
    envelope->type = RedEnvelopeTypes::convertIntToRedEnvelopeType(in.int32("way"));
    envelope->usageRange = in.text("userange");
    envelope->receiveDate = in.text("recievedate");
    envelope->beginDate = in.text("startdate");
    envelope->endDate = in.text("enddate");
    return envelope;
}

// One flat object fills the investment, its LoanDetail and that detail's base. borrowId is not
// set, so this LoanDetail reports no detail.
std::shared_ptr<InvestInfo> LoanReplyParser::investInfo(const Json& item) {
    ReplyReader in(item);
    auto invest = std::make_shared<InvestInfo>();
    invest->investId = in.int32("id");
    invest->endDate = in.text("endtime");
    invest->investAmount = in.real("investamount");
    invest->investDate = in.text("investdate");
    invest->netIncome = in.real("netincome");
    invest->nextAmount = in.real("nextamount");
    invest->nextRepayDate = in.text("nextrepaydate");
    invest->productType = in.text("producttype");
    invest->repayedAmount = in.real("repayedamount");

    LoanDetail& loan = *invest->loanInfo();
    // "amount" is read with real() here but with money() in loanDetail.
    loan.totalAmount = in.real("amount");
    loan.repayType = in.text("repaytype");
    loan.safeType = in.text("safetype");
    loan.subjectAmount = in.money("subjectamount");

    LoanInfo& base = *loan.baseInfo();
    base.loanId = in.int32("loanid");
    base.title = in.text("title");
    base.interest = in.real("interest");
    base.progress = in.real("progress");
    // Here "status" is a text that goes to statusName, which leaves the base status at 0. "term"
    // is a number that goes to termCount.
    base.statusName = in.text("status");
    base.termCount = in.int32("term");
    base.type = in.int32("type");
    return invest;
}
