/*
 * Table-driven tests of BRQService's invest and attorn checks, run against a user model mock whose
 * answers come from a CheckState that each case rebuilds. SetUp wires the mock's isLogin,
 * isAuthenticated and getAccountInfo to the fixture's state_, so changing state_ changes what the
 * service sees without new expectations. Each case starts from a fresh CheckState, applies its
 * arrange lambda, then compares the returned RequestResultCode and names the case on failure.
 * Several cases break more than one rule at once, which pins down the order in which the rules are
 * tried.
 */
#include "core/models/records/AccountInfo.h"
#include "core/models/records/DebtDetail.h"
#include "core/models/records/LoanDetail.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/RequestResultCode.h"
#include "tests/support/mocks/ProtocolMocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using ::testing::NiceMock;
using ::testing::Return;

namespace {

// The state the checks read: the user model's flags and account, and a loan
// with minimum 100, step 50, no limit and 10000 still open, borrowed by
// someone else.
struct CheckState {
    // Both flags start true, so each case switches off only the rule it is about.
    bool login = true;
    bool authenticated = true;
    std::shared_ptr<AccountInfo> account = std::make_shared<AccountInfo>();
    std::shared_ptr<LoanDetail> loan = std::make_shared<LoanDetail>();
    std::shared_ptr<DebtDetail> debt = std::make_shared<DebtDetail>();

    // The account is user 7 while the loan's borrower and the debt's holder are both 9, so neither
    // check sees the user's own loan or debt until a case makes the numbers match.
    CheckState() {
        account->uId = 7;
        loan->borrowId = 9;
        loan->baseInfo()->startAmount = 100;
        loan->increaseAmount = 50;
        loan->subjectAmount = 10000.0;
        debt->investorUserId = 9;
    }
};

class BRQServiceCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = BRQService::create(std::make_shared<NiceMock<MockProtocol>>());
        // NiceMock lets the protocol and the user model take calls that have no expectation set,
        // without warnings.
        user_ = std::make_shared<NiceMock<MockUserModel>>();
        // The lambdas read state_ each time they are called instead of copying it, so reassigning
        // state_ inside a test loop takes effect at once.
        ON_CALL(*user_, isLogin()).WillByDefault([this] { return state_.login; });
        ON_CALL(*user_, isAuthenticated()).WillByDefault([this] { return state_.authenticated; });
        ON_CALL(*user_, getAccountInfo()).WillByDefault([this] { return state_.account; });
        service_->setUserModel(user_);
    }

    CheckState state_;
    std::shared_ptr<BRQService> service_;
    std::shared_ptr<NiceMock<MockUserModel>> user_;
};

struct InvestCase {
    const char* name;
    std::function<void(CheckState&)> arrange;
    std::int64_t amount;
    std::int64_t expected;
};

// With minimum 100 and step 50, the cases expect 150 and 100 to pass and 175 to be off the step,
// and 90, below the minimum, also reports AmountOffStep rather than a code of its own.
TEST_F(BRQServiceCheckTest, InvestCheckAppliesTheFirstFailingRule) {
    using namespace RequestResultCode;
    const auto none = [](CheckState&) {};
    // When the open amount 80 is below the minimum 100, only exactly 80 passes; 81 and even 100
    // give AmountNotRemainder, and an open 80.5 matches no whole amount. With step 0 only the
    // minimum 100 passes. The int64 maximum must give AmountAboveOpen, a null loan counts as
    // nothing open, and a null account reads as user 0, which is not borrower 9.
    const InvestCase cases[] = {
        {"a multiple of the step passes", none, 150, Success},
        {"the minimum itself passes", none, 100, Success},
        {"off the step", none, 175, AmountOffStep},
        {"below the minimum", none, 90, AmountOffStep},
        {"not logged in comes before everything",
         [](CheckState& s) {
             s.login = false;
             s.authenticated = false;
             // Making the loan the user's own and the amount 0 as well shows that login is tried
             // before the own-loan and amount rules.
             s.account->uId = s.loan->borrowId;
         },
         0, NotLoggedIn},
        {"not authenticated", [](CheckState& s) { s.authenticated = false; }, 150, NotAuthenticated},
        {"own loan", [](CheckState& s) { s.account->uId = 9; }, 150, OwnLoanOrDebt},
        {"novice product after an investment",
         [](CheckState& s) {
             // Classify 1 with a non-zero invest count gives NoviceOnly; the next case keeps the
             // account's count as constructed and passes.
             s.loan->baseInfo()->classify = 1;
             s.account->investCount = 3;
         },
         150, NoviceOnly},
        {"novice product before any investment", [](CheckState& s) { s.loan->baseInfo()->classify = 1; }, 150,
         Success},
        {"amount below one", none, 0, AmountBelowOne},
        {"above the amount still open", [](CheckState& s) { s.loan->subjectAmount = 1000.0; }, 1050,
         AmountAboveOpen},
        {"the whole amount still open", [](CheckState& s) { s.loan->subjectAmount = 1000.0; }, 1000, Success},
        {"above the investment limit", [](CheckState& s) { s.loan->maxInvestLimit = 500.0; }, 550, AmountAboveLimit},
        {"at the investment limit", [](CheckState& s) { s.loan->maxInvestLimit = 500.0; }, 500, Success},
        {"step 0: the minimum", [](CheckState& s) { s.loan->increaseAmount = 0; }, 100, Success},
        {"step 0: one above the minimum", [](CheckState& s) { s.loan->increaseAmount = 0; }, 101, AmountOffStep},
        {"step 0: a former step", [](CheckState& s) { s.loan->increaseAmount = 0; }, 150, AmountOffStep},
        {"open rest below the minimum, exactly the rest", [](CheckState& s) { s.loan->subjectAmount = 80.0; }, 80,
         Success},
        {"open rest below the minimum, another amount", [](CheckState& s) { s.loan->subjectAmount = 80.0; }, 81,
         AmountNotRemainder},
        {"open rest below the minimum, the minimum", [](CheckState& s) { s.loan->subjectAmount = 80.0; }, 100,
         AmountNotRemainder},
        {"open rest with cents is never a whole amount", [](CheckState& s) { s.loan->subjectAmount = 80.5; }, 80,
         AmountNotRemainder},
        {"open amount equal to the amount in cents", [](CheckState& s) { s.loan->subjectAmount = 150.00; }, 150,
         Success},
        {"huge amounts do not overflow", none, std::numeric_limits<std::int64_t>::max(), AmountAboveOpen},
        {"no loan reads as nothing open", [](CheckState& s) { s.loan = nullptr; }, 100, AmountAboveOpen},
        {"no account reads as user 0", [](CheckState& s) { s.account = nullptr; }, 150, Success},
    };
    for (const auto& c : cases) {
        // Reassigning a fresh CheckState swaps in new pointees, so edits a previous arrange made
        // to the account, loan or debt objects do not carry over.
        state_ = CheckState();
        c.arrange(state_);
        // The loan is passed straight from state_, so the null-loan case hands investCheck a null
        // pointer.
        EXPECT_EQ(service_->investCheck(state_.loan, c.amount), c.expected) << c.name;
    }
}

// Without any user model, investCheck gives NotLoggedIn even though the fixture's state would
// otherwise pass.
TEST_F(BRQServiceCheckTest, InvestCheckWithoutAUserModelIsNotLoggedIn) {
    service_->setUserModel(nullptr);
    EXPECT_EQ(service_->investCheck(state_.loan, 150), RequestResultCode::NotLoggedIn);
}

TEST_F(BRQServiceCheckTest, AttornCheckRefusesLoggedOutUnauthenticatedAndOwnDebts) {
    using namespace RequestResultCode;
    // Account 7 against holder 9 passes; the not-logged-in case also makes the debt the user's
    // own, to show login is tried first; a null debt reads as holder 0 and passes.
    const struct {
        const char* name;
        std::function<void(CheckState&)> arrange;
        std::int64_t expected;
    } cases[] = {
        {"another holder's debt", [](CheckState&) {}, Success},
        {"not logged in", [](CheckState& s) { s.login = false; s.debt->investorUserId = s.account->uId; },
         NotLoggedIn},
        {"not authenticated", [](CheckState& s) { s.authenticated = false; }, NotAuthenticated},
        {"own debt", [](CheckState& s) { s.debt->investorUserId = 7; }, OwnLoanOrDebt},
        {"no debt reads as holder 0", [](CheckState& s) { s.debt = nullptr; }, Success},
    };
    for (const auto& c : cases) {
        // A fresh state per case, for the same reason as in the invest test.
        state_ = CheckState();
        c.arrange(state_);
        EXPECT_EQ(service_->attornCheck(state_.debt), c.expected) << c.name;
    }
}

} // namespace
