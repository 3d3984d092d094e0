#pragma once

#include "core/protocol/ProtocolRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the service facade needs of the investment model: its caches of loans
// and debts, and the replies it routes to it (on the main queue, the result
// first).
class IQVInvestModel {
public:
    using Result = std::shared_ptr<RequestResult>;
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    // The instruction type under which a contract template reply arrives.
    static constexpr std::int32_t kContractTemplateType = 5;

    virtual ~IQVInvestModel() = default;

    // The cached records, or null.
    virtual std::shared_ptr<LoanDetail> getLoanInfo(std::int32_t loanId) const = 0;
    virtual std::shared_ptr<DebtDetail> getDebtInfo(std::int32_t debtId) const = 0;

    virtual void onQueryResultBannerList(const Result& result, const List<BannerInfo>& bannerList) = 0;
    virtual void onQueryResultRecommendedList(const Result& result, const List<LoanInfo>& recommendedList) = 0;
    virtual void onQueryResultInvestList(const Result& result, std::int32_t totalCount,
                                         const List<LoanInfo>& investList, std::int64_t type) = 0;
    virtual void onQueryResultAttornList(const Result& result, std::int32_t totalCount,
                                         const List<DebtInfo>& attornList, std::int64_t type) = 0;
    virtual void onQueryResultLoanDetail(const Result& result, const std::shared_ptr<LoanDetail>& loanDetail) = 0;
    virtual void onQueryResultDebtDetail(const Result& result, const std::shared_ptr<DebtDetail>& debtDetail) = 0;
    // An instruction text of the types 1 to 4, or the contract template as
    // type 5 (kContractTemplateType) without documents.
    virtual void onQueryResultInstruction(const Result& result, std::int32_t loanId,
                                          const std::optional<std::string>& instruction,
                                          const List<ProductFileInfo>& dataArr, std::int32_t type) = 0;
    virtual void onQueryResultProjectInfo(const Result& result, std::int32_t loanId,
                                          const std::shared_ptr<ProjectInfo>& projectInfo) = 0;
    virtual void onQueryResultRecordList(const Result& result, std::int32_t loanId,
                                         const List<InvestRecord>& recordList) = 0;
    virtual void onQueryResultRedEnvelopeList(const Result& result, std::int32_t loanId, double amount,
                                              const List<RedEnvelope>& redEnvelopeList) = 0;
    virtual void onQueryDebtAgreementResult(const Result& result,
                                            const std::shared_ptr<DebtAgreementInfo>& agreementInfo) = 0;
};
