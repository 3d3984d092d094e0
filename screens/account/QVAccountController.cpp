/*
 * Builds the account page. It has a header of asset figures with an eye button that masks them, a
 * grouped table of eight fixed rows in sections of three, three and two, and a hidden strip over
 * the table that leads to authentication. viewDidLoad subscribes to account, balance, login and
 * logout notifications and then builds the views that those handlers use. Account data comes from
 * the user model: a pull on the table asks for it again, and the account notification redraws the
 * figures and the strip. A row tap sends a statistics event and follows a segue; charge and cash
 * first check the authentication status.
 */
#include "screens/account/QVAccountController.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shell/IQVChargeScreen.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVNavigationController.h"
#include "shell/views/QVAlert.h"

namespace {

constexpr std::int32_t kStatsEvent = 4;
constexpr std::int32_t kStatsPage = 110;
// The tab bar, the navigation bar and the status bar.
constexpr double kBarsHeight = 49 + 44 + 20;
constexpr double kHeaderHeight = 190;
constexpr double kRowHeight = 50;
// cellForRow and didSelectRow turn a path into a row index as section * 10 + row, and match it
// against RowInfo::index; for example, section 2 row 1 gives 21.
constexpr std::size_t kSectionRows[] = {3, 3, 2};

// What a figure shows before the account has arrived.
constexpr const char* kNoFigure = "0.00";

// A white figure label that starts at kNoFigure; refreshAmount, the eye and logout later overwrite
// its text.
std::shared_ptr<ui::Label> figureLabel(const ui::Rect& frame, double fontSize, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(alignment);
    label->setText(kNoFigure);
    return label;
}

// The caption text is localized from `key` and drawn white at 70% alpha.
std::shared_ptr<ui::Label> captionLabel(const ui::Rect& frame, const char* key, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(12));
    label->setTextColor(ui::Color::white(1, 0.7));
    label->setTextAlignment(alignment);
    label->setText(base::localized(key));
    return label;
}

} // namespace

QVAccountController::QVAccountController() : QVBaseTableController(ui::TableView::Style::grouped) {}

QVAccountController::~QVAccountController() { QVNotificationHelper::removeObserver(this); }

// One entry per row: its index, its title key, its statistics control number and its segue
// identifier. prepareUI fills cells_ and titles_ in this order, so position i here is position i
// in both.
const std::array<QVAccountController::RowInfo, 8>& QVAccountController::rows() {
    static const std::array<RowInfo, 8> table{{
        {investRow, "str_account_invest_record", 9, "my_invest"},
        {debtRow, "str_account_my_debt", 10, "my_attorn"},
        {fundsFlowRow, "str_account_fundsflow", 11, "fundsflow"},
        {envelopeRow, "str_account_envelope", 12, "redenvelope"},
        {scoreRow, "str_account_score", 13, "point"},
        {inviteRow, "str_account_invite", 14, "invite"},
        {chargeRow, "str_account_charge", 15, "charge"},
        {cashRow, "str_account_cash", 16, "cash"},
    }};
    return table;
}

// A linear search over the eight rows; it returns null for an index no row has, such as a path
// outside the table.
const QVAccountController::RowInfo* QVAccountController::rowInfo(std::int64_t index) {
    for (const RowInfo& row : rows())
        if (row.index == index) return &row;
    return nullptr;
}

// The same search, returning the title label that prepareUI built at that position, or null for an
// unknown index.
std::shared_ptr<ui::Label> QVAccountController::rowTitle(std::int64_t index) const {
    for (std::size_t i = 0; i < rows().size(); ++i)
        if (rows()[i].index == index) return titles_[i];
    return nullptr;
}

void QVAccountController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    // The table ends above the tab bar, so that its last rows can be reached.
    setEdgesForExtendedLayout(ui::rectEdgeNone);
    // The user model stays null without an app delegate; each use of it below checks for that.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    auto self = std::static_pointer_cast<QVAccountController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVAccountController::onAccountInfoNotification,
                                      QVNotificationName::user_account);
    // The balance notification's contents are not read; it only triggers a redraw of the figures
    // from the model.
    QVNotificationHelper::addObserver(
        self, [weak = std::weak_ptr(self)](const base::Notification&) {
            if (auto me = weak.lock()) me->onModifyAccountBalance();
        },
        QVNotificationName::account_balance_updated);
    QVNotificationHelper::addObserver(self, &QVAccountController::onUserLogout, QVNotificationName::user_logout);
    QVNotificationHelper::addObserver(self, &QVAccountController::onUserLogin, QVNotificationName::user_login);
    prepareUI();
}

void QVAccountController::prepareUI() {
    auto table = tableView();
    table->setRowHeight(kRowHeight);
    table->setBackgroundColor(QVColorFromHex(0xf8f8f8));
    makeHeader();

    // The static rows and their titles.
    const double width = view()->bounds().size.width;
    // Each row's cell is built once here and handed out again by cellForRow; the title is inset 15
    // points on each side.
    for (std::size_t i = 0; i < rows().size(); ++i) {
        auto cell = std::make_shared<ui::TableViewCell>();
        cell->setBackgroundColor(ui::Color::whiteColor());
        auto title = std::make_shared<ui::Label>(ui::Rect{{15, 0}, {width - 30, kRowHeight}});
        title->setFont(ui::Font::system(16));
        title->setTextColor(QVColorFromHex(0x555555));
        title->setText(base::localized(rows()[i].titleKey));
        cell->contentView()->addSubview(title);
        cells_[i] = cell;
        titles_[i] = title;
    }

    // Needs the eye and the figure labels from makeHeader. It sets the eye from the settings and
    // draws either masked or real figures.
    restoreEye();

    makeTopHint();

    std::weak_ptr<QVAccountController> weak = std::static_pointer_cast<QVAccountController>(sharedSelf());
    // Pulling the table down calls onRefreshAccountInfo; the header stops when the answer's
    // notification arrives.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto self = weak.lock()) self->onRefreshAccountInfo();
    });
    header->setAutomaticallyChangesAlpha(true);
    table->setRefreshHeader(header);
}

// The header is 190 points tall. The total asset sits at the top left with the eye at the right
// edge, and below them are three equal columns, each with a caption at y 120 over its figure at y
// 142.
void QVAccountController::makeHeader() {
    const double width = view()->bounds().size.width;
    auto header = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, kHeaderHeight}});
    header->setBackgroundColor(QVNavigationController::barColor());
    const double third = width / 3;
    header->addSubview(captionLabel({{15, 40}, {width - 70, 16}}, "str_account_total_asset", ui::TextAlignment::left));
    totalAsset_ = figureLabel({{15, 62}, {width - 70, 36}}, 30, ui::TextAlignment::left);
    header->addSubview(totalAsset_);

    // Selected means masked: onModifyAccountBalance shows maskText while the eye is selected, and
    // the close image shows.
    accountEye_ = std::make_shared<ui::Button>(ui::Rect{{width - 50, 34}, {40, 40}});
    accountEye_->setImage(ui::Image::named("account_eye_open"), ui::controlStateNormal);
    accountEye_->setImage(ui::Image::named("account_eye_close"), ui::controlStateSelected);
    auto self = std::static_pointer_cast<QVAccountController>(sharedSelf());
    accountEye_->addAction(ui::controlEventTouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (auto me = weak.lock()) me->showTotalAsset();
    });
    header->addSubview(accountEye_);

    const char* captions[] = {"str_account_balance", "str_account_tobe_received", "str_account_frozen"};
    // Pointers to the members let the loop store each new label, in the same order as the
    // captions; for example, i = 1 places the to-be-received figure at x = width / 3.
    std::shared_ptr<ui::Label>* figures[] = {&balance_, &tobeReceived_, &froze_};
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = third * static_cast<double>(i);
        header->addSubview(captionLabel({{x, 120}, {third, 16}}, captions[i], ui::TextAlignment::center));
        *figures[i] = figureLabel({{x, 142}, {third, 22}}, 16, ui::TextAlignment::center);
        header->addSubview(*figures[i]);
    }
    tableView()->setTableHeaderView(header);
}

// The strip sits at the top of the view over the table. It is hidden and takes no taps until
// handleUserAuthenticate shows it, and a tap calls userAuthentication.
void QVAccountController::makeTopHint() {
    auto v = view();
    const double width = v->bounds().size.width;
    topHintView_ = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, topHintHeight}});
    topViewContentLabel_ = std::make_shared<ui::Label>(ui::Rect{{15, 0}, {width - 30, topHintHeight}});
    topViewContentLabel_->setTextColor(ui::Color::whiteColor());
    // A screen 320 points wide gets 12-point text; any other width gets 13-point text.
    topViewContentLabel_->setFont(ui::Font::system(width == 320 ? 12 : 13));
    topHintView_->addSubview(topViewContentLabel_);
    topHintView_->setBackgroundColor(QVColorFromHex(0xffffff).withAlpha(0.18));
    topHintView_->setUserInteractionEnabled(false);
    topHintView_->setHidden(true);
    auto self = std::static_pointer_cast<QVAccountController>(sharedSelf());
    topHintView_->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([weak = std::weak_ptr(self)](ui::GestureRecognizer&) {
            if (auto me = weak.lock()) me->userAuthentication();
        }));
    v->addSubview(topHintView_);
}

void QVAccountController::viewWillAppear(bool animated) {
    QVBaseTableController::viewWillAppear(animated);
    // Fits the table between the bars: for example, a navigation view 667 points tall gives a
    // table 667 - 113 = 554 points tall.
    if (auto nav = navigationController()) {
        const double width = view()->bounds().size.width;
        const ui::Rect frame{{0, 0}, {width, nav->view()->frame().size.height - kBarsHeight}};
        if (tableView()->frame() != frame) tableView()->setFrame(frame);
    }
    // The page redraws from the model's current account each time it appears.
    refreshData();
    onModifyAccountBalance();
}

void QVAccountController::onRefreshAccountInfo() {
    // The value that queryMyAccountInfo returns goes to refreshes_.sent; refreshes_.take in
    // onAccountInfoNotification then decides whether a notification is this page's own.
    if (userModel_) refreshes_.sent(userModel_->queryMyAccountInfo());
}

void QVAccountController::showTotalAsset() {
    // Toggles the mask, but the choice is saved only for a logged-in user; otherwise the next
    // restoreEye reads the stored value back.
    accountEye_->setSelected(!accountEye_->isSelected());
    // Kept at once, under the user whose figures it hides.
    if (userModel_ && userModel_->isLogin()) QVSettings::saveAccountEyeStatus(accountEye_->isSelected());
    onModifyAccountBalance();
}

void QVAccountController::onModifyAccountBalance() {
    if (accountEye_->isSelected()) accountEyeSelected();
    else refreshAmount();
}

void QVAccountController::accountEyeSelected() {
    // Masks all four figures, even when no account has arrived.
    for (auto* label : {&totalAsset_, &balance_, &froze_, &tobeReceived_}) (*label)->setText(maskText);
}

void QVAccountController::refreshAmount() {
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    // Without an account the figures keep their last text.
    if (!info) return;
    const AssetInfo& asset = *info->assetInfo();
    const double toBeReceived = asset.tobeReceivedPrincipal + asset.tobeReceivedInterest;
    // For example, 100 frozen, 500 balance, 300 principal and 20 interest to be received give a
    // total of 920, with 320 in the to-be-received column.
    const double total = asset.frozen + (asset.balance + asset.tobeReceivedPrincipal + asset.tobeReceivedInterest);
    totalAsset_->setText(NSStringExt::convertMoneyFormate(total));
    balance_->setText(NSStringExt::convertMoneyFormate(asset.balance));
    tobeReceived_->setText(NSStringExt::convertMoneyFormate(toBeReceived));
    froze_->setText(NSStringExt::convertMoneyFormate(asset.frozen));
}

void QVAccountController::refreshData() {
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    // The eye decides first, so the figures are masked even without an account. The strip is
    // updated only once an account exists: statuses 0 and 2 show it, and any other status hides
    // it.
    if (accountEye_->isSelected()) accountEyeSelected();
    else if (info) refreshAmount();
    if (!info) return;
    switch (info->authenticateStatus) {
    case 0:
    case 2:
        handleUserAuthenticate(info->authenticateStatus);
        break;
    default:
        topHintView_->setHidden(true);
        break;
    }
}

// Every account that comes is shown; the pull's wait and a failure's toast
// are only for the account asked by the pull here.
void QVAccountController::onAccountInfoNotification(const base::Notification& notification) {
    // take() runs on every notification, before the result is checked. The pull's spinner stops
    // only for this page's own answer, and only when refreshes_.isWaiting() then reports false.
    const bool own = refreshes_.take(notification);
    if (auto header = tableView()->refreshHeader(); header && own && !refreshes_.isWaiting()) header->endRefreshing();
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    // A failed result of a request made elsewhere changes nothing. An own failure shows its
    // message, or a default text when the message is empty, and keeps the figures as they are.
    if (result && result->result != 0) {
        if (!own) return;
        QVToast::show(QVTextUtils::isEmpty(result->message) ? base::localized("hint_alert_getaccount_error")
                                                            : result->message);
        return;
    }
    // A success, or a notification whose object is not a RequestResult, redraws the page from the
    // model.
    refreshData();
}

void QVAccountController::onUserLogout(const base::Notification&) {
    // The page outlives the user: the next one must not see his figures, his
    // eye or his strip while the page waits for the new account.
    accountEye_->setSelected(false);
    for (auto* label : {&totalAsset_, &balance_, &froze_, &tobeReceived_}) (*label)->setText(kNoFigure);
    topHintView_->setHidden(true);
    topHintView_->setUserInteractionEnabled(false);
    // The next user's page opens at its top, his balances in sight.
    auto table = tableView();
    // Scrolls to the top of the content, past the inset: for example, an inset top of 20 gives an
    // offset y of -20.
    table->setContentOffset({0, -table->contentInset().top});
}

void QVAccountController::onUserLogin(const base::Notification& notification) {
    // Only a login whose result succeeded restores the eye; after a failed login the page keeps
    // its logged-out state.
    if (!succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) return;
    restoreEye();
}

void QVAccountController::restoreEye() {
    // The eye of the user who is logged in, as he left it.
    accountEye_->setSelected(QVSettings::getAccountEyeStatus());
    onModifyAccountBalance();
}

void QVAccountController::handleUserAuthenticate(std::int32_t status) {
    topHintView_->setHidden(false);
    // Only the strip of a user who has not asked for it opens the authentication.
    topHintView_->setUserInteractionEnabled(status == 0);
    if (status == 0) {
        topViewContentLabel_->setText(base::localized("str_recognize"));
    } else if (status == 2) {
        topViewContentLabel_->setText(base::localized("str_recognizing"));
    }
    // The text is restyled so that its last five characters use the 15-point font.
    topViewContentLabel_->setAttributedText(attributedString(topViewContentLabel_->text(), 5));
}

// Splits `text` at `count` characters from its end, counted with base::Utf16 and turned into a
// byte offset. For example, a 12-character text with count 5 keeps 7 characters plain and sets the
// last 5 in 15-point type, while a 3-character text is styled whole.
ui::AttributedString QVAccountController::attributedString(std::string_view text, std::size_t count) {
    const std::size_t length = base::Utf16::length(text);
    const std::size_t split = base::Utf16::byteOffset(text, length - std::min(count, length));
    ui::AttributedString styled;
    if (split > 0) styled.append(std::string(text.substr(0, split)));
    if (split < text.size()) styled.append(std::string(text.substr(split)), std::nullopt, ui::Font::system(15));
    return styled;
}

void QVAccountController::userAuthentication() { performSegue("authentication"); }

std::size_t QVAccountController::numberOfSections(ui::TableView&) { return std::size(kSectionRows); }

std::size_t QVAccountController::numberOfRows(ui::TableView&, std::size_t section) {
    // Sections past the end of the table get no rows.
    return section < std::size(kSectionRows) ? kSectionRows[section] : 0;
}

std::shared_ptr<ui::TableViewCell> QVAccountController::cellForRow(ui::TableView&, ui::IndexPath indexPath) {
    const auto index = static_cast<std::int64_t>(indexPath.section * 10 + indexPath.row);
    for (std::size_t i = 0; i < rows().size(); ++i)
        if (rows()[i].index == index) return cells_[i];
    // A path that matches no row gets a fresh, empty cell.
    return std::make_shared<ui::TableViewCell>();
}

void QVAccountController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    // The row is deselected at once, with animation, so it does not stay highlighted.
    tableView.deselectRow(indexPath, true);
    const RowInfo* row = rowInfo(static_cast<std::int64_t>(indexPath.section * 10 + indexPath.row));
    if (!row) return;
    // Each tap on a known row is counted with its control number before any navigation, even when
    // an alert then stops it.
    BRQStatistics::sendEvent(kStatsEvent, kStatsPage, row->control);
    switch (row->index) {
    case chargeRow:
        openChargeOrCash(*row, "hint_alert_not_authenticate_charge");
        break;
    case cashRow:
        openChargeOrCash(*row, "hint_alert_not_authenticate_cash");
        break;
    default:
        performSegue(row->segue);
        break;
    }
}

void QVAccountController::openChargeOrCash(const RowInfo& row, const char* alertKey) {
    auto info = userModel_ ? userModel_->userAccountInfo() : nullptr;
    // An account that has not loaded yet counts as status 0, so charge and cash show the alert
    // instead of opening; any nonzero status follows the row's segue.
    const std::int32_t status = info ? info->authenticateStatus : 0;
    if (status != 0) performSegue(row.segue);
    else handleAuthenticateAlert(base::localized(alertKey));
}

void QVAccountController::handleAuthenticateAlert(const std::string& message) {
    std::weak_ptr<QVAccountController> weak = std::static_pointer_cast<QVAccountController>(sharedSelf());
    QVAlert::showWithTitle(
        std::nullopt, message,
        [weak](QVAlertView&, std::int64_t index) {
            auto self = weak.lock();
            if (self && index == 1) self->performSegue("authentication");
        },
        base::localized("str_cancel"), {base::localized("str_confirm")});
}

void QVAccountController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    // The recharge screen pushed from here keeps the navigation's back button.
    if (auto charge = std::dynamic_pointer_cast<IQVChargeScreen>(segue.destinationViewController())) charge->setType(1);
}
