// Things the UI draws: a Graphic has a colour and may catch the pointer (raycastTarget). Image and
// Label only hold what the renderer needs; drawing them is the renderer's work (see ui_draw.h).
#pragma once

#include "engine/core/color_target.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

struct UiDrawItem;

class Graphic : public Component, public ColorTarget {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour-transition tint of a button (or other selectable) that drives this graphic. It
    // multiplies color when drawn and leaves color itself alone.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color DrawColor() const { return color * tint_; }

    // Writes this graphic's own fields into a draw item (the geometry is filled by the caller).
    virtual void FillDrawItem(UiDrawItem& item) const = 0;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

  protected:
    void Awake() override;
    // A graphic that starts or stops catching the pointer changes what lies under it.
    void OnEnable() final;
    void OnDisable() final;

  private:
    Color tint_ = Color::White();
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  public:
    std::string sprite;    // sprite path; empty draws a plain rectangle of the colour
    std::string material;  // a material the renderer knows by name (for example a greyed look); empty: plain
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    // Filled images show fillAmount (0..1) of themselves, growing from fillOrigin: 0 = left or bottom,
    // 1 = right or top.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    void FillDrawItem(UiDrawItem& item) const override;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label : public Graphic {
  public:
    // Labels let the pointer through unless asked otherwise: a caption over a button leaves the
    // button its press, and a floating number never blocks the board.
    Label() { raycastTarget = false; }

    std::string text;        // rich text with inline sprite tags, as the renderer reads it
    float fontSize = 36.0f;  // layout units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    // Drawn smaller when it does not fit its rectangle, rather than spilling over it.
    bool shrinkToFit = false;

    void FillDrawItem(UiDrawItem& item) const override;
};

// Clips its descendants, for drawing and for the pointer, to its own rectangle (a scroll view's
// viewport, for instance).
class RectMask final : public Component {
  protected:
    void Awake() override;
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine::ui
