/*
 * Sends the configuration queries through the service facade and files the replies it hands back.
 * Notices and help-centre entries come from one server command, told apart by type, and each is
 * kept in its own paged list keyed by notice id. The about text, the newest notice id and the
 * update info are single values, replaced only on success.
 */
#include "core/models/config/QVConfigModel.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/RequestResultCode.h"

namespace {

// Empty until the list has received a reply, so an unloaded list differs from an empty one.
std::optional<QVConfigModel::Notices> listOf(const PagedList<NoticeInfo>& list) {
    if (!list.received()) return std::nullopt;
    return list.records();
}

} // namespace

// Registers only once a shared_ptr owns the model, since setConfigModel is handed that pointer.
std::shared_ptr<QVConfigModel> QVConfigModel::create(std::shared_ptr<BRQService> service) {
    std::shared_ptr<QVConfigModel> model(new QVConfigModel(std::move(service)));
    model->service_->setConfigModel(model);
    return model;
}

QVConfigModel::QVConfigModel(std::shared_ptr<BRQService> service) : service_(std::move(service)) {}

std::int64_t QVConfigModel::noticeIdOf(const NoticeInfo& notice) { return notice.noticeId; }
QVConfigModel::~QVConfigModel() = default;

void QVConfigModel::queryNotice(bool more) { queryPage(notices_, kTypeNotice, more); }

void QVConfigModel::queryHelpCenter(bool more) { queryPage(center_, kTypeHelpCenter, more); }

void QVConfigModel::queryPage(PagedList<NoticeInfo>& list, std::int32_t type, bool more) {
    // Set even when the list then sends nothing. The closure owns its facade pointer and copies of
    // the arguments, so the list may call it later. Its last argument is 1 for a next page and 0
    // for a first page.
    noticeType_ = type;
    list.request(more, [service = service_, type, more](std::int32_t page) {
        service->queryCompanyNotice(page, kPageSize, type, more ? 1 : 0);
    });
}

void QVConfigModel::queryAboutContext() {
    noticeType_ = kTypeAbout;
    service_->queryCompanyNotice(1, 1, kTypeAbout, 0);
}

void QVConfigModel::queryNewNoticeId() { service_->queryNewNoticeList(); }

void QVConfigModel::checkVersion() { service_->checkVersion(); }

std::optional<QVConfigModel::Notices> QVConfigModel::noticeList() const { return listOf(notices_); }

std::optional<QVConfigModel::Notices> QVConfigModel::centerList() const { return listOf(center_); }

void QVConfigModel::onQueryNoticeList(const Result& result, std::int32_t totalCount, const Notices& list,
                                      std::int64_t requestType, std::int32_t type) {
    const bool success = succeeded(result);
    // A reply is filed by the type it carries, not by noticeType_. An unknown type is neither kept
    // nor announced.
    switch (type) {
    case kTypeAbout:
        // A failure keeps the held text; a successful empty reply clears it.
        if (success) aboutUs_ = list.empty() ? nullptr : list.front();
        service_->announce(QVNotificationName::more_about, result);
        break;
    case kTypeHelpCenter:
        center_.onReply(success, totalCount, list, requestType);
        service_->announce(QVNotificationName::more_help_center, result);
        break;
    case kTypeNotice:
        notices_.onReply(success, totalCount, list, requestType);
        service_->announce(QVNotificationName::more_notice, result);
        break;
    default:
        break;
    }
}

void QVConfigModel::onQueryNewNoticeListResult(const Result& result, std::int32_t noticeId) {
    // The announcement carries no result, so listeners cannot tell a failure from a success.
    if (succeeded(result)) newNoticeId_ = noticeId;
    service_->announce(QVNotificationName::new_noticeid, nullptr);
}

void QVConfigModel::onCheckVersion(const Result& result, const std::shared_ptr<UpdateInfo>& updateInfo) {
    if (succeeded(result)) versionUpdate_ = updateInfo;
    service_->announce(QVNotificationName::check_version, result);
}
