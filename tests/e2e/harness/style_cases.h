#pragma once
// The two styles that screenshot tests run in: the light one and the dark one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/files.h"

namespace vantrel::e2e {

struct StyleCase {
    const char* style;
    const wchar_t* file_part;  // in screenshot names and test names
    bool dark;
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.style; }
};

inline auto LightAndDarkStyles() {
    return testing::Values(StyleCase{"Windows10", L"Windows10", false},
                           StyleCase{"Windows10 Dark", L"Windows10Dark", true});
}

inline std::string StyleCaseName(const testing::TestParamInfo<StyleCase>& info) {
    return Utf8(info.param.file_part);
}

}  // namespace vantrel::e2e
