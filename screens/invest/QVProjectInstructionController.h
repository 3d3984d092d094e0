#pragma once

#include "core/models/records/LoanDetail.h"
#include "core/models/records/ProductInfo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/WebViewDelegate.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>

class QVInvestModel;
namespace ui {
class TableView;
class WebView;
} // namespace ui

// One instruction text of a loan (1 risk warning, 2 disclaimer, 3 trading
// manual), asked afresh when the screen opens: the text itself when the
// loan has no document for it, the one document shown in place, or the
// list of documents, each opening the file screen.
class QVProjectInstructionController : public QVBaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::WebViewDelegate {
public:
    QVProjectInstructionController();
    ~QVProjectInstructionController() override;

    void setLoanId(std::int32_t loanId) { loanId_ = loanId; }
    void setType(std::int64_t type) { type_ = type; }
    std::int32_t loanId() const { return loanId_; }
    std::int64_t type() const { return type_; }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    void queryProjectInfo();
    void onProjectInfoNotice(const base::Notification& note);
    // Chooses between the text, one document and the document list.
    void updateProjectInstructionContents(const std::shared_ptr<ProductInfo>& product);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didFinishLoad(ui::WebView& webView) override;

private:

    std::int64_t type_ = 0;
    std::int32_t loanId_ = 0;
    std::shared_ptr<QVInvestModel> model_;
    std::shared_ptr<LoanDetail> loanInfo_;
    std::vector<std::shared_ptr<ProductFileInfo>> files_; // the documents shown
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::TableView> tableView_;
};
