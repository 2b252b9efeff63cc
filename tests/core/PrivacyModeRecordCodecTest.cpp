#include <string>

#include <gtest/gtest.h>

#include "core/PrivacyModeRecordCodec.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

PrivacyModeRecord sampleRecord() {
    return {":1",
            {true,
             {"org.mail", "org.chat", "org.mail"},
             {"org.mail"},
             {{"org.mail", false}, {"org.chat", true}}},
            {{{"org.mail", {{0x1200003, 4021}, {0x1400007, 4022}}}}, 0x1400007},
            "5f1c0e7a:3",
            "kwin 2210 48213"};
}

TEST(PrivacyModeRecordCodecTest, ARecordSurvivesEncodingAndDecoding) {
    const auto document = PrivacyModeRecordCodec::encode(sampleRecord());
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(PrivacyModeRecordCodec::decode(*document), sampleRecord());

    const PrivacyModeRecord off{":0", {}, {}, {}, {}};
    EXPECT_EQ(PrivacyModeRecordCodec::decode(PrivacyModeRecordCodec::encode(off).value()), off);
}

TEST(PrivacyModeRecordCodecTest, TextThatIsNotUtf8CannotBeEncoded) {
    PrivacyModeRecord record = sampleRecord();
    record.engine.targets.push_back("\xff\xfe");
    EXPECT_EQ(PrivacyModeRecordCodec::encode(record), std::nullopt);
}

struct DamagedCase {
    std::string name;
    std::string document;
};

class PrivacyModeRecordCodecDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PrivacyModeRecordCodecDamagedTest, DecodesToNothing) {
    EXPECT_EQ(PrivacyModeRecordCodec::decode(GetParam().document), std::nullopt);
}

// Each document differs from a valid one in one member.
const std::string kValidTail =
    R"("targets":["a"],"hiddenByUs":["a"],"previousHidden":{"a":false},)"
    R"("windows":{"a":[{"window":5,"processID":9}]},"focusedWindow":null})";

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacyModeRecordCodecDamagedTest,
    ::testing::Values(
        DamagedCase{"Empty", ""},
        DamagedCase{"CutShort", R"({"format":1,"display":":0","active":true,"targets":[)"},
        DamagedCase{"NotAnObject", "[1,2]"},
        DamagedCase{"OtherFormat", R"({"format":2,"display":":0","active":true,)" + kValidTail},
        DamagedCase{"NoFormat", R"({"display":":0","active":true,)" + kValidTail},
        DamagedCase{"NoDisplay", R"({"format":1,"active":true,)" + kValidTail},
        DamagedCase{"ActiveIsText", R"({"format":1,"display":":0","active":"yes",)" + kValidTail},
        DamagedCase{"TargetIsNumber",
                    R"({"format":1,"display":":0","active":true,"targets":[1],"hiddenByUs":[],)"
                    R"("previousHidden":{},"windows":{},"focusedWindow":null})"},
        DamagedCase{"NegativeWindow",
                    R"({"format":1,"display":":0","active":true,"targets":[],"hiddenByUs":[],)"
                    R"("previousHidden":{},"windows":{"a":[{"window":-5,"processID":9}]},)"
                    R"("focusedWindow":null})"},
        DamagedCase{"WindowWithoutProcess",
                    R"({"format":1,"display":":0","active":true,"targets":[],"hiddenByUs":[],)"
                    R"("previousHidden":{},"windows":{"a":[{"window":5}]},"focusedWindow":null})"},
        DamagedCase{"SessionIsNumber",
                    R"({"format":1,"display":":0","session":3,"active":true,)" + kValidTail},
        DamagedCase{"FocusIsText",
                    R"({"format":1,"display":":0","active":true,"targets":[],"hiddenByUs":[],)"
                    R"("previousHidden":{},"windows":{},"focusedWindow":"5"})"}),
    testing::CaseName());

TEST(PrivacyModeRecordCodecTest, TheValidDocumentOfTheDamagedCasesDecodes) {
    const auto record =
        PrivacyModeRecordCodec::decode(R"({"format":1,"display":":0","active":true,)" + kValidTail);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->hidden.windows.at("a"), (std::vector<HiddenWindow>{{5, 9}}));
    EXPECT_EQ(record->hidden.focusedWindow, std::nullopt);
}

// Records written before runs named their session and window system still resume.
TEST(PrivacyModeRecordCodecTest, ARecordWithoutSessionOrWindowSystemNamesNeither) {
    const auto record =
        PrivacyModeRecordCodec::decode(R"({"format":1,"display":":0","active":true,)" + kValidTail);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->session, "");
    EXPECT_EQ(record->windowSystem, "");
}

}  // namespace
}  // namespace velvane
