// Report pages on a QPainter: the page's twips mapped onto the target rectangle by one transform,
// so every item keeps its place at any zoom and on every device. Fonts are set in twips (pixel
// size under that transform) with hinting and kerning off, as the program's other text is, so a
// run is as wide on the screen as in the PDF.

#include "reports/render/page_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kNarrow = "Liberation Sans Narrow";
constexpr int kTwipsPerPoint = 20;
constexpr int kMaxFontPoints = 500;  // a damaged size is drawn at this size, not as a huge glyph

std::string lower_ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

Qt::Alignment alignment_of(tReportAlign align) {
  switch (align) {
    case tReportAlign::Center:
      return Qt::AlignHCenter;
    case tReportAlign::Right:
      return Qt::AlignRight;
    case tReportAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

QFont font_of(const tPageItem& item) {
  QFont font(ReportFontFamily(item.FontName));
  font.setPixelSize(std::clamp(item.FontPoints, 1, kMaxFontPoints) * kTwipsPerPoint);
  font.setBold(item.Bold);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

QRectF rect_of(const tPageItem& item) {
  return QRectF(QPointF(item.Left, item.Top), QPointF(item.Right, item.Bottom)).normalized();
}

QRectF clip_of(const tPageItem& item) {
  if (item.ClipRight <= item.ClipLeft || item.ClipBottom <= item.ClipTop) return rect_of(item);
  return QRectF(QPointF(item.ClipLeft, item.ClipTop), QPointF(item.ClipRight, item.ClipBottom));
}

// The largest rectangle of the image's proportions inside `box`, centred in it.
QRectF fitted(const QRectF& box, const QSize& image) {
  if (image.isEmpty() || box.isEmpty()) return box;
  const double scale = std::min(box.width() / image.width(), box.height() / image.height());
  const QSizeF size(image.width() * scale, image.height() * scale);
  return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QPen pen_of(const tPageItem& item) {
  QPen pen(Qt::black);
  pen.setWidthF(std::max<std::int32_t>(item.PenTwips, 1));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

QString ReportFontFamily(const std::string& face) {
  struct tFace {
    const char* name;
    const char* family;
  };
  static const tFace faces[] = {{"ms sans serif", kSans}, {"microsoft sans serif", kSans},
                                {"arial", kSans},         {"helvetica", kSans},
                                {"tahoma", kSans},        {"verdana", kSans},
                                {"segoe ui", kSans},      {"system", kSans},
                                {"ms serif", kSerif},     {"times new roman", kSerif},
                                {"times", kSerif},        {"courier new", kMono},
                                {"courier", kMono},       {"lucida console", kMono},
                                {"consolas", kMono},      {"arial narrow", kNarrow}};
  const std::string name = lower_ascii(face);
  for (const tFace& entry : faces)
    if (name == entry.name) return QString::fromLatin1(entry.family);
  if (!name.empty()) {
    const QString family = QString::fromUtf8(face);
    if (QFontDatabase::hasFamily(family)) return family;
  }
  return QString::fromLatin1(kSans);
}

void PaintReportPage(QPainter& painter, const tReportPage& page, const QRectF& target,
                     bool paper_background) {
  if (page.WidthTwips <= 0 || page.HeightTwips <= 0 || target.isEmpty()) return;
  painter.save();
  if (paper_background) painter.fillRect(target, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.WidthTwips, target.height() / page.HeightTwips);
  for (const tPageItem& item : page.Items) {
    switch (item.Kind) {
      case tPageItemKind::Text: {
        // Nothing of a run is drawn past its clip rectangle (its own rectangle when it has none),
        // so a long text stops at its field instead of running over its neighbours or the margin.
        painter.save();
        painter.setClipRect(clip_of(item), Qt::IntersectClip);
        painter.setPen(Qt::black);
        painter.setFont(font_of(item));
        painter.drawText(rect_of(item), alignment_of(item.Align) | Qt::AlignTop | Qt::TextDontClip,
                         QString::fromUtf8(item.Text));
        painter.restore();
        break;
      }
      case tPageItemKind::Line:
        painter.setPen(pen_of(item));
        painter.drawLine(QPointF(item.Left, item.Top), QPointF(item.Right, item.Bottom));
        break;
      case tPageItemKind::Box:
        painter.setPen(pen_of(item));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect_of(item));
        break;
      case tPageItemKind::Picture: {
        const QImage image(QString::fromStdString(item.PicturePath));
        if (!image.isNull()) {
          painter.drawImage(fitted(rect_of(item), image.size()), image);
        } else {
          QPen pen(Qt::gray);
          pen.setWidthF(15);
          painter.setPen(pen);
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(rect_of(item));
        }
        break;
      }
    }
  }
  painter.restore();
}
