// The hero's chatter as it ships: the bubbles the chatter builder makes, filled from the authored
// lines, headless at a fixed 1/60 s a frame with a seeded generator.
#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/rich_text.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/reading/data_root.h"
#include "game/data/game_data_loader.h"
#include "game/presentation/chat_scene.h"
#include "game/presentation/player_animator.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"
#include "game/support/shipped_data_root.h"

namespace {

constexpr int kFramesPerSecond = 60;

const game::ChatLists& ShippedChatLists() {
    static const game::ChatLists lists = game::LoadChatLists(game::DefaultDataDirectory());
    return lists;
}

bool Holds(const game::ChatListData& list, const std::string& line) {
    return std::find(list.List.begin(), list.List.end(), line) != list.List.end();
}

// The chatter alone, as the builder makes it: nothing else in the scene starts the opening lines,
// so every line counted is one the test asked for.
class ChatterAlone : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::random::InitState(17);
        e.RegisterScene("Chatter", [this](engine::Engine& en) { chat = game::AddChatter(en, ShippedChatLists()); });
        e.LoadScene("Chatter");
        Run(1);
        ASSERT_NE(Manager(), nullptr);
    }
    game::ChatManager* Manager() const { return chat.manager.Get(); }
    game::ChatItem& Bubble(size_t i) const { return *chat.bubbles.at(i).Get(); }
    void Run(int frames) { testing_support::RunFrames(e, frames); }
    int Lines() const { return Manager()->LinesShown(); }

    engine::Engine e;
    game::ChatScene chat;
};

TEST_F(ChatterAlone, BubblesStartHiddenAndEachLinePopsTheNextOneOnTop) {
    ASSERT_EQ(chat.bubbles.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(Bubble(i).GetObject().ActiveSelf()) << i;

    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Manager()->ShowChat(ShippedChatLists().Cell);
        game::ChatItem& b = Bubble(size_t(i));
        EXPECT_TRUE(b.GetObject().ActiveSelf()) << i;
        EXPECT_EQ(b.GetObject().Parent()->Children().back(), &b.GetObject()) << "drawn on top: " << i;
        EXPECT_TRUE(Holds(ShippedChatLists().Cell, b.Text()->text)) << b.Text()->text;
        EXPECT_TRUE(b.Anim()->IsPlaying(game::ChatItem::kPopClip)) << i;
        shown.push_back(b.Text()->text);
    }
    EXPECT_EQ(Manager()->NextBubble(), 0);
    Run(30);  // the first pop is well under way

    // The sixth line takes the first bubble again, restarts its pop and leaves the other four alone.
    Manager()->ShowChat(ShippedChatLists().Bomb);
    game::ChatItem& first = Bubble(0);
    EXPECT_EQ(first.GetObject().Parent()->Children().back(), &first.GetObject());
    EXPECT_TRUE(Holds(ShippedChatLists().Bomb, first.Text()->text)) << first.Text()->text;
    EXPECT_EQ(Manager()->NextBubble(), 1);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(Bubble(i).Text()->text, shown[i]) << i;
    // A restarted pop runs its whole length again: still playing when the first one would have ended.
    Run(int(game::ChatPopClip()->Length * kFramesPerSecond) - 10);
    EXPECT_TRUE(first.Anim()->IsPlaying(game::ChatItem::kPopClip));
    EXPECT_FALSE(Bubble(1).Anim()->IsPlaying(game::ChatItem::kPopClip));
}

TEST_F(ChatterAlone, APopTakesItsBubbleOffScreenByItself) {
    Manager()->ShowChat(ShippedChatLists().Common);
    Run(int(game::ChatPopClip()->Length * kFramesPerSecond) + 5);
    const engine::ui::Image* image = Bubble(0).GetObject().GetComponentInChildren<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    const engine::ui::Label* label = Bubble(0).Text();
    EXPECT_NEAR(image->color.a, 0.0f, 0.01f);
    EXPECT_NEAR(label->color.a, 0.0f, 0.01f);
}

struct BurstCase {
    const char* name;
    void (*start)(game::ChatManager&, int);
    int count;
    float seconds;  // how long the lines keep coming
    int lines;      // about mag x time / 2
};

TEST_F(ChatterAlone, BurstsWaitThenSpreadTheirLinesOverTheirTime) {
    const std::vector<BurstCase> cases = {
        {"a chain of 6", [](game::ChatManager& m, int n) { m.CellBreak(n); }, 6, 2.0f, 6},
        {"a bomb chain of 6", [](game::ChatManager& m, int n) { m.BombExplode(n); }, 6, 5.0f, 15},
        {"a chain of 12", [](game::ChatManager& m, int n) { m.CellBreak(n); }, 12, 2.0f, 12},
        {"nothing broken", [](game::ChatManager& m, int n) { m.CellBreak(n); }, 0, 2.0f, 0},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Lines();
        c.start(*Manager(), c.count);
        Run(71);  // 1.18 s: still in the pause
        EXPECT_EQ(Lines(), before);
        Run(2);
        if (c.lines > 0) {
            EXPECT_EQ(Lines(), before + 1) << "the first line comes as the pause ends";
        }
        // Half the lines in the first 29 % of the time: the rate falls linearly to nothing.
        Run(int(c.seconds * 0.29f * kFramesPerSecond));
        const int early = Lines() - before;
        Run(int(c.seconds * 0.71f * kFramesPerSecond) + 10);
        const int all = Lines() - before;
        EXPECT_GE(all, c.lines);
        EXPECT_LE(all, c.lines + 1);
        if (c.lines > 0) {
            EXPECT_NEAR(early, all / 2.0, 1.5);
        }
        Run(kFramesPerSecond);
        EXPECT_EQ(Lines() - before, all) << "the burst is over";
    }
}

TEST_F(ChatterAlone, HurtChatterComesAtMostOnceEveryThreeSecondsAndNotInTheFirstThree) {
    const game::ChatListData& hurt = ShippedChatLists().Hurt;
    Run(kFramesPerSecond / 2 - 1);  // 0.5 s into the scene
    Manager()->Attacked();
    Run(5 * kFramesPerSecond);
    EXPECT_EQ(Lines(), 0) << "no hurt chatter in the scene's first seconds";

    Manager()->Attacked();  // 5.5 s: a burst of about 3 x 3 / 2 lines
    Run(2 * kFramesPerSecond);
    const int first = Lines();
    EXPECT_GT(first, 0);
    Manager()->Attacked();  // 2 s after that burst began: none
    Run(5 * kFramesPerSecond);
    const int burst = Lines();
    EXPECT_GE(burst, 5);
    EXPECT_LE(burst, 6);
    for (size_t i = 0; i < chat.bubbles.size(); ++i)
        if (Bubble(i).GetObject().ActiveSelf()) {
            EXPECT_TRUE(Holds(hurt, Bubble(i).Text()->text));
        }

    Manager()->Attacked();  // 7 s after the burst began: a new one
    Run(5 * kFramesPerSecond);
    EXPECT_GE(Lines() - burst, 5);
}

TEST(ChatterBuild, AListWithNothingToSayIsRefusedByName) {
    for (const char* which : {"common", "cell", "bomb", "hurt"}) {
        SCOPED_TRACE(which);
        game::ChatLists lists = ShippedChatLists();
        const std::string name = which;
        game::ChatListData& broken = name == "common" ? lists.Common
                                     : name == "cell" ? lists.Cell
                                     : name == "bomb" ? lists.Bomb
                                                      : lists.Hurt;
        broken.List.clear();
        engine::Engine e;
        std::string error;
        e.RegisterScene("Chatter", [&](engine::Engine& en) {
            try {
                game::AddChatter(en, lists);
            } catch (const std::invalid_argument& x) {
                error = x.what();
            }
        });
        e.LoadScene("Chatter");
        EXPECT_NE(error.find("chatter list " + name), std::string::npos) << error;
    }
}

TEST(ChatterData, EveryShippedListHasItsOwnFifteenLinesOrMore) {
    const game::ChatLists& l = ShippedChatLists();
    std::set<std::string> all;
    size_t total = 0;
    for (const game::ChatListData* list : {&l.Common, &l.Cell, &l.Bomb, &l.Hurt}) {
        EXPECT_GE(list->List.size(), 15u);
        for (const std::string& line : list->List) EXPECT_FALSE(line.empty());
        all.insert(list->List.begin(), list->List.end());
        total += list->List.size();
    }
    EXPECT_EQ(all.size(), total) << "a line said in two lists, or twice in one";
}

struct ChatFileBreak {
    const char* name;
    const char* file;           // under data/chat
    const char* content;        // what the file is made to hold; nullptr: the file is gone
    std::vector<std::string> message;  // every part must appear
};

TEST(ChatterData, AChatterFileThatCannotBeUsedIsRefusedWithFileAndPlace) {
    namespace fs = std::filesystem;
    const std::vector<ChatFileBreak> cases = {
        {"no lines", "hurt.json", R"({"List": []})", {"hurt.json at /List: expected a list of at least one line"}},
        {"an empty line", "cell.json", R"({"List": ["Pop!", ""]})", {"cell.json at /List/1: expected a line of chatter"}},
        {"a misspelt member", "bomb.json", R"({"Lines": ["Boom!"]})", {"bomb.json at /Lines: unknown member"}},
        {"not a text", "common.json", R"({"List": [3]})", {"common.json at /List/0"}},
        {"no file", "common.json", nullptr, {"common.json"}},
    };
    for (const ChatFileBreak& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = fs::temp_directory_path() / ("chainpaw_chat_" + std::to_string(::getpid()));
        const fs::path dir = test_support::CopyShippedDataRoot(root);
        if (c.content)
            std::ofstream(dir / "chat" / c.file) << c.content;
        else
            fs::remove(dir / "chat" / c.file);
        std::string error;
        try {
            game::LoadBattleSceneData(dir.string());
        } catch (const game::DataError& x) {
            error = x.what();
        }
        fs::remove_all(root);
        ASSERT_FALSE(error.empty()) << "the broken chatter loaded";
        EXPECT_NE(error.find((dir / "chat").string() + "/"), std::string::npos) << error;
        for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// Every shipped line, laid out as the UI pass lays out the bubble's label (its box, font size and
// wrapping, in reference units, which the canvas scales as a whole), stays inside the box.
TEST(ChatterData, EveryShippedLineFitsTheShippedBubble) {
    engine::Engine e;
    auto& renderer = e.AddModule<engine::Renderer>(540, 960);
    renderer.SetAssetsRoot(game::DefaultAssetsDirectory());
    game::ChatScene chat;
    e.RegisterScene("Chatter", [&](engine::Engine& en) { chat = game::AddChatter(en, ShippedChatLists()); });
    e.LoadScene("Chatter");
    ASSERT_FALSE(chat.bubbles.empty());
    const engine::ui::Label& label = *chat.bubbles[0].Get()->Text();
    const engine::Vec2 box = label.GetComponent<engine::ui::RectTransform>()->Size();
    ASSERT_GT(box.x, 0.0f);
    ASSERT_GT(box.y, 0.0f);
    EXPECT_GE(label.fontSize, 28.0f) << "readable on a phone";
    const game::ChatLists& l = ShippedChatLists();
    // At the reference size and at half of it, where the font's pixel size rounds.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        engine::TextStyle style;
        style.FontSize = int(std::lround(label.fontSize * scale));
        style.Wrap = label.wrap;
        const engine::Vec2 scaled{box.x * scale, box.y * scale};
        for (const game::ChatListData* list : {&l.Common, &l.Cell, &l.Bomb, &l.Hurt})
            for (const std::string& line : list->List) {
                const engine::TextLayout layout = engine::LayoutRichText(renderer, line, style, scaled);
                EXPECT_LE(layout.ContentSize.y, scaled.y)
                    << "\"" << line << "\" takes " << layout.Lines.size() << " lines";
                for (const engine::TextLine& row : layout.Lines)
                    EXPECT_LE(row.Width, scaled.x) << "\"" << line << "\" is too wide";
            }
    }
}

// The chatter inside the shipped battle scene: hidden at first, then two common lines once the
// player's first phase begins.
class ChatterInBattle : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(23);
        game::RegisterBattleTemplates(e, *data);
        e.RegisterScene(game::BattleModel::kBattleScene,
                        [this](engine::Engine& en) { scene = game::BuildBattleScene(en, *data); });
    }

    game::BattleScene scene;
};

TEST_F(ChatterInBattle, TheOpeningSaysTwoCommonLinesWhenThePlayersFirstPhaseBegins) {
    Play(0);
    testing_support::RunFrames(e, 1);
    game::ChatManager* chat = scene.chat.manager.Get();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(scene.chat.bubbles.size(), 5u);
    for (const auto& b : scene.chat.bubbles) EXPECT_FALSE(b.Get()->GetObject().ActiveSelf());
    ASSERT_GT(testing_support::RunFramesUntil(
                  e, [] { return game::TurnManager::Instance()->CurrentTurn() == game::Turn::Player; }, 600),
              0);
    EXPECT_EQ(chat->LinesShown(), 0);
    testing_support::RunFrames(e, int(0.29f * kFramesPerSecond));
    EXPECT_EQ(chat->LinesShown(), 0) << "the first wait is at least 0.3 s";
    testing_support::RunFrames(e, int(1.2f * kFramesPerSecond));
    EXPECT_EQ(chat->LinesShown(), 2);
    for (size_t i = 0; i < 2; ++i) {
        const game::ChatItem* b = scene.chat.bubbles[i].Get();
        EXPECT_TRUE(b->GetObject().ActiveSelf());
        EXPECT_TRUE(Holds(data->Chat.Common, b->Text()->text)) << b->Text()->text;
    }
    testing_support::RunFrames(e, 3 * kFramesPerSecond);
    EXPECT_EQ(chat->LinesShown(), 2) << "the opening runs once";
}

// Bubbles that show together never hide one another, nor the hero they speak for: their boxes (on
// the reference screen, with the drift of their pop) are apart, and apart from the hero's sprite.
TEST_F(ChatterInBattle, BubblesStayClearOfOneAnotherAndOfTheHero) {
    Play(0);
    testing_support::RunFrames(e, 1);
    const float drift = game::kChatPopRise;
    struct Box {
        float x0, x1, y0, y1;  // reference units; y up from the screen's centre line
        bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    std::vector<Box> boxes;
    for (const auto& b : scene.chat.bubbles) {
        const auto* r = b.Get()->GetObject().GetComponent<engine::ui::RectTransform>();
        const float left = r->anchoredPosition.x - r->pivot.x * r->sizeDelta.x;
        const float bottom = r->anchoredPosition.y - r->pivot.y * r->sizeDelta.y;
        boxes.push_back({left, left + r->sizeDelta.x, bottom, bottom + r->sizeDelta.y + drift});
        EXPECT_GE(left, 40.0f) << "inside the safe margin";
        EXPECT_LE(left + r->sizeDelta.x, 1040.0f) << "inside the safe margin";
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(boxes[i].Meets(boxes[j])) << "bubbles " << j + 1 << " and " << i + 1;

    // The hero stands in the HUD: compare the bubbles' drawn rectangles with its own, in the UI's
    // world, where both canvases meet.
    auto drawn = [](const engine::ui::RectTransform& r, float rise) {
        const engine::ui::UiPlacement p = r.Placement();
        const engine::Rect w = p.WorldRect();
        return Box{w.x, w.x + w.w, w.y, w.y + w.h + rise * p.scale.y};
    };
    const game::PlayerAnimator* heroAnimator = scene.hero.character.Get();
    ASSERT_NE(heroAnimator, nullptr);
    const Box heroBox = drawn(*heroAnimator->GetObject().GetComponent<engine::ui::RectTransform>(), 0.0f);
    for (size_t i = 0; i < scene.chat.bubbles.size(); ++i)
        EXPECT_FALSE(drawn(*scene.chat.bubbles[i].Get()->GetObject().GetComponent<engine::ui::RectTransform>(), drift)
                         .Meets(heroBox))
            << "bubble " << i + 1;
}

}  // namespace
