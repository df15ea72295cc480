/*
 * Draws the program's pictures in code with QPainter. Each picture is a function handed to Draw,
 * which paints it antialiased onto a transparent pixmap of the requested size. ProgramIcon and
 * SplashPicture scale one shared river drawing to their size. The tool glyphs are fixed drawings
 * on a 20-pixel square, kept in a map that is built once and looked up by button name. The small
 * helpers for the floppy, axes, bars, soil layers and drop set the pen and brush they need before
 * drawing, so the glyphs can combine them in any order.
 */
#include "app/ProgramPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>

namespace {

// The glyph coordinates below are written for this 20-pixel square and Draw does not scale them,
// so changing kGlyph alone only resizes the pixmap around unchanged drawings.
constexpr int kGlyph = 20;  // glyph size in pixels; the buttons are 25 x 25

const QColor kWater(38, 110, 190);
const QColor kLand(120, 160, 70);
const QColor kInk(45, 45, 55);

QPixmap Draw(int w, int h, const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(w, h);
  // The transparent fill means only the painted strokes show over the button or window behind
  // them.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}

// A river branching into a main stream: the picture of the program.
void DrawRiver(QPainter& p, const QRectF& r, qreal width) {
  QPainterPath main;
  // Every point is a fraction of r, so the same shape fits the icon's square and the splash's wide
  // band. For example, in r = (0,0,100,100) the main stream runs from (0,25) to (100,80).
  main.moveTo(r.left(), r.top() + r.height() * 0.25);
  main.cubicTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2, r.left() + r.width() * 0.45,
               r.top() + r.height() * 0.75, r.right(), r.top() + r.height() * 0.8);
  QPainterPath branch;
  // The branch rises from the bottom edge and ends at (60,70) of a 100-unit box, just below the
  // main curve, which passes near (61,65), so the two appear joined.
  branch.moveTo(r.left() + r.width() * 0.25, r.bottom());
  branch.cubicTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.7, r.left() + r.width() * 0.5,
                 r.top() + r.height() * 0.65, r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
  // With NoBrush, drawPath only strokes the open curves; a brush would also fill the area between
  // each curve and its closing chord.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kWater, width, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(main);
  // The branch is stroked at 0.7 of the main width, and both use round caps on their ends.
  p.setPen(QPen(kWater, width * 0.7, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(branch);
}

void Floppy(QPainter& p, const QColor& colour) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(colour);
  // The .5 offsets put the 1-pixel outlines on pixel centres so antialiasing keeps them sharp; the
  // body spans 2.5 to 17.5 inside the 20-pixel glyph.
  p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
  p.setBrush(Qt::white);
  // A white strip at the top and a grey one at the bottom are drawn over the coloured body with
  // the same ink outline.
  p.drawRect(QRectF(5.5, 2.5, 9, 5));
  p.setBrush(QColor(220, 220, 220));
  p.drawRect(QRectF(5.5, 11.5, 9, 6));
}

void Axes(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  // The y axis runs at x 3 from 2 down to the corner (3,17), and the x axis from there to 18; Bars
  // and the chart lines start at x 4 or more, so they stay right of it.
  p.drawLine(QPointF(3, 2), QPointF(3, 17));
  p.drawLine(QPointF(3, 17), QPointF(18, 17));
}

void Bars(QPainter& p, std::initializer_list<qreal> heights, qreal width, const QColor& colour) {
  // Bars start at x 5 and step by their width plus a 1-pixel gap, standing on 16.5 just above the
  // axis at 17. For example, heights {3, 8} with width 2 give the rects (5, 13.5, 2, 3) and (8,
  // 8.5, 2, 8).
  qreal x = 5;
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (qreal h : heights) {
    p.drawRect(QRectF(x, 16.5 - h, width, h));
    x += width + 1;
  }
}

// Draws three bands downward: sky from 2 to level, a 5-pixel top layer, then the bottom layer down
// to 18. For example, level 9 gives sky 9 to 2, top 9 to 14, and bottom 14 to 18.
void Layer(QPainter& p, const QColor& top, const QColor& bottom, qreal level) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(205, 225, 245));
  p.drawRect(QRectF(2, 2, 16, level - 2));
  p.setBrush(top);
  p.drawRect(QRectF(2, level, 16, 5));
  p.setBrush(bottom);
  p.drawRect(QRectF(2, level + 5, 16, 18 - level - 5));
}

// Two mirrored cubics run from the tip at `size` above `at`, round to a base 0.8 `size` below it,
// and back.
void Drop(QPainter& p, QPointF at, qreal size) {
  QPainterPath drop;
  drop.moveTo(at.x(), at.y() - size);
  drop.cubicTo(at.x() + size * 0.9, at.y(), at.x() + size * 0.6, at.y() + size * 0.8, at.x(), at.y() + size * 0.8);
  drop.cubicTo(at.x() - size * 0.6, at.y() + size * 0.8, at.x() - size * 0.9, at.y(), at.x(), at.y() - size);
  p.setPen(QPen(kWater.darker(130), 0.8));
  p.setBrush(kWater);
  p.drawPath(drop);
}

// The map is a function-local static, so it is built once on the first call and shared by every
// later ToolGlyph call.
const std::map<QString, std::function<void(QPainter&)>>& Glyphs() {
  static const std::map<QString, std::function<void(QPainter&)>> glyphs = {
      {"FileOpenBtn",
       [](QPainter& p) {
         p.setPen(QPen(QColor(150, 110, 20), 1));
         p.setBrush(QColor(240, 200, 80));
         // The folder's back with its tab is drawn first, then the lighter front flap, slanted
         // from the right, which covers the back's lower part.
         p.drawPolygon(QPolygonF({{2, 5}, {8, 5}, {10, 7}, {17, 7}, {17, 16}, {2, 16}}));
         p.setBrush(QColor(250, 220, 120));
         p.drawPolygon(QPolygonF({{4, 9}, {19, 9}, {17, 16}, {2, 16}}));
       }},
      {"ParSaveBtn", [](QPainter& p) { Floppy(p, kWater); }},
      {"ResSaveBtn",
       [](QPainter& p) {
         // This glyph differs from ParSaveBtn only by the darker land colour and the red zigzag
         // drawn across the body.
         Floppy(p, kLand.darker(110));
         p.setPen(QPen(QColor(200, 40, 40), 1.2));
         p.drawPolyline(QPolygonF({{6, 16}, {8.5, 13}, {11, 15}, {14, 12}}));
       }},
      {"PrintBtn",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 2.5, 9, 6));
         p.setBrush(QColor(170, 170, 180));
         p.drawRoundedRect(QRectF(2.5, 8.5, 15, 6), 1.5, 1.5);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 12.5, 9, 5));
       }},
      {"RunCalBtn",
       [](QPainter& p) {
         p.setPen(QPen(QColor(20, 110, 40), 1));
         p.setBrush(QColor(50, 170, 70));
         p.drawPolygon(QPolygonF({{5, 3}, {17, 10}, {5, 17}}));
       }},
      {"TSeriesBtn",
       [](QPainter& p) {
         Axes(p);
         p.setPen(QPen(kWater, 1.4));
         p.drawPolyline(QPolygonF({{4, 13}, {7, 8}, {9, 11}, {12, 4}, {14, 10}, {18, 7}}));
       }},
      {"ProfileBtn",
       [](QPainter& p) {
         Axes(p);
         p.setPen(QPen(kWater, 1.4));
         p.drawPolyline(QPolygonF({{4, 5}, {8, 7}, {12, 11}, {18, 13}}));
         p.setBrush(kWater);
         // Puts a dot on each vertex of the polyline; this point list repeats the polyline's, so
         // the two must be edited together.
         for (QPointF c : {QPointF(4, 5), QPointF(8, 7), QPointF(12, 11), QPointF(18, 13)}) p.drawEllipse(c, 1.3, 1.3);
       }},
      {"DistBtn",
       [](QPainter& p) {
         Axes(p);
         Bars(p, {3, 8, 12, 7, 3}, 2, kWater);
       }},
      {"SurfaceBtn",
       [](QPainter& p) {
         p.setPen(QPen(kWater, 1));
         for (int i = 0; i < 4; ++i) {
           p.drawLine(QPointF(2 + i * 3, 14 - i * 3), QPointF(11 + i * 3, 17 - i * 3 - (i % 2) * 2));
           p.drawLine(QPointF(2 + i * 3, 14), QPointF(11, 5 + i * 3));
         }
       }},
      {"DailyLoadBtn",
       [](QPainter& p) {
         Axes(p);
         Bars(p, {4, 7, 3, 10, 6, 12, 5}, 1, kLand.darker(120));
       }},
      {"ProcLoadBtn",
       [](QPainter& p) {
         Axes(p);
         p.setPen(Qt::NoPen);
         p.setBrush(kLand.darker(120));
         // Horizontal bars 12, 7 and 10 long, drawn by hand rather than with Bars (which stands
         // bars upright); they start at 3.5, against the y axis.
         p.drawRect(QRectF(3.5, 3, 12, 3));
         p.drawRect(QRectF(3.5, 8, 7, 3));
         p.drawRect(QRectF(3.5, 13, 10, 3));
       }},
      {"LandLoadBtn",
       [](QPainter& p) {
         const QRectF pie(2.5, 2.5, 15, 15);
         p.setPen(QPen(Qt::white, 0.8));
         p.setBrush(kLand);
         // QPainter's pie angles are in sixteenths of a degree. Slices of 200, 100 and 60 degrees,
         // from 0 at three o'clock going counter-clockwise, together make the full 360.
         p.drawPie(pie, 0, 200 * 16);
         p.setBrush(QColor(190, 150, 80));
         p.drawPie(pie, 200 * 16, 100 * 16);
         p.setBrush(kWater);
         p.drawPie(pie, 300 * 16, 60 * 16);
       }},
      {"DirectBtn",
       [](QPainter& p) {
         // Level 9 puts the sky from 2 to 9, so the arrow at y 8, with its single barb from
         // (12,6), lies in the sky just above the land layer.
         Layer(p, kLand, QColor(150, 110, 70), 9);
         p.setPen(QPen(kWater, 1.6, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(4, 8), QPointF(15, 8));
         p.drawLine(QPointF(12, 6), QPointF(15, 8));
       }},
      {"SoilWaterBtn",
       [](QPainter& p) {
         // With level 6 the top layer spans 6 to 11, and the drop (tip 5.8, base about 11.6) sits
         // in it.
         Layer(p, QColor(120, 85, 50), QColor(180, 150, 110), 6);
         Drop(p, QPointF(10, 9), 3.2);
       }},
      {"GroundBtn",
       [](QPainter& p) {
         // With level 5 the bottom layer starts at 10, and the drop at y 14 (tip 10.8) sits in
         // that lower layer.
         Layer(p, QColor(180, 150, 110), QColor(110, 110, 120), 5);
         Drop(p, QPointF(10, 14), 3.2);
       }},
  };
  return glyphs;
}

}  // namespace

QPixmap ProgramIcon(int size) {
  // The background, river box and stroke all scale with size; for example, size 32 gives a corner
  // radius of 4.8 and a river stroke of about 2.9.
  return Draw(size, size, [size](QPainter& p) {
    QLinearGradient sky(0, 0, 0, size);
    sky.setColorAt(0, QColor(225, 240, 215));
    sky.setColorAt(1, kLand);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.15, size * 0.15);
    DrawRiver(p, QRectF(size * 0.08, size * 0.12, size * 0.84, size * 0.76), size * 0.09);
  });
}

QPixmap SplashPicture(const QSize& size) {
  // The background and river scale with size, but the two texts sit at fixed offsets from the top
  // (title 18 to 62, subtitle 62 to 82); only their centring follows the width.
  return Draw(size.width(), size.height(), [size](QPainter& p) {
    const QRectF all(QPointF(0, 0), QSizeF(size));
    QLinearGradient land(0, 0, 0, size.height());
    land.setColorAt(0, QColor(232, 242, 225));
    land.setColorAt(1, QColor(150, 185, 110));
    p.fillRect(all, land);
    // The river box runs 10 pixels past each side, so the rounded stream ends fall outside the
    // picture.
    DrawRiver(p, QRectF(-10, size.height() * 0.35, size.width() + 20, size.height() * 0.6), 10);
    p.setPen(kInk);
    QFont title = p.font();
    title.setPointSize(24);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(0, 18, size.width(), 44), Qt::AlignHCenter, "OSKO-C");
    QFont sub = p.font();
    sub.setPointSize(10);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRectF(0, 62, size.width(), 20), Qt::AlignHCenter, "Zudidered OSKO-C 1.0");
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel, so the 1-pixel frame lies on pixel centres just inside the edge.
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
  });
}

QIcon ToolGlyph(const QString& button) {
  // The lookup is by exact button name; a name missing from the map gives a null QIcon.
  const auto found = Glyphs().find(button);
  if (found == Glyphs().end()) return {};
  return QIcon(Draw(kGlyph, kGlyph, found->second));
}
