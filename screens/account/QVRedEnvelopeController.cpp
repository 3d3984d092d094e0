/*
 * Lists the user's red envelopes under two tabs, current (20) and history (50). The tab's status
 * is sent to the user model and handed to each cell. Tab buttons carry the status as their tag, so
 * a press picks the tab, slides the red bar and asks for the first page. The model posts
 * my_redenvelope_list when a page lands, and refreshData reloads. The next page is asked for by
 * the extra row that numberOfRows adds while the model has more. A rules button opens a dialog
 * built once in makeViews.
 */
#include "screens/account/QVRedEnvelopeController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/QVColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/account/QVRedEnvelopeCell.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLayoutView.h"
#include "shell/views/QVRulesAlertView.h"

namespace {

// The bars above and below a screen's list, less than its full height.
constexpr double kEmptyViewInset = 44 + 50 + 64;
// Seconds the tab bar takes to slide.
constexpr double kBarDuration = 0.2;

} // namespace

void QVRedEnvelopeController::loadView() {
    auto root = std::make_shared<QVLayoutView>(ui::Rect{{0, 0}, ui::Screen::main().bounds().size});
    std::weak_ptr<QVRedEnvelopeController> weak = std::static_pointer_cast<QVRedEnvelopeController>(sharedSelf());
    // Resizes the table and the rules button on each layout. It does nothing before makeViews has
    // made the table.
    root->setOnLayout([weak](ui::Size size) {
        auto self = weak.lock();
        if (!self || !self->table_) return;
        self->table_->setFrame({{0, tabsHeight}, {size.width, size.height - tabsHeight}});
        // Keeps the rules button 10 points from the right and bottom edges.
        self->useRules_->setFrame({{size.width - 90, size.height - 44}, {80, 34}});
    });
    setView(root);
}

QVRedEnvelopeController::QVRedEnvelopeController() = default;

// Removes the observer added in viewDidLoad.
QVRedEnvelopeController::~QVRedEnvelopeController() { QVNotificationHelper::removeObserver(this); }

void QVRedEnvelopeController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    auto self = std::static_pointer_cast<QVRedEnvelopeController>(sharedSelf());
    // Registered before the first query in prepareUI, so the first page's notification isn't
    // missed.
    QVNotificationHelper::addObserver(self, &QVRedEnvelopeController::refreshData,
                                      QVNotificationName::my_redenvelope_list);
    makeViews();
    prepareUI();
}

void QVRedEnvelopeController::makeViews() {
    auto v = view();
    const double width = v->bounds().size.width;
    v->setBackgroundColor(QVColorFromHex(0xf8f8f8));
    auto self = std::static_pointer_cast<QVRedEnvelopeController>(sharedSelf());
    std::weak_ptr<QVRedEnvelopeController> weak = self;

    headerView_ = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, tabsHeight}});
    headerView_->setBackgroundColor(ui::Color::whiteColor());
    const struct {
        std::shared_ptr<ui::Button>* button;
        std::int64_t tag;
        const char* key;
    } tabs[] = {{&currentButton_, 20, "str_envelope_current"}, {&historyButton_, 50, "str_envelope_history"}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Each tab takes half the width and stops 2 points short of the strip, leaving room for
        // the bar.
        auto button = std::make_shared<ui::Button>(ui::Rect{{width / 2 * static_cast<double>(i), 0}, {width / 2, tabsHeight - 2}});
        button->setTag(tabs[i].tag);
        button->setTitle(base::localized(tabs[i].key), ui::controlStateNormal);
        button->setTitleColor(QVColorFromHex(0x555555), ui::controlStateNormal);
        button->setTitleColor(QVColorFromRGB(252, 100, 106), ui::controlStateSelected);
        button->addAction(ui::controlEventTouchUpInside, [weak](ui::Control& sender) {
            if (auto me = weak.lock()) me->onNowButtonPressed(sender);
        });
        headerView_->addSubview(button);
        *tabs[i].button = button;
    }
    currentButton_->setSelected(true);
    // The red bar under the selected tab. It is as wide as one tab, which is also the x it slides
    // to for history.
    currentView_ = std::make_shared<ui::View>(ui::Rect{{0, tabsHeight - 2}, {width / 2, 2}});
    currentView_->setBackgroundColor(QVColorFromRGB(252, 100, 106));
    headerView_->addSubview(currentView_);
    v->addSubview(headerView_);

    table_ = std::make_shared<ui::TableView>(
        ui::Rect{{0, tabsHeight}, {width, v->bounds().size.height - tabsHeight}});
    table_->setBackgroundColor(QVColorFromHex(0xf8f8f8));
    // The factory lets dequeueReusableCell hand back a new cell when none is free.
    table_->registerCell(QVRedEnvelopeCell::reuseIdentifier, [] { return std::make_shared<QVRedEnvelopeCell>(); });
    v->addSubview(table_);

    useRules_ = std::make_shared<ui::Button>(ui::Rect{{width - 90, v->bounds().size.height - 44}, {80, 34}});
    useRules_->setTitle(base::localized("str_envelope_rules"), ui::controlStateNormal);
    useRules_->setTitleColor(QVColorFromHex(0x333092), ui::controlStateNormal);
    useRules_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->showUseRules();
    });
    v->addSubview(useRules_);

    // Built once here and framed to 280 by 240 each time the rules dialog opens.
    contentView_ = std::make_shared<ui::View>();
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    auto rules = std::make_shared<ui::Label>(ui::Rect{{15, 15}, {250, 210}});
    rules->setNumberOfLines(0);
    rules->setFont(ui::Font::system(13));
    rules->setTextColor(QVColorFromHex(0x555555));
    rules->setText(base::localized("str_envelope_rules_text"));
    contentView_->addSubview(rules);
}

void QVRedEnvelopeController::prepareUI() {
    setTitle(base::localized("str_account_envelope"));
    navigationItem().setTitle(base::localized("str_account_envelope"));
    auto self = std::static_pointer_cast<QVRedEnvelopeController>(sharedSelf());
    table_->setDataSource(self);
    table_->setDelegate(self);
    // Current is the tab shown first, matching the selected button.
    buttonIndex_ = QVRedEnvelopeCell::currentStatus;
    std::weak_ptr<QVRedEnvelopeController> weak = self;
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto me = weak.lock()) me->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    table_->setRefreshHeader(header);
    if (userModel_) userModel_->queryMyRedEnvelopeList(false, QVRedEnvelopeCell::currentStatus);
}

void QVRedEnvelopeController::onPullToUpdateList() {
    if (userModel_) userModel_->queryMyRedEnvelopeList(false, buttonIndex_);
}

void QVRedEnvelopeController::onNowButtonPressed(ui::Control& button) {
    // A press on the tab already shown does nothing and sends no query.
    if (button.tag() == buttonIndex_) return;
    double target = 0;
    if (button.tag() == QVRedEnvelopeCell::historyStatus) {
        useRules_->setHidden(true);
        currentButton_->setSelected(false);
        historyButton_->setSelected(true);
        target = currentView_->frame().size.width;
        buttonIndex_ = QVRedEnvelopeCell::historyStatus;
    } else if (button.tag() == QVRedEnvelopeCell::currentStatus) {
        useRules_->setHidden(false);
        currentButton_->setSelected(true);
        historyButton_->setSelected(false);
        buttonIndex_ = QVRedEnvelopeCell::currentStatus;
    } else {
        // An unknown tag keeps the tab, slides the bar to 0 and still re-queries.
        QVLog::error("pressed unexpected button");
    }
    auto bar = currentView_;
    ui::View::animate(kBarDuration, [bar, target] {
        ui::Rect frame = bar->frame();
        frame.origin.x = target;
        bar->setFrame(frame);
    });
    // false asks for the first page of the new tab; the list is replaced when it lands.
    if (userModel_) userModel_->queryMyRedEnvelopeList(false, buttonIndex_);
}

void QVRedEnvelopeController::showUseRules() {
    contentView_->setFrame({{0, 0}, {280, 240}});
    auto dialog = QVRulesAlertView::create();
    dialog->setContainerView(contentView_);
    dialog->setButtonTitles({base::localized("str_confirm")});
    dialog->show();
}

void QVRedEnvelopeController::refreshData(const base::Notification&) {
    if (auto header = table_->refreshHeader()) header->endRefreshing();
    // Also after a failure: a failed change of tab empties the list.
    table_->reloadData();
}

std::size_t QVRedEnvelopeController::numberOfRows(ui::TableView&, std::size_t) {
    std::size_t rows = 0;
    // One more row than there are records while the model has another page; that row stands for
    // the next page.
    if (userModel_) rows = userModel_->redEnvelopeList().size() + (userModel_->hasMoreRedEnvelope() ? 1 : 0);
    if (rows < 1) showEmptyView();
    else hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVRedEnvelopeController::cellForRow(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QVRedEnvelopeCell>(
        tableView.dequeueReusableCell(QVRedEnvelopeCell::reuseIdentifier));
    // A fresh cell when the table has none to reuse.
    if (!cell) cell = std::make_shared<QVRedEnvelopeCell>();
    if (userModel_ && indexPath.row < userModel_->redEnvelopeList().size()) {
        cell->setRedEnvelope(userModel_->redEnvelopeList()[indexPath.row], buttonIndex_);
    } else {
        // The row that stands for the next page: empty while it is asked.
        cell->setRedEnvelope(nullptr, buttonIndex_);
        // Each time the trailing row is shown, it asks for the next page with the tab's status.
        if (userModel_) userModel_->queryMyRedEnvelopeList(true, buttonIndex_);
    }
    return cell;
}

std::optional<double> QVRedEnvelopeController::heightForRow(ui::TableView&, ui::IndexPath) { return rowHeight; }

void QVRedEnvelopeController::showEmptyView() {
    QVBaseViewController::showEmptyView();
    // The base class may have made no empty view, and then there is nothing to place.
    if (!emptyView()) return;
    const ui::Rect f = view()->frame();
    // Starts 35 points into the table and is the view's height less 158, so a 667-point frame
    // gives 509.
    emptyViewSlot().show(*table_, {{0, table_->frame().origin.y + 35}, {f.size.width, f.size.height - kEmptyViewInset}});
}
