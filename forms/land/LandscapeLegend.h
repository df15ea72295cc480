// The landscape-unit legend of the land-phase windows (panel `LandLegend`):
// one item per unit in the unit's colour, either a coloured square with the
// unit's short name or a check box that shows or hides the unit's lines. The
// items fill rows of as many columns as the panel's width holds, never fewer
// than one, so that no width, however small, leaves the layout without a column.
//
// How a window uses it:
//   const std::vector<QColor> colours = landlegend::UnitColours(n);   // also the series' colours
//   legend_ = new LandscapeLegend(LandscapeLegend::Kind::CheckBoxes, shortNames, colours, this);
//   connect(legend_, &LandscapeLegend::UnitToggled, ...);  put legend_ under the charts.
// The panel's height follows its width (heightForWidth), so a layout gives it
// the rows it needs.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QStringList>

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;

namespace landlegend {

// One colour per landscape unit, in unit order, from the series colour
// sequence started afresh: a unit has the same colour on every chart and
// legend that starts the sequence afresh too.
std::vector<QColor> UnitColours(int count);

// A 9 x 9 square filled with the colour, framed in black: a legend's key.
QFrame* MakeSwatch(const QColor& colour, QWidget* parent);

// Items are this many pixels apart at least, one row from the next.
inline constexpr int kRowStep = 15;

struct Grid {
  int columns = 1;      // items per row
  int columnWidth = 0;  // panel width / columns
  int height = 0;       // of the panel
};

// The panel's grid for its width: columns := (width - 20) div itemWidth, at
// least 1 (and 1 for items without width); height := (count div columns) x rowStep + 30 (one row more than
// filled when count is a multiple of columns, as the panel was designed).
Grid Lay(int panelWidth, int itemWidth, int count, int rowStep = kRowStep);

// Top left of item `item` (its box, or its swatch's row) in the panel laid out as `grid`.
QPoint ItemTopLeft(const Grid& grid, int item, int rowStep = kRowStep);

}  // namespace landlegend

class LandscapeLegend : public QFrame {
  Q_OBJECT
 public:
  enum class Kind {
    Swatches,   // a 9 x 9 square in the unit's colour and its name (legendItemWidth: widest name + 29)
    CheckBoxes  // a check box with the name in bold, in the unit's colour (widest box + 16)
  };

  // `names` and `colours` by unit index; the shorter list sets the count.
  LandscapeLegend(Kind kind, const QStringList& names, const std::vector<QColor>& colours, QWidget* parent);

  int Count() const { return static_cast<int>(names_.size()); }
  // Width kept for one item: a column is never narrower.
  int ItemWidth() const { return itemWidth_; }
  // Pixels from one row of items to the next.
  int RowStep() const { return rowStep_; }
  // The grid for the panel's width now.
  landlegend::Grid Grid() const { return landlegend::Lay(width(), itemWidth_, Count(), rowStep_); }

  // Whether the unit's lines are shown: its box is checked (always with swatches).
  bool Shown(int unit) const;
  QCheckBox* Box(int unit) const;     // null with swatches
  QLabel* Label(int unit) const;      // null with check boxes
  QFrame* Swatch(int unit) const;     // null with check boxes

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user checked or unchecked the unit's box.
  void UnitToggled(int unit, bool shown);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();

  Kind kind_;
  QStringList names_;
  std::vector<QCheckBox*> boxes_;
  std::vector<QLabel*> labels_;
  std::vector<QFrame*> swatches_;
  int itemWidth_ = 1;
  int rowStep_ = landlegend::kRowStep;
};
