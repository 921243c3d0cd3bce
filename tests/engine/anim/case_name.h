// Readable names for table-driven animation tests: each case struct has a `what` that says what it checks.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace anim_test {

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string name = std::to_string(info.index) + "_";
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};

}  // namespace anim_test
