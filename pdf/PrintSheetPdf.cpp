#include "pdf/PrintSheetPdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

namespace talvek {

namespace {

constexpr int kDotsPerInch = 1200;
constexpr double kDotsPerMm = kDotsPerInch / 25.4;

QPointF Dots(double x, double y) { return {x * kDotsPerMm, y * kDotsPerMm}; }

void DrawPage(QPainter& painter, const SheetPage& page) {
  for (const SheetBox& box : page.boxes)
    painter.fillRect(QRectF(Dots(box.x, box.y), Dots(box.x + box.width, box.y + box.height)), Qt::black);
  for (const SheetLine& line : page.lines) {
    painter.setPen(QPen(Qt::black, line.width * kDotsPerMm, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(Dots(line.x1, line.y1), Dots(line.x2, line.y2));
  }
  painter.setPen(Qt::black);
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  // Clues come in few sizes and fewer texts: keep each size's font and the widths measured.
  double size = -1;
  std::optional<QFontMetricsF> metrics;
  QHash<QString, double> widths;
  for (const SheetText& text : page.texts) {
    if (text.size != size) {
      size = text.size;
      font.setPointSizeF(size * 72 / 25.4);
      painter.setFont(font);
      metrics.emplace(font, painter.device());
      widths.clear();
    }
    const QString shown = QString::fromStdString(text.text);
    double shift = 0;
    if (text.anchor != TextAnchor::Start) {
      auto width = widths.find(shown);
      if (width == widths.end()) width = widths.insert(shown, metrics->horizontalAdvance(shown));
      shift = text.anchor == TextAnchor::Middle ? *width / 2 : *width;
    }
    painter.drawText(Dots(text.x, text.y) - QPointF(shift, 0), shown);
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
    const bool landscape = sheet.pageWidth > sheet.pageHeight;
    const QSizeF portrait =
        landscape ? QSizeF(sheet.pageHeight, sheet.pageWidth) : QSizeF(sheet.pageWidth, sheet.pageHeight);
    writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
      if (i > 0) writer.newPage();
      DrawPage(painter, sheet.pages[i]);
    }
  }
  const QByteArray& bytes = buffer.data();
  return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace talvek
