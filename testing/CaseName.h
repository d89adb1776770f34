#pragma once

#include <gtest/gtest.h>

#include <string>

namespace korvale::testing {

// The name generator of a parameterized suite whose cases carry a `name` member (letters,
// digits and underscores, unique in the suite): each test is named after its case, so that
// test names read as what they test and stay the same from build to build.
struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

} // namespace korvale::testing
