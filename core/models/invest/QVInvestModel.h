#pragma once

#include "core/models/invest/PagedIds.h"
#include "core/models/invest/QVInvestRecordList.h"
#include "core/models/paging/LatestRequests.h"
#include "core/models/paging/PageRequests.h"
#include "core/protocol/IQVInvestModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BRQService;
class ProductInfo;

// What the investing screens show: the home page's banners and recommended
// loans, the paged loan and debt lists, loan and debt details with a loan's
// instruction texts and documents, a loan's investment records, the red
// envelopes usable for an investment and a debt's agreement.
//
// Made once at start-up on the service facade and kept for the life of the
// process; logout leaves it as it is. The lists hold ids only: the records
// sit in two caches keyed by id (always detail records, a list record being
// wrapped in a detail of its own), read by the screens with getLoanInfo and
// getDebtInfo. Every reply is announced with a notification.
//
// Main queue only.
class QVInvestModel final : public IQVInvestModel, public std::enable_shared_from_this<QVInvestModel> {
public:
    static constexpr std::int32_t kPageSize = PagedIds::kPageSize;
    // The record of an answer that neither names it nor answers a known request.
    static constexpr std::int32_t kNoRecord = -1;

    // Keeps the facade and registers with it.
    static std::shared_ptr<QVInvestModel> create(std::shared_ptr<BRQService> service);

    QVInvestModel(const QVInvestModel&) = delete;
    QVInvestModel& operator=(const QVInvestModel&) = delete;

    // ---- Requests; each reply is posted ----

    void queryBannerList();
    void queryRecommendedList();
    // Request type 0 asks the first page, any other the next one; a next page
    // is asked only while the list has more and none of its pages is on its
    // way. A first page asked while a page is on its way goes after it, and
    // that page is dropped.
    void queryInvestList(std::int64_t type);
    void queryAttornList(std::int64_t type);
    // Every answer is announced with the record it is for (a failure too)
    // and the request it answers, whose number these calls answer. A success
    // coming after that of a newer request for the record changes nothing;
    // a failure never does.
    std::uint64_t queryInvestDetail(std::int32_t loanId);
    std::uint64_t queryAttornDetail(std::int32_t debtId);
    // Instruction type 1 risk disclosure, 2 disclaimer, 3 trading manual,
    // 4 project content.
    void queryProjectInfo(std::int32_t loanId, std::int32_t type);
    void queryInvestContract(std::int32_t loanId);
    // The same paging per loan; a first page empties the loan's records at once.
    void queryInvestRecords(std::int32_t loanId, std::int64_t requestType);
    // Answers the number of the request.
    std::uint64_t queryAvailableRedEnvelopeList(std::int32_t loanId, double amount);
    // Sent as a decimal text; kept per debt (an older answer never replaces
    // a newer one, a failure replaces nothing), and announced with the debt
    // id. Answers the number of the request.
    std::uint64_t queryDebtAgreementInfo(std::int32_t debtId);

    // ---- What is held ----

    // The cached records, or null: a record on screen may be gone after a
    // list refresh.
    std::shared_ptr<LoanDetail> getLoanInfo(std::int32_t loanId) const override;
    std::shared_ptr<DebtDetail> getDebtInfo(std::int32_t debtId) const override;
    std::shared_ptr<QVInvestRecordList> getInvestRecords(std::int32_t loanId) const;

    const std::vector<std::int32_t>& recommenedList() const { return recommenedList_; }
    const std::vector<std::int32_t>& investList() const { return investList_.ids(); }
    const std::vector<std::int32_t>& attornList() const { return attornList_.ids(); }
    const List<BannerInfo>& bannerList() const { return bannerList_; }
    // Null until an agreement reply for the debt succeeds; a failure after
    // it leaves it standing.
    std::shared_ptr<DebtAgreementInfo> agreementInfo(std::int32_t debtId) const;
    std::int64_t totalInvestItemCount() const { return investList_.total(); }
    std::int64_t totalAttornItemCount() const { return attornList_.total(); }
    // Fewer ids held than the total, or the last page was full.
    bool hasMoreInvests() const { return investList_.hasMore(); }
    bool hasMoreAttorns() const { return attornList_.hasMore(); }

    // The facade's local checks on the cached record (none when it is not
    // cached): 0 or a negative result code.
    std::int64_t investCheck(std::int32_t loanId, std::int64_t investAmount) const;
    std::int64_t attornCheck(std::int32_t debtId) const;
    // The same checks on a record a screen holds, cached or not.
    std::int64_t investCheck(const std::shared_ptr<LoanDetail>& loan, std::int64_t investAmount) const;
    std::int64_t attornCheck(const std::shared_ptr<DebtDetail>& debt) const;

    // Page addresses: the facade's answer, none without a session.
    std::optional<std::string> queryInvestmentUrl(std::int32_t loanId, const std::optional<std::string>& couponsId,
                                                  std::int64_t amount);
    std::optional<std::string> queryAttornUrl(std::int32_t debtId);

    // ---- Replies (IQVInvestModel) ----

    void onQueryResultBannerList(const Result& result, const List<BannerInfo>& bannerList) override;
    void onQueryResultRecommendedList(const Result& result, const List<LoanInfo>& recommendedList) override;
    void onQueryResultInvestList(const Result& result, std::int32_t totalCount, const List<LoanInfo>& investList,
                                 std::int64_t type) override;
    void onQueryResultAttornList(const Result& result, std::int32_t totalCount, const List<DebtInfo>& attornList,
                                 std::int64_t type) override;
    void onQueryResultLoanDetail(const Result& result, const std::shared_ptr<LoanDetail>& loanDetail) override;
    void onQueryResultDebtDetail(const Result& result, const std::shared_ptr<DebtDetail>& debtDetail) override;
    void onQueryResultInstruction(const Result& result, std::int32_t loanId,
                                  const std::optional<std::string>& instruction, const List<ProductFileInfo>& dataArr,
                                  std::int32_t type) override;
    void onQueryResultProjectInfo(const Result& result, std::int32_t loanId,
                                  const std::shared_ptr<ProjectInfo>& projectInfo) override;
    void onQueryResultRecordList(const Result& result, std::int32_t loanId,
                                 const List<InvestRecord>& recordList) override;
    void onQueryResultRedEnvelopeList(const Result& result, std::int32_t loanId, double amount,
                                      const List<RedEnvelope>& redEnvelopeList) override;
    void onQueryDebtAgreementResult(const Result& result,
                                    const std::shared_ptr<DebtAgreementInfo>& agreementInfo) override;

private:
    explicit QVInvestModel(std::shared_ptr<BRQService> service);

    // A list record goes in wrapped in a new detail, and turns a held detail
    // of its record back into a listed record; a detail takes over what the
    // older entry's base record carries and the reply lacks, then replaces it.
    // Entries are replaced, never changed: a screen keeps the one it holds.
    void addLoanInfo(const std::shared_ptr<LoanInfo>& info);
    void addLoanDetail(const std::shared_ptr<LoanDetail>& detail);
    void addDebtInfo(const std::shared_ptr<DebtInfo>& info);
    void addDebtDetail(const std::shared_ptr<DebtDetail>& detail);
    // Forgets the loan ids of one list, and the cached loans that no other
    // list names; those with their detail stay until the new page is in, and
    // are answered.
    std::vector<std::int32_t> dropLoanIds(std::vector<std::int32_t>& ids, const std::vector<std::int32_t>& otherList);
    // Forgets those of the loans that neither list names.
    void forgetUnlisted(const std::vector<std::int32_t>& loanIds);
    // The cached loan's instruction record, made when missing; null when the
    // loan is not cached.
    std::shared_ptr<ProductInfo> productInfoOf(std::int32_t loanId);
    // The record of the answer being read (`carried` when the reply names
    // it, else that of its request; kNoRecord when neither is known), and
    // whether it is taken: a failure never is, nor a success when the answer
    // to a newer request for the record was taken already. An answer not
    // taken changes nothing; it is still announced, so that whoever waits
    // for it hears of it.
    struct Answer {
        std::int32_t id;
        bool taken;
    };
    Answer answerOf(LatestRequests<std::int32_t>& requests, std::optional<std::int32_t> carried, bool success,
                    const char* what);

    std::shared_ptr<BRQService> service_;

    std::map<std::int32_t, std::shared_ptr<LoanDetail>> loanDict_;
    std::map<std::int32_t, std::shared_ptr<DebtDetail>> debtDict_;
    std::map<std::int32_t, std::shared_ptr<QVInvestRecordList>> investRecordDict_;
    std::map<std::int32_t, PageRequests> recordRequests_; // per loan
    std::vector<std::int32_t> recommenedList_;
    PagedIds investList_;
    PagedIds attornList_;
    List<BannerInfo> bannerList_;
    std::map<std::int32_t, std::shared_ptr<DebtAgreementInfo>> agreements_; // per debt
    // The banners and the recommended loans keep the answer to the latest
    // request taken, as every figure does.
    enum class Figure { banners, recommended };
    LatestRequests<Figure> figureRequests_;
    LatestRequests<std::int32_t> loanDetailRequests_;
    LatestRequests<std::int32_t> debtDetailRequests_;
    LatestRequests<std::int32_t> agreementRequests_;
};
