#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace vantor {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture filling its object's rectangle. It is shown while the component is
// enabled, and takes clicks (blocking what lies under it) while raycastTarget
// is set, even when fully transparent.
class Image : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    // For Filled images (progress bars, spinners): horizontal and vertical
    // fills grow from the left and the top, radial ones clockwise from the top.
    FillMethod fillMethod = FillMethod::Horizontal;

    bool visible() const { return enabled(); }
    void setVisible(bool visible) { setEnabled(visible); }

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to [0, 1]

    // The colour to draw with: own colour, times the tint of the selectable
    // control that uses this image as its target graphic, with the alpha of
    // the canvas groups above.
    Color drawColor() const;

private:
    float fillAmount_ = 1;
};

}  // namespace vantor
