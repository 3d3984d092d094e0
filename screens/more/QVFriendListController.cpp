/*
 * Lists the friends the user invited, under a caption strip whose three columns are placed by the
 * same QVInviteFriendCell::columns as the rows. The rows read the user model's invite info
 * directly. A pull or the first load asks the model, and the invite_friend notice reloads the
 * table. asked_ tracks this screen's own queries, so only their replies end the refresh spinner or
 * toast a failure. An empty list shows the empty view below the caption strip.
 */
#include "screens/more/QVFriendListController.h"

#include "screens/more/QVInviteFriendCell.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVLayoutView.h"
#include "shell/views/QVLabel.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <vector>

namespace {

// The head strip: the columns' captions on grey.
std::shared_ptr<ui::View> makeHeadView(double width) {
    // The strip starts at the table's width; the captions are placed again on every layout, from
    // the size given.
    auto head = std::make_shared<QVLayoutView>(ui::Rect{0, 0, width, QVFriendListController::headHeight});
    head->setBackgroundColor(QVColorFromHex(0xF7F7F7));
    std::vector<std::shared_ptr<ui::Label>> captions;
    // The column order, name then reward then date, has to match the order of the frames returned
    // by QVInviteFriendCell::columns.
    const struct {
        const char* key;
        ui::TextAlignment alignment;
    } columns[] = {{"str_invite_friend_name", ui::TextAlignment::left},
                   {"str_invite_friend_reward", ui::TextAlignment::center},
                   {"str_invite_friend_date", ui::TextAlignment::right}};
    for (const auto& column : columns) {
        std::shared_ptr<ui::Label> caption = QVLabel::labelWithText(base::localized(column.key), 13, "#777777");
        caption->setTextAlignment(column.alignment);
        head->addSubview(caption);
        captions.push_back(std::move(caption));
    }
    // The callback holds the captions by value and frames caption i with frame i for the strip's
    // current width and height.
    head->setOnLayout([captions](ui::Size size) {
        const auto frames = QVInviteFriendCell::columns(size.width, 0, size.height);
        for (std::size_t i = 0; i < captions.size(); ++i) captions[i]->setFrame(frames[i]);
    });
    return head;
}

} // namespace

QVFriendListController::QVFriendListController() = default;

QVFriendListController::~QVFriendListController() { QVNotificationHelper::removeObserver(this); }

void QVFriendListController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    // Without an app instance userModel_ stays null: no query is sent and the table shows no rows.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    prepareUI();
    // The friends not asked yet are asked here, so that a failure is told
    // on this screen.
    if (userModel_ && !userModel_->inviteFriendsInfo()) onPullToUpdateList();
}

void QVFriendListController::prepareUI() {
    setTitle(base::localized("str_title_friend_list"));
    navigationItem().setTitle(base::localized("str_title_friend_list"));
    auto table = tableView();
    headView_ = makeHeadView(table->bounds().size.width);
    table->setTableHeaderView(headView_);
    auto self = std::static_pointer_cast<QVFriendListController>(sharedSelf());
    std::weak_ptr<QVFriendListController> weak = self;
    // Weak, so the refresh header held by the table does not keep the screen alive.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    table->setRefreshHeader(header);
    QVNotificationHelper::addObserver(self, &QVFriendListController::onInviteFriends, QVNotificationName::invite_friend);
}

void QVFriendListController::onPullToUpdateList() {
    // asked_ records each query sent here, so that its reply can later be told apart from replies
    // to queries sent elsewhere.
    if (userModel_) asked_.sent(userModel_->queryInvitedFriendList());
}

// Every list that comes is shown; a failed reply keeps the rows as they
// were, and is told only for a list asked here.
void QVFriendListController::onInviteFriends(const base::Notification& notification) {
    auto table = tableView();
    // take runs for every notice, failed or not, so a reply to this screen's query is counted
    // before the spinner is checked.
    const bool own = asked_.take(notification);
    // The spinner stops only once all of this screen's queries have been answered; replies to
    // queries sent elsewhere leave it running.
    if (auto header = table->refreshHeader(); header && own && !asked_.isWaiting()) header->endRefreshing();
    // A successful reply from any sender reloads the rows, since they read the model's shared
    // list.
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) table->reloadData();
    else if (own) QVToast::show(base::localized("hint_alert_invitefriends_error"));
}

std::size_t QVFriendListController::friendCount() const {
    // A model with no invite info yet counts as zero friends.
    const auto info = userModel_ ? userModel_->inviteFriendsInfo() : nullptr;
    return info ? info->inviteFriendList.size() : 0;
}

std::size_t QVFriendListController::numberOfRows(ui::TableView&, std::size_t) {
    const std::size_t rows = friendCount();
    // Deciding the empty view here ties it to every reload of the table.
    if (rows == 0) showEmptyView();
    else hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVFriendListController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = QVInviteFriendCell::cellWithTableView(tableView);
    const auto info = userModel_ ? userModel_->inviteFriendsInfo() : nullptr;
    // A row past the list is given null.
    cell->setFriendInfo(info && indexPath.row < info->inviteFriendList.size() ? info->inviteFriendList[indexPath.row]
                                                                              : nullptr);
    return cell;
}

std::optional<double> QVFriendListController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVInviteFriendCell::rowHeight;
}

void QVFriendListController::showEmptyView() {
    QVBaseTableController::showEmptyView();
    if (!emptyView()) return;
    const ui::Rect table = tableView()->frame();
    // The empty view starts headHeight down, below the caption strip, so the captions stay visible
    // above it.
    emptyViewSlot().show(*view(), {{table.origin.x, headHeight}, {table.size.width, table.size.height}});
}
