/*
 * Builds a small text panel of frame timings, draw counts, cap and vsync at the upper left of the
 * safe area. toggle() loads the font on first use and flips visibility; paint() then refills the
 * draw list from the figures it is handed, so the numbers are only as fresh as its last call.
 */
#include "platform/ui/frame_stats_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/display/display.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_painter.h"

namespace platform {

namespace {
// The font the game's own content uses, so it is there wherever the game is (the web build
// preloads it too).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kText{1.0f, 1.0f, 0.85f, 1.0f};
// Readable on a phone held upright and on a desktop window alike.
constexpr float kTextShareOfHeight = 1.0f / 55.0f;
constexpr float kSmallestText = 13.0f;
}  // namespace

std::string paceText(double paceSeconds) {
  if (paceSeconds <= 0.0) return "none";
  // Rounded to the nearest whole rate: a pace of 0.0167 s is 59.88 and reads "60 fps".
  return std::to_string(static_cast<long>(std::lround(1.0 / paceSeconds))) + " fps";
}

FrameStatsOverlay::FrameStatsOverlay() = default;
FrameStatsOverlay::~FrameStatsOverlay() = default;

void FrameStatsOverlay::toggle() {
  // The load is tried once, even if it fails. Without a font visible_ stays false, which is what
  // lets paint() use font_ unchecked.
  if (!fontTried_) {
    fontTried_ = true;
    std::string why;
    font_ = Font::load(kFontFile, why);
    if (!font_) log::warning("frame statistics: no font to show them (" + why + ")");
  }
  visible_ = !visible_ && font_ != nullptr;
}

void FrameStatsOverlay::paint(const FrameStatsView& stats) {
  // Cleared before the visibility test, so a hidden overlay keeps no drawing from an earlier
  // frame.
  list_.clear();
  if (!visible_) return;
  const ScreenRect safe = safeArea();
  // A screen 1920 pixels high gives 34.9, rounded to 35; one 600 high gives 11, raised to 13.
  const float size = std::max(kSmallestText, std::round(screenSize().y * kTextShareOfHeight));
  char text[200];
  std::snprintf(text, sizeof text,
                "frame %.1f ms, worst %.1f ms\n%d draw calls, %d triangles\ncap %s, vsync %s",
                stats.frameSeconds * 1000.0, stats.worstFrameSeconds * 1000.0, stats.drawCalls,
                stats.triangles, paceText(stats.paceSeconds).c_str(), stats.vSync ? "on" : "off");
  const TextStyle style{size, TextAlign::UpperLeft, false, 1.0f};
  const Vec2 box{safe.width, size * 4.0f};
  layoutText(*font_, text, style, box, layout_);
  float widest = 0.0f;
  for (const TextLine& line : layout_.lines) widest = std::max(widest, line.width);
  const float margin = std::round(size * 0.4f);
  const float height = layout_.lineHeight * static_cast<float>(layout_.lines.size());
  // The text box's top at the safe area's top, a margin in.
  const Vec2 topLeft{safe.x + margin, safe.y + safe.height - margin};
  UiPainter painter(list_);
  painter.rect({{topLeft.x - margin * 0.5f, topLeft.y - height - margin * 0.5f},
                {topLeft.x + widest + margin * 0.5f, topLeft.y + margin * 0.5f}},
               kPanel, nullptr);
  // Y grows upward, so the text box is placed by its lower edge, box.y below the top.
  painter.text(*font_, layout_, {topLeft.x, topLeft.y - box.y}, Vec2(1.0f), kText, kPanel, 0);
}

}  // namespace platform
