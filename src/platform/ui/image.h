#pragma once
// A picture in the interface, tinted by a colour, shown whole or filled in part: from one side
// (horizontal or vertical, for bars) or around its centre (radial, for timers and rings).
//   {"type": "Image", "picture": "ring", "fillMethod": "Radial", "fillOrigin": "Top",
//    "fillAmount": 0.25, "clockwise": true}
// Horizontal fills start at the Left or Right edge, vertical ones at the Bottom or Top (an
// origin of the other axis reads as the first of these); radial fills start from the centre's
// line towards the origin's edge.
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/ui/widget.h"

namespace platform {

enum class FillMethod { Whole, Horizontal, Vertical, Radial };
enum class FillOrigin { Left, Right, Bottom, Top };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 4> names{"Whole", "Horizontal", "Vertical",
                                                         "Radial"};
};
template <>
struct EnumNames<FillOrigin> {
  static constexpr std::array<std::string_view, 4> names{"Left", "Right", "Bottom", "Top"};
};

struct ImageFill {
  FillMethod method = FillMethod::Whole;
  FillOrigin origin = FillOrigin::Left;
  float amount = 1.0f;  // 0..1
  bool clockwise = true;
};

// Paints the filled part of a picture over `pixels`, its uv following the part shown.
void paintFilled(UiPainter& painter, const Rect& pixels, const Color& color, const Picture* picture,
                 const ImageFill& fill);

class Image : public Widget {
 public:
  AssetRef<Picture> picture;
  Color color{1.0f};
  FillMethod fillMethod = FillMethod::Whole;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool clockwise = true;

  static void describe(Schema<Image>& s);
  void draw(UiPainter& painter) const override;
};

}  // namespace platform
