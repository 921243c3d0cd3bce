#include "game/presentation/chat_scene.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/curve.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_anim_props.h"

namespace game {

namespace {

constexpr const char* kChatBubbleSprite = "presentation/chat_bubble.svg";
constexpr engine::Vec2 kChatBubbleSize{400.0f, 124.0f};
// The label's box inside the bubble's body (the tail takes the bottom 28 units).
constexpr engine::Rect kChatTextBox{26.0f, 10.0f, 348.0f, 80.0f};
constexpr engine::Color kChatInk{0.17f, 0.11f, 0.07f, 1.0f};

// Where each bubble's tail points, on the 1080 x 1920 reference screen: above the hero's head (the
// hero stands in the HUD's slot on the middle strip, from 748 down), in two columns and three rows
// clear of one another (a row is as tall as a bubble and its drift), so lines that overlap in time
// stay readable.
constexpr std::array<engine::Vec2, kChatBubbleCount> kChatBubbleTips{{
    {300.0f, 740.0f},
    {780.0f, 740.0f},
    {300.0f, 590.0f},
    {780.0f, 590.0f},
    {540.0f, 440.0f},
}};

engine::AnimationCurve ChatKeys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> out;
    for (auto [t, v] : keys) out.push_back({t, v});
    return engine::AnimationCurve(out);
}

void RefuseEmptyChatList(const ChatListData& list, const char* name) {
    if (list.List.empty())
        throw std::invalid_argument(std::string("the chatter list ") + name + " has no line");
}

}  // namespace

std::shared_ptr<const engine::AnimClip> ChatPopClip() {
    auto clip = std::make_shared<engine::AnimClip>();
    clip->Name = ChatItem::kPopClip;
    clip->Length = 1.9f;
    const engine::AnimationCurve pop = ChatKeys({{0.0f, 0.3f}, {0.14f, 1.08f}, {0.24f, 1.0f}});
    clip->AddTrack("", engine::AnimProperty::ScaleX, pop);
    clip->AddTrack("", engine::AnimProperty::ScaleY, pop);
    clip->AddCustomTrack("", UiAnimProps::kOffsetY, ChatKeys({{0.0f, 0.0f}, {0.3f, 0.0f}, {1.9f, kChatPopRise}}));
    clip->AddTrack("", engine::AnimProperty::ColorA, ChatKeys({{0.0f, 1.0f}, {1.45f, 1.0f}, {1.9f, 0.0f}}));
    return clip;
}

ChatScene AddChatter(engine::Engine& e, const ChatLists& lists) {
    RefuseEmptyChatList(lists.Common, "common");
    RefuseEmptyChatList(lists.Cell, "cell");
    RefuseEmptyChatList(lists.Bomb, "bomb");
    RefuseEmptyChatList(lists.Hurt, "hurt");

    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(e, "ChatCanvas", kChatCanvasOrder);
    std::shared_ptr<const engine::AnimClip> clip = ChatPopClip();
    ChatScene out;
    for (size_t i = 0; i < kChatBubbleTips.size(); ++i) {
        engine::ui::RectTransform& rect =
            engine::ui::CreateUiObject(canvas.GetObject(), "ChatBubble" + std::to_string(i + 1));
        // Pinned to the centre line like the battle area, and popping out of the tail's tip.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
        rect.pivot = {0.5f, 0.0f};
        rect.sizeDelta = kChatBubbleSize;
        rect.anchoredPosition = {kChatBubbleTips[i].x, 960.0f - kChatBubbleTips[i].y};
        engine::Object& bubble = rect.GetObject();
        // The picture is a child, so the pop's fade reaches the picture and the text as one.
        engine::ui::RectTransform& back = engine::ui::CreateUiObject(bubble, "Back");
        back.Stretch();
        auto& image = back.GetObject().AddComponent<engine::ui::Image>();
        image.sprite = kChatBubbleSprite;
        image.raycastTarget = false;

        engine::ui::RectTransform& textRect = engine::ui::CreateUiObject(bubble, "Text");
        textRect.anchorMin = textRect.anchorMax = {0.0f, 1.0f};
        textRect.pivot = {0.0f, 1.0f};
        textRect.sizeDelta = {kChatTextBox.w, kChatTextBox.h};
        textRect.anchoredPosition = {kChatTextBox.x, -kChatTextBox.y};
        auto& label = textRect.GetObject().AddComponent<engine::ui::Label>();
        label.fontSize = kChatFontSize;
        label.color = kChatInk;
        label.wrap = true;
        label.alignment = engine::ui::TextAlign::MiddleCenter;

        bubble.AddComponentWith<UiAnimProps>([](UiAnimProps& p) { p.Group = true; });
        auto& player = bubble.AddComponent<engine::ClipPlayer>();
        player.AddClip(clip);
        auto& item = bubble.AddComponent<ChatItem>();
        item.Bind(engine::WeakOf(&label), engine::WeakOf(&player));
        out.bubbles.push_back(engine::WeakOf(&item));
    }
    out.manager = engine::WeakOf(&canvas.GetObject().AddComponentWith<ChatManager>([&](ChatManager& m) {
        m.ChatListCommon = &lists.Common;
        m.ChatListCell = &lists.Cell;
        m.ChatListBomb = &lists.Bomb;
        m.ChatListHurt = &lists.Hurt;
        m.Chats = out.bubbles;
    }));
    return out;
}

}  // namespace game
