#pragma once
// A one-line field the player types into. A press on it gives it the keyboard focus (a press
// anywhere else takes it away); typed text goes in at the caret, and the keys Backspace, Delete,
// Left, Right, Home and End edit and move it; Return ends the editing and calls the field's
// onSubmit bindings. A numeric field takes only what makes a number.
//   {"type": "TextInput", "font": "bold", "placeholder": "Level", "contentType": "Integer",
//    "characterLimit": 3}
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/control_binding.h"
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/widget.h"

namespace platform {

// Integer: digits, with one leading minus. Decimal: the same and one decimal point.
enum class InputContent { Standard, Integer, Decimal };
template <>
struct EnumNames<InputContent> {
  static constexpr std::array<std::string_view, 3> names{"Standard", "Integer", "Decimal"};
};

class TextInput : public Control {
 public:
  std::string text;
  std::string placeholder;  // shown, in its own colour, while the text is empty
  AssetRef<Font> font;
  float size = 48.0f;
  Color textColor{0.1f, 0.1f, 0.1f, 1.0f};
  Color placeholderColor{0.55f, 0.55f, 0.55f, 1.0f};
  Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};
  Color backgroundColor{1.0f};
  AssetRef<Picture> background;
  float padding = 20.0f;  // canvas units between the rect's edges and the text
  TextAlign alignment = TextAlign::Left;
  InputContent contentType = InputContent::Standard;
  int characterLimit = 0;  // 0: no limit
  std::vector<ControlBinding> onSubmit;

  static void describe(Schema<TextInput>& s);

  bool isFocused() const { return focused_; }
  std::size_t caret() const;  // a byte offset into `text`, at a character's start
  void focus();               // the caret goes to the end
  void blur();

  // Inserts at the caret what the field takes of `utf8`, character by character.
  void type(std::string_view utf8);
  // An editing key; false for keys the field does not use.
  bool pressKey(std::string_view key);
  void submit();
  void onDeactivate() override { blur(); }

  void draw(UiPainter& painter) const override;

 private:
  bool accepts(char32_t c) const;
  bool focused_ = false;
  std::size_t caret_ = 0;
  double focusedAt_ = 0.0;
  mutable TextLayout layout_;
};

}  // namespace platform
