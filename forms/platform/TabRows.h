// The tabs of a page control on as many rows as its width needs, the row of
// the page showing next to the page, in place of the page control's own
// single-row tab bar. A hidden page's tab is neither drawn nor clicked.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QTabWidget;

namespace platform {

class TabRows : public QWidget {
  Q_OBJECT
 public:
  // Hides the page control's own tab bar and stands for it.
  explicit TabRows(QTabWidget* pages, QWidget* parent = nullptr);

  // Shows or hides a page's tab, in the page control and in the rows that
  // stand for its tab bar (when there are any).
  static void SetTabVisible(QTabWidget* pages, int index, bool visible);

  // What the rows draw, in drawing order: each shown tab's page, place,
  // text, whether it is the current page's, and whether it begins or ends
  // its row.
  struct DrawnTab {
    int index;
    QRect rect;
    QString text;
    bool selected;
    bool first, last;
  };
  std::vector<DrawnTab> Drawn() const;

  // The page whose tab is at a point, or -1.
  int TabAt(const QPoint& point) const;
  int RowCount() const;

  // The height the rows take at a width; the widget keeps the height of its
  // own width.
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct PlacedTab {
    int index;
    QRect rect;
    int row;  // 0 is the row next to the page
    bool first, last;
  };
  QSize TabSize(int index) const;
  // The pages whose tabs are shown, in page order.
  std::vector<int> ShownTabs() const;
  // The height follows the rows after the tabs changed.
  void TabsChanged();
  // Tabs in page order cut into rows that fill the width; the row holding the
  // current page goes next to the page.
  std::vector<PlacedTab> Place(int width) const;

  QTabWidget* pages_;
};

}  // namespace platform
