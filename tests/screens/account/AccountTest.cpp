/*
 * Builds demo account replies with chosen fields replaced, and reads back the statistics controls
 * the simulator recorded for one page.
 */
#include "AccountTest.h"

AccountTest::Json AccountTest::account(const Json& changes) {
    Json reply = sim::SimHarness::demoFixture("getMyAccount");
    for (const auto& [key, value] : changes.items()) reply[key] = value;
    return reply;
}

std::vector<int> AccountTest::statsControls(int page) {
    std::vector<int> controls;
    for (const auto& request : sim->requests("sendLoginDataLog")) {
        const Json& body = request.params;
        // Skips non-object bodies and other pages; a body with no controlId reads as -1.
        if (body.is_object() && body.value("pageId", Json()) == Json(page))
            controls.push_back(body.value("controlId", -1));
    }
    return controls;
}
