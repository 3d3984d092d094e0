#pragma once

// The records that the server protocol hands on, declared for the interfaces
// of the protocol, the service facade and the models; their definitions are
// in core/models/records.
class RequestResult;
class AccountInfo;
class BalanceInfo;
class BannerInfo;
class DebtAgreementInfo;
class DebtDetail;
class DebtInfo;
class DebtTradeInfo;
class FundsFlow;
class GoodsInfo;
class InviteCode;
class InviteInfo;
class InvestInfo;
class InvestRecord;
class LoanDetail;
class LoanInfo;
class MessageInfo;
class NoticeInfo;
class PointRecord;
class ProductFileInfo;
class ProjectInfo;
class RedEnvelope;
class SystemConfigs;
class UpdateInfo;
class UserPoint;
