#include "gui/grid/aligned_grid.h"

#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
  model_.SetChangeListener([this](GridChange change) { OnModelChanged(change); });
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
  top_row_ = std::clamp(row, first, std::max(first, max_top));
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

void AlignedGrid::OnModelChanged(GridChange change) {
  switch (change) {
    case GridChange::kLayout:
      UpdateScrollBar();
      break;
    case GridChange::kCurrentRow:
      if (model_.Row() >= 0) {
        SetTopRow(GridGeometry::TopRowShowing(model_, model_.Row(), top_row_,
                                              viewport()->height()));
      }
      emit CurrentRowChanged(model_.Row());
      break;
    case GridChange::kContent:
      break;
  }
  viewport()->update();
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

void AlignedGrid::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), ToQColor(model_.GridColor()));

  const GridGeometry geometry(model_, top_row_);
  const std::vector<int> cols = geometry.VisibleColumns(viewport()->width());
  const std::vector<int> rows = geometry.VisibleRows(viewport()->height());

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
  painter.drawText(area, flags, text);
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
