/*
 * Shows one loan's detail screen: a header of rate, open amount and progress, a countdown band,
 * three segments (project detail, project instruction, investment records) sharing one table, and
 * a bottom bar with an amount field and the invest button. loadView builds the views, and
 * viewDidLoad wires them and subscribes to the model replies, so it must run after loadView.
 * Replies arrive as notifications and are filtered by loan id, and each one refreshes the header
 * or the table. Investing checks the typed amount against the loan's detail, first fetching the
 * detail if it is missing, then moves to the confirm screen with the amount in cents. A one-second
 * countdown chain and the keyboard shift of the root view are the other state the handlers share.
 */
#include "screens/invest/QVInvestDetailController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/NSStringExt.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/Money.h"
#include "core/models/user/QVUserModel.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "screens/invest/QVInvestRecordCell.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLayoutView.h"
#include "screens/invest/QVLoadingRow.h"
#include "shell/QVLocalizedFormat.h"
#include "screens/invest/QVProjectDetailCell.h"
#include "screens/invest/QVProjectInstructionCell.h"
#include "screens/invest/QVProjectInstructionController.h"
#include "shell/IQVInvestConfirmScreen.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVPresentations.h"
#include "shell/views/QVHudHelper.h"
#include "shell/share/QVShareManager.h"
#include "shell/views/QVProgressBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

namespace Code = RequestResultCode;

constexpr ui::Color kBrand = ui::Color::rgba(51 / 255.0, 48 / 255.0, 146 / 255.0);
// The bands stack from the top as header 150, countdown 30 and segments 40, so the table starts at
// y 220; the bottom bar is 50 high and the hint band sits directly above it.
constexpr double kHeaderHeight = 150;
constexpr double kCountdownHeight = 30;
constexpr double kSegmentHeight = 40;
constexpr double kBottomHeight = 50;
constexpr double kHintHeight = 30;
// Passed as the share type, the last argument of the share call in share().
constexpr std::int64_t kShareTypeProduct = 1;


// Yields nullopt when the key is absent or not an integer. Callers compare the result with loanId_
// through `!=`, so a reply without a loan id counts as "another loan" and is ignored.
std::optional<std::int64_t> intOf(const base::Dictionary& info, std::string_view key) {
    const auto found = info.find(key);
    if (found == info.end() || !found->second.isInt()) return std::nullopt;
    return found->second.toInt();
}

// The code comes from the RequestResult carried as the notice's object. A notice with no such
// object reads as Code::EmptyReply.
std::int64_t resultOf(const base::Notification& note) {
    auto result = std::dynamic_pointer_cast<RequestResult>(note.object);
    return result ? result->result : Code::EmptyReply;
}

} // namespace

QVInvestDetailController::QVInvestDetailController() = default;

// Unsubscribes so no reply reaches a destroyed screen, and cancels the pending countdown tick.
QVInvestDetailController::~QVInvestDetailController() {
    QVNotificationHelper::removeObserver(this);
    if (countdownTick_) base::RunLoop::main().cancel(*countdownTick_);
}

// ---- Layout ----

void QVInvestDetailController::loadView() {
    // Children get no frames here; the root's layout callback places them through layout() each
    // time the root is laid out.
    auto root = std::make_shared<QVLayoutView>(ui::Screen::main().bounds());
    root->setBackgroundColor(QVInvestStyle::bandGrey);

    auto header = std::make_shared<ui::View>();
    header->setTag(1);
    header->setBackgroundColor(kBrand);
    ivNovice_ = std::make_shared<ui::ImageView>(ui::Image::named("novice"));
    redEnvelopeLable_ = QVInvestStyle::label(11, ui::Color::whiteColor(), ui::TextAlignment::center);
    lbInterest_ = QVInvestStyle::label(44, ui::Color::whiteColor(), ui::TextAlignment::right);
    lbRatio_ = QVInvestStyle::label(15, ui::Color::whiteColor());
    auto rateCaption = QVInvestStyle::label(12, ui::Color::white(1, 0.7), ui::TextAlignment::center);
    rateCaption->setTag(2);
    rateCaption->setText(base::localized("str_expected_annual_interest"));
    lbCanInvestAmount_ = QVInvestStyle::label(13, ui::Color::whiteColor());
    pbProgress_ = std::make_shared<QVProgressBar>(ui::Rect{});
    lbProgress_ = QVInvestStyle::label(11, ui::Color::whiteColor());
    // These views are positioned in the header's own coordinates by layout().
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             ivNovice_, redEnvelopeLable_, lbInterest_, lbRatio_, rateCaption, lbCanInvestAmount_, pbProgress_,
             lbProgress_})
        header->addSubview(view);

    // The countdown labels, segment buttons and bottom bar are children of the root, not of the
    // header.
    lbTipCountdown_ = QVInvestStyle::label(13, ui::Color::white(0.4));
    lbCountdown_ = QVInvestStyle::label(13, QVInvestStyle::selectedRed);
    btnProjectDetail_ = QVInvestStyle::tabButton("str_project_detail");
    btnProjectInstruction_ = QVInvestStyle::tabButton("str_project_instruction");
    btnInvestRecords_ = QVInvestStyle::tabButton("str_account_invest_record");
    // Matches segmentType_ 0, which viewDidLoad sets, so the first segment shown is the project
    // detail.
    btnProjectDetail_->setSelected(true);
    tabSelector_ = std::make_shared<ui::View>();
    tabSelector_->setBackgroundColor(QVInvestStyle::selectedRed);

    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setBackgroundColor(ui::Color::whiteColor());
    // cellForRow dequeues by these same identifiers, so every identifier it uses must be
    // registered here before the table asks for cells.
    tableView_->registerCell(QVProjectDetailCell::reuseIdentifier, [] { return std::make_shared<QVProjectDetailCell>(); });
    tableView_->registerCell(QVProjectInstructionCell::reuseIdentifier, [] { return std::make_shared<QVProjectInstructionCell>(); });
    QVInvestRecordCell::registerIn(*tableView_);
    QVLoadingRow::registerIn(*tableView_);

    tfInvestAmount_ = std::make_shared<ui::TextField>();
    tfInvestAmount_->setKeyboardType(ui::KeyboardType::numberPad);
    tfInvestAmount_->setBackgroundColor(ui::Color::whiteColor());
    tfInvestAmount_->setFont(ui::Font::system(15));
    btnInvest_ = std::make_shared<ui::Button>();
    btnInvest_->setBackgroundColor(QVInvestStyle::selectedRed);
    btnInvest_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);

    // Shown only while the amount keyboard is up; keyboardWillShow and onKeyboardHidden toggle it.
    hintView_ = std::make_shared<ui::View>();
    // Opaque: the rows beneath never show through the hint's text.
    hintView_->setBackgroundColor(ui::Color::white(0.4));
    startAmount_ = QVInvestStyle::label(13, ui::Color::whiteColor(), ui::TextAlignment::center);
    hintView_->addSubview(startAmount_);

    // The order of addSubview sets stacking: hintView_ is added last, so it lies above the table
    // and the bottom bar.
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             header, lbTipCountdown_, lbCountdown_, btnProjectDetail_, btnProjectInstruction_, btnInvestRecords_,
             tabSelector_, tableView_, tfInvestAmount_, btnInvest_, hintView_})
        root->addSubview(view);

    std::weak_ptr<ui::View> weakHeader = header;
    std::weak_ptr<ui::Label> weakCaption = rateCaption;
    // The layout closure is owned by the root, which the controller owns, so a strong capture of
    // the controller would keep both alive in a loop. The header and caption are not members, so
    // the closure reaches them through weak handles.
    std::weak_ptr<QVInvestDetailController> weakSelf =
        std::static_pointer_cast<QVInvestDetailController>(sharedSelf());
    root->setOnLayout([weakSelf, weakHeader, weakCaption](ui::Size size) {
        if (auto self = weakSelf.lock()) self->layout(size, weakHeader.lock(), weakCaption.lock());
    });
    setView(root);
}

// For a 375 by 667 root: segmentsY is 180 and tableY 220, the table is 397 high, the bottom bar
// starts at 622 and the hint band at 587. Each segment button is 125 wide.
void QVInvestDetailController::layout(ui::Size size, const std::shared_ptr<ui::View>& header,
                                      const std::shared_ptr<ui::Label>& rateCaption) {
    const double w = size.width;
    const double h = size.height;
    if (header) header->setFrame({0, 0, w, kHeaderHeight});
    ivNovice_->setFrame({15, 12, 50, 19});
    // Moved 55 points to the left (by a transform) when there is no
    // novice mark.
    redEnvelopeLable_->setFrame({70, 12, 40, 19});
    lbInterest_->setFrame({0, 32, w * 0.6, 52});
    lbRatio_->setFrame({w * 0.6 + 2, 54, w * 0.4 - 2, 20});
    if (rateCaption) rateCaption->setFrame({0, 86, w, 16});
    lbCanInvestAmount_->setFrame({15, 108, w - 30, 16});
    pbProgress_->setFrame({15, 134, w - 80, 2});
    lbProgress_->setFrame({w - 58, 128, 45, 14});
    lbTipCountdown_->setFrame({15, kHeaderHeight, 110, kCountdownHeight});
    lbCountdown_->setFrame({125, kHeaderHeight, w - 140, kCountdownHeight});
    const double segmentsY = kHeaderHeight + kCountdownHeight;
    btnProjectDetail_->setFrame({0, segmentsY, w / 3, kSegmentHeight});
    btnProjectInstruction_->setFrame({w / 3, segmentsY, w / 3, kSegmentHeight});
    btnInvestRecords_->setFrame({2 * w / 3, segmentsY, w / 3, kSegmentHeight});
    // Placed from segmentType_, so a relayout keeps the 2-point bar under the selected segment,
    // e.g. x 250 for segment 2 at width 375.
    tabSelector_->setFrame({static_cast<double>(segmentType_) * w / 3, segmentsY + kSegmentHeight - 2, w / 3, 2});
    const double tableY = segmentsY + kSegmentHeight;
    // The max keeps the height from going negative when the root is shorter than 270 points.
    tableView_->setFrame({0, tableY, w, std::max(0.0, h - tableY - kBottomHeight)});
    // The field takes the width left of the 105-point button plus the margins.
    tfInvestAmount_->setFrame({10, h - kBottomHeight + 5, w - 135, kBottomHeight - 10});
    btnInvest_->setFrame({w - 115, h - kBottomHeight + 5, 105, kBottomHeight - 10});
    hintView_->setFrame({0, h - kBottomHeight - kHintHeight, w, kHintHeight});
    startAmount_->setFrame({0, 0, w, kHintHeight});
}

// ---- Life cycle ----

void QVInvestDetailController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QVInvestDetailController>(sharedSelf());
    // The text field's begin and end callbacks below set isShouldShowKeyBoard_, which the keyboard
    // handlers read.
    tfInvestAmount_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    isShouldShowKeyBoard_ = false;

    // The four model replies are broadcast by name, so each handler checks that the reply belongs
    // to this loan or request.
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::onInvestDetailNotice,
                                      QVNotificationName::invest_detail_result);
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::onProjectInfoNotice,
                                      QVNotificationName::project_info_result);
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::onInvestRecordListNotice,
                                      QVNotificationName::invest_record_list);
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::onShareInvestNotice,
                                      QVNotificationName::invite_code);
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::keyboardWillShow,
                                      ui::Keyboard::willShowNotification);
    QVNotificationHelper::addObserver(self, &QVInvestDetailController::onKeyboardHidden,
                                      ui::Keyboard::willHideNotification);

    // Row counts for the first two segments; each entry is passed to its cell as the cell type.
    // Detail rows use types 0 to 9, and instruction rows types 1 to 3.
    projectDetailFields_ = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    projectInstructionFields_ = {1, 2, 3};
    segmentType_ = 0;
    selectedProjectInstructionType_ = 0;

    startAmount_->setText(base::localized("hint_invest_keyboard_title"));
    hintView_->setHidden(true);
    ivNovice_->setHidden(true);
    redEnvelopeLable_->setHidden(true);
    redEnvelopeLable_->layer().setBorderColor(QVInvestStyle::rateRed);
    redEnvelopeLable_->layer().setBorderWidth(0.5);
    redEnvelopeLable_->layer().setCornerRadius(2);
    std::weak_ptr<QVInvestDetailController> weak = self;
    // A tap on the hint ends editing; the keyboard then hides, and onKeyboardHidden hides the
    // hint.
    hintView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->dismissHintView();
    }));
    auto shareImage = ui::Image::named("share");
    // Keeps the image's own colors rather than letting the bar tint it.
    if (shareImage) shareImage = shareImage->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal);
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTarget(shareImage, self, &QVInvestDetailController::onShareButtonitemPressed));

    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    btnProjectDetail_->addTarget(self, &QVInvestDetailController::onProjectDetailButtonClicked,
                                 ui::controlEventTouchUpInside);
    btnProjectInstruction_->addTarget(self, &QVInvestDetailController::onProjectInstructionButtonClicked,
                                      ui::controlEventTouchUpInside);
    btnInvestRecords_->addTarget(self, &QVInvestDetailController::onInvestRecordButtonClicked,
                                 ui::controlEventTouchUpInside);
    btnInvest_->addTarget(self, &QVInvestDetailController::onInvestButtonClicked, ui::controlEventTouchUpInside);

    // Without an app delegate model_ and userModel_ stay null, and every use of them below is
    // guarded.
    if (auto app = QVAppDelegate::getInstance()) {
        model_ = app->getInvestModel();
        userModel_ = app->getUserModel();
    }
    // A detail already cached fills the header at once; otherwise viewWillAppear asks for it.
    if (auto detail = shownLoan(); detail && detail->hasDetail()) updateLoanInfo(detail);

    // Pulling asks the records' first page (page argument 0). The header is shown only on the
    // records segment.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        auto screen = weak.lock();
        if (screen && screen->model_) screen->model_->queryInvestRecords(screen->loanId_, 0);
    });
    header->setAutomaticallyChangesAlpha(true);
    header->setHidden(true);
    tableView_->setRefreshHeader(header);
}

void QVInvestDetailController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    auto detail = shownLoan();
    // Asks again on every appearance until a loan with its detail is held.
    if (model_ && (!detail || !detail->hasDetail())) model_->queryInvestDetail(loanId_);
}

void QVInvestDetailController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

// The loan the screen shows: the cached one when the screen first reads it,
// then the one each detail reply of this loan brings. A list refresh that
// replaces or drops the cached loan leaves it as it is.
std::shared_ptr<LoanDetail> QVInvestDetailController::shownLoan() const {
    // The first look-up is kept in loan_; after that only takeCachedLoan replaces it, so a later
    // cache change is not seen here.
    if (!loan_ && model_) loan_ = model_->getLoanInfo(loanId_);
    return loan_;
}

// Null when no loan is held or it lacks the detail's figures; the invest flow uses this to decide
// whether to fetch first.
std::shared_ptr<LoanDetail> QVInvestDetailController::detailedLoan() const {
    auto loan = shownLoan();
    return loan && loan->hasDetail() ? loan : nullptr;
}

// Only a detail replaces what the screen holds: a listed record in the cache
// (after a list refresh) lacks the detail's figures.
void QVInvestDetailController::takeCachedLoan() {
    // Reads the cache again after a successful detail reply and adopts the entry only if it
    // carries the detail.
    auto cached = model_ ? model_->getLoanInfo(loanId_) : nullptr;
    if (cached && cached->hasDetail()) loan_ = std::move(cached);
}

// ---- The header ----

std::string QVInvestDetailController::redEnvelopeImageName() const {
    auto detail = shownLoan();
    // Types 1, 2 and 4 each have their own text; any other value, or no loan, gets the default
    // one.
    switch (detail ? detail->baseInfo()->redEnvelopeTypes : 0) {
    case 1: return "代金劵";
    case 2: return "加息劵";
    case 4: return "体验金";
    default: return "红包";
    }
}

// Fills every figure that depends on the loan, restarts the countdown when the deadline lies
// ahead, and reloads the table so the detail cells read the same loan.
void QVInvestDetailController::updateLoanInfo(const std::shared_ptr<LoanDetail>& detail) {
    if (!detail) return;
    const LoanInfo& loan = *detail->baseInfo();
    navigationItem().setTitle(loan.title);
    // The novice mark shows only for classify 1.
    ivNovice_->setHidden(loan.classify != 1);
    if (loan.redEnvelopeTypes == 0) {
        redEnvelopeLable_->setHidden(true);
    } else {
        redEnvelopeLable_->setText(redEnvelopeImageName());
        redEnvelopeLable_->setHidden(false);
        // Without the novice mark the label takes its place.
        redEnvelopeLable_->setTransform(ivNovice_->isHidden() ? ui::AffineTransform::translation(-55, 0)
                                                              : ui::AffineTransform::identity());
    }
    // With interest 10 and rate 2 the big label shows "8.00" and the side label "+2.00%"; with
    // rate 0 the side label holds just "%".
    lbRatio_->setText(detail->rate != 0 ? QVLocalizedFormat::format("+%.2f%%", detail->rate) : "%");
    lbInterest_->setText(QVLocalizedFormat::format("%.2f", loan.interest - detail->rate));
    // The open amount is formatted by the money helper and suffixed with the currency sign.
    lbCanInvestAmount_->setText(NSStringExt::convertMoneyFormate(detail->subjectAmount) + "元");
    pbProgress_->setProgress(loan.progress);
    lbProgress_->setText(QVLocalizedFormat::progress(loan.progress, loan.progressStr));
    lbTipCountdown_->setText(detail->countdownName + ":");
    tfInvestAmount_->setPlaceholder(
        QVLocalizedFormat::localized("fmt_start_amount_increase_amount", loan.startAmount, detail->increaseAmount));
    updateInvestButtonStatus(loan.status());
    // Seconds left until the deadline; an expired deadline starts no chain, so the countdown label
    // keeps its text and no timeout fires.
    const double remaining = detail->deadline - TimeUtils::timeIntervalSince1970(TimeUtils::date());
    if (remaining > 0) countdown(detail->deadline);
    // The hint names the upper limit only when maxInvestLimit is positive.
    startAmount_->setText(detail->maxInvestLimit > 0
                              ? QVLocalizedFormat::localized("fmt_loan_detail_hint_Limit", loan.startAmount,
                                                             detail->increaseAmount, detail->maxInvestLimit)
                              : QVLocalizedFormat::localized("fmt_loan_detail_hint_not_Limit", loan.startAmount,
                                                             detail->increaseAmount));
    tableView_->reloadData();
}

// Only status 300 enables the button. Every other status disables it and picks a title for 500,
// for 301 or for anything else, set for the disabled state that the button is then in.
void QVInvestDetailController::updateInvestButtonStatus(std::int32_t status) {
    if (status == 300) {
        btnInvest_->setEnabled(true);
        btnInvest_->setBackgroundColor(QVInvestStyle::selectedRed);
        btnInvest_->setTitle(base::localized("str_investing"), ui::controlStateNormal);
        return;
    }
    btnInvest_->setEnabled(false);
    btnInvest_->setBackgroundColor(QVInvestStyle::disabledGrey);
    const char* key = status == 500 ? "str_invest_done" : status == 301 ? "str_invest_preparing" : "str_invest_end";
    btnInvest_->setTitle(base::localized(key), ui::controlStateDisabled);
}

// ---- The countdown ----

void QVInvestDetailController::countdown(double deadline) {
    // One tick pending at a time: a new deadline (a fresh detail) replaces
    // the running chain instead of adding a second one.
    if (countdownTick_) base::RunLoop::main().cancel(*countdownTick_);
    // The pending tick holds only a weak handle, so it does not keep a dismissed screen alive and
    // simply returns.
    std::weak_ptr<QVInvestDetailController> weak =
        std::static_pointer_cast<QVInvestDetailController>(sharedSelf());
    // The deadline is fixed in the closure, and each tick recomputes the time left from the clock.
    // For example, 90.4 s left when started shows 89 after the first tick, since the truncation
    // drops the fraction.
    countdownTick_ = base::RunLoop::main().asyncAfter(std::chrono::seconds(1), [weak, deadline] {
        auto screen = weak.lock();
        if (!screen) return;
        // Cleared first so that the recursive countdown() call finds no pending tick to cancel,
        // since this one is already running.
        screen->countdownTick_.reset();
        const double remaining = deadline - TimeUtils::timeIntervalSince1970(TimeUtils::date());
        screen->lbCountdown_->setText(QVTextUtils::format(base::localized("fmt_time_countdown"),
                                                          static_cast<std::int64_t>(std::trunc(remaining))));
        if (remaining > 0) {
            screen->countdown(deadline);
        } else {
            QVLog::info("==============onCountdownTimeout=========");
            screen->onCountdownTimeout();
        }
    });
}

// Moves the loan's status forward locally, 301 to 300 or 300 to 500, leaving any other status
// unchanged, so the button reacts at once; the fresh detail asked for afterwards then refreshes
// the header.
void QVInvestDetailController::onCountdownTimeout() {
    auto detail = shownLoan();
    if (!detail) return;
    LoanInfo& loan = *detail->baseInfo();
    if (loan.status() == 301)
        loan.setStatus(300);
    else if (loan.status() == 300)
        loan.setStatus(500);
    updateInvestButtonStatus(loan.status());
    if (model_) model_->queryInvestDetail(loanId_);
}

// ---- The amount check ----

std::int64_t QVInvestDetailController::amountOf(const std::string& text) {
    // The text passed the whole-number check: blanks (the input method's
    // wide ones too), an optional sign, digits, blanks. Blank bytes are
    // never digits or signs, so the number starts at the first of those.
    const auto start = text.find_first_of("+-0123456789");
    // No digit at all yields 0.
    if (start == std::string::npos) return 0;
    std::string_view digits = std::string_view(text).substr(start);
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    // Stops at the first non-digit, e.g. the trailing blanks. For "  -00150 " the number starts at
    // '-', negative is true, digits becomes "00150" and then "150" after the zeros are dropped.
    digits = digits.substr(0, digits.find_first_not_of("0123456789"));
    // Leading zeros add nothing: "000150" is 150, however many there are.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // More digits than any amount has: far above every bound, so the check
    // answers with its own "too much" rather than a wrapped number.
    const auto cents = Money::parse(digits);
    // The parsed value is divided by 100; a failed parse gives the largest int64, which is negated
    // when the sign was '-'.
    const std::int64_t yuan = cents ? *cents / 100 : std::numeric_limits<std::int64_t>::max();
    return negative ? -yuan : yuan;
}

void QVInvestDetailController::onInvestButtonClicked(ui::Button&) {
    // Reports the tap to the statistics service before anything else, so every tap is counted even
    // when it is ignored below.
    BRQStatistics::sendEvent(4, 107, 2);
    endEditing();
    // While a detail fetch started by this button is pending, further taps do nothing.
    if (detailWait_ != 0) return;
    if (!detailedLoan() && model_) {
        // The checks need the detail's figures (the amount still open, the
        // step): the detail first, then the checks.
        QVHudHelper::showMessage(base::localized("hint_loan_detail_loading"), view().get());
        // Keeps the request's id; onInvestDetailNotice resumes the invest flow only for the reply
        // to this id.
        detailWait_ = model_->queryInvestDetail(loanId_);
        return;
    }
    investConfirm();
}

// Closes the wait begun in onInvestButtonClicked: the id is cleared so taps work again, and the
// loading message is removed.
void QVInvestDetailController::endWaitForDetail() {
    detailWait_ = 0;
    QVHudHelper::hideHUDForView(view().get());
}

// Checks run in order: empty text, then not a whole number, then the model's check of the amount
// against the loan. Only code 0 proceeds, and the amount is stored for prepareForSegue. Without a
// model the code becomes NotLoggedIn, which leads to the login screen.
void QVInvestDetailController::investConfirm() {
    const std::string text = tfInvestAmount_->text();
    std::int64_t code;
    if (QVTextUtils::isEmpty(text)) {
        code = Code::AmountMissing;
    } else if (!QVTextUtils::isPureInt(text)) {
        code = Code::AmountNotWhole;
    } else {
        const std::int64_t amount = amountOf(text);
        code = model_ ? model_->investCheck(shownLoan(), amount) : Code::NotLoggedIn;
        if (code == 0) {
            checkedAmount_ = amount;
            performSegue(segueInvestConfirm, sharedSelf());
            return;
        }
    }
    handleErrorMessage(code);
}

// Turns a check code into a toast or a navigation. The loan's start amount and step fall back to 0
// when no loan is held, so the step message still formats.
void QVInvestDetailController::handleErrorMessage(std::int64_t code) {
    auto detail = shownLoan();
    const std::int64_t startAmount = detail ? detail->baseInfo()->startAmount : 0;
    const std::int64_t increaseAmount = detail ? detail->increaseAmount : 0;
    switch (code) {
    case Code::AmountNotRemainder: QVToast::show(base::localized("hint_input_equal_availible_amount")); break;
    case Code::AmountOffStep:
        QVToast::show(
            QVLocalizedFormat::localized("fmt_start_amount_increase_amount", startAmount, increaseAmount));
        break;
    case Code::AmountAboveLimit:
        QVToast::show(QVLocalizedFormat::localized("hint_exceed_invest_max_limit",
                                                   detail ? detail->maxInvestLimit : 0.0));
        break;
    case Code::AmountAboveOpen:
        QVToast::show(base::localized("hint_invest_amount_large_than_subject_amount"));
        break;
    case Code::AmountBelowOne: QVToast::show(base::localized("hint_invest_amount_cannot_be_zero")); break;
    case Code::NoviceOnly: QVToast::show(base::localized("hint_cannot_buy_tiro_loan")); break;
    case Code::OwnLoanOrDebt: QVToast::show(base::localized("hint_cannot_buy_self_loan")); break;
    case Code::NotAuthenticated: jumpToAuthentication(); break;
    case Code::AmountNotWhole: QVToast::show(base::localized("hint_input_invalid_amount")); break;
    case Code::AmountMissing: QVToast::show(base::localized("hint_input_invest_amount")); break;
    case Code::NotLoggedIn: jumpToLoginWithMessage(""); break;
    default: QVLog::warning("Unprocessed invest confirm error: %d.", code); break;
    }
}

// The message argument is not used; the login screen is presented.
void QVInvestDetailController::jumpToLoginWithMessage(const std::string&) { QVPresentations::presentLogin(*this); }

void QVInvestDetailController::jumpToAuthentication() { QVPresentations::presentAuthentication(*this); }

void QVInvestDetailController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    const auto& destination = segue.destinationViewController();
    // The confirm screen gets the loan and the checked amount times 100; the field is cleared once
    // the segue is prepared.
    if (segue.identifier() == segueInvestConfirm) {
        if (auto confirm = std::dynamic_pointer_cast<IQVInvestConfirmScreen>(destination)) {
            confirm->setLoanId(loanId_);
            // The check let through at most the open amount: whole yuan
            // well inside the cents' range.
            confirm->setInvestAmount(checkedAmount_ * 100);
            // The push origin is forwarded only when it is kPushFromMyInvest.
            if (pushFrom_ == kPushFromMyInvest) confirm->setPushFrom(kPushFromMyInvest);
        }
        tfInvestAmount_->setText("");
    } else if (segue.identifier() == segueShowProjectInstruction) {
        // The instruction screen opens on the type chosen in didSelectRow.
        if (auto instruction = std::dynamic_pointer_cast<QVProjectInstructionController>(destination)) {
            instruction->setLoanId(loanId_);
            instruction->setType(selectedProjectInstructionType_);
        }
    } else {
        QVLog::warning("Unprocessed segue: %s", segue.identifier());
    }
}

// ---- Segments ----

void QVInvestDetailController::onProjectDetailButtonClicked(ui::Button& sender) {
    // The pull header serves only the records segment, so any running refresh is stopped and the
    // header hidden when leaving for another segment.
    auto header = tableView_->refreshHeader();
    header->endRefreshing();
    header->setHidden(true);
    setSelectButton(0, sender);
}

void QVInvestDetailController::onProjectInstructionButtonClicked(ui::Button& sender) {
    auto header = tableView_->refreshHeader();
    header->endRefreshing();
    header->setHidden(true);
    setSelectButton(1, sender);
}

void QVInvestDetailController::onInvestRecordButtonClicked(ui::Button& sender) {
    // The first page is asked only when no records are cached for this loan; later pages come from
    // the loading row.
    tableView_->refreshHeader()->setHidden(false);
    setSelectButton(2, sender);
    if (model_ && !model_->getInvestRecords(loanId_)) model_->queryInvestRecords(loanId_, 0);
}

// The order matters: leave saves the old segment's offset before segmentType_ changes, and enter
// restores the new one after the reload has set the new row count.
void QVInvestDetailController::setSelectButton(std::int64_t segment, ui::Button& button) {
    // The segment left keeps its place in the list; the one shown finds its own.
    offsets_.leave(*tableView_, segmentType_);
    segmentType_ = segment;
    // Buttons are matched by identity, so exactly the tapped one is selected.
    for (const auto& segmentButton : {btnProjectDetail_, btnProjectInstruction_, btnInvestRecords_})
        segmentButton->setSelected(segmentButton.get() == &button);
    const ui::Rect from = tabSelector_->frame();
    const double x = button.frame().origin.x;
    auto selector = tabSelector_;
    // The selector slides to the tapped button's x over 0.2 s, keeping its y and size.
    ui::View::animate(0.2, [selector, from, x] { selector->setFrame({x, from.origin.y, from.size.width, from.size.height}); });
    tableView_->reloadData();
    offsets_.enter(*tableView_, segmentType_);
}

// The records segment has a title row, one row per record, and a loading row while the model
// reports more. For example, 5 records with more to come give 7 rows, and no records yet give only
// the title.
std::size_t QVInvestDetailController::numberOfRows(ui::TableView&, std::size_t) {
    switch (segmentType_) {
    case 0: return projectDetailFields_.size();
    case 1: return projectInstructionFields_.size();
    default: break;
    }
    auto records = model_ ? model_->getInvestRecords(loanId_) : nullptr;
    if (!records) return 1;
    return 1 + records->records.size() + (records->hasMore ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> QVInvestDetailController::cellForRow(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
    // Record rows map as row 0 to the title, rows 1 to n to record row minus 1, and any later row
    // to the loading row.
    const std::size_t row = indexPath.row;
    if (segmentType_ == 0) {
        auto cell = std::dynamic_pointer_cast<QVProjectDetailCell>(
            tableView.dequeueReusableCell(QVProjectDetailCell::reuseIdentifier));
        // The row is checked against the list, and a cell that fails the cast is returned as null.
        if (cell && row < projectDetailFields_.size()) {
            cell->setType(projectDetailFields_[row]);
            cell->updateProjectDetail(shownLoan());
        }
        return cell;
    }
    if (segmentType_ == 1) {
        auto cell = std::dynamic_pointer_cast<QVProjectInstructionCell>(
            tableView.dequeueReusableCell(QVProjectInstructionCell::reuseIdentifier));
        if (cell && row < projectInstructionFields_.size()) cell->setType(projectInstructionFields_[row]);
        return cell;
    }
    if (row == 0) return tableView.dequeueReusableCell(QVInvestRecordCell::titleIdentifier);
    auto records = model_ ? model_->getInvestRecords(loanId_) : nullptr;
    if (records && row <= records->records.size()) {
        auto cell = std::dynamic_pointer_cast<QVInvestRecordCell>(
            tableView.dequeueReusableCell(QVInvestRecordCell::reuseIdentifier));
        if (cell) cell->setRecordInfo(records->records[row - 1]);
        return cell;
    }
    auto loading = tableView.dequeueReusableCell(QVLoadingRow::reuseIdentifier);
    // Building the loading row is what asks for the next page (page argument 1), so it is asked
    // each time that row is built.
    if (model_) model_->queryInvestRecords(loanId_, 1);
    return loading;
}

// Every row of a segment has one height; in records the title and loading rows share the record
// height.
std::optional<double> QVInvestDetailController::heightForRow(ui::TableView&, ui::IndexPath) {
    switch (segmentType_) {
    case 0: return QVProjectDetailCell::rowHeight;
    case 1: return QVProjectInstructionCell::rowHeight;
    default: return QVInvestRecordCell::rowHeight;
    }
}

// Each tap deselects the row, clears the chosen type and ends editing. Only instruction rows go
// on, and they need a login, then authentication, before the type is stored and the segue runs.
void QVInvestDetailController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRow(indexPath, true);
    selectedProjectInstructionType_ = 0;
    endEditing();
    if (segmentType_ != 1 || indexPath.row >= projectInstructionFields_.size()) return;
    if (!userModel_ || !userModel_->isLogin()) {
        QVPresentations::presentLogin(*this);
        return;
    }
    if (!userModel_->isAuthenticated()) {
        jumpToAuthentication();
        return;
    }
    selectedProjectInstructionType_ = projectInstructionFields_[indexPath.row];
    performSegue(segueShowProjectInstruction, sharedSelf());
}

// Scrolling the table ends editing, which hides the keyboard.
void QVInvestDetailController::scrollViewWillBeginDragging(ui::ScrollView&) { endEditing(); }

// ---- Replies ----

void QVInvestDetailController::onInvestDetailNotice(const base::Notification& note) {
    // Replies for other loans are ignored. On success the cached loan is adopted if it now carries
    // the detail, and the header refreshes.
    if (intOf(note.userInfo, QVNotificationKey::key_loanid) != loanId_) return;
    const std::int64_t result = resultOf(note);
    if (result != 0) {
        QVLog::error("Query invest detail failed, result: %d", result);
    } else {
        takeCachedLoan();
        if (auto detail = detailedLoan()) updateLoanInfo(detail);
    }
    // Only the reply to the button's own request resumes the invest flow; replies to the queries
    // from viewWillAppear or the timeout stop here.
    if (detailWait_ == 0 || QVOwnRequests::requestOf(note) != detailWait_) return;
    endWaitForDetail();
    // With the detail now held, the checks run as if the tap came now.
    if (detailedLoan()) return investConfirm();
    const auto* failure = dynamic_cast<const RequestResult*>(note.object.get());
    // The server's message is shown when the reply failed and carried one; otherwise the generic
    // failure text is shown.
    QVToast::show(failure && result != 0 && !failure->message.empty() ? failure->message
                                                                      : base::localized("hint_loan_detail_failed"));
}

void QVInvestDetailController::onProjectInfoNotice(const base::Notification& note) {
    const std::int64_t result = resultOf(note);
    if (result != 0) {
        QVLog::error("Query project info failed, result: %d", result);
        return;
    }
    // Acts only on type 4 texts for this loan while the instruction segment is shown.
    if (intOf(note.userInfo, QVNotificationKey::key_loanid) != loanId_ ||
        intOf(note.userInfo, QVNotificationKey::key_instruction_type) != 4 || segmentType_ != 1)
        return;
    auto detail = shownLoan();
    // The texts are kept on the cached loan; one held since a list refresh
    // replaced it shares them from now on.
    if (auto cached = model_ ? model_->getLoanInfo(loanId_) : nullptr; detail && cached && !detail->productInfo)
        detail->productInfo = cached->productInfo;
    if (detail && detail->productInfo)
        tableView_->reloadData();
    else
        QVLog::error("Product info is not found!");
}

void QVInvestDetailController::onInvestRecordListNotice(const base::Notification& note) {
    // The refresh stops on every records reply, failed or for another loan, so the pull header
    // never stays spinning.
    tableView_->refreshHeader()->endRefreshing();
    const std::int64_t result = resultOf(note);
    if (result != 0) {
        QVLog::error("Query invest record list failed, result: %d", result);
        return;
    }
    // Reloads only for this loan and only while the records segment is shown.
    if (intOf(note.userInfo, QVNotificationKey::key_loanid) == loanId_ && segmentType_ == 2) tableView_->reloadData();
}

// ---- Sharing ----

void QVInvestDetailController::onShareButtonitemPressed() {
    if (!userModel_) return;
    // Marks that this screen asked, so invite code replies asked for elsewhere do not open the
    // panel here.
    sharing_ = true;
    userModel_->queryShareInvestCode();
}

// Only the share text this screen asked for opens the share panel.
void QVInvestDetailController::onShareInvestNotice(const base::Notification& note) {
    if (!sharing_ || intOf(note.userInfo, QVNotificationKey::invite_code_type) != QVUserModel::kInvestShareCode)
        return;
    // Cleared before the result is checked, so one request opens the panel at most once.
    sharing_ = false;
    const std::int64_t result = resultOf(note);
    if (result != 0) {
        QVLog::error("Query share invest code failed, result: %d", result);
        QVToast::show(base::localized("hint_share_error"));
        return;
    }
    share();
}

void QVInvestDetailController::share() {
    auto code = userModel_ ? userModel_->inviteCode() : nullptr;
    if (!code) {
        QVToast::show(base::localized("hint_share_error"));
        return;
    }
    auto detail = shownLoan();
    const std::string title = detail ? detail->baseInfo()->title : std::string();
    const std::string id = std::to_string(loanId_);
    // The link is the code's link followed by the loan id, e.g. id 1234 appends "1234"; the id is
    // also passed on its own.
    QVShareManager::sharedManager()->qv_setShareUrl(code->codeLink + id, title, code->desc, code->shareUrl, id,
                                                    kShareTypeProduct);
}

// ---- Keyboard ----

bool QVInvestDetailController::textFieldShouldBeginEditing(ui::TextField&) {
    // Lets the keyboard handlers act only for a keyboard raised by this field.
    isShouldShowKeyBoard_ = true;
    return true;
}

void QVInvestDetailController::textFieldDidEndEditing(ui::TextField&) { isShouldShowKeyBoard_ = false; }

void QVInvestDetailController::endEditing() { view()->endEditing(true); }

void QVInvestDetailController::dismissHintView() { endEditing(); }

void QVInvestDetailController::keyboardWillShow(const base::Notification& note) {
    // Ignores keyboards raised for other fields or screens.
    if (!isShouldShowKeyBoard_) return;
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, true);
    const double height = ui::Keyboard::frameFrom(note, ui::Keyboard::frameEndKey).size.height;
    const auto found = note.userInfo.find(ui::Keyboard::animationDurationKey);
    // Uses the keyboard's own animation duration, or the platform default when the notice has
    // none.
    const double duration =
        found != note.userInfo.end() ? found->second.toDouble(ui::Keyboard::animationDuration)
                                     : ui::Keyboard::animationDuration;
    // Moved by a transform: the navigation controller keeps setting the
    // frame, and a second notice moves to the same place.
    auto root = view();
    ui::View::animate(duration, [root, height] { root->setTransform(ui::AffineTransform::translation(0, -height)); });
    // Recorded so the hide handler can undo the shift even after editing has ended and the flag is
    // false.
    keyboardShift_ = height;
    hintView_->setHidden(false);
}

void QVInvestDetailController::onKeyboardHidden(const base::Notification&) {
    // Editing may have ended before the keyboard goes: what was moved for it
    // is moved back all the same.
    if (!isShouldShowKeyBoard_ && keyboardShift_ == 0) return;
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, true);
    auto root = view();
    // The shift is zeroed before the view moves back, so a second hide notice with the flag false
    // returns early.
    keyboardShift_ = 0;
    ui::View::animate(0.25, [root] { root->setTransform(ui::AffineTransform::identity()); });
    hintView_->setHidden(true);
}
