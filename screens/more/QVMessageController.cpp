/*
 * Runs the message screen over the user model's paged message list. Rows are the model's messages
 * plus one trailing row while the model has more, and building that row asks for the next page.
 * Pull, page and delete replies arrive as the message_list notification and read replies as
 * message_read; each is answered with a table reload, so the table only ever shows what the model
 * holds. Both observers are added in viewDidLoad and removed in the destructor.
 */
#include "screens/more/QVMessageController.h"

#include "screens/more/QVMessageCell.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVWebViewController.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/MessageInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

namespace {

// The bars and the tab bar above and below the list.
constexpr double kEmptyViewHeightLess = 44 + 50 + 64;

} // namespace

QVMessageController::QVMessageController() = default;

QVMessageController::~QVMessageController() { QVNotificationHelper::removeObserver(this); }

void QVMessageController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    // The user model is taken once here. Without an app delegate it stays null, and the methods
    // below then treat the list as empty.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    auto self = std::static_pointer_cast<QVMessageController>(sharedSelf());
    std::weak_ptr<QVMessageController> weak = self;
    // The closure holds only a weak pointer, so the header does not keep the screen alive; a pull
    // after the screen is gone does nothing.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView()->setRefreshHeader(header);
    QVNotificationHelper::addObserver(self, &QVMessageController::onMessageList, QVNotificationName::message_list);
    QVNotificationHelper::addObserver(self, &QVMessageController::onMessageRead, QVNotificationName::message_read);
}

std::size_t QVMessageController::messageCount() const { return userModel_ ? userModel_->messageLise().size() : 0; }

void QVMessageController::onPullToUpdateList() {
    if (userModel_) userModel_->queryMessageList(false);
}

// A failed page leaves the rows as they are. A refused delete has already
// put the message back into the model's first page on its way, so the
// table follows the model and the user is told.
void QVMessageController::onMessageList(const base::Notification& notification) {
    auto table = tableView();
    // The spinner stops on every reply, success or not, before the result is looked at.
    if (auto header = table->refreshHeader()) header->endRefreshing();
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    if (succeeded(result)) {
        table->reloadData();
        return;
    }
    if (userModel_ && userModel_->isMessageDeleteRefused()) {
        table->reloadData();
        // The server's own text is shown when the reply carries one; otherwise the localized
        // delete error is shown.
        QVToast::show(result && !result->message.empty() ? result->message
                                                         : base::localized("hint_alert_message_delete_error"));
    }
}

// The model marks the message read only when the server accepted the read;
// the reload shows whatever it holds.
void QVMessageController::onMessageRead(const base::Notification&) { tableView()->reloadData(); }

std::size_t QVMessageController::numberOfRows(ui::TableView&, std::size_t) {
    // Two messages with more to come give three rows. An empty model with nothing more gives zero
    // rows and the placeholder.
    const std::size_t rows = messageCount() + (userModel_ && userModel_->hasMoreMessage() ? 1 : 0);
    if (rows < 1) showEmptyView();
    else hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVMessageController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = QVMessageCell::cellWithTableView(tableView);
    if (indexPath.row < messageCount()) {
        cell->setMessage(userModel_->messageLise()[indexPath.row]);
    } else {
        // The extra last row: the next page.
        cell->setMessage(nullptr);
        // The next page is asked each time the trailing row is built, so scrolling to the end
        // pages the list.
        if (userModel_) userModel_->queryMessageList(true);
    }
    return cell;
}

std::optional<double> QVMessageController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVMessageCell::rowHeight;
}

void QVMessageController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    QVBaseTableController::didSelectRow(tableView, indexPath);
    // A tap on the trailing paging row opens nothing.
    if (indexPath.row >= messageCount()) return;
    const auto message = userModel_->messageLise()[indexPath.row];
    if (!message) return;
    readMessageIndex_ = indexPath;
    // The read is sent even when the web screen cannot be loaded or there is no navigation
    // controller, so the message can still turn read.
    if (auto web = QVWebViewController::load(); web && navigationController()) {
        web->setTitle(base::localized("str_title_message_detail"));
        web->setHtmlContent(message->content);
        navigationController()->pushViewController(web, true);
    }
    userModel_->sendReadMessageId(message->messageId);
}

bool QVMessageController::canEditRow(ui::TableView&, ui::IndexPath indexPath) {
    return indexPath.row < messageCount();
}

void QVMessageController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                             ui::IndexPath indexPath) {
    if (style != ui::TableViewCellEditingStyle::deleteStyle || indexPath.row >= messageCount()) return;
    // The model is told before the row is removed, so the count the table then asks for comes from
    // the model after the delete.
    userModel_->messageDelete(static_cast<std::int64_t>(indexPath.row));
    tableView.deleteRows({indexPath});
}

std::string QVMessageController::titleForDeleteConfirmationButton(ui::TableView&, ui::IndexPath) {
    return base::localized("str_delete");
}

void QVMessageController::showEmptyView() {
    QVBaseTableController::showEmptyView();
    if (!emptyView()) return;
    const ui::Rect f = view()->frame();
    // The placeholder starts where the table starts and is shortened by the bars' heights instead
    // of filling the view.
    emptyViewSlot().show(*view(), {{0, tableView()->frame().origin.y}, {f.size.width, f.size.height - kEmptyViewHeightLess}});
}
