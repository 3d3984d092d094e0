/*
 * Holds the mocks' defaulted constructors and destructors and the explicit instantiations of the
 * NiceMock and StrictMock forms the header declares extern. Together they make gmock's generated
 * code for those forms compile in this one unit.
 */
#include "tests/support/mocks/ProtocolMocks.h"

MockProtocol::MockProtocol() = default;
MockProtocol::~MockProtocol() = default;
MockUserModel::MockUserModel() = default;
MockUserModel::~MockUserModel() = default;
MockInvestModel::MockInvestModel() = default;
MockInvestModel::~MockInvestModel() = default;
MockConfigModel::MockConfigModel() = default;
MockConfigModel::~MockConfigModel() = default;
MockProtocolDelegate::MockProtocolDelegate() = default;
MockProtocolDelegate::~MockProtocolDelegate() = default;

// Each line matches an extern declaration in the header. A form not listed here is still
// instantiated implicitly in each test that uses it.
template class ::testing::NiceMock<MockProtocol>;
template class ::testing::StrictMock<MockProtocol>;
template class ::testing::NiceMock<MockUserModel>;
template class ::testing::StrictMock<MockUserModel>;
template class ::testing::StrictMock<MockInvestModel>;
template class ::testing::StrictMock<MockConfigModel>;
template class ::testing::NiceMock<MockProtocolDelegate>;
