#pragma once

#include <gtest/gtest.h>

#include "platform/headless/RecordingMessageBoxes.h"
#include "tests/glview/ProbeView.h"

// A test of a probe view: no draw counts as under way when it starts or after it ends (a test
// that fails inside a draw must not make the next one's draws skipped), and the message boxes
// the view shows are recorded, not put on a screen.
class ProbeViewTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeView::ResetDrawGuard(); }
    void TearDown() override { ProbeView::ResetDrawGuard(); }
    platform::headless::RecordingMessageBoxes boxes;
};
