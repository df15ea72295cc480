#include "land/LandscapeLegend.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "platform/SeriesColour.h"

namespace {

// Offsets of the items inside their cell, as the panel was designed.
constexpr int kItemLeft = 10;
constexpr int kItemTop = 7;
constexpr int kSwatchSize = 9;
constexpr int kLabelAfterSwatch = 13;
constexpr int kSwatchItemExtra = 29;   // widest name + this
constexpr int kBoxTextExtra = 25;      // a box is its bold caption + this
constexpr int kBoxItemExtra = 16;      // widest box + this
constexpr int kPanelSides = 20;
constexpr int kPanelExtra = 30;

}  // namespace

namespace landlegend {

std::vector<QColor> UnitColours(int count) {
  std::vector<QColor> colours;
  platform::SeedSeriesColours();
  for (int i = 0; i < count; ++i) colours.push_back(platform::RandomSeriesColour());
  return colours;
}

QFrame* MakeSwatch(const QColor& colour, QWidget* parent) {
  auto* swatch = new QFrame(parent);
  swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::black);
  swatch->setPalette(palette);
  swatch->setFixedSize(kSwatchSize, kSwatchSize);
  return swatch;
}

Grid Lay(int panelWidth, int itemWidth, int count, int rowStep) {
  Grid grid;
  grid.columns = itemWidth > 0 ? std::max(1, (panelWidth - kPanelSides) / itemWidth) : 1;
  grid.columnWidth = std::max(panelWidth, 0) / grid.columns;
  grid.height = (std::max(count, 0) / grid.columns) * rowStep + kPanelExtra;
  return grid;
}

QPoint ItemTopLeft(const Grid& grid, int item, int rowStep) {
  return {grid.columnWidth * (item % grid.columns) + kItemLeft, (item / grid.columns) * rowStep + kItemTop};
}

}  // namespace landlegend

LandscapeLegend::LandscapeLegend(Kind kind, const QStringList& names, const std::vector<QColor>& colours,
                                 QWidget* parent)
    : QFrame(parent), kind_(kind) {
  setObjectName(QStringLiteral("LandLegend"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  const int count = std::min(static_cast<int>(names.size()), static_cast<int>(colours.size()));
  names_ = names.mid(0, count);

  int widest = 0;
  int tallest = 0;
  for (int i = 0; i < count; ++i) {
    const QColor& colour = colours[static_cast<std::size_t>(i)];
    if (kind_ == Kind::CheckBoxes) {
      auto* box = new QCheckBox(names_[i], this);
      box->setObjectName(QStringLiteral("LandCheck%1").arg(i));
      box->setProperty("Tag", i);
      QFont bold = box->font();
      bold.setBold(true);
      box->setFont(bold);
      QPalette palette = box->palette();
      palette.setColor(QPalette::WindowText, colour);
      palette.setColor(QPalette::ButtonText, colour);
      box->setPalette(palette);
      box->setChecked(true);
      const int w = std::max(QFontMetrics(bold).horizontalAdvance(names_[i]) + kBoxTextExtra, box->sizeHint().width());
      box->resize(w, box->sizeHint().height());
      widest = std::max(widest, w);
      tallest = std::max(tallest, box->height());
      connect(box, &QCheckBox::toggled, this, [this, i](bool on) { emit UnitToggled(i, on); });
      boxes_.push_back(box);
    } else {
      QFrame* swatch = landlegend::MakeSwatch(colour, this);
      swatch->setObjectName(QStringLiteral("LandShape%1").arg(i));
      swatch->setProperty("Tag", i);
      auto* label = new QLabel(names_[i], this);
      label->setObjectName(QStringLiteral("LandLabel%1").arg(i));
      label->setProperty("Tag", i + 1);
      label->adjustSize();
      widest = std::max(widest, label->width());
      tallest = std::max(tallest, label->height());
      swatches_.push_back(swatch);
      labels_.push_back(label);
    }
  }
  itemWidth_ = widest + (kind_ == Kind::CheckBoxes ? kBoxItemExtra : kSwatchItemExtra);
  // Rows far enough apart for the items as this style draws them.
  rowStep_ = std::max(landlegend::kRowStep, tallest);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

bool LandscapeLegend::Shown(int unit) const {
  if (kind_ == Kind::Swatches) return unit >= 0 && unit < Count();
  const QCheckBox* box = Box(unit);
  return box && box->isChecked();
}

QCheckBox* LandscapeLegend::Box(int unit) const {
  return unit >= 0 && static_cast<std::size_t>(unit) < boxes_.size() ? boxes_[static_cast<std::size_t>(unit)] : nullptr;
}

QLabel* LandscapeLegend::Label(int unit) const {
  return unit >= 0 && static_cast<std::size_t>(unit) < labels_.size() ? labels_[static_cast<std::size_t>(unit)]
                                                                      : nullptr;
}

QFrame* LandscapeLegend::Swatch(int unit) const {
  return unit >= 0 && static_cast<std::size_t>(unit) < swatches_.size() ? swatches_[static_cast<std::size_t>(unit)]
                                                                        : nullptr;
}

int LandscapeLegend::heightForWidth(int width) const {
  return landlegend::Lay(width, itemWidth_, Count(), rowStep_).height;
}

QSize LandscapeLegend::sizeHint() const {
  const int w = itemWidth_ * std::max(Count(), 1) + kPanelSides;
  return {w, heightForWidth(w)};
}

QSize LandscapeLegend::minimumSizeHint() const { return {0, heightForWidth(itemWidth_ + kPanelSides)}; }

void LandscapeLegend::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Place();
}

void LandscapeLegend::Place() {
  const landlegend::Grid grid = Grid();
  for (int t = 0; t < Count(); ++t) {
    const QPoint item = landlegend::ItemTopLeft(grid, t, rowStep_);
    if (QCheckBox* box = Box(t)) box->move(item);
    if (QLabel* label = Label(t)) {
      label->move(item.x() + kLabelAfterSwatch, item.y());
      Swatch(t)->move(item.x(), item.y() + (label->height() - kSwatchSize) / 2);
    }
  }
}
