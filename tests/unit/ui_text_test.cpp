// Text: UTF-8 decoding, laying text out in a box, glyphs in the atlas, labels in the draw list, and
// typing into fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_layout.h"
#include "platform/core/utf8.h"
#include "ui_support.h"

using namespace platform;
using fizzrun_test::boldFont;
using fizzrun_test::CallCounter;
using fizzrun_test::UiTest;

// ---- UTF-8 ------------------------------------------------------------------------------------

TEST(UiUtf8, DecodesEachSequenceOrOneReplacementPerBadByte) {
  // Every malformed input is expected to yield a length of 1, not the length its lead byte
  // promises, so a decoder loop moves on by one byte and can pick up good text right after the bad
  // byte.
  struct Case {
    const char* what;
    std::string text;
    char32_t codepoint;
    std::size_t length;
  } cases[] = {
      {"ASCII", "A", U'A', 1},
      {"two bytes", "\xC3\xA9", U'\u00E9', 2},
      {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"a stray continuation byte", "\x80", kReplacementCharacter, 1},
      {"cut short", "\xE2\x82", kReplacementCharacter, 1},
      {"an overlong slash", "\xC0\xAF", kReplacementCharacter, 1},
      {"a surrogate", "\xED\xA0\x80", kReplacementCharacter, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacementCharacter, 1},
      {"a byte no sequence starts with", "\xFF", kReplacementCharacter, 1},
  };
  for (const Case& c : cases) {
    const Utf8Step step = decodeUtf8(c.text, 0);
    EXPECT_EQ(step.codepoint, c.codepoint) << c.what;
    EXPECT_EQ(step.length, c.length) << c.what;
    // Only good sequences are encoded back: the replacement character has its own three-byte
    // encoding, which would not match the bad byte it stood for.
    if (c.codepoint != kReplacementCharacter) {
      std::string back;
      appendUtf8(back, c.codepoint);
      EXPECT_EQ(back, c.text) << c.what;
    }
  }
}

// The string is 8 bytes long, with characters starting at 0, 1, 3, 6 and 7. The stray byte counts
// as a character of its own in both directions and in the count, so a walk back stops where a walk
// forward did.
TEST(UiUtf8, StepsBackAndForthByCharacters) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\x80z";  // a é € (stray byte) z
  std::vector<std::size_t> forward;
  for (std::size_t i = 0; i < text.size(); i = nextUtf8Boundary(text, i)) forward.push_back(i);
  EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 6, 7}));
  std::vector<std::size_t> backward;
  // The assignment inside push_back both records the boundary and moves the loop on. The list
  // therefore starts at 7, not at the end offset 8, and includes the 0 that ends the loop.
  for (std::size_t i = text.size(); i > 0;) backward.push_back(i = previousUtf8Boundary(text, i));
  EXPECT_EQ(backward, (std::vector<std::size_t>{7, 6, 3, 1, 0}));
  EXPECT_EQ(countCodepoints(text), 5u);
}

// ---- layout -----------------------------------------------------------------------------------

namespace {

constexpr float kSize = 40.0f;

TextLayout laidOut(std::string_view text, TextAlign align, Vec2 box, bool wrap = false) {
  TextLayout layout;
  layoutText(boldFont(), text, {kSize, align, wrap, 1.0f}, box, layout);
  return layout;
}

// The box is far wider than the texts measured here and wrapping is off, so the text stays on one
// line unless it holds a newline. Tests derive box widths from this instead of fixing numbers that
// depend on the font.
float widthOf(std::string_view text) {
  return laidOut(text, TextAlign::Left, {10000, 100}).lines.at(0).width;
}

// Rebuilds a line from its glyphs' byte offsets, not from a range of the source, so characters the
// layout dropped, such as the spaces at a break, are missing from the result as well.
std::string lineText(std::string_view text, const TextLayout& layout, const TextLine& line) {
  std::string out;
  for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
    const LaidGlyph& g = layout.glyphs[i];
    out += text.substr(g.byteOffset, decodeUtf8(text, g.byteOffset).length);
  }
  return out;
}

std::vector<std::string> lines(std::string_view text, const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines) out.push_back(lineText(text, layout, line));
  return out;
}

}  // namespace

// Layout coordinates have y upwards from the bottom of the box, and descent is negative. With an
// ascent of 40 and a descent of -10 in this 300 high box, the line is 50 high: at the top its
// baseline is 300 - 40 = 260, in the middle (300 + 50) / 2 - 40 = 135, and at the bottom 10.
TEST(UiTextLayout, AlignsEachLineAndTheBlockInTheBox) {
  const Vec2 box{600, 300};
  const Font::LineMetrics m = boldFont().lineMetrics(kSize);
  const float width = widthOf("Fizz");
  struct Case {
    TextAlign align;
    float left;      // where the line starts
    float baseline;  // of its only line
  } cases[] = {
      {TextAlign::UpperLeft, 0, box.y - m.ascent},
      {TextAlign::Upper, (box.x - width) / 2, box.y - m.ascent},
      {TextAlign::Right, box.x - width, (box.y + m.ascent - m.descent) / 2 - m.ascent},
      {TextAlign::Center, (box.x - width) / 2, (box.y + m.ascent - m.descent) / 2 - m.ascent},
      {TextAlign::LowerLeft, 0, -m.descent},
      {TextAlign::LowerRight, box.x - width, -m.descent},
  };
  for (const Case& c : cases) {
    const TextLayout layout = laidOut("Fizz", c.align, box);
    const std::string what(enumName(c.align));
    ASSERT_EQ(layout.lines.size(), 1u) << what;
    EXPECT_NEAR(layout.glyphs.front().pen.x, c.left, 1e-3f) << what;
    EXPECT_NEAR(layout.lines[0].baseline, c.baseline, 1e-3f) << what;
    EXPECT_NEAR(layout.lines[0].width, width, 1e-3f) << what;
  }
}

TEST(UiTextLayout, WrapsBetweenWordsAndBreaksWordsTooLongForTheBox) {
  // Widths are measured from the font, with one unit added as slack against rounding, too little
  // to let another letter in. In the "go abcdefgh" case the long word starts on a fresh line
  // before it is split; it does not fill up the line "go" is on.
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits on one line", "fizz pop", widthOf("fizz pop") + 1, {"fizz pop"}},
      {"breaks at the space, which goes",
       "fizz pop soda",
       widthOf("fizz pop") + 1,
       {"fizz pop", "soda"}},
      {"several spaces go at a break", "pop   pop", widthOf("pop") + 1, {"pop", "pop"}},
      {"a long word breaks between characters",
       "abcdefgh",
       widthOf("abc") + 1,
       {"abc", "def", "gh"}},
      {"a long word after a short one", "go abcdefgh", widthOf("abcd") + 1, {"go", "abcd", "efgh"}},
      {"newlines always break", "one\ntwo three", 10000, {"one", "two three"}},
      {"an empty line between", "a\n\nb", 10000, {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = laidOut(c.text, TextAlign::UpperLeft, {c.width, 500}, true);
    EXPECT_EQ(lines(c.text, layout), c.lines) << c.what;
    // Spaces dropped at a break must not count towards a line's width, or it could exceed the box.
    for (const TextLine& line : layout.lines) {
      EXPECT_LE(line.width, c.width) << c.what;
      // An empty line, as between two newlines, has no glyph of its own, so its firstGlyph must
      // not be used as an index.
      if (line.glyphCount > 0) {
        EXPECT_NEAR(layout.glyphs[line.firstGlyph].pen.x, 0.0f, 1e-3f) << c.what;
      }
    }
    // Baselines fall from line to line because y points up, so the earlier one minus the later one
    // gives a positive line height.
    for (size_t k = 1; k < layout.lines.size(); ++k)
      EXPECT_NEAR(layout.lines[k - 1].baseline - layout.lines[k].baseline, layout.lineHeight, 1e-3f)
          << c.what;
  }
  const TextLayout unwrapped = laidOut("fizz pop soda", TextAlign::Left, {10, 100});
  EXPECT_EQ(unwrapped.lines.size(), 1u) << "without wrapping the box's width breaks nothing";
}

TEST(UiTextLayout, ReadsMultiByteCharactersAsOneGlyphEach) {
  // Twelve characters in 16 bytes: the two accented letters take two bytes each and the euro sign
  // three. Glyphs are counted by character, while byteOffset counts bytes, so the last glyph sits
  // at 16 - 3 = 13.
  const std::string text = "Ça coûte 5 €";
  const TextLayout layout = laidOut(text, TextAlign::Left, {10000, 100});
  ASSERT_EQ(layout.glyphs.size(), countCodepoints(text));
  // Glyph 0 is what a font shows for a character it lacks, so a nonzero index means the font
  // really has the character.
  for (const LaidGlyph& g : layout.glyphs)
    EXPECT_NE(g.glyph, 0) << "U+" << std::hex << static_cast<std::uint32_t>(g.codepoint);
  EXPECT_EQ(layout.glyphs.front().codepoint, char32_t{0xC7});
  EXPECT_EQ(layout.glyphs.back().codepoint, char32_t{0x20AC});
  EXPECT_EQ(layout.glyphs.back().byteOffset, text.size() - 3);
  for (size_t i = 1; i < layout.glyphs.size(); ++i)
    EXPECT_GT(layout.glyphs[i].pen.x, layout.glyphs[i - 1].pen.x);
}

TEST(UiTextLayout, ACharacterTheFontLacksShowsItsMissingGlyph) {
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, the b would become part of the last escape.
  const std::string text =
      "a\xE4\xB8\xAD"
      "b";  // a, a CJK character, b
  const TextLayout layout = laidOut(text, TextAlign::Left, {10000, 100});
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[1].glyph, 0);
  EXPECT_GT(layout.glyphs[1].advance, 0.0f) << "it still takes room";
  const Font::AtlasGlyph* missing = boldFont().atlasGlyph(0, 40, 0);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->blank) << "the font draws something for it";

  // A bad byte becomes one replacement glyph and the layout carries on, so the b after it is still
  // laid out.
  const TextLayout broken = laidOut(
      "a\xFF"
      "b",
      TextAlign::Left, {10000, 100});
  ASSERT_EQ(broken.glyphs.size(), 3u);
  EXPECT_EQ(broken.glyphs[1].codepoint, kReplacementCharacter);
}

// ---- glyphs in the atlas ----------------------------------------------------------------------

namespace {

// Counts the pixels more than half opaque inside a glyph's atlas rectangle. The uv values are
// fractions of the atlas, so they are multiplied by its size to get pixels; the lower edge is
// included and the upper one is not. Each pixel has four bytes, with alpha at offset 3.
int inkIn(const Picture& atlas, const Rect& uv) {
  int ink = 0;
  for (int y = int(uv.min.y * float(atlas.height)); y < int(uv.max.y * float(atlas.height)); ++y)
    for (int x = int(uv.min.x * float(atlas.width)); x < int(uv.max.x * float(atlas.width)); ++x)
      ink += atlas.rgba[(size_t(y) * size_t(atlas.width) + size_t(x)) * 4 + 3] > 128;
  return ink;
}

}  // namespace

TEST(UiFontAtlas, GlyphsAreDrawnOnceAndOutlinesAreWider) {
  std::string error;
  // Loads a font of its own, because boldFont() is shared by the whole run and an earlier test
  // could already have put glyphs in its atlas; the version checks need the first request to be
  // the one that draws.
  auto font = Font::load(fizzrun_test::kBoldFont, error);
  ASSERT_TRUE(font) << error;
  const int glyph = font->glyphFor(U'O');
  const std::uint64_t before = font->atlas().version;
  const Font::AtlasGlyph* plain = font->atlasGlyph(glyph, 64, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_GT(font->atlas().version, before) << "the renderer must upload it again";
  EXPECT_EQ(font->atlasGlyph(glyph, 64, 0), plain) << "made once";
  const std::uint64_t after = font->atlas().version;
  // The outline width is part of what identifies a glyph in the atlas: the same letter at the same
  // size with an outline is a new entry. A width of 4 adds 4 on each side, so the quad is 8 wider
  // and starts 4 lower.
  const Font::AtlasGlyph* outlined = font->atlasGlyph(glyph, 64, 4);
  ASSERT_NE(outlined, nullptr);
  EXPECT_GT(font->atlas().version, after);
  EXPECT_NEAR(outlined->quad.width(), plain->quad.width() + 8.0f, 1e-3f);
  EXPECT_NEAR(outlined->quad.min.y, plain->quad.min.y - 4.0f, 1e-3f);
  // An O's hole shows in the plain glyph; the outline's ink covers more.
  const int plainInk = inkIn(font->atlas(), plain->uv),
            outlinedInk = inkIn(font->atlas(), outlined->uv);
  EXPECT_GT(plainInk, 0);
  EXPECT_GT(outlinedInk, plainInk);
  // The index below takes the atlas to be 1024 pixels on each side, unlike inkIn, which reads the
  // size from the picture. It must change along with the atlas's default size.
  const Vec2 middle = plain->uv.centre();
  EXPECT_EQ(font->atlas().rgba[(size_t(middle.y * 1024) * 1024 + size_t(middle.x * 1024)) * 4 + 3],
            0)
      << "the middle of the O is empty";
  // A space gets an entry, not null, and the blank flag tells that it has nothing to draw.
  EXPECT_TRUE(font->atlasGlyph(font->glyphFor(U' '), 64, 0)->blank);
}

// ---- labels -----------------------------------------------------------------------------------

TEST_F(UiTest, ALabelDrawsItsGlyphsFromTheFontAtlasOutlinesFirst) {
  Object& canvas = screenCanvas();
  // Anchors and pivot at zero put the lower left corner at (100, 100), so the rectangle runs to
  // (900, 300). The position checks below hold the outlines to these bounds too.
  auto& label = element<Text>(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {800, 200}});
  label.font = AssetRef<Font>(&boldFont());
  label.text = "Pop!";
  label.size = 80;
  label.color = {1, 1, 1, 1};
  label.outlineColor = {1, 0, 0, 1};
  label.outlineWidth = 6;
  frame();
  const UiDrawList& list = drawn();
  // Outlines and letters come from the same atlas picture, so they can share one batch.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].picture, &boldFont().atlas());
  ASSERT_EQ(list.vertices.size(), 4u * 8u) << "four letters, each outlined";
  // Four letters of four vertices make 16 for the outlines, then 16 for the fills. All outlines
  // come first so that no letter's outline covers the fill of its neighbour.
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(list.vertices[i].color, Color(1, 0, 0, 1));
  for (size_t i = 16; i < 32; ++i) EXPECT_EQ(list.vertices[i].color, Color(1, 1, 1, 1));
  for (const UiVertex& v : list.vertices) {
    EXPECT_GE(v.position.x, 100.0f);
    EXPECT_LE(v.position.x, 900.0f);
    EXPECT_GE(v.position.y, 100.0f);
    EXPECT_LE(v.position.y, 300.0f);
  }

  // At half the screen size the label is made at half the pixel size, not scaled down.
  screen(540, 960);
  frame();
  // The screen went from 1080 by 1920 to half of that, so size 80 becomes 80 × 0.5 = 40 pixels.
  EXPECT_EQ(label.layout().pixelSize, 40.0f);
}

// A full atlas is emptied and the frame drawn again with only the glyphs it shows.
TEST_F(UiTest, AFullAtlasStartsOverWithTheGlyphsOfTheFrame) {
  // Throws away what was logged before, so the check at the end sees only lines from this test.
  log::takeRecent();
  std::string error;
  auto small = Font::load(fizzrun_test::kBoldFont, error, 128);
  ASSERT_TRUE(small) << error;
  Object& canvas = screenCanvas();
  auto& label = element<Text>(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200}});
  label.font = AssetRef<Font>(small.get());
  label.size = 60;
  label.text = "ABCD";
  frame();
  // Four vertices for each of the four letters. Painting here, before the text changes, makes sure
  // the first letters have been through the atlas.
  EXPECT_EQ(drawn().vertices.size(), 16u);
  label.text = "WXYZ";  // no room for these beside the first four
  frame();
  EXPECT_EQ(drawn().vertices.size(), 16u) << "every letter drawn";
  // Starting the atlas over is normal working, so it must not be logged as an error.
  const auto lines = log::takeRecent();
  EXPECT_TRUE(
      std::none_of(lines.begin(), lines.end(), [](const log::Line& l) { return l.isError(); }));
}

// A frame whose own glyphs do not fit even an empty atlas grows it and draws every letter: a
// phone at three pixels a point fills 1024 pixels with one screen's labels.
TEST_F(UiTest, AFrameTooLargeForAnEmptyAtlasGrowsIt) {
  log::takeRecent();
  std::string error;
  auto small = Font::load(fizzrun_test::kBoldFont, error, 128);
  ASSERT_TRUE(small) << error;
  Object& canvas = screenCanvas();
  auto& label = element<Text>(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 400}});
  label.font = AssetRef<Font>(small.get());
  label.size = 60;
  label.text = "ABCDEFGHIJKL";
  frame();
  EXPECT_EQ(drawn().vertices.size(), 4u * 12u) << "every letter drawn";
  EXPECT_GT(small->atlas().width, 128);
  // Growth has to keep the atlas square.
  EXPECT_EQ(small->atlas().width, small->atlas().height);
  const auto lines = log::takeRecent();
  EXPECT_TRUE(
      std::none_of(lines.begin(), lines.end(), [](const log::Line& l) { return l.isError(); }));
}

// ---- fields -----------------------------------------------------------------------------------

namespace {

struct Field : UiTest {
  // The base class is built first, so the loop and scene exist when the members are initialised.
  // The canvas must stay declared before the field, whose initialiser uses it as parent. The
  // closing frame runs the field once before a test taps it.
  Field()
      : canvas(screenCanvas()),
        field(
            element<TextInput>(canvas, "Field", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 120}})) {
    field.font = AssetRef<Font>(&boldFont());
    frame();
  }
  // Queued text reaches the field only when a frame runs, so each call runs one; the whole string
  // arrives in that single frame.
  void type(const std::string& text) {
    input().queueText(text);
    frame();
  }
  void key(const std::string& k) {
    input().queueKey(k);
    frame();
  }
  // The field covers x from 100 to 700 and y from 100 to 220, so the first point is inside it and
  // the second is outside.
  static constexpr Vec2 kOnField{200, 150}, kElsewhere{800, 800};
  Object& canvas;
  TextInput& field;
};

}  // namespace

TEST_F(Field, APressFocusesItAndTypingGoesInAtTheCaret) {
  type("ignored");
  EXPECT_EQ(field.text, "") << "not focused yet";
  tap(kOnField);
  ASSERT_TRUE(field.isFocused());
  EXPECT_EQ(ui().focusedField(), &field);
  type("fizz");
  EXPECT_EQ(field.text, "fizz");
  key("Backspace");
  EXPECT_EQ(field.text, "fiz");
  type("\xC3\xA9\xE2\x82\xAC");  // é€
  EXPECT_EQ(field.text, "fiz\xC3\xA9\xE2\x82\xAC");
  key("Backspace");
  EXPECT_EQ(field.text, "fiz\xC3\xA9") << "one character, all its bytes";
  // Two steps left from the end of "fizé" put the caret between i and z, passing the two-byte é in
  // one step. The typed z goes in there, which gives "fizzé".
  key("Left");
  key("Left");
  type("z");
  EXPECT_EQ(field.text, "fizz\xC3\xA9");
  // Home puts the caret at 0, Delete takes the f after it, and F goes in at the same place.
  key("Home");
  key("Delete");
  type("F");
  EXPECT_EQ(field.text, "Fizz\xC3\xA9");
  key("End");
  // "Fizzé" has five characters, so five presses empty it. The sixth checks that the unsigned
  // caret stays at 0 and does not wrap around.
  key("Backspace");
  key("Backspace");
  key("Backspace");
  key("Backspace");
  key("Backspace");
  key("Backspace");  // nothing left to take
  EXPECT_EQ(field.text, "");
  EXPECT_EQ(field.caret(), 0u);
}

TEST_F(Field, APressElsewhereOrHidingItEndsTheTyping) {
  tap(kOnField);
  tap(kElsewhere);
  EXPECT_FALSE(field.isFocused());
  type("x");
  EXPECT_EQ(field.text, "");

  tap(kOnField);
  // No frame runs between the two calls, so the focus has to go at the moment of deactivation; a
  // check made once a frame would find the field active again.
  field.object().setActive(false);
  field.object().setActive(true);
  type("x");
  EXPECT_EQ(field.text, "") << "hidden, it lost the focus";
  EXPECT_FALSE(field.isFocused());
}

TEST_F(Field, ReturnSubmits) {
  // The binding keeps a pointer to this object's operation, and that operation holds the address
  // of its count, so the counter must stay alive and in place while keys are handled.
  CallCounter submits;
  field.onSubmit.push_back(submits.bindingOn(field));
  tap(kOnField);
  type("42");
  key("Return");
  EXPECT_EQ(submits.calls, 1);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ui().focusedField(), nullptr);
  // Return gave up the focus, so later text is dropped and the submitted "42" stays as it was.
  type("7");
  EXPECT_EQ(field.text, "42");
}

TEST_F(Field, NumericFieldsTakeOnlyWhatMakesANumber) {
  // A limit of 0 means no limit. In "12a-3.4 5" the minus is refused because the caret is no
  // longer at the start, and the letter, point and space because an integer has no use for them,
  // leaving "12345". In "3.1.4" only the second point is refused. A refused character is skipped
  // and the rest of the string still goes in.
  struct Case {
    InputContent content;
    int limit;
    std::vector<std::string> typed;  // "<Home>" presses Home
    std::string text;
  } cases[] = {
      {InputContent::Integer, 0, {"12a-3.4 5"}, "12345"},
      {InputContent::Integer, 0, {"12", "<Home>", "-"}, "-12"},
      {InputContent::Integer, 0, {"-", "-5"}, "-5"},
      {InputContent::Integer, 0, {"-5", "<Home>", "9"}, "-5"},  // nothing before the sign
      {InputContent::Decimal, 0, {"3.1.4"}, "3.14"},
      {InputContent::Standard,
       0,
       {"a\tb\x7F"
        "c"},
       "abc"},  // no control characters
      {InputContent::Standard, 3, {"fizzy"}, "fiz"},
      {InputContent::Standard,
       2,
       {"\xC3\xA9\xC3\xA9\xC3\xA9"},
       "\xC3\xA9\xC3\xA9"},  // characters, not bytes
  };
  for (const Case& c : cases) {
    // One field serves all the cases, so its text, type and limit are set afresh for each.
    field.text.clear();
    field.contentType = c.content;
    field.characterLimit = c.limit;
    field.focus();
    // These call the field's own methods, not the fixture's helpers of similar name, so no input
    // is queued and no frame runs between the strings.
    for (const std::string& t : c.typed)
      if (t == "<Home>")
        field.pressKey("Home");
      else
        field.type(t);
    EXPECT_EQ(field.text, c.text) << enumName(c.content);
  }
}

TEST_F(Field, TheCaretShowsWhileFocused) {
  field.text = "ab";
  frame();
  const size_t unfocused = drawn().vertices.size();
  tap(kOnField);
  // Focusing may add nothing but the caret, and its quad must come last, since the next line reads
  // it from the final four vertices.
  EXPECT_EQ(drawn().vertices.size(), unfocused + 4) << "the caret's quad";
  const UiVertex& caretLow = drawn().vertices[drawn().vertices.size() - 4];
  // The field's left edge is at 100 and its text starts 20 further in. laidOut measures at kSize,
  // 40, so the width is multiplied by 48 / 40 = 1.2 to match the field's text size.
  const float end = 100.0f + 20.0f +
                    laidOut("ab", TextAlign::Left, {10000, 100}).lines[0].width * (48.0f / kSize);
  EXPECT_NEAR(caretLow.position.x, end - 1.5f, 3.0f) << "after the last letter";
}
