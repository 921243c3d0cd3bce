// Labels are a text with its drop shadow; both renderers take the same text and size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/text_renderer.h"

namespace game {

// Sets the text of every TextRenderer of the label and multiplies their font size by sizeFactor.
// Returns the first one, or nullptr when the label has none.
inline engine::TextRenderer* SetLabelText(engine::Object& label, const std::string& text,
                                          float sizeFactor = 1.0f) {
    std::vector<engine::TextRenderer*> texts;
    label.GetComponentsInChildren(texts, true);
    for (engine::TextRenderer* t : texts) {
        t->Text = text;
        t->FontSize *= sizeFactor;
    }
    return texts.empty() ? nullptr : texts.front();
}

}  // namespace game
