/*
 * Checks the guard that measures how deeply JSON text is nested before a parser recurses into it.
 * The first test pins down how depth is counted, the second the exact limit, and the last that the
 * record reader and the input script reader both refuse text beyond it by throwing.
 */
#include "engine/core/json_depth.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_script.h"
#include "engine/json/json.h"

namespace {

// Builds balanced arrays one inside the other: 3 gives [[[]]], whose depth is 3.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
    struct Case {
        const char* text;
        std::size_t depth;
    };
    const Case cases[] = {
        {"1", 0},
        {"[]", 1},
        {"{\"a\":[{\"b\":[]}]}", 4},
        {"[[],[[]],[]]", 3},
        {"[\"[[[[\"]", 1},
        {"[\"\\\"[[[\"]", 1},     // an escaped quote does not end the string
        {"[\"\\\\\",[[]]]", 3},  // an escaped backslash does
        {"]]]][", 1},           // stray closers never go below zero
    };
    for (const Case& c : cases) EXPECT_EQ(engine::JsonNestingDepth(c.text), c.depth) << c.text;
}

TEST(JsonDepth, TheLimitItselfIsReadAndOneMoreIsRefused) {
    EXPECT_TRUE(engine::JsonNestingProblem(Nested(engine::kJsonNestingLimit)).empty());
    // An empty string means no problem; otherwise the text reports the depth found. One past the
    // limit must read 257, so the limit is 256.
    const std::string problem = engine::JsonNestingProblem(Nested(engine::kJsonNestingLimit + 1));
    EXPECT_NE(problem.find("257 levels"), std::string::npos) << problem;
}

struct DeepRecord {
    int Points = 0;
    static constexpr auto Fields() { return std::tuple{engine::JsonField{"Points", &DeepRecord::Points}}; }
};

// A hundred thousand levels would overflow the stack once parsed; both readers refuse it first.
TEST(JsonDepth, ReadersRefuseAHundredThousandLevelsWithAMessage) {
    // The enclosing object adds a level of its own, so the record text is 100001 deep while the
    // script text below is 100000.
    const std::string deep = "{\"Points\":" + Nested(100000) + "}";
    try {
        engine::Deserialize<DeepRecord>(deep);
        FAIL() << "a record nested 100000 deep was read";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("levels deep"), std::string::npos) << e.what();
    }
    EXPECT_THROW(engine::ParseInputScript(Nested(100000)), std::runtime_error);
}

}  // namespace
