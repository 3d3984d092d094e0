#pragma once

#include "platform/base/NotificationCenter.h"
#include "screens/account/QVFundsFlowHeaderViewDelegate.h"
#include "shell/QVBaseTableController.h"
#include "shell/views/QVPickerControllerDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QVFundsFlowHeaderView;
class QVPickerController;
class QVUserModel;

// The user's funds flow, a page at a time, filtered by record type and by
// period through the bar above the list. The list and its paging belong to
// the user model; the screen chooses the filters and asks the pages.
class QVFundsFlowController : public QVBaseTableController,
                              public QVPickerControllerDelegate,
                              public QVFundsFlowHeaderViewDelegate {
public:
    QVFundsFlowController();
    ~QVFundsFlowController() override;

    const std::shared_ptr<QVFundsFlowHeaderView>& tableHeaderView() const { return tableHeaderView_; }
    const std::shared_ptr<QVPickerController>& typePickerController() const { return typePickerController_; }
    const std::shared_ptr<QVPickerController>& timePickerController() const { return timePickerController_; }
    // The codes sent to the server.
    std::int32_t recordTypeIndex() const { return recordTypeIndex_; }
    std::int64_t timeTypeIndex() const { return timeTypeIndex_; }

    // The record types' codes and titles, row by row, and the periods'
    // titles (row i is the period 4 - i).
    static const std::vector<std::int32_t>& typeDict();
    static const std::vector<std::string>& recordArray();
    static const std::vector<std::string>& timeArray();

    void viewDidLoad() override;
    void showEmptyView() override;

    void onRefreshViewControlEventValueChanged();
    void onReloadViewControlEventValueChanged();
    void refreshData(const base::Notification& notification);

    void qv_fundsFlowHeaderViewDidSeletedType(std::int64_t type) override;
    void pickerController(QVPickerController& picker, std::int64_t didSelectAtIndex) override;
    void pickerControllerDidCancel(QVPickerController& picker) override;

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void prepareUI();

    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<QVFundsFlowHeaderView> tableHeaderView_;
    std::int32_t recordTypeIndex_ = 0;
    std::int64_t timeTypeIndex_ = 4;
    std::int64_t buttonType_ = 0;
    std::shared_ptr<QVPickerController> typePickerController_;
    std::shared_ptr<QVPickerController> timePickerController_;
};
