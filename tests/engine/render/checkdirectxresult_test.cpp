#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/checkdirectxresult.h"

#include <gtest/gtest.h>

namespace {

// Once the services are gone a failed call still only reports: the entry goes nowhere.
TEST(CheckDirectXResultTeardown, FailureAfterTheLoggerIsGoneIsDropped) {
    ASSERT_NE(cLogger::Instance(), nullptr);
    DestroyAllSingletons();
    ASSERT_EQ(cLogger::Instance(), nullptr);
    CheckDirectXResult(DDERR_GENERIC, "m_device->SetTexture( stage, 0 )", "RenderSystem_D3D7", 1);
    InitSingletonList();
    EXPECT_NE(cLogger::Instance(), nullptr);
}

} // namespace
