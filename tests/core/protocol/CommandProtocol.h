#pragma once

#include "core/protocol/XRProtocol.h"

#include <memory>

// XRProtocol as the app makes it, for the tests of its data commands; the
// commands not built yet do nothing.
class CommandProtocol final : public XRProtocol {
public:
    static std::shared_ptr<CommandProtocol> make(std::shared_ptr<QVHttpProxy> transport) {
        return std::shared_ptr<CommandProtocol>(new CommandProtocol(std::move(transport)));
    }

    void queryNewNoticeList() override {}
    void queryCompanyNotice(std::int32_t, std::int32_t, std::int32_t, std::int64_t) override {}
    void queryUnreadMessageCount() override {}
    void queryMessageList(std::int32_t, std::int32_t, std::int64_t) override {}
    void queryProductList(std::int32_t, std::int32_t, std::int64_t) override {}
    void exchange(std::int32_t) override {}
    void queryInviteCode(std::int64_t) override {}
    void queryInvitedFriendList() override {}
    void sendReadMessageId(std::int32_t) override {}
    void checkVersion() override {}
    void sendDeleteMessage(std::int32_t) override {}

private:
    using XRProtocol::XRProtocol;
};
