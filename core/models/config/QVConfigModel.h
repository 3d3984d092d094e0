#pragma once

#include "core/models/paging/PagedList.h"
#include "core/models/records/NoticeInfo.h"
#include "core/models/records/UpdateInfo.h"
#include "core/protocol/IQVConfigModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BRQService;

// The content that is the same for every user: the company notices and the
// help-centre entries (two paged lists of one server command), the "about"
// text, the last version check and the id of the newest notice. Made once at
// start-up on the service facade and kept for the life of the process; a
// logout leaves it alone. Every reply is announced with a notification whose
// object is the reply's result (`new_noticeid` carries none).
//
// Main queue only.
class QVConfigModel final : public IQVConfigModel, public std::enable_shared_from_this<QVConfigModel> {
public:
    using Notices = std::vector<std::shared_ptr<NoticeInfo>>;

    // The kinds of notice query, sent as the query's type.
    static constexpr std::int32_t kTypeNotice = 0;
    static constexpr std::int32_t kTypeHelpCenter = 1;
    static constexpr std::int32_t kTypeAbout = 2;
    static constexpr std::int32_t kPageSize = 12;

    // Keeps the facade and registers with it.
    static std::shared_ptr<QVConfigModel> create(std::shared_ptr<BRQService> service);
    ~QVConfigModel() override;

    QVConfigModel(const QVConfigModel&) = delete;
    QVConfigModel& operator=(const QVConfigModel&) = delete;

    // Company notices and help-centre entries, 12 a page: `more` false asks
    // the first page; `more` true asks the next one, and sends nothing while
    // the list has no more or one of its page requests waits for its reply.
    void queryNotice(bool more);
    void queryHelpCenter(bool more);
    // The about text: one entry of type 2.
    void queryAboutContext();
    void queryNewNoticeId();
    void checkVersion();

    // None until the first successful reply of the list.
    std::optional<Notices> noticeList() const;
    std::optional<Notices> centerList() const;
    std::int64_t totalNoticeCount() const { return notices_.total(); }
    std::int64_t totalCenterCount() const { return center_.total(); }
    // Fewer entries held than the total, or the last page was full.
    bool hasMoreNoticeList() const { return notices_.hasMore(); }
    bool hasMoreCenterList() const { return center_.hasMore(); }
    // The kind of the last notice query sent (0 notices, 1 help centre, 2 about).
    std::int64_t noticeType() const { return noticeType_; }
    // The about text (its content is HTML); null when the last reply had none.
    std::shared_ptr<NoticeInfo> aboutUs() const { return aboutUs_; }
    // The last successful version check.
    std::shared_ptr<UpdateInfo> versionUpdate() const { return versionUpdate_; }
    // The id of the newest notice of the last successful reply; 0 before.
    std::int32_t newNoticeId() const { return newNoticeId_; }

    // A reply is filed under the list of the type it was asked with.
    void onQueryNoticeList(const Result& result, std::int32_t totalCount, const Notices& list,
                           std::int64_t requestType, std::int32_t type) override;
    void onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) override;
    void onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) override;

private:
    explicit QVConfigModel(std::shared_ptr<BRQService> service);

    void queryPage(PagedList<NoticeInfo>& list, std::int32_t type, bool more);
    static std::int64_t noticeIdOf(const NoticeInfo& notice);

    std::shared_ptr<BRQService> service_;
    std::int64_t noticeType_ = kTypeNotice;
    PagedList<NoticeInfo> notices_{kPageSize, noticeIdOf};
    PagedList<NoticeInfo> center_{kPageSize, noticeIdOf};
    std::shared_ptr<NoticeInfo> aboutUs_;
    std::shared_ptr<UpdateInfo> versionUpdate_;
    std::int32_t newNoticeId_ = 0;
};
