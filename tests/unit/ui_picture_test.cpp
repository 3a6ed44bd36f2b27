// Pictures and fonts as content assets: recipes drawn to pixels, image files read the right way
// up, and the one-line errors of broken ones.
#include <gtest/gtest.h>

#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/platform_components.h"
#include "platform/ui/font.h"
#include "platform/ui/picture_recipe.h"
#include "platform/ui/ui_assets.h"
#include "temp_folder.h"

using namespace platform;
using fizzrun_test::TempFolder;

namespace {

// Channels are ints holding the byte values 0 to 255, and the defaulted comparison lets one
// EXPECT_EQ check all four at once.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Pixels lie row after row, four bytes each with no padding, and row 0 is the bottom of the
// picture. In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Nothing checks the
// range, so x and y must lie inside the picture.
Rgba at(const Picture& p, int x, int y) {
  const std::uint8_t* px = &p.pixels()[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
  return {px[0], px[1], px[2], px[3]};
}

// A refused recipe fails the test with the field and the problem, but EXPECT_TRUE does not stop
// here: drawing goes on with whatever the recipe holds by then.
Picture drawn(const std::string& json) {
  PictureRecipe recipe;
  std::string field, problem;
  EXPECT_TRUE(readPictureRecipe(Json::parse(json), recipe, field, problem))
      << field << ": " << problem;
  Picture picture;
  drawPictureRecipe(recipe, picture);
  return picture;
}

// An uncompressed 32-bit TGA, its rows from the top.
std::string tga(int w, int h, const std::vector<Rgba>& topDown) {
  // The header is 18 bytes, and those not set below stay zero: no id text, no colour map, an
  // origin at zero.
  std::string out(18, '\0');
  out[2] = 2;
  // Width and height are 16 bits each, low byte first: a width of 300 is written as 44, then 1.
  out[12] = char(w), out[13] = char(w >> 8), out[14] = char(h), out[15] = char(h >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, rows stored from the top
  // The format stores blue first, so the channels are written out of Rgba's order. The list must
  // hold w * h pixels; its length is not checked against the header.
  for (const Rgba& p : topDown) {
    out += char(p.b);
    out += char(p.g);
    out += char(p.r);
    out += char(p.a);
  }
  return out;
}

// Only a ContentError is turned into text; any other exception leaves the helper and fails the
// test. A load that wrongly succeeds gives "(no error)", which matches none of the messages the
// tests look for.
std::string errorOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// ---- recipes ----------------------------------------------------------------------------------

TEST(UiPictureRecipe, ShapesHaveTheirPixelsWhereTheyShould) {
  // y counts up from the bottom. Probes keep clear of the soft edge pixels, whose alpha is neither
  // 0 nor 255.
  struct Probe {
    int x, y;
    int alpha;  // 255 inside, 0 outside
  };
  // The points follow from the sizes. In the circle of radius 32, (4, 4) is about 39 from the
  // centre, so outside. The ring is solid from 24 to 32 out: (32, 60) is 28 away and filled, (32,
  // 20) is 12 away and in the hole. On the rounded rectangle (5, 5) is about 21 from the corner's
  // centre at (20, 20), just past the radius of 20. The star's probes at (64, 118) and (64, 20)
  // would fail if it were drawn upside down.
  struct Case {
    const char* json;
    std::vector<Probe> probes;
  } cases[] = {
      {R"({"shape": "circle", "size": [64, 64]})",
       {{32, 32, 255}, {1, 32, 255}, {0, 0, 0}, {63, 63, 0}, {4, 4, 0}}},
      {R"({"shape": "ring", "size": [64, 64], "thickness": 8})",
       {{32, 32, 0}, {32, 60, 255}, {4, 32, 255}, {32, 20, 0}, {0, 0, 0}}},
      {R"({"shape": "roundedRect", "size": [100, 60], "radius": 20})",
       {{0, 0, 0}, {99, 59, 0}, {50, 0, 255}, {0, 30, 255}, {50, 30, 255}, {5, 5, 0}}},
      {R"({"shape": "gradient", "size": [8, 8], "color": [1, 0, 0], "endColor": [0, 0, 1]})",
       {{0, 0, 255}, {7, 7, 255}}},
      {R"({"shape": "diamond", "size": [128, 128]})",
       {{64, 64, 255}, {64, 10, 255}, {10, 64, 255}, {20, 20, 0}, {108, 108, 0}}},
      {R"({"shape": "star", "size": [128, 128]})",
       {{64, 64, 255}, {64, 118, 255}, {95, 100, 0}, {64, 20, 0}}},
      {R"({"shape": "lock", "size": [128, 128]})",
       {{64, 38, 0}, {64, 83, 0}, {64, 101, 255}, {102, 7, 255}, {30, 60, 255}, {5, 120, 0}}},
      {R"({"shape": "bottle", "size": [128, 128]})",
       {{64, 110, 255}, {40, 110, 0}, {64, 40, 255}, {20, 40, 0}, {64, 127, 0}}},
  };
  for (const Case& c : cases) {
    const Picture p = drawn(c.json);
    for (const Probe& probe : c.probes)
      EXPECT_EQ(at(p, probe.x, probe.y).a, probe.alpha)
          << c.json << " at " << probe.x << "," << probe.y;
  }
}

TEST(UiPictureRecipe, ColoursGradientsAndOutlines) {
  // With 101 rows, row 50 is exactly half way, where 127.5 rounds up to 128; an even height would
  // have no middle row to test.
  const Picture vertical = drawn(
      R"({"shape": "gradient", "size": [4, 101], "color": [1, 0, 0], "endColor": [0, 0, 1]})");
  EXPECT_EQ(at(vertical, 0, 100), (Rgba{255, 0, 0, 255})) << "the colour at the top";
  EXPECT_EQ(at(vertical, 0, 0), (Rgba{0, 0, 255, 255})) << "the end colour at the bottom";
  EXPECT_EQ(at(vertical, 0, 50), (Rgba{128, 0, 128, 255}));

  // The first column keeps the start colour and the last reaches the end colour's alpha of 0, so
  // alpha is blended along with the colour.
  const Picture across = drawn(
      R"({"shape": "gradient", "size": [101, 4], "color": [1, 1, 1], "endColor": [0, 0, 0, 0],
          "direction": "horizontal"})");
  EXPECT_EQ(at(across, 0, 0).r, 255);
  EXPECT_EQ(at(across, 100, 0).a, 0);

  // At x = 50 the rounded corners play no part, so the distance to the bottom edge alone decides
  // between outline and fill.
  const Picture outlined = drawn(
      R"({"shape": "roundedRect", "size": [100, 60], "radius": 10, "color": [1, 0, 0],
          "outline": 5.5, "outlineColor": [1, 1, 1]})");
  EXPECT_EQ(at(outlined, 50, 2), (Rgba{255, 255, 255, 255})) << "within the outline";
  EXPECT_EQ(at(outlined, 50, 30), (Rgba{255, 0, 0, 255})) << "inside it";
  // An outline 5.5 wide ends in the middle of row 5, which therefore mixes white and red. Green is
  // the channel to look at: red is 255 in both colours.
  const Rgba edge = at(outlined, 50, 5);
  EXPECT_GT(edge.g, 0);
  EXPECT_LT(edge.g, 255) << "the outline's inner edge is smooth";

  // Half alpha rounds to 128 while green stays 255: the colour is stored without being multiplied
  // by its alpha.
  const Picture translucent =
      drawn(R"({"shape": "circle", "size": [16, 16], "color": [0, 1, 0, 0.5]})");
  EXPECT_EQ(at(translucent, 8, 8), (Rgba{0, 255, 0, 128}));
}

TEST(UiPictureRecipe, EdgesAreSmooth) {
  const Picture circle = drawn(R"({"shape": "circle", "size": [64, 64]})");
  int partial = 0;
  // Row 48 is about 16 above the centre, so the circle's edge crosses it near x = 4.6 and x =
  // 59.4. A hard edge would count 0 partial pixels, a blurred one more than 2.
  for (int x = 0; x < 64; ++x) {
    const int a = at(circle, x, 48).a;
    partial += a > 0 && a < 255;
  }
  EXPECT_EQ(partial, 2) << "one soft pixel on each side of the row";
}

// ---- files and folders ------------------------------------------------------------------------

TEST(UiPictureFiles, ImageFilesAndRecipesLoadByName) {
  const TempFolder content("ui", "pictures");
  // Blue has an alpha of its own, so the test also notices a reader that drops or fills in the
  // alpha channel.
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 128};
  // The file starts with the red row, yet red is expected at y = 1: loading has to turn the rows
  // over into the picture's bottom-up order.
  content.write("pictures/flag.tga", tga(2, 2, {red, red, blue, blue}));
  content.write("pictures/dot.json", R"({"shape": "circle", "size": [8, 8]})");
  Assets assets;
  loadPictures(content.path(), assets);
  const Picture* flag = assets.find<Picture>("flag");
  ASSERT_NE(flag, nullptr);
  ASSERT_EQ(flag->width, 2);
  EXPECT_EQ(at(*flag, 0, 1), red) << "the file's top row is the picture's top";
  EXPECT_EQ(at(*flag, 1, 0), blue);
  const Picture* dot = assets.find<Picture>("dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 8);
  EXPECT_EQ(at(*dot, 4, 4), (Rgba{255, 255, 255, 255})) << "a recipe is drawn when first read";
  EXPECT_EQ(at(*dot, 0, 0).a, 0);
}

TEST(UiPictureFiles, BrokenPicturesAndFontsSayWhichFileAndWhichMember) {
  // Several cases reuse a file name, and each error is written as it follows the content folder
  // and a slash. Some stop early, as at the open bracket after the broken png, where the image
  // reader's own reason follows.
  struct Case {
    const char* file;
    std::string text;
    std::string error;  // the whole line, after the content folder
  } cases[] = {
      {"pictures/a.json", R"({"size": [10, 10]})",
       "pictures/a.json, shape: every picture recipe names its shape"},
      {"pictures/a.json", R"({"shape": "hexagon"})",
       "pictures/a.json, shape: unknown shape \"hexagon\" (roundedRect, circle, ring, gradient, "
       "diamond, star, lock, bottle)"},
      {"pictures/a.json", R"({"shape": "circle", "size": [0, 10]})",
       "pictures/a.json, size: expected [width, height] in whole pixels, 1 to 2048, got [0,10]"},
      {"pictures/a.json", R"({"shape": "circle", "radius": 3})",
       "pictures/a.json, radius: not a member of a circle recipe"},
      {"pictures/a.json", R"({"shape": "gradient"})",
       "pictures/a.json, endColor: a gradient needs the colour it ends in"},
      {"pictures/a.json", R"({"shape": "ring", "color": "red"})",
       "pictures/a.json, color: expected [r, g, b] or [r, g, b, a], got \"red\""},
      {"pictures/a.json", R"({"shape": "star", "points": 2})",
       "pictures/a.json, points: expected a whole number from 3 to 32, got 2"},
      {"pictures/a.json", "{\"shape\": ", "pictures/a.json: not valid JSON"},
      {"pictures/a.png", "not a png", "pictures/a.png: not a picture that can be read ("},
      {"pictures/a.txt", "notes", "pictures/a.txt: not a picture: expected an image file"},
      {"fonts/bold.json", R"({"file": "truetype/none/Missing.ttf"})",
       "fonts/bold.json, file: no font file /usr/share/fonts/truetype/none/Missing.ttf (is the "
       "Debian package that ships it installed?)"},
      {"fonts/bold.json", R"({})",
       "fonts/bold.json, file: expected the font file's path under "
       "/usr/share/fonts"},
      {"fonts/bold.json", R"({"file": "../../etc/passwd"})",
       "fonts/bold.json, file: a path under /usr/share/fonts, got \"../../etc/passwd\""},
      {"fonts/bold.json", R"({"file": "truetype/dejavu/DejaVuSans-Bold.ttf", "size": 3})",
       "fonts/bold.json, size: unknown member of a font"},
      {"fonts/bold.ttf", "", "fonts/bold.ttf: fonts are named in .json files"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's broken file from being read in the next.
    const TempFolder content("ui", "broken");
    content.write(c.file, c.text);
    Assets assets;
    // A picture case throws in the first call and never reaches the fonts. A font case needs
    // loadPictures to pass with no picture to read, so that the error comes from loadFonts.
    const std::string error = errorOf([&] {
      loadPictures(content.path(), assets);
      loadFonts(content.path(), assets);
    });
    const std::string expected = content.path() + "/" + c.error;
    // Only the beginning is compared, which allows for the expected texts that stop early. An
    // error shorter than expected is simply unequal, since substr cuts at the end of the string.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.text;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(UiPictureFiles, TwoPicturesMayNotShareAName) {
  const TempFolder content("ui", "twice");
  // A picture's name is its file name without the extension, so these two clash. The error is
  // expected to name the .tga, which means the .json has to be read before it.
  content.write("pictures/gem.json", R"({"shape": "diamond"})");
  content.write("pictures/gem.tga", tga(1, 1, {{0, 0, 0, 255}}));
  Assets assets;
  const std::string error = errorOf([&] { loadPictures(content.path(), assets); });
  EXPECT_NE(error.find("pictures/gem.tga: another picture is named \"gem\""), std::string::npos)
      << error;
}

TEST(UiFontFiles, AFileThatIsNoFontIsRefused) {
  const TempFolder content("ui", "notfont");
  content.write("fake.ttf", "\x00\x01\x00\x00 short and wrong");
  std::string error;
  // Font::load reports failure by a null result and a filled error string, so errorOf is not
  // needed here.
  EXPECT_EQ(Font::load(content.file("fake.ttf"), error), nullptr);
  EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
}

// The game's content loading reads these asset kinds: a scene may name them, and a broken one
// stops the load before anything is built.
TEST(UiAssetsInContent, TheContentLoaderReadsPicturesAndFonts) {
  // The scene below gives its components by type name, so the types are registered before the
  // loader reads it.
  registerPlatformComponents();
  const TempFolder content("ui", "loader");
  content.write("project.json", R"({"scenes": ["scenes/menu.json"]})");
  content.write("fonts/bold.json", R"({"file": "truetype/dejavu/DejaVuSans-Bold.ttf"})");
  content.write("pictures/gem.json", R"({"shape": "diamond", "size": [32, 32]})");
  content.write("scenes/menu.json", R"({"objects": [{"name": "Menu", "components": [
      {"type": "Canvas"}, {"type": "Image", "picture": "gem"},
      {"type": "Text", "font": "bold", "text": "Hi"}]}]})");
  // Constructing the loader does the whole load. What it reads goes into the shared assets(), not
  // into a local Assets as in the tests above.
  ContentLoader loaded(content.path());
  EXPECT_NE(assets().find<Picture>("gem"), nullptr);
  // This needs the DejaVu bold font installed under the system's font folder.
  EXPECT_NE(assets().find<Font>("bold"), nullptr);

  // The same file is overwritten and the folder loaded again while the first loader is still
  // alive. The error has to be about the shape, not about the name "gem" being taken by the
  // earlier load.
  content.write("pictures/gem.json", R"({"shape": "gem"})");
  const std::string error = errorOf([&] { ContentLoader again(content.path()); });
  EXPECT_NE(error.find("pictures/gem.json, shape: unknown shape \"gem\""), std::string::npos)
      << error;
}
