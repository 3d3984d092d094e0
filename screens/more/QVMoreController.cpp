/*
 * Runs the More tab: a grouped table of fixed rows that are built once, with a header showing the
 * masked phone number while someone is logged in. Each row's cell is kept in cells_ under its Row
 * value, split as section times ten plus row, so heightForRow and didSelectRow can turn an index
 * path back into a Row. refreshData reshapes the page for the login state; it runs on each
 * appearance, on account replies and on logout. Notifications drive the notice dot, the message
 * button on the tab bar's item and the about page, and taps open other screens by push or by
 * segue.
 */
#include "screens/more/QVMoreController.h"

#include "screens/more/QVNoticeController.h"
#include "screens/more/QVSegueSender.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVMainController.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVVersionUtils.h"
#include "shell/QVFrontScreen.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVWebViewController.h"
#include "shell/access/QVPasswordManageController.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"

#include "core/foundation/QVCheckInfoUtils.h"
#include "core/foundation/QVDeviceUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/view/QVToast.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/config/QVConfigModel.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/AppSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Utf8.h"

#include <cctype>

namespace {

constexpr double kMoreInset = 15;
constexpr double kTabBarHeight = 49;
constexpr double kNavigationBarHeight = 44;
constexpr double kDotSize = 8;
// A bank card counts as bound above this state.
constexpr std::uint32_t kCardUnboundAtMost = 16;

// Decides both the card row's text and whether a tap on the card row opens the binding page.
bool isCardBound(const AccountInfo& account) { return static_cast<std::uint32_t>(account.bindStatus) > kCardUnboundAtMost; }

// The fourth to the seventh character replaced by "****"; a text shorter
// than seven characters unchanged.
std::string maskPhoneNumber(const std::string& text) {
    // Counting is by code point, so multi-byte text is masked by characters, not bytes:
    // "abcdefghij" becomes "abc****hij" and "abcdefg" becomes "abc****".
    const auto chars = ui::Utf8::codePoints(text);
    if (chars.size() < 7) return text;
    std::string masked;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == 3) masked += "****";
        if (i < 3 || i >= 7) masked += chars[i];
    }
    return masked;
}

// Every text on the page is made here, with a system font of that size and a colour from a hex
// string.
std::shared_ptr<ui::Label> makeLabel(double size, const char* color) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(size));
    label->setTextColor(StringColor::qv_colorWithHexString(color));
    return label;
}

} // namespace

QVMoreController::QVMoreController() : QVBaseTableController(ui::TableView::Style::grouped) {}

QVMoreController::~QVMoreController() { QVNotificationHelper::removeObserver(this); }

// The user model is looked up on every call instead of being kept, so the page follows whatever
// model the app delegate holds at the time. It is null without an app delegate.
std::shared_ptr<QVUserModel> QVMoreController::userModel() const {
    auto app = QVAppDelegate::getInstance();
    return app ? app->getUserModel() : nullptr;
}

bool QVMoreController::isLogin() const {
    auto user = userModel();
    return user && user->isLogin();
}

void QVMoreController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    auto self = std::static_pointer_cast<QVMoreController>(sharedSelf());
    // All these observers are removed together in the destructor, by the screen's pointer.
    QVNotificationHelper::addObserver(self, &QVMoreController::onModifyInfo, QVNotificationName::user_account);
    QVNotificationHelper::addObserver(self, &QVMoreController::onUserLogout, QVNotificationName::user_logout);
    QVNotificationHelper::addObserver(self, &QVMoreController::onAboutContext, QVNotificationName::more_about);
    QVNotificationHelper::addObserver(self, &QVMoreController::refreshMessageStatus, QVNotificationName::message_count);
    QVNotificationHelper::addObserver(self, &QVMoreController::refreshNoticePoint, QVNotificationName::new_noticeid);
    // configModel_ is taken once, before prepareUI. While it is null, the notice dot, the about
    // page, the version badge and the store link stay inactive.
    if (auto app = QVAppDelegate::getInstance()) configModel_ = app->getConfigModel();
    prepareUI();
}

void QVMoreController::prepareUI() {
    setTitle(base::localized("str_titel_more"));
    // The table ends at the tab bar, so the last row is never under it.
    setEdgesForExtendedLayout(edgesForExtendedLayout() & ~static_cast<unsigned>(ui::rectEdgeBottom));
    // makeCells creates the labels used on the next lines; they are null until it has run.
    makeCells();
    currentVersion_->setText(QVDeviceUtils::appVersion());
    noticePoint_->setHidden(true);
    lbVersion_->layer().setCornerRadius(10);
    lbVersion_->layer().setMasksToBounds(true);
    lbVersion_->setHidden(true);
}

std::shared_ptr<ui::TableViewCell> QVMoreController::makeCell(const char* captionKey, bool arrow) {
    // Each row gets its own identifier from its caption key. The screen holds these cells itself;
    // they are not taken from the table's pool.
    auto cell = std::make_shared<ui::TableViewCell>(std::string("more_") + captionKey);
    cell->setFrame({0, 0, view()->bounds().size.width, kRowHeight});
    auto caption = makeLabel(16, "#333333");
    caption->setText(base::localized(captionKey));
    caption->setFrame({kMoreInset, 0, 200, kRowHeight});
    // The caption is added first, and makeCells relies on it being the content view's first
    // subview.
    cell->contentView()->addSubview(caption);
    if (arrow) {
        auto image = std::make_shared<ui::ImageView>(ui::Image::named("right_arrow"));
        // The arrow is 8 by 14, right-aligned at the inset and centred in the row.
        image->setFrame({cell->bounds().size.width - kMoreInset - 8, (kRowHeight - 14) / 2, 8, 14});
        cell->contentView()->addSubview(image);
    }
    return cell;
}

void QVMoreController::makeCells() {
    struct RowSpec {
        Row row;
        const char* captionKey;
        bool arrow;
    };
    // A Row value of ten or more puts its cell in a later section: value / 10 is the section and
    // value % 10 the row within it.
    static constexpr RowSpec kRows[] = {
        {rowCard, "str_more_card", false},          {rowPassword, "str_more_password", true},
        {rowAbout, "str_more_about_us", true},      {rowCenter, "str_more_help_center", true},
        {rowNotice, "str_more_notice", true},       {rowContact, "str_more_contact", true},
        {rowVersion, "str_more_version", false},    {rowLogout, "str_logout", false},
    };
    const double width = view()->bounds().size.width;
    for (const auto& entry : kRows) {
        auto cell = makeCell(entry.captionKey, entry.arrow);
        // The captions are kept by Row so the logout caption can be restyled below.
        captions_[entry.row] = std::static_pointer_cast<ui::Label>(cell->contentView()->subviews().front());
        cells_[entry.row / 10][entry.row % 10] = cell;
    }
    // The logout row is a button across the row.
    auto logoutCaption = captions_[rowLogout];
    // Widened from makeCell's 200 to the full row width and centred.
    logoutCaption->setFrame({0, 0, width, kRowHeight});
    logoutCaption->setTextAlignment(ui::TextAlignment::center);
    logoutCaption->setTextColor(StringColor::qv_colorWithHexString("#F05A4A"));

    // The extra views go into the card, notice and version cells, looked up in sections 0, 1 and
    // 2.
    auto& card = *cells_[0][rowCard];
    cardArrow_ = std::make_shared<ui::ImageView>(ui::Image::named("right_arrow"));
    cardArrow_->setFrame({width - kMoreInset - 8, (kRowHeight - 14) / 2, 8, 14});
    card.contentView()->addSubview(cardArrow_);
    bindStatus_ = makeLabel(14, "#999999");
    bindStatus_->setTextAlignment(ui::TextAlignment::right);
    // The status label ends 8 before the arrow's left edge. When the card is bound, the arrow
    // hides and refreshData shifts this label 20 to the right.
    bindStatus_->setFrame({width - kMoreInset - 8 - 8 - 120, 0, 120, kRowHeight});
    card.contentView()->addSubview(bindStatus_);

    auto& notice = *cells_[1][rowNotice % 10];
    // The notice dot and the new-version badge both sit 70 past the inset, to the right of the
    // caption.
    noticePoint_ = std::make_shared<ui::View>(ui::Rect{kMoreInset + 70, kRowHeight / 2 - 10, kDotSize, kDotSize});
    noticePoint_->setBackgroundColor(StringColor::qv_colorWithHexString("#F05A4A"));
    noticePoint_->layer().setCornerRadius(kDotSize / 2);
    notice.contentView()->addSubview(noticePoint_);

    auto& version = *cells_[2][rowVersion % 10];
    currentVersion_ = makeLabel(14, "#999999");
    currentVersion_->setTextAlignment(ui::TextAlignment::right);
    currentVersion_->setFrame({width - kMoreInset - 120, 0, 120, kRowHeight});
    version.contentView()->addSubview(currentVersion_);
    lbVersion_ = makeLabel(12, "#FFFFFF");
    lbVersion_->setText(base::localized("str_more_version_new"));
    lbVersion_->setTextAlignment(ui::TextAlignment::center);
    lbVersion_->setBackgroundColor(StringColor::qv_colorWithHexString("#F05A4A"));
    lbVersion_->setFrame({kMoreInset + 70, (kRowHeight - 20) / 2, 40, 20});
    version.contentView()->addSubview(lbVersion_);

    // The header view is made once; it is set as the table header only while someone is logged in.
    headerView_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    headerView_->setBackgroundColor(StringColor::qv_colorWithHexString("#F05A4A"));
    phoneNumber_ = makeLabel(18, "#FFFFFF");
    phoneNumber_->setTextAlignment(ui::TextAlignment::center);
    phoneNumber_->setFrame({0, (kHeaderHeight - 24) / 2, width, 24});
    headerView_->addSubview(phoneNumber_);
}

// Splits the Row value into section and row, the same way makeCells stored it.
std::shared_ptr<ui::TableViewCell> QVMoreController::cellOf(Row row) const { return cells_[row / 10][row % 10]; }

std::shared_ptr<ui::Label> QVMoreController::captionOf(Row row) const { return captions_[row]; }

void QVMoreController::viewWillAppear(bool animated) {
    QVBaseTableController::viewWillAppear(animated);
    // The new-version badge is worked out again on every appearance from the config model's update
    // data.
    lbVersion_->setHidden(!(configModel_ && QVVersionUtils::isShouldUpdate(configModel_->versionUpdate())));
    if (auto nav = navigationController()) {
        // The table is fitted between the navigation bar and the tab bar: a navigation view 667
        // high gives a table 574 high.
        const ui::Rect frame{0, 0, view()->frame().size.width,
                             nav->view()->frame().size.height - kTabBarHeight - kNavigationBarHeight};
        if (tableView()->frame() != frame) tableView()->setFrame(frame);
    }
    if (configModel_) configModel_->queryNewNoticeId();
    refreshData();
}

void QVMoreController::viewDidAppear(bool animated) {
    QVBaseTableController::viewDidAppear(animated);
    // This only asks for the unread count. The button itself is set in refreshMessageStatus when
    // the message_count notification arrives.
    refreshRightBarButtonItem();
}

void QVMoreController::viewWillDisappear(bool animated) {
    QVBaseTableController::viewWillDisappear(animated);
    // The button sits on the tab bar controller's navigation item rather than on this screen's, so
    // it is taken off when this screen goes away.
    if (auto item = tabNavigationItem()) item->setRightBarButtonItem(nullptr);
}

ui::NavigationItem* QVMoreController::tabNavigationItem() {
    auto tabs = tabBarController();
    return tabs ? &tabs->navigationItem() : nullptr;
}

void QVMoreController::refreshRightBarButtonItem() {
    // While logged out, nothing is asked, so no button is put up.
    if (auto user = userModel(); user && user->isLogin()) user->queryUnreadMessageCount();
}

void QVMoreController::refreshMessageStatus(const base::Notification&) {
    auto app = QVAppDelegate::getInstance();
    auto tabs = app ? app->getMainController() : nullptr;
    auto user = userModel();
    // A count that comes back after a logout puts no item on the logged-out page.
    if (!tabs || !user || !user->isLogin() || tabs->selectedIndex() != QVMainController::kMoreTab) return;
    // Any unread message shows the massage_nor image and none shows mail_2. The image is drawn in
    // its original rendering mode.
    auto image = ui::Image::named(user->unreadMessageCount() != 0 ? "massage_nor" : "mail_2");
    if (image) image = image->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal);
    auto self = std::static_pointer_cast<QVMoreController>(sharedSelf());
    // The button targets this screen's shared pointer; a press runs the message segue.
    tabs->navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTarget(image, self, &QVMoreController::onMessageButtonItemPressed));
}

void QVMoreController::onMessageButtonItemPressed() { performSegue("message"); }

void QVMoreController::refreshNoticePoint(const base::Notification&) {
    if (!configModel_) return;
    // The dot shows only when the config model knows a notice id newer than the one saved the last
    // time notices were opened. An equal id hides it.
    noticePoint_->setHidden(!(configModel_->newNoticeId() > QVSettings::getNoticeId()));
}

void QVMoreController::onModifyInfo(const base::Notification&) { refreshData(); }

void QVMoreController::onUserLogout(const base::Notification&) {
    // Nothing of the user stays for the next, who would see it until his
    // own account reply came.
    bindStatus_->setText("");
    // refreshData's logged-out branch leaves the card label, the arrow and the phone number as
    // they are, so they are reset here.
    bindStatus_->setTransform(ui::AffineTransform::identity());
    cardArrow_->setHidden(false);
    phoneNumber_->setText("");
    refreshData();
    // The unread count is asked only if the model still reports a login; refreshData has already
    // cleared the tab's right item when it does not.
    refreshRightBarButtonItem();
}

void QVMoreController::onAboutContext(const base::Notification&) {
    // One page per tap, and only over this screen: a reply that comes after
    // the person has moved on opens nothing.
    if (!aboutAsked_) return;
    // The flag is cleared before any other check, so a later tap on About can ask again even when
    // this reply opened nothing.
    aboutAsked_ = false;
    if (!QVFrontScreen::isInFront(*this)) return;
    auto web = QVWebViewController::load();
    if (!web) return;
    // Without about data, the page opens with the default title and empty content.
    auto about = configModel_ ? configModel_->aboutUs() : nullptr;
    if (about) {
        web->setTitle(about->title);
        web->setHtmlContent(about->content);
    } else {
        web->setTitle(base::localized("str_more_about_us"));
        web->setHtmlContent(std::string());
    }
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

void QVMoreController::refreshData() {
    auto table = tableView();
    auto user = userModel();
    if (user && user->isLogin()) {
        // The header takes the view's current width each time it is set.
        headerView_->setFrame({0, 0, view()->frame().size.width, kHeaderHeight});
        table->setTableHeaderView(headerView_);
        setTopInset(0);
        // Account info comes first. Without it, the stored user name is shown, masked only if it
        // passes the phone number check and shown as it is otherwise.
        if (auto account = user->userAccountInfo()) {
            if (isCardBound(*account)) {
                cardArrow_->setHidden(true);
                // With the arrow hidden, the status label moves 20 to the right, into part of the
                // space the arrow took.
                bindStatus_->setTransform(ui::AffineTransform::translation(20, 0));
                bindStatus_->setText(base::localized("str_bind_card_succeed"));
            } else {
                bindStatus_->setText(base::localized("str_bind_card_failed"));
                cardArrow_->setHidden(false);
                bindStatus_->setTransform(ui::AffineTransform::identity());
            }
            phoneNumber_->setText(maskPhoneNumber(account->phoneNumber));
        } else if (auto name = user->getUserNameWithNoAccountInfo()) {
            phoneNumber_->setText(QVCheckInfoUtils::phoneNumCheckout(*name) ? maskPhoneNumber(*name) : *name);
        } else {
            QVLog::error("temp phonenumber is nil in usermodel at more module");
        }
    } else {
        if (auto item = tabNavigationItem()) item->setRightBarButtonItem(nullptr);
        table->setTableHeaderView(nullptr);
        // While logged out, the page has no header and starts lower by kLoggedOutTopInset.
        setTopInset(kLoggedOutTopInset);
    }
    // The reload is needed every time because heightForRow depends on the login state.
    table->reloadData();
}

// A new top inset (the login state changed) shows the page from its top:
// the header, or the first row below the inset.
void QVMoreController::setTopInset(double top) {
    auto table = tableView();
    // An unchanged inset leaves the scroll position alone, so the page keeps where the person had
    // scrolled.
    if (table->contentInset().top == top) return;
    table->setContentInset({top, 0, 0, 0});
    // The offset is minus the inset, so the content's top sits just below it.
    table->setContentOffset({0, -top});
}

std::size_t QVMoreController::numberOfSections(ui::TableView&) { return cells_.size(); }

std::size_t QVMoreController::numberOfRows(ui::TableView&, std::size_t section) {
    std::size_t rows = 0;
    // Only slots that hold a cell are counted, so a section's rows are the ones makeCells filled.
    for (const auto& cell : cells_[section])
        if (cell) ++rows;
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVMoreController::cellForRow(ui::TableView&, ui::IndexPath indexPath) {
    return cells_[indexPath.section][indexPath.row];
}

std::optional<double> QVMoreController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    const auto row = static_cast<Row>(indexPath.section * 10 + indexPath.row);
    // While logged out, the card, password and logout rows stay in the table but shrink to zero
    // height, so index paths are the same in both states.
    if (!isLogin() && (row == rowCard || row == rowPassword || row == rowLogout)) return 0.0;
    return kRowHeight;
}

void QVMoreController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    QVBaseTableController::didSelectRow(tableView, indexPath);
    // The index path is turned back into a Row value by the same section-times-ten-plus-row rule.
    switch (static_cast<Row>(indexPath.section * 10 + indexPath.row)) {
    case rowCard:
        openBankCard();
        break;
    case rowPassword:
        BRQStatistics::sendEvent(QVStatsActions::MorePasswordManage);
        if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QVPasswordManageController>(), true);
        break;
    case rowAbout:
        BRQStatistics::sendEvent(QVStatsActions::MoreAbout);
        // A tap while an about request is pending asks nothing more; the page opens from
        // onAboutContext.
        if (configModel_ && !aboutAsked_) {
            aboutAsked_ = true;
            configModel_->queryAboutContext();
        }
        break;
    case rowCenter:
        BRQStatistics::sendEvent(QVStatsActions::MoreHelpCentre);
        // The sender text tells prepareForSegue which list to set up.
        performSegue("notice", QVSegueSender::make(kSenderCenter));
        break;
    case rowNotice:
        BRQStatistics::sendEvent(QVStatsActions::MoreNotices);
        openNotices();
        break;
    case rowContact:
        BRQStatistics::sendEvent(QVStatsActions::MoreHotline);
        showHotline();
        break;
    case rowVersion:
        openStorePage();
        break;
    case rowLogout:
        BRQStatistics::sendEvent(QVStatsActions::MoreLogout);
        showLogout();
        break;
    }
}

void QVMoreController::openBankCard() {
    auto user = userModel();
    auto account = user ? user->userAccountInfo() : nullptr;
    if (!account) return;
    auto nav = navigationController();
    // An account that is not yet authenticated is asked to authenticate first. Only the choice at
    // index 1 pushes the authentication screen, and no card page opens either way.
    if (account->authenticateStatus == 0) {
        // The alert's closure holds the navigation controller weakly, so the alert does not keep
        // it alive.
        std::weak_ptr<ui::NavigationController> weakNav = nav;
        QVAlert::showWithTitle(
            std::nullopt, base::localized("hint_alert_user_authenticate"),
            [weakNav](QVAlertView&, std::int64_t index) {
                auto nav = weakNav.lock();
                if (index != 1 || !nav) return;
                if (auto screen = QVStoryboardLoader::loadViewController(QVStoryboardLoader::authentication))
                    nav->pushViewController(screen, true);
            },
            base::localized("str_cancel"), {base::localized("str_confirm")});
        return;
    }
    // A bound card, or the lack of a navigation controller, opens nothing.
    if (isCardBound(*account) || !nav) return;
    auto web = QVWebViewController::load();
    if (!web) return;
    web->setTitle(base::localized("str_title_bind_card"));
    // Without a session there is no page to open; the web screen then shows
    // its empty text.
    web->setUrl(user->queryBindCardWebSite().value_or(std::string()));
    nav->pushViewController(web, true);
}

// Keeps only the digits: "400-123 456" gives "tel:400123456", and text with no digit gives
// nothing.
std::optional<std::string> QVMoreController::hotlineUrl(const std::string& hotline) {
    std::string digits;
    for (const char c : hotline)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty()) return std::nullopt;
    return "tel:" + digits;
}

void QVMoreController::showHotline() {
    // The number comes from the app settings under /hotline and is shown as written, as the
    // alert's title.
    const std::string hotline = base::AppSettings::shared().text("/hotline");
    const auto url = hotlineUrl(hotline);
    if (!url) {
        QVLog::error("the service hotline setting holds no number");
        return;
    }
    QVAlert::showWithTitle(
        hotline, std::nullopt,
        [url, hotline](QVAlertView&, std::int64_t index) {
            // Without a dialler (a desktop) the person is told to dial the
            // number themselves.
            if (index != 1 || ui::Application::shared().openURL(*url)) return;
            QVToast::show(QVLocalizedFormat::localized("fmt_call_unavailable", hotline.c_str()));
        },
        base::localized("str_cancel"), {base::localized("str_call")});
}

void QVMoreController::openStorePage() {
    // The version row acts only when the config model says an update is due, which is also when
    // its badge shows.
    if (!configModel_ || !QVVersionUtils::isShouldUpdate(configModel_->versionUpdate())) return;
    QVVersionUtils::openStorePage();
}

void QVMoreController::showLogout() {
    QVAlert::showWithTitle(
        base::localized("str_logout_title"), base::localized("str_logout_message"),
        [](QVAlertView&, std::int64_t index) {
            if (index != 1) return;
            auto app = QVAppDelegate::getInstance();
            if (auto user = app ? app->getUserModel() : nullptr) user->logoutStayingOnPage();
        },
        base::localized("str_cancel"), {base::localized("str_confirm")});
}

void QVMoreController::openNotices() {
    // The segue runs first. Saving the newest id keeps the dot off until a newer notice id
    // arrives.
    performSegue("notice", QVSegueSender::make(kSenderNotice));
    if (!configModel_) return;
    noticePoint_->setHidden(true);
    QVSettings::saveNoticeId(configModel_->newNoticeId());
}

void QVMoreController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) {
    const auto& destination = segue.destinationViewController();
    const std::string text = QVSegueSender::textOf(sender);
    // The help centre and the notices share one destination screen. Only the sender text tells
    // them apart, and it picks the matching title, type and query.
    if (text == kSenderCenter || text == kSenderNotice) {
        const bool center = text == kSenderCenter;
        destination->setTitle(base::localized(center ? "str_more_help_center" : "str_more_notice"));
        if (auto notices = std::dynamic_pointer_cast<QVNoticeController>(destination))
            notices->setNoticeType(center ? QVConfigModel::kTypeHelpCenter : QVConfigModel::kTypeNotice);
        if (configModel_) {
            if (center) configModel_->queryHelpCenter(false);
            else configModel_->queryNotice(false);
        }
    } else if (segue.identifier() == "message") {
        destination->setTitle(base::localized("str_title_message_center"));
        // The message screen does not ask for its first page itself, so it is asked here.
        if (auto user = userModel()) user->queryMessageList(false);
    }
}
