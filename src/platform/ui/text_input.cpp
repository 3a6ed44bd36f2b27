/*
 * Holds a one-line field's text and caret, and draws both. The interface system gives the field
 * focus, passes typed characters to type() and keys to pressKey(), and checks after each key
 * whether the field has let the focus go. Since text is public and can change at any time, the
 * stored caret offset may be stale; editing and drawing therefore read it through caret(), which
 * brings it back to a usable place. Drawing lays the text out afresh and finds the caret among the
 * resulting glyphs.
 */
#include "platform/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/frame_loop.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_painter.h"
#include "platform/core/utf8.h"

namespace platform {

namespace {

// Without a frame loop the clock reads 0.
double now() { return FrameLoop::exists() ? time().unscaledTime : 0.0; }

constexpr double kBlinkPeriod = 1.0;  // seconds: shown for the first half

}  // namespace

void TextInput::describe(Schema<TextInput>& s) {
  s.setting<bool>("interactable", &TextInput::interactable);
  s.setting("text", &TextInput::text);
  s.setting("placeholder", &TextInput::placeholder);
  s.setting("font", &TextInput::font);
  s.setting("size", &TextInput::size);
  s.setting("textColor", &TextInput::textColor);
  s.setting("placeholderColor", &TextInput::placeholderColor);
  s.setting("caretColor", &TextInput::caretColor);
  s.setting("backgroundColor", &TextInput::backgroundColor);
  s.setting("background", &TextInput::background);
  s.setting("padding", &TextInput::padding);
  s.setting("alignment", &TextInput::alignment);
  s.setting("contentType", &TextInput::contentType);
  s.setting("characterLimit", &TextInput::characterLimit);
  s.setting("onSubmit", &TextInput::onSubmit);
  s.state("focused", &TextInput::focused_);
}

std::size_t TextInput::caret() const {
  // The text may have been set from outside since the caret last moved.
  if (caret_ >= text.size()) return text.size();
  // Stepping forward and then back lands on the start of the character that holds caret_, even if
  // new text put the offset in its middle.
  return previousUtf8Boundary(text, nextUtf8Boundary(text, caret_));
}

void TextInput::focus() {
  focused_ = true;
  caret_ = text.size();
  // Restarting the blink here shows the caret at once.
  focusedAt_ = now();
}

void TextInput::blur() { focused_ = false; }

// Judges one character against the text and caret as they stand. In a numeric field holding "-12",
// nothing is taken at caret 0, while a "3" at caret 1 gives "-312".
bool TextInput::accepts(char32_t c) const {
  if (contentType == InputContent::Standard) return c >= 0x20 && c != 0x7F;
  const std::size_t at = caret();
  const bool signFirst = !text.empty() && text[0] == '-';
  // Nothing goes in front of a leading minus.
  if (at == 0 && signFirst) return false;
  if (c >= U'0' && c <= U'9') return true;
  // Text that already starts with a minus was turned away above, so this cannot add a second one.
  if (c == U'-') return at == 0;
  if (c == U'.' && contentType == InputContent::Decimal) return text.find('.') == std::string::npos;
  return false;
}

// Each character is judged after the earlier ones went in: "1.2.3" typed into an empty Decimal
// field leaves "1.23".
void TextInput::type(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Step step = decodeUtf8(utf8, i);
    i += step.length;
    if (!accepts(step.codepoint)) continue;
    // The limit counts code points, not bytes, so a two-byte letter uses up one.
    if (characterLimit > 0 && countCodepoints(text) >= static_cast<std::size_t>(characterLimit))
      return;
    std::string bytes;
    appendUtf8(bytes, step.codepoint);
    const std::size_t at = caret();
    text.insert(at, bytes);
    caret_ = at + bytes.size();
  }
  focusedAt_ = now();
}

bool TextInput::pressKey(std::string_view key) {
  const std::size_t at = caret();
  if (key == "Backspace") {
    const std::size_t from = previousUtf8Boundary(text, at);
    text.erase(from, at - from);
    caret_ = from;
  } else if (key == "Delete") {
    text.erase(at, nextUtf8Boundary(text, at) - at);
    caret_ = at;
  } else if (key == "Left") {
    caret_ = previousUtf8Boundary(text, at);
  } else if (key == "Right") {
    caret_ = nextUtf8Boundary(text, at);
  } else if (key == "Home") {
    caret_ = 0;
  } else if (key == "End") {
    caret_ = text.size();
  } else if (key == "Return") {
    // This drops the focus, which the interface system takes as the sign to stop passing on the
    // frame's remaining keys.
    submit();
  } else {
    return false;
  }
  focusedAt_ = now();
  return true;
}

void TextInput::submit() {
  // The focus goes first, so a binding that calls focus() again keeps it.
  blur();
  invokeAll(onSubmit);
}

void TextInput::draw(UiPainter& painter) const {
  const UiPlacement& at = placement();
  painter.rect(at.pixels, backgroundColor, background.get());
  // The background needs no font. A scale of zero must stop here because the layout box is divided
  // by it.
  if (!font || at.scale.x <= 0.0f || at.scale.y <= 0.0f) return;
  const Vec2 inset = Vec2(padding * at.pixelsPerUnit) * at.scale;
  const Rect box{at.pixels.min + inset, at.pixels.max - inset};
  const bool showPlaceholder = text.empty();
  const TextStyle style{static_cast<float>(textPixelSize(size, at)), alignment, false, 1.0f};
  // Layout works in unscaled pixels: the box is divided by the scale here and the painter
  // multiplies the result back.
  layoutText(*font, showPlaceholder ? placeholder : text, style, box.size() / at.scale, layout_);
  painter.text(*font, layout_, box.min, at.scale, showPlaceholder ? placeholderColor : textColor,
               Color(0.0f), 0);

  if (!focused_ || std::fmod(now() - focusedAt_, kBlinkPeriod) >= 0.5 * kBlinkPeriod) return;
  // The caret stands before the character at its offset, or after the last one.
  const TextLine& line = layout_.lines.front();
  // With no text, the caret stands where the alignment puts an empty line (left edge, middle or
  // right edge), whatever the placeholder's length.
  const int column = static_cast<int>(alignment) % 3;
  float x = column == 0   ? 0.0f
            : column == 1 ? box.width() / at.scale.x * 0.5f
                          : box.width() / at.scale.x;
  if (!showPlaceholder) {
    const std::size_t offset = caret();
    for (const LaidGlyph& g : layout_.glyphs) {
      // Not an exact match, because a carriage return in the text has no glyph of its own.
      if (g.byteOffset >= offset) {
        x = g.pen.x;
        break;
      }
      x = g.pen.x + g.advance;
    }
  }
  const Font::LineMetrics metrics = font->lineMetrics(style.pixelSize);
  const float width = std::max(2.0f, style.pixelSize / 16.0f);
  const Vec2 low{x - width * 0.5f, line.baseline + metrics.descent};
  const Vec2 high{x + width * 0.5f, line.baseline + metrics.ascent};
  painter.rect({box.min + low * at.scale, box.min + high * at.scale}, caretColor, nullptr);
}

}  // namespace platform
