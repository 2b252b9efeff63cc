#pragma once

#include <string>

namespace velvane::testing {

// Names each instance of a parameterised test after its case's `name` field.
struct CaseName {
    template <typename TestParamInfo>
    std::string operator()(const TestParamInfo& testCase) const {
        return testCase.param.name;
    }
};

}  // namespace velvane::testing
