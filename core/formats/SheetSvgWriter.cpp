#include "formats/SheetSvgWriter.h"

#include <algorithm>
#include <charconv>

#include "formats/WebpbnXmlWriter.h"
#include "text/XmlEscape.h"

namespace talvek {

namespace {

// A length to a thousandth of a millimetre, without trailing zeros; the same text on every platform.
std::string Number(double value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
  std::string text(digits, error == std::errc() ? end : digits);
  while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) text.pop_back();
  return text == "-0" ? "0" : text;
}

const char* AnchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::Start:
      return "start";
    case TextAnchor::Middle:
      return "middle";
    case TextAnchor::End:
      return "end";
  }
  return "start";
}

// The shade behind the clues and the grey of the numbers of rows and columns.
constexpr const char* kShade = "#e8e8e8";
constexpr const char* kGrey = "#777";

void AppendPage(std::string& svg, const SheetPage& page) {
  for (const SheetBox& box : page.boxes)
    svg += "<rect x=\"" + Number(box.x) + "\" y=\"" + Number(box.y) + "\" width=\"" + Number(box.width) +
           "\" height=\"" + Number(box.height) + (box.shade ? std::string("\" fill=\"") + kShade : std::string()) +
           "\"/>\n";
  svg += "<g stroke=\"#000\" stroke-linecap=\"square\">\n";
  for (const SheetLine& line : page.lines)
    svg += "<line x1=\"" + Number(line.x1) + "\" y1=\"" + Number(line.y1) + "\" x2=\"" + Number(line.x2) + "\" y2=\"" +
           Number(line.y2) + "\" stroke-width=\"" + Number(line.width) + "\"/>\n";
  svg += "</g>\n";
  // Texts of one size and anchor share a group: a large puzzle has hundreds of thousands of clues.
  const SheetText* style = nullptr;
  for (const SheetText& text : page.texts) {
    if (!style || style->size != text.size || style->anchor != text.anchor || style->grey != text.grey) {
      if (style) svg += "</g>\n";
      svg += "<g font-size=\"" + Number(text.size) + "\" text-anchor=\"" + AnchorName(text.anchor) +
             (text.grey ? std::string("\" fill=\"") + kGrey : std::string()) + "\">\n";
      style = &text;
    }
    const std::string place = text.stretch == 1 ? "x=\"" + Number(text.x) + "\" y=\"" + Number(text.y) + "\""
                                                : "transform=\"translate(" + Number(text.x) + " " + Number(text.y) +
                                                      ") scale(" + Number(text.stretch) + " 1)\"";
    svg += "<text " + place + ">" + XmlEscaped(text.text) + "</text>\n";
  }
  if (style) svg += "</g>\n";
}

}  // namespace

std::string SheetSvgText(const PrintSheet& sheet) {
  double widest = 0, total = 0;
  for (const SheetPage& page : sheet.pages) {
    widest = std::max(widest, page.width);
    total += page.height;
  }
  const std::string width = Number(widest), height = Number(total);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    width + "mm\" height=\"" + height + "mm\" viewBox=\"0 0 " + width + " " + height + "\">\n";
  if (!sheet.title.empty()) svg += "<title>" + XmlEscaped(sheet.title) + "</title>\n";
  svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
  double top = 0;
  for (const SheetPage& page : sheet.pages) {
    svg += "<g transform=\"translate(0 " + Number(top) +
           ")\" fill=\"#000\" "
           "font-family=\"Liberation Sans, DejaVu Sans, Arial, sans-serif\">\n";
    AppendPage(svg, page);
    svg += "</g>\n";
    top += page.height;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace talvek
