/*
 * Runs the points screen as a table: row 0 is the summary header, then one row per history entry
 * from the user model, then, while the model reports more, one empty row whose display asks the
 * next page. The model comes from the app delegate in viewDidLoad, and the queries are sent from
 * there and from the pull. Both points notifications end the pull and reload the table. The rules
 * text view is built once and shown in a dialog from the header's rules button.
 */
#include "screens/more/QVPointController.h"

#include "screens/more/QVPointCell.h"
#include "screens/more/QVPointHeaderCell.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "shell/QVAppDelegate.h"
#include "shell/views/QVRulesAlertView.h"

QVPointController::QVPointController() = default;

QVPointController::~QVPointController() {
    // The next visit starts from an empty history; the summary stays.
    if (userModel_) userModel_->emptyMyPointList();
    QVNotificationHelper::removeObserver(this);
}

void QVPointController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    // Without an app instance userModel_ stays empty; the table then shows only the header with
    // empty figures and no query is sent.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    makeRulesView();
    prepareUI();
}

void QVPointController::makeRulesView() {
    // Built once here and reused by every showPointRules call.
    contentView_ = std::make_shared<ui::View>();
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    auto rules = std::make_shared<ui::Label>(ui::Rect{{15, 15}, {250, 230}});
    rules->setNumberOfLines(0);
    rules->setFont(ui::Font::system(13));
    rules->setTextColor(QVColorFromHex(0x555555));
    rules->setText(base::localized("str_point_rules_text"));
    contentView_->addSubview(rules);
}

void QVPointController::prepareUI() {
    setTitle(base::localized("str_account_score"));
    navigationItem().setTitle(base::localized("str_account_score"));
    auto self = std::static_pointer_cast<QVPointController>(sharedSelf());
    auto table = tableView();
    table->setDelegate(self);
    table->registerCellClass<QVPointHeaderCell>(QVPointHeaderCell::reuseIdentifier);
    table->registerCellClass<QVPointCell>(QVPointCell::reuseIdentifier);
    // Both notifications run the same handler, so either the summary or a history page arriving
    // ends the pull and reloads every row.
    QVNotificationHelper::addObserver(self, &QVPointController::onPointsNotice, QVNotificationName::my_points);
    QVNotificationHelper::addObserver(self, &QVPointController::onPointsNotice, QVNotificationName::my_point_list);
    std::weak_ptr<QVPointController> weak = self;
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    table->setRefreshHeader(header);
    if (!userModel_) return;
    userModel_->queryMyPoints();
    userModel_->queryMyPointList(false);
}

void QVPointController::onPullToUpdateList() {
    if (!userModel_) return;
    userModel_->queryMyPoints();
    // The pull asks the next page of the history, not the first; the model
    // skips it when there is none.
    userModel_->queryMyPointList(true);
}

void QVPointController::onPointsNotice(const base::Notification& notification) {
    auto table = tableView();
    if (auto header = table->refreshHeader()) header->endRefreshing();
    // The pull stops on any answer, but the table reloads only on success, so a failed page leaves
    // the rows already shown.
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) table->reloadData();
}

std::size_t QVPointController::numberOfRows(ui::TableView&, std::size_t) {
    if (!userModel_) return 1;
    // For example, 3 entries with more to come give 1 + 3 + 1 = 5 rows, row 4 being the page row;
    // with no model only the header row is counted.
    return 1 + userModel_->myPointList().size() + (userModel_->hasMorePointList() ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> QVPointController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<QVPointHeaderCell>(
            tableView.dequeueReusableCell(QVPointHeaderCell::reuseIdentifier));
        if (!cell) cell = std::make_shared<QVPointHeaderCell>();
        // Set again each time the row is shown, so the header follows the model's latest summary;
        // the actions hold the screen only weakly.
        cell->setUserPoint(userModel_ ? userModel_->userPoint() : nullptr);
        std::weak_ptr<QVPointController> weak = std::static_pointer_cast<QVPointController>(sharedSelf());
        cell->setOnRules([weak] {
            if (auto screen = weak.lock()) screen->showPointRules();
        });
        cell->setOnShop([weak] {
            if (auto screen = weak.lock()) screen->openShop();
        });
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVPointCell>(tableView.dequeueReusableCell(QVPointCell::reuseIdentifier));
    if (!cell) cell = std::make_shared<QVPointCell>();
    // Row 0 returned above, so row is at least 1 here and entry indexes start at 0.
    const std::size_t index = indexPath.row - 1;
    if (userModel_ && index < userModel_->myPointList().size()) {
        cell->setPointRecord(userModel_->myPointList()[index]);
    } else {
        // The extra last row stands for the next page: no entry of its own.
        cell->setPointRecord(nullptr);
        if (userModel_) userModel_->queryMyPointList(true);
    }
    return cell;
}

std::optional<double> QVPointController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row == 0) return headerHeight;
    // The first history row is 50 high, 10 less than each later row.
    return indexPath.row == 1 ? firstRowHeight : rowHeight;
}

void QVPointController::showPointRules() {
    // The frame gives the rules label a 15-point margin on every side: 15 + 250 + 15 = 280 and 15
    // + 230 + 15 = 260.
    contentView_->setFrame({{0, 0}, {280, 260}});
    auto dialog = QVRulesAlertView::create();
    dialog->setContainerView(contentView_);
    dialog->setButtonTitles({base::localized("str_confirm")});
    dialog->show();
}

// The shop asks the summary and the first history page again when it disappears, and this screen's
// observers turn those answers into a reload.
void QVPointController::openShop() { performSegue(shopSegue); }
