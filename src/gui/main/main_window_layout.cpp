// The main window's components and their geometry for each font-size layout.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "model/broker/broker_screens.h"
#include "gui/platform/fonts.h"
#include "model/display/grid_setup.h"
#include "gui/main/main_window.h"
#include "gui/grid/aligned_grid.h"

namespace pex {
namespace {

// Height of the log panel. PlaceChildren takes it from the grids only while the log panel is
// visible, and the divider between the two memos is drawn this tall.
constexpr int kLogHeight = 146;
const QColor kPanelGrey(233, 233, 233);
const QColor kLogYellow(252, 251, 228);
const QColor kLogLine(128, 128, 64);

// Makes a named child widget. A default (invalid) colour leaves the background to the parent. A
// valid one turns on auto-fill and paints the palette's Window role with that colour.
QWidget* Panel(QWidget* parent, const char* name, const QColor& colour = QColor()) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  if (colour.isValid()) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
  }
  return panel;
}

// Makes a flat tool button that shows a text glyph. `toggles` makes it checkable. NoFocus means a
// click never takes keyboard focus away from the tab bar or grids.
QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& glyph, bool toggles) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(glyph);
  button->setCheckable(toggles);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Makes a read-only, unwrapped, frameless text view in black on the log yellow with a 9-point
// font. ApplyLayout sets that font again after each change of layout.
QPlainTextEdit* Memo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  // Nobody can undo in a read-only memo, and its undo history would grow
  // with every line the event log adds and drops, all day long.
  memo->setUndoRedoEnabled(false);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(GulimPoints(9));
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, kLogYellow);
  palette.setColor(QPalette::Text, Qt::black);
  memo->setPalette(palette);
  return memo;
}

// Makes a bare frame filled with `colour`. Callers give it a 1- or 2-pixel geometry so it draws as
// a rule, and it has no object name unless the caller sets one.
QFrame* Line(QWidget* parent, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  return line;
}

// Makes an AlignedGrid with both scroll bars off. PlaceChildren sizes each grid to exactly the
// rectangle it has to fill.
AlignedGrid* Grid(QWidget* parent, const char* name) {
  auto* grid = new AlignedGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

}  // namespace

// Only creates the widgets; almost nothing gets a geometry here. ApplyLayout must follow, because
// PlaceChildren dereferences `layout_`, which only ApplyLayout sets. Siblings created later stack
// above earlier ones, so this order also fixes which overlapping widget is on top.
void MainWindow::BuildLayout() {
  BuildHead();
  BuildBody();
  BuildStatusLine();
}

// The head is split into a left part over the theme column, holding the server label, and a right
// part holding the toggle, tabs, size chooser and buttons. PlaceChildren positions all of them.
void MainWindow::BuildHead() {
  head_panel_ = Panel(this, "PnlHead", kPanelGrey);
  head_left_panel_ = Panel(head_panel_, "PnlTopLeft");
  server_label_ = new QLabel(head_left_panel_);
  server_label_->setObjectName(QStringLiteral("PnlServer"));
  server_label_->setAlignment(Qt::AlignCenter);
  // Plain text, so a server name is shown literally and never read as rich text.
  server_label_->setTextFormat(Qt::PlainText);
  server_label_->setAutoFillBackground(true);
  QPalette white = server_label_->palette();
  white.setColor(QPalette::Window, Qt::white);
  server_label_->setPalette(white);

  head_right_panel_ = Panel(head_panel_, "PnlTopRight");
  theme_toggle_button_ = SpeedButton(head_right_panel_, "SBtnThema", QStringLiteral("∥"), false);
  theme_toggle_button_->setFont(GulimPoints(9, true));
  theme_toggle_button_->setToolTip(QStringLiteral("테마리스트 감추기"));

  tab_bar_ = new QTabBar(head_right_panel_);
  tab_bar_->setObjectName(QStringLiteral("FTControl"));
  tab_bar_->setDrawBase(false);
  tab_bar_->setExpanding(false);
  tab_bar_->setUsesScrollButtons(false);
  tab_bar_->setFocusPolicy(Qt::TabFocus);
  // Six tabs; each tab's index is its position in this list.
  for (const char* label : {"오늘매매", "어제보유", "신고가종목", "특징주", "테마종목", "전략검색"}) {
    tab_bar_->addTab(QString::fromUtf8(label));
  }

  font_combo_ = new QComboBox(head_right_panel_);
  font_combo_->setObjectName(QStringLiteral("CBoxFont"));
  font_combo_->addItems({QStringLiteral("소"), QStringLiteral("중"), QStringLiteral("대")});
  font_combo_->setFocusPolicy(Qt::NoFocus);

  log_button_ = SpeedButton(head_right_panel_, "SBtnLog", QStringLiteral("☰"), true);
  log_button_->setToolTip(QStringLiteral("로그보기"));
  on_top_button_ = SpeedButton(head_right_panel_, "SBtnOnTop", QStringLiteral("▣"), true);
  // Starts checked, matching the tooltip that offers switching back to the normal screen.
  on_top_button_->setChecked(true);
  on_top_button_->setToolTip(QStringLiteral("일반화면으로 전환"));
  help_button_ = SpeedButton(head_right_panel_, "SBtnHelp", QStringLiteral("?"), false);
  help_button_->setToolTip(QStringLiteral("도움말 (이용자메뉴얼,  동영상안내, 카카오톡연동)"));

  help_menu_ = new QMenu(this);
  help_menu_->setObjectName(QStringLiteral("PMenuHelp"));
  const std::pair<const char*, const char*> items[] = {
      {"이용자메뉴얼 PDF 보기", kManualPath},
      {"사용 설명 동영상 보기", kUsagePath},
      {"PC카카오톡 단톡방 가기", kChatRoomGuidePath},
  };
  // Parallel to `items` by index; the loop bound of 3 must match the length of both arrays.
  const char* names[] = {"N1", "N2", "PC1"};
  for (int i = 0; i < 3; ++i) {
    QAction* action = help_menu_->addAction(QString::fromUtf8(items[i].first));
    action->setObjectName(QString::fromLatin1(names[i]));
    // Plain string concatenation of the configured base and the relative path, with no separator
    // added, so any slash must come from one of the two parts.
    const QUrl url(QString::fromStdString(config_.web_base) + QLatin1String(items[i].second));
    // `url` is captured by value, so each action opens its own address through the URL service
    // when triggered.
    connect(action, &QAction::triggered, this, [this, url] { services_.urls->Open(url); });
  }
}

// The body holds the theme column on the left and the list area on the right. The list area stacks
// the log panel, the stock grid and the strategy panel.
void MainWindow::BuildBody() {
  body_panel_ = Panel(this, "PnlBody");
  theme_panel_ = Panel(body_panel_, "PnlThema");
  theme_grid_ = Grid(theme_panel_, "SGThemaList");
  SetUpThemeGrid(theme_grid_->model());

  list_panel_ = Panel(body_panel_, "PnlList");
  log_panel_ = Panel(list_panel_, "PnlLog", kLogYellow);
  // 2000 pixels is wider than the list area, so this top rule spans the panel at any width and is
  // clipped to the panel's edge.
  Line(log_panel_, kLogLine)->setGeometry(0, 0, 2000, 1);
  event_log_view_ = Memo(log_panel_, "MemoLog");
  // Fixed geometry inside the 146-pixel panel. The log memo spans x 5–358, the divider sits at x
  // 362 and the detail memo spans x 368–737.
  event_log_view_->setGeometry(5, 3, 353, 142);
  Line(log_panel_, kLogLine)->setGeometry(362, 1, 1, kLogHeight);
  link_detail_view_ = Memo(log_panel_, "MemoDetail");
  link_detail_view_->setGeometry(368, 3, 369, 142);
  // Hidden at start. PlaceChildren checks this visibility to decide whether the grids leave room
  // for the log.
  log_panel_->hide();

  stock_grid_ = Grid(list_panel_, "SAMastList");
  SetUpMainGrid(stock_grid_->model());

  // The strategy panel gets the same rectangle as the stock grid and, being created later, covers
  // it. It stays hidden at start so the stock grid shows.
  strategy_panel_ = Panel(list_panel_, "PnlSigList");
  strategy_grid_ = Grid(strategy_panel_, "SASigList");
  SetUpStrategyGrid(strategy_grid_->model());
  strategy_combo_ = new QComboBox(strategy_panel_);
  strategy_combo_->setObjectName(QStringLiteral("CBoxSigList"));
  strategy_combo_->setFont(GulimPoints(10, true));
  strategy_combo_->setMaxVisibleItems(20);
  strategy_panel_->hide();
  strategy_combo_->hide();
}

// A sunken grey strip along the bottom. The broker panel (label, screen chooser, right edge line)
// sits on the left; the error and connection labels share the space to its right.
void MainWindow::BuildStatusLine() {
  message_strip_ = new QFrame(this);
  message_strip_->setObjectName(QStringLiteral("PnlMsg"));
  message_strip_->setFrameShape(QFrame::Panel);
  message_strip_->setFrameShadow(QFrame::Sunken);
  message_strip_->setAutoFillBackground(true);
  QPalette grey = message_strip_->palette();
  grey.setColor(QPalette::Window, kPanelGrey);
  message_strip_->setPalette(grey);

  broker_panel_ = Panel(message_strip_, "PnlOrder");
  // The text is built from the constant's data and size, so no terminating null is relied on.
  broker_label_ = new QLabel(QString::fromUtf8(kScreenChooserLabel.data(),
                                             static_cast<qsizetype>(kScreenChooserLabel.size())),
                          broker_panel_);
  broker_screen_combo_ = new QComboBox(broker_panel_);
  broker_screen_combo_->setObjectName(QStringLiteral("CBoxOrdWin"));
  for (const std::string& item : ScreenChooserItems()) broker_screen_combo_->addItem(QString::fromStdString(item));
  broker_screen_combo_->setToolTip(QString::fromUtf8(kScreenChooserHint.data(),
                                              static_cast<qsizetype>(kScreenChooserHint.size())));
  broker_screen_combo_->setFocusPolicy(Qt::NoFocus);
  // The edge line is found again by this object name in PlaceChildren; no member holds it.
  Line(broker_panel_, QColor(192, 192, 192))->setObjectName(QStringLiteral("PnlOrderEdge"));

  link_error_label_ = new QLabel(message_strip_);
  link_error_label_->setObjectName(QStringLiteral("LblError"));
  link_error_label_->setFont(GulimPoints(10));
  link_error_label_->setTextFormat(Qt::PlainText);
  QPalette red = link_error_label_->palette();
  red.setColor(QPalette::WindowText, QColor(238, 0, 0));
  link_error_label_->setPalette(red);

  // What is down and when it is tried again; hidden while every connection is up.
  connection_label_ = new QLabel(message_strip_);
  connection_label_->setObjectName(QStringLiteral("LblConnection"));
  connection_label_->setFont(GulimPoints(9));
  connection_label_->setTextFormat(Qt::PlainText);
  connection_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette brown = connection_label_->palette();
  brown.setColor(QPalette::WindowText, QColor(160, 70, 0));
  connection_label_->setPalette(brown);
  connection_label_->hide();
}

// Keeps a pointer to `layout`, so the layout must outlive the window or the next ApplyLayout. The
// window and its main containers take the layout's font. Widgets that look the same in every
// layout get their own fonts set again. Then the tab spacing, the grid models, the theme width and
// a fixed window size are applied before everything is placed.
void MainWindow::ApplyLayout(const FontLayout& layout) {
  layout_ = &layout;
  QFont font = GulimPoints(layout.font_points, layout.bold);
  setFont(font);
  // The casts give the braced list one element type, QWidget*, so it can be deduced.
  for (QWidget* w : {head_panel_, static_cast<QWidget*>(tab_bar_), body_panel_,
                     static_cast<QWidget*>(message_strip_)}) {
    w->setFont(font);
  }
  theme_toggle_button_->setFont(GulimPoints(9, true));
  // The size chooser keeps its place and width in every layout, so it keeps
  // its own font too: "대" must stay readable in 37 pixels.
  font_combo_->setFont(GulimPoints(9));
  link_error_label_->setFont(GulimPoints(10));
  strategy_combo_->setFont(GulimPoints(10, true));
  event_log_view_->setFont(GulimPoints(9));
  link_detail_view_->setFont(GulimPoints(9));

  // `%1` becomes the layout's tab spacing; for example, 3 yields "margin-right: 3px" between tabs.
  tab_bar_->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: #e9e9e9; color: black; border: 1px solid #b6b6b6;"
      " border-bottom: none; padding: 2px 6px; margin-right: %1px; }"
      "QTabBar::tab:selected { background: #646496; color: white; }")
                                 .arg(layout.tab_spacing));
  ApplyMainGridLayout(stock_grid_->model(), layout);
  ApplyStrategyGridLayout(strategy_grid_->model(), layout);
  ApplyThemeGridLayout(theme_grid_->model(), layout);
  theme_width_ = layout.theme_width;
  // The size is fixed, so the user cannot resize the window, and width() and height() in
  // PlaceChildren equal the layout's client size.
  setFixedSize(layout.client_width, layout.client_height);
  PlaceChildren();
}

// Derives every geometry from `layout_`, `theme_width_` and the window's current size. Call it
// again after the log panel is shown or hidden so the grids grow or shrink.
void MainWindow::PlaceChildren() {
  const FontLayout& l = *layout_;
  const int w = width();
  const int h = height();
  head_panel_->setGeometry(0, 0, w, l.head_height);
  head_left_panel_->setGeometry(0, 0, theme_width_, l.head_height);
  server_label_->setGeometry(0, 0, theme_width_, l.head_height);
  head_right_panel_->setGeometry(theme_width_, 0, w - theme_width_, l.head_height);
  theme_toggle_button_->setGeometry(0, 0, 24, 25);
  tab_bar_->setGeometry(l.tab_left, 0, l.tab_width, l.head_height);
  // These x positions inside the right head panel are the same in every layout: chooser 560–597,
  // then buttons at 599, 622 and 646, each 22 pixels wide.
  font_combo_->setGeometry(560, 1, 37, l.head_height - 2);
  log_button_->setGeometry(599, 0, 22, 22);
  on_top_button_->setGeometry(622, 0, 22, 22);
  help_button_->setGeometry(646, 0, 22, 22);

  // Anchored to the bottom; for example, a height of 600 and a strip height of 24 put it at y 576.
  message_strip_->setGeometry(0, h - l.msg_height, w, l.msg_height);
  broker_panel_->setGeometry(0, 0, l.order_width, l.msg_height);
  broker_label_->setGeometry(16, 0, l.ord_win_left - 16, l.msg_height);
  broker_screen_combo_->setGeometry(l.ord_win_left, 2, l.ord_win_width, l.msg_height - 4);
  broker_panel_->findChild<QFrame*>(QStringLiteral("PnlOrderEdge"))
      ->setGeometry(l.order_width - 2, 0, 2, l.msg_height);
  link_error_label_->setGeometry(l.order_width + 4, 0, w - l.order_width - 4, l.msg_height);
  // This label sits over the error label but stops 6 pixels short of it, so its right-aligned text
  // keeps clear of the strip's edge.
  connection_label_->setGeometry(l.order_width + 4, 0, w - l.order_width - 10, l.msg_height);

  // For example, 600 − 26 (head) − 24 (strip) leaves a body 550 pixels tall.
  const int body_height = h - l.head_height - l.msg_height;
  body_panel_->setGeometry(0, l.head_height, w, body_height);
  theme_panel_->setGeometry(0, 0, theme_width_, body_height);
  theme_grid_->setGeometry(0, 0, theme_width_, body_height);
  const int list_width = w - theme_width_;
  list_panel_->setGeometry(theme_width_, 0, list_width, body_height);
  // isVisibleTo(list_panel_) reads the log panel's own shown/hidden state, so the answer is right
  // even while the main window itself is not yet visible.
  const int log_height = log_panel_->isVisibleTo(list_panel_) ? kLogHeight : 0;
  // The log panel is always placed at the bottom, even when hidden. With a body of 550 it sits at
  // y 404, and the grids get 404 pixels when it shows, 550 when it does not.
  log_panel_->setGeometry(0, body_height - kLogHeight, list_width, kLogHeight);
  const int grid_height = body_height - log_height;
  stock_grid_->setGeometry(0, 0, list_width, grid_height);
  strategy_panel_->setGeometry(0, 0, list_width, grid_height);
  strategy_grid_->setGeometry(0, 0, list_width, grid_height);
  // The strategy combo is a later sibling of the strategy grid, so it is drawn above the grid's
  // top-left area. Its height is one row plus 4 pixels.
  strategy_combo_->setGeometry(l.sig_list_left, 0, 153, l.row_height + 4);
}

}  // namespace pex
