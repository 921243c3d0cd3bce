/*
 * Checks that animator controllers and clips survive the way through JSON and that bad input is
 * reported with its place. One full controller is written, read back and compared, and another is
 * loaded from a file and played against a recording target. The error table takes a fresh copy of
 * a small valid document for each case, breaks it in one spot and looks for the expected text in
 * the exception. Tests that touch the disk use the test temporary directory, each with file names
 * of its own.
 */
#include "engine/anim/anim_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/case_name.h"
#include "engine/anim/recording_target.h"
#include "engine/anim/state_machine.h"

namespace engine {
namespace {

using nlohmann::json;

// Uses every feature the format has, so a writer or reader that drops one shows up as a difference.
AnimatorController Everything() {
    AnimatorController c;
    // Covers the four parameter types. Most defaults differ from zero and false so that a dropped
    // one is noticed, while Speed is added without a default to cover that form too.
    c.AddTrigger("Attack").AddBool("Walk", true).AddFloat("Aspd", 1.5f).AddInt("Mood", -2).AddFloat("Speed");
    AnimClip idle;
    idle.Name = "idle";
    idle.Length = 1.0f;
    idle.Loop = true;
    // The middle key has different tangents on its two sides, -2 and 3, so mixing them up shows.
    // The infinite tangent in the second track has no JSON number, and the library's dump would
    // turn it into null, so it survives only if the format spells it in its own way.
    idle.AddTrack("", AnimProperty::PositionY,
                  AnimationCurve({{0, 0, 0, 1.25f}, {0.5f, 0.1f, -2, 3}, {1, 0}}))
        .AddTrack("body/eyes", AnimProperty::Active,
                  AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {0.9f, 0}}))
        .AddCustomTrack("body", "glow", AnimationCurve::Linear(0, 0, 1, 2))
        .AddTrack("body", AnimProperty::ColorA, AnimationCurve::EaseInOut(0, 1, 1, 0.3f));
    // The events are added out of time order and carry no argument, a text and a number in turn.
    // The last one sits exactly on the clip's end, the edge of the allowed range.
    idle.AddEvent(0.5f, "Breathe")
        .AddEvent(0.25f, "Say", AnimEventArg::FromText("hm"))
        .AddEvent(1.0f, "Shake", AnimEventArg::FromNumber(0.75f));
    AnimClip attack;
    attack.Name = "attack";
    attack.Length = 0.6f;
    attack.AddTrack("", AnimProperty::Rotation, AnimationCurve::Constant(0, 0.6f, -10));
    attack.AddEvent(0.3f, "DoAttack");
    c.AddClip(idle).AddClip(attack);

    AnimLayer& base = c.AddLayer("Base");
    // Names the second state added, so a reader that fell back to the first would give a different
    // controller.
    base.DefaultState = "Idle";
    base.AddState("Walk", "").AddState("Idle", "idle", 0.5f).AddState("Attack", "attack", 1.0f, "Aspd");
    base.AddTransition(kAnyState, "Attack").When("Attack");
    base.AddTransition("Attack", "Idle").WithExitTime(0.9f).Duration = 0.1f;
    base.AddTransition("Idle", "Walk").When("Walk").When("Speed", ConditionMode::Greater, 0.5f);
    base.AddTransition("Walk", "Idle")
        .When("Walk", ConditionMode::IfNot)
        .When("Speed", ConditionMode::Less, 0.25f);
    // Equality tests are made on the integer parameter because the format refuses them for floats.
    base.AddTransition("Idle", "Attack")
        .When("Mood", ConditionMode::Equals, 3)
        .When("Mood", ConditionMode::NotEqual, 4);
    base.AddTransition("Walk", "Attack")
        .When("Mood", ConditionMode::Greater, -1)
        .When("Mood", ConditionMode::Less, 9);
    AnimLayer& top = c.AddLayer("Top");
    top.AddState("Blink", "idle");
    // A reference into the layer, so the flag set below lands in the stored transition; a copy
    // would lose it.
    AnimTransition& again = top.AddTransition(kAnyState, "Blink").When("Attack");
    again.CanTransitionToSelf = true;
    return c;
}

TEST(AnimJson, AControllerSurvivesARoundTripThroughText) {
    AnimatorController c = Everything();
    json written = ControllerToJson(c);
    AnimatorController read = ControllerFromJson(json::parse(written.dump(2)), "monster.json:");
    EXPECT_EQ(read, c);
    // Compares the written forms as well, which catches a difference that the controllers' own
    // comparison might not look at.
    EXPECT_EQ(ControllerToJson(read), written);
}

TEST(AnimJson, ALoadedControllerPlays) {
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "anim_json_monster.json";
    {
        // The enclosing scope closes the stream, so the whole text is on disk before the loader
        // opens the file.
        std::ofstream out(path);
        out << R"({
          "parameters": [{"name": "Attack", "type": "trigger"}],
          "clips": [
            {"name": "idle", "length": 1, "loop": true, "tracks": [{"property": "Rotation", "linear": [[0, 0], [1, 90]]}]},
            {"name": "attack", "length": 0.6, "events": [{"time": 0.3, "function": "DoAttack"}],
             "tracks": [{"property": "ScaleX", "keys": [{"t": 0, "v": 1, "out": "step"}, {"t": 0.3, "v": 2}]}]}
          ],
          "layers": [{"name": "Base", "default": "Idle",
            "states": [{"name": "Attack", "clip": "attack"}, {"name": "Idle", "clip": "idle"}],
            "transitions": [{"from": "Any State", "to": "Attack", "conditions": [{"param": "Attack"}]},
                            {"from": "Attack", "to": "Idle", "exitTime": 1}]}]
        })";
    }
    auto controller = std::make_shared<AnimatorController>(LoadAnimatorController(path.string()));
    // The controller is in memory by now, so the file can go before the checks, and a failing one
    // leaves nothing behind.
    std::filesystem::remove(path);
    anim_test::RecordingTarget target;
    AnimatorStateMachine m(controller, &target);
    // Half a second into a line from 0 to 90 over one second gives 45. Idle is listed second in
    // the file, so this also shows that "default" is obeyed.
    m.Advance(0.5f);
    EXPECT_EQ(m.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::Rotation), 45.0f);
    m.SetTrigger("Attack");
    m.Advance(0.1f);
    EXPECT_EQ(m.CurrentStateName(), "Attack");
    // The expected values hold if the advance that takes the transition leaves Attack at its
    // start. The clip then stands at 0.25, before the key at 0.3, and the next advance brings it
    // to 0.35, past both that key and the event at 0.3. Counting the earlier 0.1 would put it at
    // 0.35 already here.
    m.Advance(0.25f);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::ScaleX), 1.0f);  // "step" holds until the next key
    m.Advance(0.1f);
    EXPECT_FLOAT_EQ(target.Value("", AnimProperty::ScaleX), 2.0f);
    EXPECT_EQ(target.Count("DoAttack"), 1);
}

// A small, valid controller to break one way per case.
json Base() {
    // The table relies on these details: a trigger and a float to misuse, two keys to put out of
    // order, an event to move past the end, and a state without a clip that can be given an
    // unknown one.
    return json::parse(R"({
      "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Speed", "type": "float"}],
      "clips": [{"name": "idle", "length": 1, "loop": true,
                 "tracks": [{"property": "PositionX", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}],
                 "events": [{"time": 0.5, "function": "Step"}]}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Hit"}],
                  "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"param": "Attack"}]}]}]
    })");
}

// breakIt edits the document in place. message need only occur somewhere in the error, so some
// cases leave out the file name or the start of the path.
struct BadCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class AnimJsonErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimJsonErrors, NameTheFileAndThePlace) {
    const BadCase& c = GetParam();
    json doc = Base();
    c.breakIt(doc);
    try {
        ControllerFromJson(doc, "monster.json:");
        // FAIL returns from the test when nothing was thrown. An exception of another type is not
        // caught below and fails the case as well.
        FAIL() << c.what << ": no error";
    } catch (const AnimDataError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
            << c.what << "\n  got: " << e.what();
    }
}

// Indices in the messages count from 0, as in the document. Equal key times count as out of order:
// the second key is moved to 0, where the first one already is. The last argument supplies the
// test names.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimJsonErrors,
    ::testing::Values(
        BadCase{"a misspelt key", [](json& d) { d["layers"][0]["states"][0]["clp"] = "idle"; },
                "monster.json: layers[0].states[0]: unknown key \"clp\""},
        BadCase{"a transition to a state that is not there",
                [](json& d) { d["layers"][0]["transitions"][0]["to"] = "Run"; },
                "monster.json: layer \"Base\": transition 0 (\"Idle\" -> \"Run\"): unknown target state"},
        BadCase{"a condition on an unknown parameter",
                [](json& d) { d["layers"][0]["transitions"][0]["conditions"][0]["param"] = "Atack"; },
                "monster.json: layers[0].transitions[0].conditions[0].param: unknown parameter \"Atack\""},
        BadCase{"a float compared for equality",
                [](json& d) {
                    // A braced list of pairs that each start with a string becomes a JSON object,
                    // so this replaces the whole condition, its old parameter included.
                    d["layers"][0]["transitions"][0]["conditions"][0] = {
                        {"param", "Speed"}, {"op", "=="}, {"value", 1}};
                },
                "conditions[0].op: a float takes \">\" or \"<\""},
        BadCase{"keys out of order", [](json& d) { d["clips"][0]["tracks"][0]["keys"][1]["t"] = 0; },
                "monster.json: clips[0].tracks[0].keys[1]: key time 0 does not come after 0"},
        BadCase{"an unknown property", [](json& d) { d["clips"][0]["tracks"][0]["property"] = "Alpha"; },
                "monster.json: clips[0].tracks[0].property: unknown property \"Alpha\""},
        BadCase{"a tangent that is neither a number nor a step",
                [](json& d) { d["clips"][0]["tracks"][0]["keys"][0]["out"] = "flat"; },
                "keys[0].out: expected a number or \"step\""},
        BadCase{"an event after the clip's end", [](json& d) { d["clips"][0]["events"][0]["time"] = 2; },
                "monster.json: clips[0].events[0].time: 2 lies outside the clip (0..1)"},
        BadCase{"a state playing an unknown clip",
                [](json& d) { d["layers"][0]["states"][1]["clip"] = "hit"; },
                "state \"Hit\" plays unknown clip \"hit\""},
        BadCase{"a number that is text", [](json& d) { d["clips"][0]["length"] = "1"; },
                "monster.json: clips[0].length: expected a number"},
        BadCase{"no layers", [](json& d) { d["layers"] = json::array(); },
                "monster.json: needs at least one layer"},
        BadCase{"a speed from a parameter that is not a float",
                [](json& d) { d["layers"][0]["states"][0]["speedParameter"] = "Attack"; },
                "takes its speed from \"Attack\", which is not a float parameter"}),
    anim_test::CaseName());

TEST(AnimJson, TheBaseOfTheErrorTableIsSound) {
    // Were the base itself rejected, the table's cases could meet that error in place of their
    // own.
    EXPECT_NO_THROW(ControllerFromJson(Base(), "monster.json:"));
}

// The message of the AnimDataError that fn throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const AnimDataError& e) {
        return e.what();
    }
    return "";
}

TEST(AnimJson, FilesThatCannotBeReadSaySo) {
    std::filesystem::path dir = ::testing::TempDir();
    std::string missing = (dir / "anim_json_missing.json").string();
    std::string broken = (dir / "anim_json_broken.json").string();
    // The temporary stream closes at the end of the statement, so the cut-off text is written out
    // before the loader reads it.
    std::ofstream(broken) << "{\"layers\": [";
    EXPECT_EQ(ErrorOf([&] { LoadAnimatorController(missing); }), missing + ": cannot be opened");
    // Searched for rather than compared whole, which leaves room for further detail in the
    // message.
    EXPECT_NE(ErrorOf([&] { LoadAnimClips(broken); }).find(broken + ": not valid JSON"), std::string::npos);
    std::filesystem::remove(broken);
}

TEST(AnimJson, AClipsFileHoldsOneClipOrAnArray) {
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "anim_json_clips.json";
    std::ofstream(path) << R"([{"name": "a", "length": 1}, {"name": "b", "length": 0.5, "loop": true}])";
    std::vector<AnimClip> clips = LoadAnimClips(path.string());
    // Stops the test here on a wrong count, since the lines below index the second clip.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1].Name, "b");
    EXPECT_TRUE(clips[1].Loop);
    // Opening the path again empties it first, so the file now holds a single bare object instead
    // of the array.
    std::ofstream(path)
        << R"({"name": "solo", "length": 2, "tracks": [{"property": "Custom", "linear": [[0, 1]]}]})";
    EXPECT_THROW(LoadAnimClips(path.string()), AnimDataError);  // a Custom track without its name
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
