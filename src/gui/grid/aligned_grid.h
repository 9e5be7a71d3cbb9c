#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QRect>
#include <QTextLayout>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "model/grid/grid_geometry.h"
#include "model/grid/grid_model.h"

class QPainter;
class QFont;

namespace pex {

// How a cell is being painted, as the draw event sees it.
struct CellDrawState {
  bool selected = false;  // a data cell of the current row
  bool focused = false;   // the grid has the keyboard focus
  bool fixed = false;     // a cell of a fixed row or column
};

// The aligned string grid: paints a GridModel that it owns, cell by cell,
// with each cell's effective font, background, alignment and wrap mode, and
// hands every painted cell to the owner through DrawCell. Rows are selected
// whole, by click, drag or the arrow keys; the fixed rows stay at the top
// while the data rows scroll. The widget keeps only view state (the top row
// and the double-buffer switch): everything else is in the model. A change of
// the model repaints what it touched: a row's cells repaint that row alone, a
// change that reaches all cells or the layout repaints the whole view.
//
// The grid has no frame of its own, so that viewport and widget coordinates
// are the same; owners that want one call setFrameShape().
class AlignedGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit AlignedGrid(QWidget* parent = nullptr);
  ~AlignedGrid() override;

  GridModel& model() { return model_; }
  const GridModel& model() const { return model_; }

  // Whether the grid has the keyboard focus.
  bool Focused() const;

  // Qt paints every widget through a back buffer, so grids never flicker;
  // the switch is kept so that owners can state their wish, and changes
  // nothing in how the grid paints.
  void SetDoubleBuffered(bool on) { double_buffered_ = on; }
  bool DoubleBuffered() const { return double_buffered_; }

  // The first data row shown below the fixed rows. Setting it clamps it to
  // the rows that can be scrolled to.
  int TopRow() const { return top_row_; }
  void SetTopRow(int row);

  // The cell's rectangle in viewport coordinates; empty when it is hidden,
  // scrolled out or outside the grid.
  QRect CellRect(int col, int row) const;
  // The cell under a point in viewport coordinates, if any.
  std::optional<CellIndex> CellAt(const QPoint& pos) const;

  // The font of the toolkit that shows a model font: the installed stand-in
  // for its name, its size in pixels at 96 dpi, its style bits.
  static QFont ToQFont(const CellFont& font);

  // Draws a dotted frame along the inside of `rect` by inverting every other
  // pixel under it, as the desktop draws a focus rectangle. Drawing it twice
  // restores the pixels.
  static void DrawFocusFrame(QPainter* painter, const QRect& rect);

  QSize sizeHint() const override;

 signals:
  // Emitted for every cell painted, after the grid has painted its own
  // background, text and grid lines, with the painter of the viewport
  // (unclipped, so an owner may draw beyond the cell) and the cell's
  // rectangle in viewport coordinates. Connect directly: the painter is
  // only valid during the call.
  void DrawCell(QPainter* painter, int col, int row, const QRect& rect, pex::CellDrawState state);
  // A left-button press on a cell of a fixed row that is not in a fixed
  // column; `col` is the cell's column.
  void FixedColClick(int col);
  // A left-button double click anywhere on the grid; `row` is the current
  // row after the click has selected (-1 when the grid has no data row).
  void DblClick(int row);
  // The current row has changed, by the user or by the program.
  void CurrentRowChanged(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Pixels above and below a row that its repaint covers: the grid line and
  // an owner's focus frame drawn around the row's cells.
  static constexpr int kRowBandMargin = 1;

  void OnModelChanged(GridChange change, CellArea area);
  // The strip of the view that row `row` covers, with kRowBandMargin; empty
  // when the row is not in sight.
  QRect RowBand(const GridGeometry& geometry, int row) const;
  // Repaints row `row` alone (nothing for -1 or a row out of sight), soon:
  // the strips of all rows changed meanwhile are invalidated together.
  void UpdateRow(int row);
  void InvalidateDirtyRows();
  void UpdateScrollBar();
  void PressAt(const QPoint& pos);
  void PaintCell(QPainter& painter, int col, int row, const QRect& rect);
  // The shaped one-line layout of the cell's text in `font`, made again only
  // when the text or the font has changed since the last paint.
  const QTextLayout& CachedLine(int col, int row, const QString& text, const QFont& font);
  void PaintLines(QPainter& painter, const GridGeometry& geometry, const std::vector<int>& cols,
                  const std::vector<int>& rows);

  struct CachedText {
    QString text;
    QFont font;
    std::shared_ptr<QTextLayout> layout;
  };

  GridModel model_;
  std::vector<CachedText> line_cache_;  // per cell, row-major; sized on first paint
  int top_row_ = 0;
  int current_row_shown_ = -1;  // the row last painted as the current one
  std::vector<int> dirty_rows_;  // rows changed since the last invalidation
  bool invalidation_pending_ = false;
  bool double_buffered_ = false;
};

}  // namespace pex
