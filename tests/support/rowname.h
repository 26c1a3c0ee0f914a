// SPDX-License-Identifier: MIT
// Table rows shown by their name: in test names, in --gtest_list_tests and in failure reports.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace rowname {

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a `name` column.
template <typename Row>
std::string of(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// GoogleTest prints a parameter through PrintTo, found by argument-dependent
// lookup: bring it into the rows' namespace with `using rowname::PrintTo;`.
template <typename Row>
    requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace rowname
