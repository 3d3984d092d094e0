/*
 * Builds account, balance, funds-flow, red-envelope, point and point-record objects from reply
 * JSON. Each function wraps the given value in a ReplyReader, reads its fields by key and returns
 * a newly made shared record. The functions share no state and may be called in any order; the
 * caller hands over either a whole reply or one list item. Keys are matched exactly as written
 * here, so renaming one stops that field from filling.
 */
#include "core/models/records/AccountReplyParser.h"

#include "core/models/records/RedEnvelopeTypes.h"
#include "core/models/records/ReplyReader.h"

#include <string>

// Fills the identity, bank-card and withdrawal fields, then writes the asset figures into the
// AssetInfo the new account already holds; realName, identityNumber, role, website and moldId are
// not read and keep their defaults.
std::shared_ptr<AccountInfo> AccountReplyParser::accountInfo(const Json& reply) {
    ReplyReader in(reply);
    auto account = std::make_shared<AccountInfo>();
    account->uId = in.int32("loginUserId");
    account->userName = in.text("loginname");
    account->phoneNumber = in.text("phonenumber");
    account->investCount = in.int32("investCount");
    account->authenticateStatus = in.int32("isrealname");
    account->bindStatus = in.int32("bindStatus");
    account->payName = in.text("payaccountname");
    account->payStatus = in.text("payaccountstat");
    account->maxCash = in.int64("maxCash");
    account->minCash = in.int64("minCash");
    account->canCashCount = in.int32("usableCashCount");
    account->cardId = in.text("cardno");
    account->bankId = in.text("bankid");
    account->bankName = in.text("accountbankname");

    // Writing through this reference relies on the constructor always making an AssetInfo;
    // totalBorrowings, tobeRepay and loanedAmount stay at 0.
    AssetInfo& asset = *account->assetInfo();
    asset.totalInterest = in.real("totaltointerest");
    asset.totalAsset = in.real("totalassertnew");
    asset.balance = in.real("balamount");
    asset.totalInvestment = in.real("investamount");
    asset.frozen = in.real("frozenamount");
    asset.tobeReceivedPrincipal = in.real("principal");
    asset.tobeReceivedInterest = in.real("interest");
    asset.tobeReceivedEarningsOfRedEnvelope = in.real("tocollectredmoneyinterest");
    return account;
}

// Total, frozen and available amounts; the available one is what avaiBalanceCents converts.
std::shared_ptr<BalanceInfo> AccountReplyParser::balanceInfo(const Json& reply) {
    ReplyReader in(reply);
    auto balance = std::make_shared<BalanceInfo>();
    balance->acctBalance = in.real("AcctBal");
    balance->frzBalance = in.real("FrzBal");
    balance->avaiBalance = in.real("AvlBal");
    return balance;
}

std::shared_ptr<FundsFlow> AccountReplyParser::fundsFlow(const Json& item) {
    ReplyReader in(item);
    auto flow = std::make_shared<FundsFlow>();
    flow->type = in.int32("recordtype");
    flow->typeName = in.text("recordtypename");
    flow->target = in.text("loantitle");
    // A creation time without a date part leaves tradeDate as an empty string rather than unset.
    flow->tradeDate = in.datePart("createtime").value_or(std::string());
    flow->tradeAmount = in.money("amount");
    return flow;
}

std::shared_ptr<RedEnvelope> AccountReplyParser::redEnvelope(const Json& item) {
    ReplyReader in(item);
    auto envelope = std::make_shared<RedEnvelope>();
    envelope->amount = in.real("amount");
    envelope->receiveDate = in.text("recievedate");
    // Start and end dates keep only their date part, empty when none can be taken, while
    // receiveDate is copied as whole text.
    envelope->beginDate = in.datePart("startdate").value_or(std::string());
    envelope->endDate = in.datePart("enddate").value_or(std::string());
    envelope->usageRange = in.text("userange");
    envelope->requirement = in.real("requirement");
    // The optional text is handed on as it is, so an absent key still reaches the converter as no
    // value.
    envelope->type = RedEnvelopeTypes::convertStringToRedEnvelopeType(in.optionalText("way"));
    envelope->status = in.text("status");
    envelope->name = in.text("name");
    return envelope;
}

// Copies the four point counters as sent; no sum among them is derived or checked here.
std::shared_ptr<UserPoint> AccountReplyParser::userPoint(const Json& reply) {
    ReplyReader in(reply);
    auto points = std::make_shared<UserPoint>();
    points->totalPoints = in.int32("totalpoints");
    points->usedPoints = in.int32("usedpoints");
    points->freezePoints = in.int32("freezepoints");
    points->expendPoints = in.int32("expendpoints");
    return points;
}

// The time is kept as raw text, not cut to a date as the envelope and funds-flow dates are.
std::shared_ptr<PointRecord> AccountReplyParser::pointRecord(const Json& item) {
    ReplyReader in(item);
    auto record = std::make_shared<PointRecord>();
    record->receivedDate = in.text("time");
    record->pointName = in.text("pointsname");
    record->status = in.text("status");
    record->point = in.int32("points");
    return record;
}
