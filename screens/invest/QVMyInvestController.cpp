/*
 * Shows the user's investments in a three-tab screen built in code: a strip of tab buttons with a
 * red marker under the selected one, over a table. Tapping a tab stores that button's tag and
 * moves the marker. It then reloads the table from the user model's list for that tab if one
 * exists, and otherwise asks the model for the first page. The model answers with a my_invest_list
 * notification, and the table reloads only when the notice's status matches the shown tab. Views
 * must exist before prepareUI wires them, so loadView runs before viewDidLoad.
 */
#include "screens/invest/QVMyInvestController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PagingFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/invest/IQVLoanScreen.h"
#include "screens/invest/QVInvestStyle.h"
#include "shell/QVLayoutView.h"
#include "screens/invest/QVMyInvestCustomCell.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVStoryboardLoader.h"

#include <algorithm>

namespace {

// The tab strip's height; the table starts right below it.
constexpr double kOwnTabHeight = 40;
// The marker sits at the strip's bottom edge: y = 40 - 2 = 38.
constexpr double kSelectedHeight = 2;

// The tag set here is what setButtonSelected stores in recordType_, so each tab's tag must be one
// of the three tag constants.
std::shared_ptr<ui::Button> tabButton(const char* titleKey, std::int64_t tag, const ui::Rect& frame) {
    auto button = QVInvestStyle::tabButton(titleKey, frame);
    button->setTag(tag);
    return button;
}

} // namespace

QVMyInvestController::QVMyInvestController() = default;

QVMyInvestController::~QVMyInvestController() { QVNotificationHelper::removeObserver(this); }

void QVMyInvestController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<QVLayoutView>(screen);
    root->setBackgroundColor(ui::Color::whiteColor());
    const double w = screen.size.width;
    // Three equal tabs; on a 375-point screen each is 125 wide, at x 0, 125 and 250.
    btnReceiving_ = tabButton("str_my_invest_receiving", tagReceiving, {0, 0, w / 3, kOwnTabHeight});
    btnInvesting_ = tabButton("str_my_invest_investing", tagInvesting, {w / 3, 0, w / 3, kOwnTabHeight});
    btnCompleted_ = tabButton("str_my_invest_completed", tagCompleted, {2 * w / 3, 0, w / 3, kOwnTabHeight});
    // Matches recordType_'s start value, tagReceiving, and the marker's start at x 0.
    btnReceiving_->setSelected(true);
    vSelected_ = std::make_shared<ui::View>(ui::Rect{0, kOwnTabHeight - kSelectedHeight, w / 3, kSelectedHeight});
    vSelected_->setBackgroundColor(QVInvestStyle::selectedRed);
    tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, kOwnTabHeight, w, screen.size.height - kOwnTabHeight});
    tableView_->setBackgroundColor(StringColor::qv_colorWithHexString("#F7F7F7"));
    tableView_->registerCell(QVMyInvestCustomCell::reuseIdentifier, [] { return std::make_shared<QVMyInvestCustomCell>(); });
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             tableView_, btnReceiving_, btnInvesting_, btnCompleted_, vSelected_})
        root->addSubview(view);
    // A weak reference, so the closure kept by the root view does not keep the controller alive.
    std::weak_ptr<QVMyInvestController> weak = std::static_pointer_cast<QVMyInvestController>(sharedSelf());
    root->setOnLayout([weak](ui::Size size) {
        auto self = weak.lock();
        if (!self) return;
        const double w = size.width;
        const std::shared_ptr<ui::Button> tabs[] = {self->btnReceiving_, self->btnInvesting_, self->btnCompleted_};
        for (int i = 0; i < 3; ++i) {
            // Tabs and marker are placed again on every layout, so they follow a width change; the
            // marker goes under whichever tab is selected.
            tabs[i]->setFrame({i * w / 3, 0, w / 3, kOwnTabHeight});
            if (tabs[i]->isSelected()) self->vSelected_->setFrame({i * w / 3, kOwnTabHeight - kSelectedHeight, w / 3, kSelectedHeight});
        }
        // Clamped at zero when the view is shorter than the tab strip.
        self->tableView_->setFrame({0, kOwnTabHeight, w, std::max(0.0, size.height - kOwnTabHeight)});
    });
    setView(root);
}

void QVMyInvestController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    prepareUI();
    // The observer is removed in the destructor.
    QVNotificationHelper::addObserver(std::static_pointer_cast<QVMyInvestController>(sharedSelf()),
                                      &QVMyInvestController::onMyInvestListNotice, QVNotificationName::my_invest_list);
}

void QVMyInvestController::prepareUI() {
    setTitle(base::localized("str_account_invest_record"));
    recordType_ = tagReceiving;
    // With no app delegate, userModel_ stays null; every query and list lookup below checks for
    // that.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    auto self = std::static_pointer_cast<QVMyInvestController>(sharedSelf());
    // All three tabs share one handler; their tags tell them apart.
    for (const auto& button : {btnReceiving_, btnInvesting_, btnCompleted_})
        button->addTarget(self, &QVMyInvestController::setButtonSelected, ui::controlEventTouchUpInside);

    // A 10-point grey strip as the table's header, matching the table's background.
    auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, view()->bounds().size.width, 10});
    strip->setBackgroundColor(StringColor::qv_colorWithHexString("#F7F7F7"));
    tableView_->setTableHeaderView(strip);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));

    std::weak_ptr<QVMyInvestController> weak = self;
    // A pull asks the shown tab again with 0 as the second argument, and the footer with 1; both
    // replies come back through onMyInvestListNotice.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onRefreshViewControlEventValueChanged();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView_->setRefreshHeader(header);
    auto footer = std::make_shared<ui::PagingFooter>([weak] {
        if (auto screen = weak.lock()) screen->onReloadViewControlEventValueChanged();
    });
    // Hidden until numberOfRows finds the model has more data for the shown tab.
    footer->setHidden(true);
    tableView_->setPagingFooter(footer);
}

void QVMyInvestController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // Back from a product detail the shown tab is fresh again.
    if (userModel_) userModel_->queryMyInvestList(getCurrentStatus(), 0);
}

void QVMyInvestController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

// Maps the tab tag to the status the model takes: 10 gives 2, 20 gives 1, and any other tag, 30
// included, gives 3.
std::int64_t QVMyInvestController::getCurrentStatus() const {
    switch (recordType_) {
    case tagReceiving: return 2;
    case tagInvesting: return 1;
    default: return 3;
    }
}

void QVMyInvestController::onRefreshViewControlEventValueChanged() {
    if (userModel_) userModel_->queryMyInvestList(getCurrentStatus(), 0);
}

void QVMyInvestController::onReloadViewControlEventValueChanged() {
    if (userModel_) userModel_->queryMyInvestList(getCurrentStatus(), 1);
}

// recordType_ is set first so every getCurrentStatus call below already uses the new tab.
void QVMyInvestController::setButtonSelected(ui::Button& button) {
    recordType_ = button.tag();
    showEmptyView();
    // Back to the top without animation, so the new tab does not open at the old tab's scroll
    // position.
    tableView_->setContentOffset({0, 0}, false);
    for (const auto& tab : {btnReceiving_, btnInvesting_, btnCompleted_}) tab->setSelected(tab.get() == &button);
    const ui::Rect from = vSelected_->frame();
    const double x = button.frame().origin.x;
    auto marker = vSelected_;
    // The marker slides in 0.2 s to the tapped button's x, keeping its y and size; the closure
    // holds only the marker and copied values.
    ui::View::animate(0.2, [marker, from, x] { marker->setFrame({x, from.origin.y, from.size.width, from.size.height}); });
    // A list the model already holds is shown at once; otherwise the first page is asked, and the
    // reply's notification reloads the table.
    if (userModel_ && userModel_->getMyInvestList(getCurrentStatus()))
        tableView_->reloadData();
    else if (userModel_)
        userModel_->queryMyInvestList(getCurrentStatus(), 0);
}

void QVMyInvestController::onMyInvestListNotice(const base::Notification& note) {
    // Both controls are stopped before the status check, so a reply for another tab still ends a
    // running pull or page load.
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
    if (auto footer = tableView_->pagingFooter()) footer->endRefreshing();
    const auto status = note.userInfo.find(std::string(QVNotificationKey::my_invest_status));
    // A notice with no integer status, or for another tab, is ignored; for example a reply with
    // status 1 arriving after the user switched to the being-repaid tab (2).
    if (status == note.userInfo.end() || !status->second.isInt() || status->second.toInt() != getCurrentStatus())
        return;
    auto result = std::dynamic_pointer_cast<RequestResult>(note.object);
    // A missing object or one that is not a RequestResult counts as -1, a failure; only code 0
    // reloads.
    const std::int64_t code = result ? result->result : -1;
    if (code == 0)
        tableView_->reloadData();
    else
        QVLog::error("Query my invest list failed: %d", code);
}

// Null when there is no model, no list for the shown tab, or the row is past the list's end.
std::shared_ptr<InvestInfo> QVMyInvestController::recordAt(std::size_t row) const {
    if (!userModel_) return nullptr;
    const auto list = userModel_->getMyInvestList(getCurrentStatus());
    return list && row < list->size() ? (*list)[row] : nullptr;
}

std::size_t QVMyInvestController::numberOfRows(ui::TableView&, std::size_t) {
    const auto list = userModel_ ? userModel_->getMyInvestList(getCurrentStatus()) : std::nullopt;
    const std::size_t rows = list ? list->size() : 0;
    // The footer shows only while the model reports more data for the shown tab.
    if (auto footer = tableView_->pagingFooter())
        footer->setHidden(!userModel_ || !userModel_->hasMoreInvestData(getCurrentStatus()));
    // The empty view follows each row count, so it appears or goes whenever the table reloads.
    if (rows < 1)
        showEmptyView();
    else
        hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVMyInvestController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QVMyInvestCustomCell>(
        tableView.dequeueReusableCell(QVMyInvestCustomCell::reuseIdentifier));
    // A fresh cell when the table hands back none or a cell of another class.
    if (!cell) cell = std::make_shared<QVMyInvestCustomCell>();
    // The status is set before the record, because setInvestInfo chooses the captions and figures
    // from it.
    cell->setInvestStatus(getCurrentStatus());
    cell->setInvestInfo(recordAt(indexPath.row));
    return cell;
}

std::optional<double> QVMyInvestController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVMyInvestCustomCell::rowHeight;
}

void QVMyInvestController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRow(indexPath, true);
    auto record = recordAt(indexPath.row);
    if (!record) return;
    auto detail = QVStoryboardLoader::loadViewController(QVStoryboardLoader::investDetail);
    auto nav = navigationController();
    if (!detail || !nav) return;
    // The loan id and origin are set only if the loaded screen implements IQVLoanScreen; it is
    // pushed either way.
    if (auto loan = std::dynamic_pointer_cast<IQVLoanScreen>(detail)) {
        loan->setLoanId(record->loanInfo()->baseInfo()->loanId);
        loan->setPushFrom(IQVLoanScreen::kPushFromMyInvest);
    }
    nav->pushViewController(detail, true);
}

void QVMyInvestController::showEmptyView() {
    // Does nothing without an empty view; otherwise it covers the table at the controller view's
    // full size.
    if (!emptyView()) return;
    const ui::Rect frame = view()->frame();
    emptyViewSlot().show(*tableView_, {0, 0, frame.size.width, frame.size.height});
}
