/*
 * Holds the invitation count, the reward and the invited friends as ContentReplyParser::inviteInfo
 * fills them.
 */
#pragma once

#include "core/models/records/FriendInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

// The user's invitations.
class InviteInfo : public base::Object {
public:
    std::int32_t inviteCount = 0;
    double inviteReward = 0.0;
    std::vector<std::shared_ptr<FriendInfo>> inviteFriendList;
};
