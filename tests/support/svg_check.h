#pragma once
// An SVG chart as the tests check it: through real consumers (xmllint reads it as well-formed XML,
// rsvg-convert renders it to a PNG, which must have the size the document declares), and its geometry
// read back from the document itself: the grid's column edges and each row's bands.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/command.h"

namespace e2e {

// The value of the attribute `name` in the element that begins at `at`.
inline std::string SvgAttribute(const std::string& text, size_t at, const std::string& name) {
  const size_t end = text.find('>', at);
  const size_t found = text.find(" " + name + "=\"", at);
  if (found == std::string::npos || found > end) return "";
  const size_t value = found + name.size() + 3;
  return text.substr(value, text.find('"', value) - value);
}

// What is wrong with the SVG document in `path`, or "" when both consumers take it and it stands alone:
// no script, no reference to anything outside it, fonts of the generic families only.
inline std::string SvgProblem(const std::string& path) {
  const CommandResult lint = RunCommand({"xmllint", "--noout", "--nonet", path});
  if (lint.status != 0) return "xmllint: " + lint.err;
  const std::string png = path + ".png";
  const CommandResult render = RunCommand({"rsvg-convert", "--format=png", "--output=" + png, path});
  if (render.status != 0) return "rsvg-convert: " + render.err;
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  std::remove(png.c_str());
  if (!in || std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return "rsvg-convert wrote no PNG";
  const auto be32 = [&](int at) {
    return static_cast<uint32_t>(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  std::ifstream svg(path);
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  const size_t root = text.find("<svg ");
  if (root == std::string::npos) return "the document has no svg element";
  for (const char* outside : {"<script", "href", "url(", "@import", "<!DOCTYPE", "<style"})
    if (text.find(outside) != std::string::npos) return std::string("the document holds ") + outside;
  for (size_t at = text.find(" font-family=\""); at != std::string::npos; at = text.find(" font-family=\"", at + 1)) {
    const std::string family = text.substr(at + 14, text.find('"', at + 14) - at - 14);
    if (family != "monospace" && family != "sans-serif" && family != "serif") return "the font family " + family;
  }
  const std::string declared = SvgAttribute(text, root, "width") + "x" + SvgAttribute(text, root, "height");
  const std::string rendered = std::to_string(be32(16)) + "x" + std::to_string(be32(20));
  return declared == rendered ? "" : "declared " + declared + ", rendered " + rendered;
}

struct SvgBand {
  std::string kind;  // "high", "low", "unknown", "segment", "busy"
  double x, width;
};

// The columns of the chart by their left edges (and the right edge of the last), and the bands of each
// row, in the order the document draws them.
struct SvgGeometry {
  std::vector<double> edges;
  std::vector<std::vector<SvgBand>> rows;

  // The columns a band covers, from and to, both included.
  std::pair<int, int> Columns(const SvgBand& b) const {
    int from = -1, to = -1;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      if (edges[i] >= b.x - 0.01 && edges[i + 1] <= b.x + b.width + 0.01) {
        if (from < 0) from = static_cast<int>(i);
        to = static_cast<int>(i);
      }
    }
    return {from, to};
  }
  // Each column's level for a bit's row: '1' high, '0' low, 'x' unknown, ' ' no band.
  std::string Levels(size_t row) const {
    std::string levels(edges.empty() ? 0 : edges.size() - 1, ' ');
    for (const SvgBand& b : rows.at(row)) {
      const auto [from, to] = Columns(b);
      for (int i = from; i >= 0 && i <= to; ++i) levels[i] = b.kind == "high" ? '1' : b.kind == "low" ? '0' : 'x';
    }
    return levels;
  }
};

inline SvgGeometry ReadSvgGeometry(const std::string& text) {
  SvgGeometry g;
  const size_t grid = text.find("<g class=\"grid\"");
  const size_t grid_end = text.find("</g>", grid);
  for (size_t at = text.find("<line ", grid); at < grid_end; at = text.find("<line ", at + 1))
    g.edges.push_back(std::stod(SvgAttribute(text, at, "x1")));
  for (size_t row = text.find("<g class=\"row\""); row != std::string::npos; row = text.find("<g class=\"row\"", row + 1)) {
    const size_t row_end = text.find("</g>", row);
    std::vector<SvgBand> bands;
    for (size_t at = text.find("<rect ", row); at < row_end; at = text.find("<rect ", at + 1))
      bands.push_back({SvgAttribute(text, at, "class"), std::stod(SvgAttribute(text, at, "x")),
                       std::stod(SvgAttribute(text, at, "width"))});
    g.rows.push_back(bands);
  }
  return g;
}

}  // namespace e2e
