// The curve of the levels as an SVG: above, the stored reachable count and the bot's count at
// the jump on a log scale (counts run from 1 to 1000); below, the hazard pieces and the diamonds
// on the track; behind both, the band of the map each level is played on.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>

#include "playtest.h"

namespace fizzrun {
namespace {

constexpr double kWidth = 1200, kHeight = 680;
constexpr double kLeft = 70, kRight = 30;
constexpr double kCountTop = 70, kCountBottom = 380;
constexpr double kPiecesTop = 430, kPiecesBottom = 580;

// A pale tint per map, in the order of LevelManager's Maps (meadow, dunes, frost in the game).
constexpr const char* kBandFills[] = {"#e4f2dc", "#f6ead2", "#dcebf7", "#efe3f3"};

// A name from content as SVG text.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text)
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

double countY(int count) {
  const double share = std::log10(std::clamp(count, 1, 1000)) / 3.0;
  return kCountBottom - share * (kCountBottom - kCountTop);
}

}  // namespace

std::string playtestChart(const std::vector<PlaytestRow>& rows) {
  std::ostringstream svg;
  const double n = static_cast<double>(std::max<std::size_t>(rows.size(), 1));
  const double slot = (kWidth - kLeft - kRight) / n;
  auto centre = [&](std::size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"28\" font-size=\"18\" font-weight=\"bold\">"
      << "The levels' curve: balls reachable and reached, hazards and diamonds</text>\n";
  // The map bands, one rectangle per run of levels on the same map.
  for (std::size_t i = 0; i < rows.size();) {
    const int map = rows[i].map;
    std::size_t end = i;
    while (end < rows.size() && rows[end].map == map) ++end;
    const char* fill = kBandFills[static_cast<std::size_t>(map) % std::size(kBandFills)];
    const double x = kLeft + slot * static_cast<double>(i);
    const double w = slot * static_cast<double>(end - i);
    svg << "<rect x=\"" << x << "\" y=\"" << kCountTop - 20 << "\" width=\"" << w << "\" height=\""
        << kPiecesBottom - kCountTop + 20 << "\" fill=\"" << fill << "\"/>\n<text x=\"" << x + 4
        << "\" y=\"" << kCountTop - 6 << "\" fill=\"#556\">" << escaped(rows[i].mapName)
        << "</text>\n";
    i = end;
  }
  // The count axis: 1, 10, 100, 1000.
  for (const int mark : {1, 10, 100, 1000}) {
    const double y = countY(mark);
    svg << "<line x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << y << "\" y2=\""
        << y << "\" stroke=\"#bbb\" stroke-dasharray=\"3,3\"/>\n<text x=\"" << kLeft - 8
        << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << mark << "</text>\n";
  }
  svg << "<text x=\"16\" y=\"" << (kCountTop + kCountBottom) / 2 << "\" transform=\"rotate(-90 16 "
      << (kCountTop + kCountBottom) / 2 << ")\" text-anchor=\"middle\">balls</text>\n";
  // Reachable: a line through the stored counts; reached: a dot, red where the level failed.
  svg << "<polyline fill=\"none\" stroke=\"#334\" stroke-width=\"2\" points=\"";
  for (std::size_t i = 0; i < rows.size(); ++i)
    svg << centre(i) << ',' << countY(rows[i].stored) << ' ';
  svg << "\"/>\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlaytestRow& r = rows[i];
    svg << "<circle cx=\"" << centre(i) << "\" cy=\"" << countY(r.stored)
        << "\" r=\"3\" fill=\"#334\"/>\n<circle cx=\"" << centre(i) << "\" cy=\""
        << countY(std::max(r.reached, 1)) << "\" r=\"6\" fill=\""
        << (r.fault.empty() ? "#f08a24" : "#d22") << "\" fill-opacity=\"0.85\"/>\n";
  }
  // Hazard pieces and diamonds on the track, side by side, on their own scales.
  int mostDiamonds = 1, mostHazards = 1;
  for (const PlaytestRow& r : rows) {
    mostDiamonds = std::max(mostDiamonds, r.diamondsOnTrack);
    mostHazards = std::max(mostHazards, r.hazardPieces);
  }
  const double barHeight = kPiecesBottom - kPiecesTop;
  const double bar = std::min(14.0, slot * 0.35);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlaytestRow& r = rows[i];
    const double h = barHeight * r.hazardPieces / mostHazards;
    const double d = barHeight * r.diamondsOnTrack / mostDiamonds;
    const double taken = barHeight * r.diamondsTaken / mostDiamonds;
    svg << "<rect x=\"" << centre(i) - bar - 1 << "\" y=\"" << kPiecesBottom - h << "\" width=\""
        << bar << "\" height=\"" << h << "\" fill=\"#c0392b\"/>\n"
        << "<rect x=\"" << centre(i) + 1 << "\" y=\"" << kPiecesBottom - d << "\" width=\"" << bar
        << "\" height=\"" << d << "\" fill=\"#9ecae1\"/>\n"
        << "<rect x=\"" << centre(i) + 1 << "\" y=\"" << kPiecesBottom - taken << "\" width=\""
        << bar << "\" height=\"" << taken << "\" fill=\"#2171b5\"/>\n";
    // Level numbers under the bars; every one while they fit, else every fifth.
    if (slot >= 22 || (i + 1) % 5 == 0 || i == 0)
      svg << "<text x=\"" << centre(i) << "\" y=\"" << kPiecesBottom + 18
          << "\" text-anchor=\"middle\">" << r.index + 1 << "</text>\n";
  }
  svg << "<text x=\"" << kLeft << "\" y=\"" << kPiecesTop - 8 << "\" fill=\"#333\">hazard pieces"
      << " (up to " << mostHazards << ") and diamonds taken of those on the track (up to "
      << mostDiamonds << ")</text>\n"
      << "<text x=\"" << (kLeft + kWidth - kRight) / 2 << "\" y=\"" << kPiecesBottom + 40
      << "\" text-anchor=\"middle\">level</text>\n";
  // The legend.
  const double ly = kHeight - 18;
  svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + 24 << "\" y1=\"" << ly - 4 << "\" y2=\""
      << ly - 4 << "\" stroke=\"#334\" stroke-width=\"2\"/><text x=\"" << kLeft + 30 << "\" y=\""
      << ly << "\">stored reachable count</text>\n"
      << "<circle cx=\"" << kLeft + 230 << "\" cy=\"" << ly - 4
      << "\" r=\"6\" fill=\"#f08a24\"/><text x=\"" << kLeft + 242 << "\" y=\"" << ly
      << "\">the bot's count at the jump (red: the level failed)</text>\n"
      << "<rect x=\"" << kLeft + 600 << "\" y=\"" << ly - 10
      << "\" width=\"12\" height=\"12\" fill=\"#c0392b\"/><text x=\"" << kLeft + 616 << "\" y=\""
      << ly << "\">hazards</text>\n"
      << "<rect x=\"" << kLeft + 700 << "\" y=\"" << ly - 10
      << "\" width=\"12\" height=\"12\" fill=\"#2171b5\"/><text x=\"" << kLeft + 716 << "\" y=\""
      << ly << "\">diamonds taken</text>\n"
      << "<rect x=\"" << kLeft + 840 << "\" y=\"" << ly - 10
      << "\" width=\"12\" height=\"12\" fill=\"#9ecae1\"/><text x=\"" << kLeft + 856 << "\" y=\""
      << ly << "\">diamonds missed</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace fizzrun
