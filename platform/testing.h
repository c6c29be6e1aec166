// Seams for tests and figures, gathered from each subsystem: the test clock, the idle hook at the
// program thread's yield points, failing file reads, image inspection, the headless backend's
// input and what the window was asked to do, and each subsystem's reset of its own state.
#pragma once

#include "platform/base/testing.h"
#include "platform/files/testing.h"
#include "platform/images/testing.h"
#include "platform/input/testing.h"
#include "platform/text/testing.h"
#include "platform/window/testing.h"
