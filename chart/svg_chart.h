#pragma once
// A chart as a standalone SVG 1.1 document, for a browser or a page: the title and settings at the top,
// a row a signal, a bit as bands (high the full height of its row, low a thin band at its foot, the edges
// vertical), a number as labelled segments, a grid line between the columns, and the axis below. No
// script, no style sheet, no reference to anything outside it; the fonts are the generic families.
//
// A column is a unit while at most kSvgColumns of them are drawn, else as few units as fit, with the
// scale written under the axis, as in the text chart.
#include <string>

#include "chart/chart.h"

namespace chart {

constexpr int kSvgColumns = 240;

std::string SvgChart(const Chart& chart);

}  // namespace chart
