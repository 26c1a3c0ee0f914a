// SPDX-License-Identifier: MIT
// Engine test entry: the calculator's floating-point environment, then every test.
#include <gtest/gtest.h>

#include "engine/fpenv.h"

int main(int argc, char** argv)
{
    fpu::initialise();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
