#pragma once

#include "shell/QVBaseTableController.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace base {
struct Notification;
}
namespace ui {
class ImageView;
class Label;
class StoryboardSegue;
class TableViewCell;
class View;
} // namespace ui
class QVConfigModel;
class QVUserModel;

// The "more" tab: bank card and password management (logged in only), the
// about text, the help centre, the company notices with a new-notice dot,
// the service hotline, the app's version with an update mark, and logout.
// While it is the selected tab and a user is logged in, a mail item on the
// tab controller's navigation bar shows whether unread messages exist and
// opens the messages.
class QVMoreController : public QVBaseTableController {
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderHeight = 110;
    // How far the table starts higher without the header.
    static constexpr double kLoggedOutTopInset = -36;
    // Segue senders of the notice screen.
    static constexpr const char* kSenderCenter = "MORE_CENTER";
    static constexpr const char* kSenderNotice = "MORE_NOTICE";

    // Rows, named section * 10 + row.
    enum Row {
        rowCard = 0,
        rowPassword = 1,
        rowAbout = 10,
        rowCenter = 11,
        rowNotice = 12,
        rowContact = 20,
        rowVersion = 21,
        rowLogout = 22,
    };
    static ui::IndexPath indexPathOf(Row row) { return {static_cast<std::size_t>(row / 10), static_cast<std::size_t>(row % 10)}; }

    QVMoreController();
    ~QVMoreController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    std::size_t numberOfSections(ui::TableView& tableView) override;
    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

    void refreshData();
    void setTopInset(double top);
    void refreshRightBarButtonItem();
    void refreshMessageStatus(const base::Notification& notification);
    void refreshNoticePoint(const base::Notification& notification);
    void onMessageButtonItemPressed();
    void onModifyInfo(const base::Notification& notification);
    void onUserLogout(const base::Notification& notification);
    void onAboutContext(const base::Notification& notification);

    // What the person sees.
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Label>& phoneNumber() const { return phoneNumber_; }
    const std::shared_ptr<ui::Label>& bindStatus() const { return bindStatus_; }
    const std::shared_ptr<ui::ImageView>& cardArrow() const { return cardArrow_; }
    const std::shared_ptr<ui::Label>& currentVersion() const { return currentVersion_; }
    const std::shared_ptr<ui::Label>& lbVersion() const { return lbVersion_; }
    const std::shared_ptr<ui::View>& noticePoint() const { return noticePoint_; }
    std::shared_ptr<ui::TableViewCell> cellOf(Row row) const;
    // The caption of a row.
    std::shared_ptr<ui::Label> captionOf(Row row) const;

    // The hotline as the dialler takes it: "tel:" and the setting's digits;
    // none when the setting holds no digit.
    static std::optional<std::string> hotlineUrl(const std::string& hotline);

private:
    void prepareUI();
    void makeCells();
    std::shared_ptr<ui::TableViewCell> makeCell(const char* captionKey, bool arrow);
    void openBankCard();
    void showHotline();
    void openStorePage();
    void showLogout();
    void openNotices();
    bool isLogin() const;
    std::shared_ptr<QVUserModel> userModel() const;
    // The tab controller's navigation item, which shows the mail item.
    ui::NavigationItem* tabNavigationItem();

    std::shared_ptr<QVConfigModel> configModel_;
    bool aboutAsked_ = false; // the about text is on its way for a tap
    // Three sections: bank card and passwords; about, help centre and
    // notices; hotline, version and logout.
    std::array<std::array<std::shared_ptr<ui::TableViewCell>, 3>, 3> cells_;
    std::array<std::shared_ptr<ui::Label>, 3 * 10> captions_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Label> phoneNumber_;
    std::shared_ptr<ui::Label> bindStatus_;
    std::shared_ptr<ui::ImageView> cardArrow_;
    std::shared_ptr<ui::Label> currentVersion_;
    std::shared_ptr<ui::Label> lbVersion_;
    std::shared_ptr<ui::View> noticePoint_;
};
