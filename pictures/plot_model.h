#pragma once

#include <string>
#include <vector>

namespace torve {

// A plot of one quantity against another, as the analyses draw them: bars,
// one per point, each with its own label under it (a histogram), or a line
// through the points at their x. Marked points stand out, with markText in
// the legend.
enum class PlotKind { kBars, kLine };

struct PlotPoint {
  double x = 0;  // ignored for bars: they stand side by side in order
  double y = 0;
  std::string label;  // bars: the label under the bar
  bool marked = false;
};

struct PlotModel {
  PlotKind kind = PlotKind::kBars;
  std::string title;
  std::string xTitle;
  std::string yTitle;
  std::vector<PlotPoint> points;
  std::string markText;  // what a marked point means; empty for none
};

}  // namespace torve
