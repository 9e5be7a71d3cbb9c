// The main window's components and their geometry for each font-size layout.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "model/broker/hts_screens.h"
#include "gui/platform/fonts.h"
#include "model/display/grid_setup.h"
#include "gui/main/main_window.h"
#include "gui/grid/aligned_grid.h"

namespace pex {
namespace {

constexpr int kLogHeight = 146;
const QColor kPanelGrey(233, 233, 233);
const QColor kLogYellow(252, 251, 228);
const QColor kLogLine(128, 128, 64);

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

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& glyph, bool toggles) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(glyph);
  button->setCheckable(toggles);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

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

QFrame* Line(QWidget* parent, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  return line;
}

AlignedGrid* Grid(QWidget* parent, const char* name) {
  auto* grid = new AlignedGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

}  // namespace

void TFormSigSvr::BuildLayout() {
  BuildHead();
  BuildBody();
  BuildStatusLine();
}

void TFormSigSvr::BuildHead() {
  pnl_head_ = Panel(this, "PnlHead", kPanelGrey);
  pnl_top_left_ = Panel(pnl_head_, "PnlTopLeft");
  pnl_server_ = new QLabel(pnl_top_left_);
  pnl_server_->setObjectName(QStringLiteral("PnlServer"));
  pnl_server_->setAlignment(Qt::AlignCenter);
  pnl_server_->setTextFormat(Qt::PlainText);
  pnl_server_->setAutoFillBackground(true);
  QPalette white = pnl_server_->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnl_server_->setPalette(white);

  pnl_top_right_ = Panel(pnl_head_, "PnlTopRight");
  sbtn_thema_ = SpeedButton(pnl_top_right_, "SBtnThema", QStringLiteral("∥"), false);
  sbtn_thema_->setFont(GulimPoints(9, true));
  sbtn_thema_->setToolTip(QStringLiteral("테마리스트 감추기"));

  ft_control_ = new QTabBar(pnl_top_right_);
  ft_control_->setObjectName(QStringLiteral("FTControl"));
  ft_control_->setDrawBase(false);
  ft_control_->setExpanding(false);
  ft_control_->setUsesScrollButtons(false);
  ft_control_->setFocusPolicy(Qt::TabFocus);
  for (const char* label : {"오늘매매", "어제보유", "신고가종목", "특징주", "테마종목", "전략검색"}) {
    ft_control_->addTab(QString::fromUtf8(label));
  }

  cbox_font_ = new QComboBox(pnl_top_right_);
  cbox_font_->setObjectName(QStringLiteral("CBoxFont"));
  cbox_font_->addItems({QStringLiteral("소"), QStringLiteral("중"), QStringLiteral("대")});
  cbox_font_->setFocusPolicy(Qt::NoFocus);

  sbtn_log_ = SpeedButton(pnl_top_right_, "SBtnLog", QStringLiteral("☰"), true);
  sbtn_log_->setToolTip(QStringLiteral("로그보기"));
  sbtn_on_top_ = SpeedButton(pnl_top_right_, "SBtnOnTop", QStringLiteral("▣"), true);
  sbtn_on_top_->setChecked(true);
  sbtn_on_top_->setToolTip(QStringLiteral("일반화면으로 전환"));
  sbtn_help_ = SpeedButton(pnl_top_right_, "SBtnHelp", QStringLiteral("?"), false);
  sbtn_help_->setToolTip(QStringLiteral("도움말 (이용자메뉴얼,  동영상안내, 카카오톡연동)"));

  pmenu_help_ = new QMenu(this);
  pmenu_help_->setObjectName(QStringLiteral("PMenuHelp"));
  const std::pair<const char*, const char*> items[] = {
      {"이용자메뉴얼 PDF 보기", kManualPath},
      {"사용 설명 동영상 보기", kUsagePath},
      {"PC카카오톡 단톡방 가기", kChatRoomGuidePath},
  };
  const char* names[] = {"N1", "N2", "PC1"};
  for (int i = 0; i < 3; ++i) {
    QAction* action = pmenu_help_->addAction(QString::fromUtf8(items[i].first));
    action->setObjectName(QString::fromLatin1(names[i]));
    const QUrl url(QString::fromStdString(config_.web_base) + QLatin1String(items[i].second));
    connect(action, &QAction::triggered, this, [this, url] { services_.urls->Open(url); });
  }
}

void TFormSigSvr::BuildBody() {
  pnl_body_ = Panel(this, "PnlBody");
  pnl_thema_ = Panel(pnl_body_, "PnlThema");
  sg_thema_list_ = Grid(pnl_thema_, "SGThemaList");
  SetUpThemeGrid(sg_thema_list_->model());

  pnl_list_ = Panel(pnl_body_, "PnlList");
  pnl_log_ = Panel(pnl_list_, "PnlLog", kLogYellow);
  Line(pnl_log_, kLogLine)->setGeometry(0, 0, 2000, 1);
  memo_log_ = Memo(pnl_log_, "MemoLog");
  memo_log_->setGeometry(5, 3, 353, 142);
  Line(pnl_log_, kLogLine)->setGeometry(362, 1, 1, kLogHeight);
  memo_detail_ = Memo(pnl_log_, "MemoDetail");
  memo_detail_->setGeometry(368, 3, 369, 142);
  pnl_log_->hide();

  sa_mast_list_ = Grid(pnl_list_, "SAMastList");
  SetUpMainGrid(sa_mast_list_->model());

  pnl_sig_list_ = Panel(pnl_list_, "PnlSigList");
  sa_sig_list_ = Grid(pnl_sig_list_, "SASigList");
  SetUpStrategyGrid(sa_sig_list_->model());
  cbox_sig_list_ = new QComboBox(pnl_sig_list_);
  cbox_sig_list_->setObjectName(QStringLiteral("CBoxSigList"));
  cbox_sig_list_->setFont(GulimPoints(10, true));
  cbox_sig_list_->setMaxVisibleItems(20);
  pnl_sig_list_->hide();
  cbox_sig_list_->hide();
}

void TFormSigSvr::BuildStatusLine() {
  pnl_msg_ = new QFrame(this);
  pnl_msg_->setObjectName(QStringLiteral("PnlMsg"));
  pnl_msg_->setFrameShape(QFrame::Panel);
  pnl_msg_->setFrameShadow(QFrame::Sunken);
  pnl_msg_->setAutoFillBackground(true);
  QPalette grey = pnl_msg_->palette();
  grey.setColor(QPalette::Window, kPanelGrey);
  pnl_msg_->setPalette(grey);

  pnl_order_ = Panel(pnl_msg_, "PnlOrder");
  lbl_order_ = new QLabel(QString::fromUtf8(kCBoxOrdWinLabel.data(),
                                             static_cast<qsizetype>(kCBoxOrdWinLabel.size())),
                          pnl_order_);
  cbox_ord_win_ = new QComboBox(pnl_order_);
  cbox_ord_win_->setObjectName(QStringLiteral("CBoxOrdWin"));
  for (const std::string& item : CBoxOrdWinItems()) cbox_ord_win_->addItem(QString::fromStdString(item));
  cbox_ord_win_->setToolTip(QString::fromUtf8(kCBoxOrdWinHint.data(),
                                              static_cast<qsizetype>(kCBoxOrdWinHint.size())));
  cbox_ord_win_->setFocusPolicy(Qt::NoFocus);
  Line(pnl_order_, QColor(192, 192, 192))->setObjectName(QStringLiteral("PnlOrderEdge"));

  lbl_error_ = new QLabel(pnl_msg_);
  lbl_error_->setObjectName(QStringLiteral("LblError"));
  lbl_error_->setFont(GulimPoints(10));
  lbl_error_->setTextFormat(Qt::PlainText);
  QPalette red = lbl_error_->palette();
  red.setColor(QPalette::WindowText, QColor(238, 0, 0));
  lbl_error_->setPalette(red);
}

void TFormSigSvr::ApplyLayout(const FontLayout& layout) {
  layout_ = &layout;
  QFont font = GulimPoints(layout.font_points, layout.bold);
  setFont(font);
  for (QWidget* w : {pnl_head_, static_cast<QWidget*>(ft_control_), pnl_body_,
                     static_cast<QWidget*>(pnl_msg_)}) {
    w->setFont(font);
  }
  sbtn_thema_->setFont(GulimPoints(9, true));
  // The size chooser keeps its place and width in every layout, so it keeps
  // its own font too: "대" must stay readable in 37 pixels.
  cbox_font_->setFont(GulimPoints(9));
  lbl_error_->setFont(GulimPoints(10));
  cbox_sig_list_->setFont(GulimPoints(10, true));
  memo_log_->setFont(GulimPoints(9));
  memo_detail_->setFont(GulimPoints(9));

  ft_control_->setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: #e9e9e9; color: black; border: 1px solid #b6b6b6;"
      " border-bottom: none; padding: 2px 6px; margin-right: %1px; }"
      "QTabBar::tab:selected { background: #646496; color: white; }")
                                 .arg(layout.tab_spacing));
  ApplyMainGridLayout(sa_mast_list_->model(), layout);
  ApplyStrategyGridLayout(sa_sig_list_->model(), layout);
  ApplyThemeGridLayout(sg_thema_list_->model(), layout);
  theme_width_ = layout.theme_width;
  setFixedSize(layout.client_width, layout.client_height);
  PlaceChildren();
}

void TFormSigSvr::PlaceChildren() {
  const FontLayout& l = *layout_;
  const int w = width();
  const int h = height();
  pnl_head_->setGeometry(0, 0, w, l.head_height);
  pnl_top_left_->setGeometry(0, 0, theme_width_, l.head_height);
  pnl_server_->setGeometry(0, 0, theme_width_, l.head_height);
  pnl_top_right_->setGeometry(theme_width_, 0, w - theme_width_, l.head_height);
  sbtn_thema_->setGeometry(0, 0, 24, 25);
  ft_control_->setGeometry(l.tab_left, 0, l.tab_width, l.head_height);
  cbox_font_->setGeometry(560, 1, 37, l.head_height - 2);
  sbtn_log_->setGeometry(599, 0, 22, 22);
  sbtn_on_top_->setGeometry(622, 0, 22, 22);
  sbtn_help_->setGeometry(646, 0, 22, 22);

  pnl_msg_->setGeometry(0, h - l.msg_height, w, l.msg_height);
  pnl_order_->setGeometry(0, 0, l.order_width, l.msg_height);
  lbl_order_->setGeometry(16, 0, l.ord_win_left - 16, l.msg_height);
  cbox_ord_win_->setGeometry(l.ord_win_left, 2, l.ord_win_width, l.msg_height - 4);
  pnl_order_->findChild<QFrame*>(QStringLiteral("PnlOrderEdge"))
      ->setGeometry(l.order_width - 2, 0, 2, l.msg_height);
  lbl_error_->setGeometry(l.order_width + 4, 0, w - l.order_width - 4, l.msg_height);

  const int body_height = h - l.head_height - l.msg_height;
  pnl_body_->setGeometry(0, l.head_height, w, body_height);
  pnl_thema_->setGeometry(0, 0, theme_width_, body_height);
  sg_thema_list_->setGeometry(0, 0, theme_width_, body_height);
  const int list_width = w - theme_width_;
  pnl_list_->setGeometry(theme_width_, 0, list_width, body_height);
  const int log_height = pnl_log_->isVisibleTo(pnl_list_) ? kLogHeight : 0;
  pnl_log_->setGeometry(0, body_height - kLogHeight, list_width, kLogHeight);
  const int grid_height = body_height - log_height;
  sa_mast_list_->setGeometry(0, 0, list_width, grid_height);
  pnl_sig_list_->setGeometry(0, 0, list_width, grid_height);
  sa_sig_list_->setGeometry(0, 0, list_width, grid_height);
  cbox_sig_list_->setGeometry(l.sig_list_left, 0, 153, l.row_height + 4);
}

}  // namespace pex
