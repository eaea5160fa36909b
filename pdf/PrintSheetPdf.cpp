#include "pdf/PrintSheetPdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace talvek {

namespace {

constexpr int kDotsPerInch = 1200;
constexpr double kDotsPerMm = kDotsPerInch / 25.4;
const QColor kShade(232, 232, 232);
const QColor kGrey(119, 119, 119);

QPointF Dots(double x, double y) { return {x * kDotsPerMm, y * kDotsPerMm}; }

QPageLayout LayoutOf(const SheetPage& page) {
  const bool landscape = page.width > page.height;
  const QSizeF upright = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
  return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// The glyphs of each text laid out once: a large puzzle has hundreds of thousands of clue
// numbers, and few different ones.
class GlyphCache {
 public:
  explicit GlyphCache(const QPaintDevice* device) : device_(device) {}

  // The glyphs of `text` at `size` mm and their advance, in dots.
  const std::pair<QGlyphRun, double>& Of(const std::string& text, double size) {
    const Key key{QString::fromStdString(text), size};
    auto found = runs_.find(key);
    if (found != runs_.end()) return *found;
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(size * 72 / 25.4);
    // Laid out at the device's resolution, in its dots.
    QTextLayout layout(key.first, font, device_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    std::pair<QGlyphRun, double> run{{}, line.naturalTextWidth()};
    // A text of several runs (a title that mixes fonts) is drawn as plain text.
    const QList<QGlyphRun> glyphs = layout.glyphRuns();
    if (glyphs.size() == 1) {
      // The layout puts the baseline an ascent below its top; the sheet's texts stand on it.
      run.first = glyphs.front();
      QList<QPointF> positions = run.first.positions();
      for (QPointF& position : positions) position.ry() -= line.ascent();
      run.first.setPositions(positions);
    }
    return *runs_.insert(key, run);
  }

 private:
  using Key = std::pair<QString, double>;
  const QPaintDevice* device_;
  QHash<Key, std::pair<QGlyphRun, double>> runs_;
};

void DrawText(QPainter& painter, const SheetText& text) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setPointSizeF(text.size * 72 / 25.4);
  painter.setFont(font);
  const QString shown = QString::fromStdString(text.text);
  const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(shown);
  const double shift = text.anchor == TextAnchor::Start ? 0 : text.anchor == TextAnchor::Middle ? width / 2 : width;
  painter.drawText(Dots(text.x, text.y) - QPointF(shift, 0), shown);
}

void DrawPage(QPainter& painter, const SheetPage& page, GlyphCache& glyphs) {
  for (const SheetBox& box : page.boxes)
    painter.fillRect(QRectF(Dots(box.x, box.y), Dots(box.x + box.width, box.y + box.height)),
                     box.shade ? kShade : Qt::black);
  for (const SheetLine& line : page.lines) {
    painter.setPen(QPen(Qt::black, line.width * kDotsPerMm, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(Dots(line.x1, line.y1), Dots(line.x2, line.y2));
  }
  bool grey = false;
  painter.setPen(Qt::black);
  for (const SheetText& text : page.texts) {
    if (text.grey != grey) {
      grey = text.grey;
      painter.setPen(grey ? kGrey : Qt::black);
    }
    const auto& [run, width] = glyphs.Of(text.text, text.size);
    if (run.glyphIndexes().isEmpty()) {
      DrawText(painter, text);
      continue;
    }
    const double shift = text.anchor == TextAnchor::Start ? 0 : text.anchor == TextAnchor::Middle ? width / 2 : width;
    if (text.stretch == 1) {
      painter.drawGlyphRun(Dots(text.x, text.y) - QPointF(shift, 0), run);
      continue;
    }
    // Condensed: scaled across about its anchor.
    painter.save();
    painter.translate(Dots(text.x, text.y));
    painter.scale(text.stretch, 1);
    painter.drawGlyphRun(QPointF(-shift, 0), run);
    painter.restore();
  }
}

}  // namespace

std::string PrintSheetPdf(const PrintSheet& sheet) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(sheet.title));
    writer.setCreator(QStringLiteral("Talvek"));
    writer.setResolution(kDotsPerInch);
    if (!sheet.pages.empty()) writer.setPageLayout(LayoutOf(sheet.pages.front()));
    QPainter painter(&writer);
    GlyphCache glyphs(&writer);
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
      if (i > 0) {
        writer.setPageLayout(LayoutOf(sheet.pages[i]));
        writer.newPage();
      }
      DrawPage(painter, sheet.pages[i], glyphs);
    }
  }
  const QByteArray& bytes = buffer.data();
  return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace talvek
