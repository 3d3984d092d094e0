/*
 * Shows one instruction type of a loan. viewDidLoad builds a hidden web view and a hidden list
 * under the root view, listens for the project-info answer and asks the model for it.
 * onProjectInfoNotice keeps only a successful answer for this loan and type, and passes the loan's
 * product to updateProjectInstructionContents, which shows the text, the single document or the
 * list. The list's rows come from files_, and choosing one pushes a file screen. Finished pages in
 * the web view go through QVProjectDocument.
 */
#include "screens/invest/QVProjectInstructionController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/invest/QVInvestModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "screens/invest/QVProjectDocument.h"
#include "screens/invest/QVProjectFileCell.h"
#include "screens/invest/QVProjectFileController.h"
#include "screens/invest/QVProjectInstructionCell.h"
#include "shell/QVAppDelegate.h"

#include <string_view>

namespace {

// A missing key or a value that is not an integer gives no value, which never equals the screen's
// id or type, so such a notice is dropped.
std::optional<std::int64_t> intOf(const base::Dictionary& info, std::string_view key) {
    const auto found = info.find(key);
    if (found == info.end() || !found->second.isInt()) return std::nullopt;
    return found->second.toInt();
}

// The instruction text of the type, or none for another type.
const std::string* textOf(const ProductInfo& product, std::int64_t type) {
    switch (type) {
    case 1: return &product.riskDisclosure;
    case 2: return &product.disclaimer;
    case 3: return &product.tradingManual;
    default: return nullptr;
    }
}

} // namespace

QVProjectInstructionController::QVProjectInstructionController() = default;

QVProjectInstructionController::~QVProjectInstructionController() { QVNotificationHelper::removeObserver(this); }

void QVProjectInstructionController::loadView() {
    std::weak_ptr<QVProjectInstructionController> weak =
        std::static_pointer_cast<QVProjectInstructionController>(sharedSelf());
    // Weak, so the root view does not keep the screen alive; both the web view and the list are
    // resized with the root view.
    setView(QVProjectDocument::rootFilledBy([weak]() -> std::vector<std::shared_ptr<ui::View>> {
        const auto self = weak.lock();
        if (!self) return {};
        return {self->webView_, self->tableView_};
    }));
}

void QVProjectInstructionController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const ui::Color background = StringColor::qv_colorWithHexString("#f8f8f8");
    view()->setBackgroundColor(background);
    // Without an app instance model_ stays null: no query is sent, and any answer clears the
    // screen.
    if (auto app = QVAppDelegate::getInstance()) model_ = app->getInvestModel();
    if (const char* key = QVProjectInstructionCell::titleKey(type_))
        navigationItem().setTitle(base::localized(key));
    else
        QVLog::warning("Unexpected project instruction type: %d", type_);

    auto self = std::static_pointer_cast<QVProjectInstructionController>(sharedSelf());
    webView_ = std::make_shared<ui::WebView>(view()->bounds());
    webView_->setHidden(true);
    webView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self));
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::plain);
    tableView_->setBackgroundColor(background);
    tableView_->setRowHeight(QVProjectFileCell::rowHeight);
    // The rows draw their own top line.
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::none);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setHidden(true);
    view()->addSubview(webView_);
    view()->addSubview(tableView_);

    // The observer is added before the query is sent, so an answer posted while the query runs is
    // not missed.
    QVNotificationHelper::addObserver(self, &QVProjectInstructionController::onProjectInfoNotice,
                                      QVNotificationName::project_info_result);
    queryProjectInfo();
}

void QVProjectInstructionController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

void QVProjectInstructionController::queryProjectInfo() {
    // onProjectInfoNotice matches the answer against these same two values, loan id and type.
    if (model_) model_->queryProjectInfo(loanId_, static_cast<std::int32_t>(type_));
}

void QVProjectInstructionController::onProjectInfoNotice(const base::Notification& note) {
    auto result = std::dynamic_pointer_cast<RequestResult>(note.object);
    // A notice with no result object counts as failure code -1. A failure is logged and changes
    // nothing shown, even when it answers another screen's query.
    const std::int64_t code = result ? result->result : -1;
    if (code != 0) {
        QVLog::error("Query invest detail failed, result: %d", code);
        return;
    }
    // Every screen asking for project info gets this notice, so an answer for another loan or type
    // is dropped here.
    if (intOf(note.userInfo, QVNotificationKey::key_loanid) != loanId_ ||
        intOf(note.userInfo, QVNotificationKey::key_instruction_type) != type_)
        return;
    loanInfo_ = model_ ? model_->getLoanInfo(loanId_) : nullptr;
    // A loan that left the cache meanwhile shows nothing.
    updateProjectInstructionContents(loanInfo_ ? loanInfo_->productInfo : nullptr);
}

// The documents are those of this type's own answer, kept here: the loan's
// list is replaced by the answer of any other type that comes later.
void QVProjectInstructionController::updateProjectInstructionContents(const std::shared_ptr<ProductInfo>& product) {
    // With no product the list is empty, and the text branch below then hides everything.
    files_ = product ? product->productFileArray : std::vector<std::shared_ptr<ProductFileInfo>>{};
    const std::size_t count = files_.size();
    // Zero documents shows the type's text as HTML in the web view; for example, type 2 loads the
    // disclaimer. One document is downloaded into the same web view. Two or more show only the
    // list.
    if (count == 0) {
        tableView_->setHidden(true);
        const std::string* text = product ? textOf(*product, type_) : nullptr;
        if (text) {
            webView_->setHidden(false);
            webView_->loadHtmlString(*text);
        } else {
            webView_->setHidden(true);
        }
        return;
    }
    webView_->setHidden(true);
    if (count >= 2) {
        tableView_->setHidden(false);
        tableView_->reloadData();
        return;
    }
    // The single document's name replaces the type's title. A null entry keeps the type's title
    // but is still passed on to show.
    tableView_->setHidden(true);
    const auto& file = files_.front();
    if (file) navigationItem().setTitle(file->fileName);
    QVProjectDocument::show(file, view(), webView_);
}

std::size_t QVProjectInstructionController::numberOfRows(ui::TableView&, std::size_t) {
    return files_.size();
}

std::shared_ptr<ui::TableViewCell> QVProjectInstructionController::cellForRow(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
    auto cell = QVProjectFileCell::cellWithTableView(tableView);
    // A row past files_ keeps whatever the reused cell showed before.
    if (indexPath.row < files_.size()) cell->updateContent(files_[indexPath.row], indexPath.row);
    return cell;
}

std::optional<double> QVProjectInstructionController::heightForRow(ui::TableView&, ui::IndexPath) {
    // The same height the table was given in viewDidLoad.
    return QVProjectFileCell::rowHeight;
}

void QVProjectInstructionController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    auto nav = navigationController();
    // A stale row, a null document or a screen outside a navigation stack opens nothing.
    if (indexPath.row >= files_.size() || !files_[indexPath.row] || !nav) return;
    auto file = std::make_shared<QVProjectFileController>();
    file->setFileInfo(files_[indexPath.row]);
    nav->pushViewController(file, true);
}

void QVProjectInstructionController::didFinishLoad(ui::WebView& webView) { QVProjectDocument::didFinishLoad(webView); }
