#pragma once
// The frame statistics drawn over the game in a window (F3 shows and hides them): how long frames
// take and what drawing them costs, in a small panel at the top left of the safe area. It fills a
// draw list of its own, which the renderer draws after the interface's.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/picture/draw_list.h"
#include "platform/ui/text_layout.h"

namespace platform {

class Font;

struct FrameStatsView {
  double frameSeconds = 0.0;       // the last frames' mean
  double worstFrameSeconds = 0.0;  // and their worst
  int drawCalls = 0;
  int triangles = 0;
  double paceSeconds = 0.0;  // the frame pace asked for; 0: as fast as frames go
  bool vSync = false;        // whether the pace waits for the display
};

// A frame pace as the statistics show it: "300 fps", or "none" when frames go as fast as they can.
std::string paceText(double paceSeconds);

class FrameStatsOverlay {
 public:
  FrameStatsOverlay();
  ~FrameStatsOverlay();
  FrameStatsOverlay(const FrameStatsOverlay&) = delete;
  FrameStatsOverlay& operator=(const FrameStatsOverlay&) = delete;

  // The font is read the first time the statistics are shown; without it they stay hidden, said
  // in one warning.
  void toggle();
  bool visible() const { return visible_; }

  // Lays out the panel for this frame, inside the display's safe area; nothing when hidden.
  void paint(const FrameStatsView& stats);
  const UiDrawList& drawList() const { return list_; }

 private:
  bool visible_ = false;
  bool fontTried_ = false;
  std::unique_ptr<Font> font_;
  TextLayout layout_;
  UiDrawList list_;
};

}  // namespace platform
