#include "gui/grid/aligned_grid.h"

#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextLayout>
#include <QTextOption>
#include <QPolygon>
#include <QScrollBar>

#include "model/grid/font_names.h"

namespace pex {
namespace {

QColor ToQColor(Color color) { return QColor(color.red(), color.green(), color.blue()); }

QRect ToQRect(const GridRect& rect) {
  return rect.IsEmpty() ? QRect() : QRect(rect.left, rect.top, rect.width, rect.height);
}

Qt::Alignment ToQtAlignment(CellAlign align) {
  switch (align) {
    case CellAlign::kRight:
      return Qt::AlignRight;
    case CellAlign::kCenter:
      return Qt::AlignHCenter;
    case CellAlign::kLeft:
    case CellAlign::kDefault:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

AlignedGrid::AlignedGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  top_row_ = model_.FixedRows();
  model_.SetChangeListener(
      [this](GridChange change, CellArea area) { OnModelChanged(change, area); });
  current_row_shown_ = model_.Row();
  UpdateScrollBar();
}

AlignedGrid::~AlignedGrid() {
  // The model is destroyed after this body; it must not call back into a
  // widget that is half gone.
  model_.SetChangeListener({});
}

bool AlignedGrid::Focused() const { return hasFocus(); }

QFont AlignedGrid::ToQFont(const CellFont& font) {
  QFont qfont(QString::fromStdString(DisplayFontFamily(font.name)));
  qfont.setPixelSize(FontPixelHeight(font.size));
  qfont.setBold((font.style & kFontBold) != 0);
  qfont.setItalic((font.style & kFontItalic) != 0);
  qfont.setUnderline((font.style & kFontUnderline) != 0);
  qfont.setStrikeOut((font.style & kFontStrikeOut) != 0);
  return qfont;
}

void AlignedGrid::DrawFocusFrame(QPainter* painter, const QRect& rect) {
  if (painter == nullptr || rect.isEmpty()) return;
  // Every pixel of the outline whose x + y is even, like the desktop's
  // checkered focus pattern, so that frames drawn over each other line up.
  QPolygon points;
  auto add = [&points](int x, int y) {
    if (((x + y) & 1) == 0) points << QPoint(x, y);
  };
  const int left = rect.left();
  const int top = rect.top();
  const int right = rect.right();  // last pixel inside
  const int bottom = rect.bottom();
  for (int x = left; x <= right; ++x) add(x, top);
  if (bottom > top) {
    for (int x = left; x <= right; ++x) add(x, bottom);
  }
  for (int y = top + 1; y < bottom; ++y) {
    add(left, y);
    if (right > left) add(right, y);
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  painter->setPen(QPen(Qt::black, 0));
  painter->drawPoints(points);
  painter->restore();
}

QSize AlignedGrid::sizeHint() const {
  const GridGeometry geometry(model_, model_.FixedRows());
  int height = 0;
  for (int r = 0; r < model_.RowCount(); ++r) {
    height += model_.RowHeight(r) + geometry.HorizontalLineWidth(r);
  }
  const int frame = 2 * frameWidth();
  return QSize(geometry.ContentWidth() + frame, height + frame);
}

void AlignedGrid::SetTopRow(int row) {
  const int max_top = GridGeometry::MaxTopRow(model_, viewport()->height());
  const int first = model_.FixedRows();
  const int top_row = std::clamp(row, first, std::max(first, max_top));
  if (top_row == top_row_) return;
  top_row_ = top_row;
  // Moving the bar calls scrollContentsBy, which reads the row back from it.
  verticalScrollBar()->setValue(top_row_ - first);
  viewport()->update();
}

QRect AlignedGrid::CellRect(int col, int row) const {
  return ToQRect(GridGeometry(model_, top_row_).CellRect(col, row));
}

std::optional<CellIndex> AlignedGrid::CellAt(const QPoint& pos) const {
  return GridGeometry(model_, top_row_).CellAt(pos.x(), pos.y());
}

void AlignedGrid::OnModelChanged(GridChange change, CellArea area) {
  switch (change) {
    case GridChange::kLayout:
      UpdateScrollBar();
      viewport()->update();
      break;
    case GridChange::kCurrentRow:
      if (model_.Row() >= 0) {
        SetTopRow(GridGeometry::TopRowShowing(model_, model_.Row(), top_row_,
                                              viewport()->height()));
      }
      // The row that was shown as current and the one that is now.
      UpdateRow(current_row_shown_);
      UpdateRow(model_.Row());
      current_row_shown_ = model_.Row();
      emit CurrentRowChanged(model_.Row());
      break;
    case GridChange::kContent:
      if (area.row >= 0) {
        UpdateRow(area.row);
      } else {
        viewport()->update();
      }
      break;
  }
}

QRect AlignedGrid::RowBand(const GridGeometry& geometry, int row) const {
  for (int col : geometry.VisibleColumns(viewport()->width())) {
    const QRect cell = ToQRect(geometry.CellRect(col, row));
    if (cell.isEmpty()) continue;
    // Across the view, with the lines around the row and the margin that an
    // owner's focus frame may draw beyond the cells.
    return QRect(0, cell.top() - kRowBandMargin, viewport()->width(),
                 cell.height() + 2 * kRowBandMargin);
  }
  return {};
}

void AlignedGrid::UpdateRow(int row) {
  if (row < 0) return;
  // Rows are collected and their strips worked out once per pass of the
  // event loop: a list rebuild changes hundreds of cells in a row.
  if (dirty_rows_.empty() || dirty_rows_.back() != row) dirty_rows_.push_back(row);
  if (invalidation_pending_) return;
  invalidation_pending_ = true;
  QMetaObject::invokeMethod(this, &AlignedGrid::InvalidateDirtyRows, Qt::QueuedConnection);
}

void AlignedGrid::InvalidateDirtyRows() {
  invalidation_pending_ = false;
  const GridGeometry geometry(model_, top_row_);
  for (int row : dirty_rows_) {
    const QRect band = RowBand(geometry, row);
    if (!band.isEmpty()) viewport()->update(band);
  }
  dirty_rows_.clear();
}

void AlignedGrid::UpdateScrollBar() {
  const int height = viewport()->height();
  const int first = model_.FixedRows();
  const int max_top = GridGeometry::MaxTopRow(model_, height);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, max_top - first));
  bar->setPageStep(std::max(1, GridGeometry(model_, top_row_).FullyVisibleDataRows(height)));
  SetTopRow(top_row_);
}

void AlignedGrid::scrollContentsBy(int /*dx*/, int /*dy*/) {
  top_row_ = model_.FixedRows() + verticalScrollBar()->value();
  viewport()->update();
}

void AlignedGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

// --- Painting -------------------------------------------------------------------

const QTextLayout& AlignedGrid::CachedLine(int col, int row, const QString& text,
                                           const QFont& font) {
  const std::size_t cells = static_cast<std::size_t>(model_.ColCount()) * model_.RowCount();
  if (line_cache_.size() != cells) line_cache_.assign(cells, CachedText{});
  CachedText& cached = line_cache_[static_cast<std::size_t>(row) * model_.ColCount() + col];
  if (!cached.layout || cached.text != text || cached.font != font) {
    cached.text = text;
    cached.font = font;
    cached.layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    cached.layout->setTextOption(option);
    cached.layout->setCacheEnabled(true);
    cached.layout->beginLayout();
    QTextLine line = cached.layout->createLine();
    line.setNumColumns(text.size());
    line.setPosition(QPointF(0, 0));
    cached.layout->endLayout();
  }
  return *cached.layout;
}

void AlignedGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), ToQColor(model_.GridColor()));

  const GridGeometry geometry(model_, top_row_);
  const std::vector<int> cols = geometry.VisibleColumns(viewport()->width());
  // Only the rows whose band meets the region to paint: a flash tick or a
  // changed row repaints those rows alone. Whole rows, so that a text that
  // reaches into its neighbour's cell is drawn as in a full repaint.
  std::vector<int> rows;
  for (int row : geometry.VisibleRows(viewport()->height())) {
    if (event->region().intersects(RowBand(geometry, row))) rows.push_back(row);
  }

  if (model_.DefaultDrawing()) {
    for (int row : rows) {
      for (int col : cols) PaintCell(painter, col, row, ToQRect(geometry.CellRect(col, row)));
    }
  }
  PaintLines(painter, geometry, cols, rows);

  // The owner draws last, over the cells and lines, so that what it draws
  // beyond a cell's rectangle is not painted over by the next cell.
  const bool focused = hasFocus();
  for (int row : rows) {
    for (int col : cols) {
      const CellDrawState state{model_.IsSelected(col, row), focused, model_.IsFixed(col, row)};
      painter.save();
      emit DrawCell(&painter, col, row, ToQRect(geometry.CellRect(col, row)), state);
      painter.restore();
    }
  }
}

void AlignedGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) {
  const CellLook look = model_.Look(col, row);
  painter.fillRect(rect, ToQColor(look.brush));

  QString text = QString::fromStdString(model_.Cell(col, row));
  const QRect area = rect.adjusted(2, 2, -2, -2);
  if (text.isEmpty() || area.isEmpty()) return;

  const QFont font = ToQFont(look.font);
  // No mnemonic flag: an "&" is drawn as it stands. Trailing blanks count,
  // so that right-aligned figures keep their distance from the border.
  int flags = Qt::AlignTop | ToQtAlignment(look.align) | Qt::TextIncludeTrailingSpaces |
              Qt::TextDontClip;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  switch (look.wrap) {
    case CellWrap::kWordWrap:
      flags |= Qt::TextWordWrap;
      break;
    case CellWrap::kEllipsis:
      text.replace(QChar('\n'), QChar(' '));
      text = QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width());
      flags |= Qt::TextSingleLine;
      break;
    case CellWrap::kNone:
    case CellWrap::kDefault:
      break;
  }

  painter.save();
  // Text is laid out in the inset area but may use the whole cell, so that
  // descenders in low rows are not cut at the inset.
  painter.setClipRect(rect);
  painter.setFont(font);
  painter.setPen(ToQColor(look.font.color));
  if (look.wrap == CellWrap::kWordWrap || text.contains(QChar('\n'))) {
    painter.drawText(area, flags, text);
  } else {
    // One line: its shaped layout is kept between paints.
    const QTextLayout& layout = CachedLine(col, row, text, font);
    const qreal width = layout.lineAt(0).naturalTextWidth();
    qreal x = area.left();
    if (look.align == CellAlign::kRight) x = area.left() + area.width() - width;
    if (look.align == CellAlign::kCenter) x = area.left() + (area.width() - width) / 2;
    layout.draw(&painter, QPointF(x, area.top()));
  }
  painter.restore();
}

void AlignedGrid::PaintLines(QPainter& painter, const GridGeometry& geometry,
                             const std::vector<int>& cols, const std::vector<int>& rows) {
  const GridLines& lines = model_.Lines();
  const int vertical = geometry.VerticalLineWidth();
  for (int row : rows) {
    const int horizontal = geometry.HorizontalLineWidth(row);
    for (int col : cols) {
      const GridRect cell = geometry.CellRect(col, row);
      const bool fixed = model_.IsFixed(col, row);
      const QColor color = ToQColor(fixed ? lines.fixed_color : lines.color);
      if (horizontal > 0) {
        painter.fillRect(QRect(cell.left, cell.bottom(), cell.width + vertical, horizontal), color);
      }
      if (vertical > 0 && (fixed ? lines.fixed_vertical : lines.vertical)) {
        painter.fillRect(QRect(cell.right(), cell.top, vertical, cell.height + horizontal), color);
      }
    }
  }
}

// --- Input ----------------------------------------------------------------------

void AlignedGrid::PressAt(const QPoint& pos) {
  const std::optional<CellIndex> cell = CellAt(pos);
  if (!cell) return;
  if (cell->row < model_.FixedRows()) {
    if (cell->col >= model_.FixedCols()) emit FixedColClick(cell->col);
    return;
  }
  if (!model_.IsFixed(cell->col, cell->row)) model_.SetRow(cell->row);
}

void AlignedGrid::mousePressEvent(QMouseEvent* event) {
  // The grid takes every press, so that none reaches the widgets behind it;
  // only the left button acts.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  PressAt(event->position().toPoint());
}

void AlignedGrid::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void AlignedGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  // Dragging with the button down moves the selection along the data rows.
  const std::optional<CellIndex> cell = CellAt(event->position().toPoint());
  if (cell && !model_.IsFixed(cell->col, cell->row)) model_.SetRow(cell->row);
  event->accept();
}

void AlignedGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  // The second press of a double click is a press like the first.
  setFocus(Qt::MouseFocusReason);
  PressAt(event->position().toPoint());
  emit DblClick(model_.Row());
}

void AlignedGrid::keyPressEvent(QKeyEvent* event) {
  const int page = GridGeometry(model_, top_row_).FullyVisibleDataRows(viewport()->height());
  switch (event->key()) {
    case Qt::Key_Up:
      model_.MoveRow(-1);
      break;
    case Qt::Key_Down:
      model_.MoveRow(1);
      break;
    case Qt::Key_PageUp:
      model_.MoveRow(-std::max(page, 1));
      break;
    case Qt::Key_PageDown:
      model_.MoveRow(std::max(page, 1));
      break;
    case Qt::Key_Home:
      model_.MoveRow(-model_.RowCount());
      break;
    case Qt::Key_End:
      model_.MoveRow(model_.RowCount());
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void AlignedGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void AlignedGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace pex
