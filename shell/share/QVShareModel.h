#pragma once

#include <cstdint>
#include <string>

// One target of the share panel: its title, its icon's image name and its
// type (0 WeChat moments, 1 WeChat chat, 2 QZone, 3 QQ chat, 4 Weibo, 5 the
// browser).
struct QVShareModel {
    enum : std::int32_t { wechatCircle = 0, wechatFriend = 1, qqZone = 2, qqFriend = 3, sinaWeibo = 4, browser = 5 };

    std::string title;
    std::string icon;
    std::int32_t shareType = browser;
};
