#pragma once

#include "shell/QVShellScenes.h"
#include "tests/support/screens/ScreenTest.h"

// A screen test with the shell's scenes registered (the placeholders of
// the screens that later layers build).
class ShellTest : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerShellScenes();
    }
};
