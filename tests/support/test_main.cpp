#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check the log through listeners; the echo would only bury the summary.
    engine::log::SetEcho(false);
    return RUN_ALL_TESTS();
}
