#pragma once

#include <memory>

class UpdateInfo;

// The offer to update the app after the server's version check: nothing, an
// optional update the user may decline, or a forced one that only leads to
// the store page.
class QVVersionUtils {
public:
    // Shows the offer for the check's flag: 1 nothing; 2 "later" or "update
    // now"; 3 "update now" only. Any other flag is only written to the
    // system log.
    static void updateVersion(const std::shared_ptr<UpdateInfo>& updateInfo);
    // Whether the flag asks for an update (any flag but 1). No check result
    // yet asks for none.
    static bool isShouldUpdate(const std::shared_ptr<UpdateInfo>& updateInfo);
};
