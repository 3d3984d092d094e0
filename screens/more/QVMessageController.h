#pragma once

#include "shell/QVBaseTableController.h"

#include <memory>
#include <optional>

namespace base {
struct Notification;
}
class QVUserModel;

// The user's messages as a paged list with a read mark per row. A tap opens
// the message's text in the web-page screen and tells the server that it
// was read; the row turns read once the server has taken it so. A swipe
// deletes a message; a refused delete brings it back with a notice. Whoever
// opens the screen asks the first page; the screen asks on a pull and for
// further pages.
class QVMessageController : public QVBaseTableController {
public:
    QVMessageController();
    ~QVMessageController() override;

    void viewDidLoad() override;
    void showEmptyView() override;

    void onPullToUpdateList();
    void onMessageList(const base::Notification& notification);
    void onMessageRead(const base::Notification& notification);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool canEditRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            ui::IndexPath indexPath) override;
    std::string titleForDeleteConfirmationButton(ui::TableView& tableView, ui::IndexPath indexPath) override;

    // The row last opened, whose read mark follows the read reply.
    std::optional<ui::IndexPath> readMessageIndex() const { return readMessageIndex_; }

private:
    std::size_t messageCount() const;

    std::shared_ptr<QVUserModel> userModel_;
    std::optional<ui::IndexPath> readMessageIndex_;
};
