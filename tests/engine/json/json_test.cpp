/*
 * Checks how plain records travel to JSON text and back. Each record type describes itself through
 * a static Fields tuple that pairs names with member pointers; Serialize walks it to write, and
 * Deserialize walks it to overwrite a default record with what the text contains, going into
 * nested records and lists the same way. FromJson does the filling on a record that already
 * exists. Failures surface as JsonError, whose message gives the path of the member at fault where
 * there is one. The defaulted equality operators let the tests compare whole records after the
 * trip.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Travels as its number, so Red is written as 0. The underlying type sets the accepted range: 256
// is refused with the limits 0 to 255, although most numbers inside that range have no name here.
enum class Tint : uint8_t { Red = 0, Blue = 3 };

// The tests fill this with bare braces, so member order matters to them: {80, 1, 0, 2, 0} means
// HpPercent 80, BlueLevel 1 and YellowLevel 2. Reordering the members would silently change those
// values.
struct ClearRecord {
    int HpPercent = 0;
    int BlueLevel = 0;
    int PurpleLevel = 0;
    int YellowLevel = 0;
    int GreenLevel = 0;
    bool operator==(const ClearRecord&) const = default;
    // The tuple ties members to their names in the text, and its order is the order of writing. A
    // member added to the struct but not here would be neither written nor read, while operator==
    // would still compare it.
    static constexpr auto Fields() {
        return std::tuple{JsonField{"HpPercent", &ClearRecord::HpPercent},
                          JsonField{"BlueLevel", &ClearRecord::BlueLevel},
                          JsonField{"PurpleLevel", &ClearRecord::PurpleLevel},
                          JsonField{"YellowLevel", &ClearRecord::YellowLevel},
                          JsonField{"GreenLevel", &ClearRecord::GreenLevel}};
    }
};

struct Progress {
    std::vector<ClearRecord> Stages;
    bool operator==(const Progress&) const = default;
    static constexpr auto Fields() { return std::tuple{JsonField{"Stages", &Progress::Stages}}; }
};

struct Spot {
    float X = 0;
    float Y = 0;
    bool operator==(const Spot&) const = default;
    static constexpr auto Fields() { return std::tuple{JsonField{"X", &Spot::X}, JsonField{"Y", &Spot::Y}}; }
};

// Every supported kind, declared out of alphabetical order and with defaults that are not zero.
struct Everything {
    std::string Name = "unnamed";
    int64_t Big = 7;
    bool Flag = true;
    uint64_t Huge = 9;
    int16_t Small = -3;
    float Ratio = 0.5f;
    double Precise = 2.25;
    Tint Colour = Tint::Blue;
    // Differs from Spot's own default of (0, 0), so a partly given Where shows which of the two
    // defaults survives.
    Spot Where{1.5f, -2};
    std::vector<int> Counts{4, 5};
    std::vector<Spot> Path;
    // A vector of bool hands out proxy objects instead of references to bool, so its entries need
    // handling that the other lists do not.
    std::vector<bool> Bits;
    bool operator==(const Everything&) const = default;
    static constexpr auto Fields() {
        return std::tuple{
            JsonField{"Name", &Everything::Name},       JsonField{"Big", &Everything::Big},
            JsonField{"Flag", &Everything::Flag},       JsonField{"Huge", &Everything::Huge},
            JsonField{"Small", &Everything::Small},     JsonField{"Ratio", &Everything::Ratio},
            JsonField{"Precise", &Everything::Precise}, JsonField{"Colour", &Everything::Colour},
            JsonField{"Where", &Everything::Where},     JsonField{"Counts", &Everything::Counts},
            JsonField{"Path", &Everything::Path},       JsonField{"Bits", &Everything::Bits}};
    }
};

TEST(JsonTest, WritesCompactTextInDeclarationOrder) {
    Progress progress;
    progress.Stages.push_back({80, 1, 0, 2, 0});
    progress.Stages.push_back({100, 3, 1, 0, 4});
    EXPECT_EQ(Serialize(progress),
              R"({"Stages":[{"HpPercent":80,"BlueLevel":1,"PurpleLevel":0,"YellowLevel":2,"GreenLevel":0},)"
              R"({"HpPercent":100,"BlueLevel":3,"PurpleLevel":1,"YellowLevel":0,"GreenLevel":4}]})");
    EXPECT_EQ(Serialize(Progress{}), R"({"Stages":[]})");

    Everything e;
    e.Name = "Pa\"w \xE3\x81\xB1";
    e.Big = std::numeric_limits<int64_t>::min();
    e.Flag = false;
    // This value has no exact double, so the digits come out right only if integers are written as
    // integers.
    e.Huge = std::numeric_limits<uint64_t>::max();
    e.Small = std::numeric_limits<int16_t>::max();
    // Widened to a double, 0.1f would print as 0.10000000149011612. The expected 0.1 means that a
    // float is written with the digits a float needs.
    e.Ratio = 0.1f;
    e.Precise = 0.1;
    e.Colour = Tint::Red;
    // The whole number 3 is written as 3.0, so a float member keeps its decimal form in the text.
    e.Where = {-0.75f, 3};
    e.Counts = {};
    e.Path = {{1, 2}, {0.3f, -4}};
    e.Bits = {true, false, true};
    const std::string text = Serialize(e);
    EXPECT_EQ(text,
              R"({"Name":"Pa\"w ぱ","Big":-9223372036854775808,"Flag":false,"Huge":18446744073709551615,)"
              R"("Small":32767,"Ratio":0.1,"Precise":0.1,"Colour":0,"Where":{"X":-0.75,"Y":3.0},"Counts":[],)"
              R"("Path":[{"X":1.0,"Y":2.0},{"X":0.3,"Y":-4.0}],"Bits":[true,false,true]})");
    EXPECT_EQ(Deserialize<Everything>(text), e);
}

TEST(JsonTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const Everything defaults;
    EXPECT_EQ(Deserialize<Everything>("{}"), defaults);

    // Shuffled order, whitespace, members nobody declared (also inside nested records and list entries).
    const Everything read = Deserialize<Everything>(R"({
        "Extra": {"deep": [1, {"x": null}]},
        "Small": -12,
        "Where": {"Y": 8, "Z": 1},
        "Path": [{"X": 2}, {}],
        "Name": "kept"
    })");
    Everything expected;
    expected.Small = -12;
    // X stays at 1.5, the value Everything gives it: a nested record is filled in place and not
    // replaced by a fresh Spot.
    expected.Where.Y = 8;
    // New list entries have no earlier value to keep, so they start from Spot's own zeros: {"X":
    // 2} gives (2, 0) and {} gives (0, 0).
    expected.Path = {{2, 0}, {0, 0}};
    expected.Name = "kept";
    EXPECT_EQ(read, expected);

    const Progress progress = Deserialize<Progress>(
        R"({"Version":2,"Stages":[{"GreenLevel":4,"HpPercent":55,"Stars":3},{"BlueLevel":2}]})");
    ASSERT_EQ(progress.Stages.size(), 2u);
    EXPECT_EQ(progress.Stages[0], (ClearRecord{55, 0, 0, 0, 4}));
    EXPECT_EQ(progress.Stages[1], (ClearRecord{0, 2, 0, 0, 0}));
}

TEST(JsonTest, FromJsonFillsAnExistingRecordOnlyWhereMembersArePresent) {
    Everything e;
    // Neither this name nor the list is a default, so the checks below can tell a record that was
    // left alone from one that was reset first.
    e.Name = "before";
    e.Counts = {1, 2, 3};
    FromJson(Json::parse(R"({"Big":70,"Counts":[9]})"), e);
    EXPECT_EQ(e.Name, "before");
    EXPECT_EQ(e.Big, 70);
    // A list present in the document replaces the old one; it is not appended to.
    EXPECT_EQ(e.Counts, std::vector<int>{9});
}

TEST(JsonTest, WrongKindsAreReportedWithTheMemberAndWhatWasExpected) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Kind is checked before range: 2.5 for an integer is a wrong kind, 40000 for an int16_t is a
    // right kind outside its limits. Paths use dots for nested records and brackets counting from
    // zero for list entries, so a fault in the second entry of Path reads Path[1].Y. A wrong
    // outermost value belongs to no member and is reported for the document. The value
    // 9223372036854775808 is one past the int64_t maximum and must be refused, not wrapped to a
    // negative number.
    const std::vector<Case> cases = {
        {R"({"Big":"80"})", R"(JSON member "Big": expected an integer, found a string "80")"},
        {R"({"Big":2.5})", R"(JSON member "Big": expected an integer, found a decimal number 2.5)"},
        {R"({"Big":null})", R"(JSON member "Big": expected an integer, found null)"},
        {R"({"Flag":1})", R"(JSON member "Flag": expected true or false, found an integer 1)"},
        {R"({"Name":["a"]})", R"(JSON member "Name": expected a string, found an array)"},
        {R"({"Ratio":"fast"})", R"(JSON member "Ratio": expected a number, found a string "fast")"},
        {R"({"Ratio":1e300})",
         R"(JSON member "Ratio": expected a number within the range of a float, found a decimal number 1e+300)"},
        {R"({"Small":40000})",
         R"(JSON member "Small": expected an integer from -32768 to 32767, found an integer 40000)"},
        {R"({"Huge":-1})",
         R"(JSON member "Huge": expected an integer from 0 to 18446744073709551615, found an integer -1)"},
        {R"({"Big":9223372036854775808})",
         R"(JSON member "Big": expected an integer from -9223372036854775808 to 9223372036854775807, found an integer 9223372036854775808)"},
        {R"({"Colour":256})",
         R"(JSON member "Colour": expected an integer from 0 to 255, found an integer 256)"},
        {R"({"Where":[1,2]})", R"(JSON member "Where": expected an object, found an array)"},
        {R"({"Where":{"X":true}})", R"(JSON member "Where.X": expected a number, found a boolean true)"},
        {R"({"Counts":{"0":1}})", R"(JSON member "Counts": expected an array, found an object)"},
        {R"({"Path":[{"X":1},{"Y":"up"}]})",
         R"(JSON member "Path[1].Y": expected a number, found a string "up")"},
        {R"({"Bits":[true,0]})", R"(JSON member "Bits[1]": expected true or false, found an integer 0)"},
        {R"([{"Name":"x"}])", R"(JSON document: expected an object, found an array)"},
    };
    for (const Case& c : cases) {
        try {
            Deserialize<Everything>(c.text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(JsonTest, BrokenTextAndUnwritableValuesRaiseJsonError) {
    // Each text must end in JsonError, so callers need to catch just one type for bad syntax and
    // bad values. The check looks for a fixed phrase and leaves the rest of the message free.
    for (const char* text : {"", "{", R"({"Big":1,})", "{'Big':1}", R"({"Big":1} trailing)"}) {
        try {
            Deserialize<Everything>(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        }
    }

    Everything nan;
    // X is fine and Y is not, so the message has to name Path[0].Y and not merely the list or its
    // entry.
    nan.Path = {{0, std::numeric_limits<float>::quiet_NaN()}};
    try {
        Serialize(nan);
        ADD_FAILURE() << "NaN was written";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), R"(JSON member "Path[0].Y": infinity and NaN have no JSON form)");
    }
    Everything infinite;
    infinite.Precise = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Serialize(infinite), JsonError);

    Everything badText;
    // The bytes FF and FE never occur in UTF-8, so this string cannot be written as JSON text.
    badText.Name = "\xFF\xFE";
    EXPECT_THROW(Serialize(badText), JsonError);
}

}  // namespace
}  // namespace engine
