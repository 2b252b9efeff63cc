#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "platform/ProcessResult.h"

namespace velvane {

// Lets test failures show a process result field by field.
inline void PrintTo(const ProcessResult& result, std::ostream* out) {
    *out << "{launched " << result.launched << ", timedOut " << result.timedOut << ", exit ";
    if (result.exitStatus) {
        *out << *result.exitStatus;
    } else {
        *out << "none";
    }
    *out << ", output ";
    ::testing::internal::UniversalPrint(result.standardOutput, out);
    *out << ", error ";
    ::testing::internal::UniversalPrint(result.standardError, out);
    *out << "}";
}

}  // namespace velvane
