/*
 * Creating a user model registers it as the service's user model, and the new model starts out
 * logged out.
 */
#include "core/models/user/QVUserModel.h"

#include "tests/support/models/ModelStack.h"

namespace {

class QVUserModelSmokeTest : public ModelStack {};

TEST_F(QVUserModelSmokeTest, RegistersWithTheFacade) {
    auto model = QVUserModel::create(service);
    EXPECT_EQ(service->userModel(), model);
    EXPECT_FALSE(model->isLogin());
}

} // namespace
