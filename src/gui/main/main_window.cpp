#include "gui/main/main_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include "model/account/account_record.h"
#include "gui/login/login_window.h"
#include "core/cp949.h"
#include "core/record_reader.h"
#include "model/market/market_record_writer.h"
#include "model/market/theme_grid.h"
#include "model/strategy/strategy_dispatch.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/broker/hts_screens.h"
#include "model/display/main_sort.h"
#include "gui/platform/fonts.h"
#include "session/log_categories.h"
#include "model/display/row_bands.h"
#include "session/wait_with_messages.h"
#include "gui/grid/aligned_grid.h"

namespace pex {
namespace {

constexpr double kServerListWaitSeconds = 0.3;
constexpr int kTimerFlashMs = 400;
constexpr int kTimerSoundMs = 800;
constexpr int kStrategyTab = 5;

// The market table and list kind of each of the tabs 0 to 4.
constexpr MarketTable kTabTables[] = {MarketTable::kToday, MarketTable::kHoldings,
                                      MarketTable::kNewHigh, MarketTable::kFeatured,
                                      MarketTable::kThemeStocks};

}  // namespace

TFormSigSvr::TFormSigSvr(const ClientConfig& config, const ClientServices& services)
    : config_(config),
      services_(services),
      hts_link_(std::make_unique<HtsLink>(*services.windows, *services.clock)) {
  setObjectName(QStringLiteral("TFormSigSvr"));
  web_host_ = QUrl(QString::fromStdString(config_.web_base)).host();
  setWindowTitle(QStringLiteral("%1 (%2)").arg(QLatin1String(kProgramName), web_host_));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(GulimPoints(9));
  move(424, 158);
  setFixedSize(968, 578);
  BuildLayout();
  PlaceChildren();

  sock_sise_.setObjectName(QStringLiteral("CSockSise"));
  connect(&sock_sise_, &QTcpSocket::readyRead, this, &TFormSigSvr::CSockSiseRead);
  connect(&sock_sise_, &QTcpSocket::errorOccurred, this, &TFormSigSvr::CSockSiseError,
          Qt::QueuedConnection);
  connect(&sock_sise_, &QTcpSocket::connected, this, [] { qCDebug(MarketLog) << "connected"; });
  connect(&sock_sise_, &QTcpSocket::disconnected, this,
          [] { qCDebug(MarketLog) << "disconnected"; });
  sock_sig_.setObjectName(QStringLiteral("CSockSig"));
  connect(&sock_sig_, &QTcpSocket::connected, this, &TFormSigSvr::CSockSigConnect);
  connect(&sock_sig_, &QTcpSocket::readyRead, this, &TFormSigSvr::CSockSigRead);
  connect(&sock_sig_, &QTcpSocket::errorOccurred, this, &TFormSigSvr::CSockSigError,
          Qt::QueuedConnection);
  connect(&sock_sig_, &QTcpSocket::disconnected, this,
          [] { qCDebug(StrategyLog) << "disconnected"; });
  sise_reader_ = std::make_unique<FeedReader>(
      sock_sise_, kMarketRecordSize,
      [this](std::span<const std::uint8_t> record) {
        qCDebug(MarketLog) << "record" << RecordTypeForLog(record) << record.size() << "bytes,"
                           << RecordReader(record).ReadInt32(kMarketRowCountOffset) << "rows";
        tables_.Dispatch(record, ActiveTab(), *this);
      },
      this);
  sig_reader_ = std::make_unique<FeedReader>(
      sock_sig_, kStrategyRecordSize,
      [this](std::span<const std::uint8_t> record) {
        HandleStrategyRecord(StrategyRecord::FromBytes(record));
      },
      this);
  timer_flash_.setObjectName(QStringLiteral("TimerFlash"));
  timer_flash_.setInterval(kTimerFlashMs);
  connect(&timer_flash_, &QTimer::timeout, this, &TFormSigSvr::TimerFlashTimer);
  timer_sound_.setObjectName(QStringLiteral("TimerSound"));
  timer_sound_.setInterval(kTimerSoundMs);
  connect(&timer_sound_, &QTimer::timeout, this, &TFormSigSvr::TimerSoundTimer);

  connect(ft_control_, &QTabBar::currentChanged, this, &TFormSigSvr::FTControlTabChanged);
  connect(cbox_font_, &QComboBox::activated, this, &TFormSigSvr::CBoxFontChange);
  connect(cbox_ord_win_, &QComboBox::activated, this, &TFormSigSvr::CBoxOrdWinChange);
  connect(cbox_sig_list_, &QComboBox::activated, this, &TFormSigSvr::CBoxSigListChange);
  connect(sa_mast_list_, &AlignedGrid::FixedColClick, this, &TFormSigSvr::SAMastListFixedColClick);
  connect(sa_sig_list_, &AlignedGrid::FixedColClick, this, &TFormSigSvr::SASigListFixedColClick);
  connect(sbtn_thema_, &QToolButton::clicked, this, &TFormSigSvr::SBtnThemaClick);
  connect(sbtn_on_top_, &QToolButton::clicked, this, &TFormSigSvr::SBtnOnTopClick);
  connect(sbtn_log_, &QToolButton::clicked, this, &TFormSigSvr::SBtnLogClick);
  connect(sbtn_help_, &QToolButton::clicked, this, &TFormSigSvr::SBtnHelpClick);
  connect(sg_thema_list_, &AlignedGrid::DblClick, this, &TFormSigSvr::SGThemaListDblClick);
  connect(sa_mast_list_, &AlignedGrid::DblClick, this, &TFormSigSvr::SAMastListDblClick);
  connect(sa_sig_list_, &AlignedGrid::DblClick, this, &TFormSigSvr::SASigListDblClick);
  for (AlignedGrid* grid : {sa_mast_list_, sa_sig_list_, sg_thema_list_}) {
    connect(grid, &AlignedGrid::DrawCell, this, &TFormSigSvr::SAMastListDrawCell);
  }
}

TFormSigSvr::~TFormSigSvr() = default;

bool TFormSigSvr::FormCreate() {
  setWindowTitle(QStringLiteral("%1 %2 (%3)")
                     .arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion), web_host_));

  login_ = std::make_unique<TFormLogin>(config_, services_);
  login_->FormCreate();

  WaitWithMessages(kServerListWaitSeconds);

  // An accepted update, a forced logout or an unreachable account service
  // during the wait end start-up here; so does any login result but OK.
  if (services_.lifecycle->termination_requested() || login_->connection_failed()) {
    services_.lifecycle->RequestTermination();
    return false;
  }
  if (login_->exec() != QDialog::Accepted || services_.lifecycle->termination_requested()) {
    services_.lifecycle->RequestTermination();
    return false;
  }
  StartRunning();
  return true;
}

void TFormSigSvr::StartRunning() {
  main_sort_ = SortSetting{2, 1};
  strategy_refresh_ = std::make_unique<StrategyRefresh>(*services_.clock);

  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  ApplyChosenServer();
  if (market_address_.empty()) qCDebug(MarketLog) << "no server chosen: not connecting";
  if (!market_address_.empty()) {
    qCDebug(MarketLog).nospace() << "connecting to " << market_address_.c_str() << ':'
                                 << config_.market_port;
    sock_sise_.connectToHost(QString::fromStdString(market_address_),
                             static_cast<quint16>(config_.market_port));
  }
  qCDebug(StrategyLog).nospace() << "connecting to " << config_.strategy_host.c_str() << ':'
                                 << config_.strategy_port;
  sock_sig_.connectToHost(QString::fromStdString(config_.strategy_host),
                          static_cast<quint16>(config_.strategy_port));
  timer_flash_.start();

  sa_mast_list_->model().SetRowCount(61);
  PaintRowBands(sg_thema_list_->model(), 1);
  PaintRowBands(sa_mast_list_->model(), 1);
  PaintRowBands(sa_sig_list_->model(), 1);
  for (int i = 0; i < kFlashSlotCount; ++i) {
    flash_slots_.slot(i).state = -1;
    flash_slots_.slot(i).saved_color = sa_mast_list_->model().ColorRow(i + 1);
  }
  sg_thema_list_->SetDoubleBuffered(true);
  sa_mast_list_->SetDoubleBuffered(true);

  const Preferences& prefs = login_->preferences();
  cbox_font_->setCurrentIndex(prefs.font_size >= 0 && prefs.font_size < cbox_font_->count()
                                  ? prefs.font_size : -1);
  cbox_ord_win_->setCurrentIndex(CBoxOrdWinIndexFromSetting(prefs.hts_win));
  CBoxFontChange();
  CBoxOrdWinChange();
}

void TFormSigSvr::ApplyChosenServer() {
  const int i = login_->SelectedServer();
  if (i < 0 || i >= kMaxServers) return;
  const ServerList list = DecodeServerList(login_->server_list_record());
  market_address_ = list.addresses[i];
  pnl_server_->setText(QString::fromStdString(Cp949ToUtf8(list.names[i])));
}

int TFormSigSvr::ActiveTab() const { return ft_control_->currentIndex(); }

void TFormSigSvr::SelectTab(int tab) {
  if (ft_control_->currentIndex() == tab) {
    FTControlTabChanged();
  } else {
    ft_control_->setCurrentIndex(tab);  // runs the tab change through the signal
  }
}

void TFormSigSvr::FTControlTabChanged() {
  const int tab = ActiveTab();
  if (tab >= 0 && tab < kStrategyTab) {
    const MarketRecord& current = tables_.Get(kTabTables[tab]).current;
    BuildSignalGrid(current, current, tab + 1);
  }
  if (tab == kStrategyTab) {
    pnl_sig_list_->show();
    pnl_sig_list_->raise();
    cbox_sig_list_->show();
    cbox_sig_list_->raise();
  } else {
    pnl_sig_list_->hide();
    cbox_sig_list_->hide();
  }
  sa_mast_list_->model().SetRow(1);
  StopAllFlashing();
}

void TFormSigSvr::StopAllFlashing() { StopAllFlashes(flash_slots_, sa_mast_list_->model()); }

void TFormSigSvr::CBoxFontChange() {
  ApplyLayout(LayoutForFontChoice(cbox_font_->currentIndex()));
  sbtn_thema_->setText(QStringLiteral("∥"));
  sbtn_thema_->setToolTip(QStringLiteral("테마리스트 감추기"));
  BuildThemeGrid();
  FTControlTabChanged();
}

void TFormSigSvr::CBoxOrdWinChange() {
  const Color arrow = hts_link_->CBoxOrdWinChange(cbox_ord_win_->currentIndex());
  qCDebug(BrokerLog) << "screen entry" << cbox_ord_win_->currentIndex() << "screen window"
                     << hts_link_->HtsScreenWnd() << "top window" << hts_link_->HtsTopWnd();
  cbox_ord_win_->setStyleSheet(
      QStringLiteral("QComboBox::drop-down { background: rgb(%1, %2, %3); }")
          .arg(arrow.red()).arg(arrow.green()).arg(arrow.blue()));
}

void TFormSigSvr::SAMastListDblClick() {
  StockRowDblClick(sa_mast_list_->model(), kSignalGridCodeColumn);
}

void TFormSigSvr::SASigListDblClick() { StockRowDblClick(sa_sig_list_->model(), 9); }

void TFormSigSvr::StockRowDblClick(const GridModel& grid, int code_column) {
  const int r = grid.Row();
  const std::vector<std::string> log(event_log_.lines().begin(), event_log_.lines().end());
  const StockDblClickResult result = hts_link_->StockRowDblClick(
      cbox_ord_win_->currentIndex(), grid.Cell(0, r), grid.Cell(code_column, r), log);
  qCDebug(BrokerLog) << "double click on row" << r << "code" << grid.Cell(code_column, r).c_str()
                     << "screen entry" << cbox_ord_win_->currentIndex() << "acted" << result.acted
                     << "error" << QString::fromStdString(result.lbl_error);
  if (!result.acted) return;
  lbl_error_->setText(QString::fromStdString(result.lbl_error));
  QStringList lines;
  for (const std::string& line : result.memo_detail) lines << QString::fromStdString(line);
  memo_detail_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormSigSvr::RequestThemeStocks(const std::string& code) {
  if (sock_sise_.state() != QAbstractSocket::ConnectedState) return;
  const MarketRecord request = WriteThemeStocksRequest(code);
  qCDebug(MarketLog) << "sending request" << RecordTypeForLog(request.bytes())
                     << request.bytes().size() << "bytes, theme" << code.c_str();
  sock_sise_.write(reinterpret_cast<const char*>(request.bytes().data()),
                   static_cast<qint64>(request.bytes().size()));
}

void TFormSigSvr::CSockSiseRead() {
  // Record by record, in order, each dispatched to the tables; a backlog (a
  // burst from the server) in slices, so that the window never freezes.
  sise_reader_->ReadyRead();
}

void TFormSigSvr::CSockSiseError(QAbstractSocket::SocketError error) {
  qCDebug(MarketLog) << "socket error" << error << sock_sise_.errorString();
  // The feed has no error handler of its own: the generic error box, once;
  // the window goes on with the tables it has and does not reconnect.
  if (sise_error_shown_) return;
  sise_error_shown_ = true;
  services_.prompter->ShowError(this, QStringLiteral("소켓 오류: %1").arg(sock_sise_.errorString()));
}

void TFormSigSvr::TimerFlashTimer() {
  RunFlashTick(flash_slots_, sa_mast_list_->model(), services_.clock->Now());
  if (!strategy_refresh_) return;
  if (const std::optional<int> index = strategy_refresh_->TimerTick(cbox_sig_list_->currentIndex())) {
    SendStrategyRequest(*index);
  }
}

void TFormSigSvr::CSockSigConnect() {
  const StrategyRecord request = WriteStrategyListRequest();
  qCDebug(StrategyLog) << "connected; sending request" << RecordTypeForLog(request.bytes())
                       << request.bytes().size() << "bytes";
  sock_sig_.write(reinterpret_cast<const char*>(request.bytes().data()),
                  static_cast<qint64>(request.bytes().size()));
}

void TFormSigSvr::CSockSigRead() {
  // Like the market feed: record by record, a backlog in slices.
  sig_reader_->ReadyRead();
}

void TFormSigSvr::HandleStrategyRecord(const StrategyRecord& record) {
  qCDebug(StrategyLog) << "record" << RecordTypeForLog(record.bytes()) << record.bytes().size()
                       << "bytes," << record.RawCount() << "entries";
  const StrategyDispatchResult result =
      DispatchStrategyRecord(record, strategy_results_, sa_sig_list_->model());
  if (result.type != StrategyRecordType::kList) return;
  const QSignalBlocker quiet(cbox_sig_list_);
  cbox_sig_list_->clear();
  for (const std::string& item : result.chooser_items) {
    cbox_sig_list_->addItem(QString::fromStdString(item));
  }
  cbox_sig_list_->setCurrentIndex(-1);
}

void TFormSigSvr::CSockSigError(QAbstractSocket::SocketError error) {
  qCDebug(StrategyLog) << "socket error" << error << sock_sig_.errorString();
  if (sig_error_shown_) return;
  sig_error_shown_ = true;
  services_.prompter->ShowError(this, QStringLiteral("소켓 오류: %1").arg(sock_sig_.errorString()));
}

void TFormSigSvr::CBoxSigListChange() {
  if (!strategy_refresh_) return;
  if (const std::optional<int> index = strategy_refresh_->ChooserChanged(cbox_sig_list_->currentIndex())) {
    SendStrategyRequest(*index);
  }
}

void TFormSigSvr::SendStrategyRequest(int item_index) {
  // A request made while the feed is not connected is lost; the next
  // refresh asks again.
  if (sock_sig_.state() != QAbstractSocket::ConnectedState) {
    qCDebug(StrategyLog) << "not connected: request for strategy" << item_index << "dropped";
    return;
  }
  const StrategyRequest request = WriteStrategyRequest(item_index);
  qCDebug(StrategyLog) << "sending request" << RecordTypeForLog(request.bytes())
                       << request.bytes().size() << "bytes, strategy" << item_index;
  sock_sig_.write(reinterpret_cast<const char*>(request.bytes().data()),
                  static_cast<qint64>(request.bytes().size()));
}

void TFormSigSvr::SAMastListFixedColClick(int col) {
  if (MainGridHeaderClick(col, main_sort_, sa_mast_list_->model())) FTControlTabChanged();
}

void TFormSigSvr::SASigListFixedColClick(int col) {
  strategy_results_.FixedColClick(col, sa_sig_list_->model());
}

void TFormSigSvr::SBtnThemaClick() {
  if (theme_width_ > 0) {
    const int grid_width = sa_mast_list_->width();
    theme_width_ = 0;
    setFixedSize(grid_width + 1, height());
    sbtn_thema_->setText(QStringLiteral("⇔"));
    sbtn_thema_->setToolTip(QStringLiteral("테마리스트 펼치기"));
    PlaceChildren();
  } else {
    sbtn_thema_->setText(QStringLiteral("∥"));
    sbtn_thema_->setToolTip(QStringLiteral("테마리스트 감추기"));
    ApplyLayout(LayoutForUnfold(cbox_font_->currentIndex()));
  }
}

void TFormSigSvr::SBtnOnTopClick() {
  const bool on_top = sbtn_on_top_->isChecked();
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
  if (shown) {
    show();  // a change of window flags hides the window
    if (on_top) raise();
  }
  sbtn_on_top_->setToolTip(on_top ? QStringLiteral("일반화면으로 전환")
                                  : QStringLiteral("항상보이는 화면지정"));
}

void TFormSigSvr::SBtnLogClick() {
  pnl_log_->setVisible(sbtn_log_->isChecked());
  sbtn_log_->setToolTip(sbtn_log_->isChecked() ? QStringLiteral("로그감추기")
                                               : QStringLiteral("로그보기"));
  PlaceChildren();
}

void TFormSigSvr::SBtnHelpClick() { pmenu_help_->popup(QCursor::pos() + QPoint(5, 5)); }

void TFormSigSvr::SwitchAlarmOn() {
  alarm_cycle_.SwitchOn();
  if (!timer_sound_.isActive()) timer_sound_.start();
}

void TFormSigSvr::TimerSoundTimer() {
  if (alarm_cycle_.Tick()) services_.alarm->PlayAlarm();
  if (!alarm_cycle_.on()) timer_sound_.stop();
}

void TFormSigSvr::BuildThemeGrid() {
  pex::BuildThemeGrid(tables_.Get(MarketTable::kTheme).current, sg_thema_list_->model());
}

void TFormSigSvr::SGThemaListDblClick() {
  SelectTab(4);
  // With no theme row current there is no table row to take a code from.
  const int i = sg_thema_list_->model().Row() - 1;
  if (i < 0) return;
  RequestThemeStocks(ThemeCodeAt(tables_.Get(MarketTable::kTheme).current, i));
}

void TFormSigSvr::ShowLoggedEvents(const LoggedEvents& events) {
  QTextDocument* document = memo_log_->document();
  for (const std::string& line : events.lines) {
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    const bool empty = document->isEmpty();
    cursor.insertText(QString::fromStdString(line) + (empty ? QString() : QStringLiteral("\n")));
  }
  for (int i = 0; i < events.dropped; ++i) {
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::PreviousCharacter);  // the line break before the last line
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

void TFormSigSvr::LogPositionChanges(const MarketRecord& current, const MarketRecord& previous) {
  const LoggedEvents events =
      pex::LogPositionChanges(current, previous, services_.clock->Now(), event_log_);
  ShowLoggedEvents(events);
  if (!events.lines.empty()) SwitchAlarmOn();
}

void TFormSigSvr::BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous,
                                  int list_kind) {
  pex::BuildSignalGrid(current, previous, list_kind, main_sort_, sa_mast_list_->model(),
                       flash_slots_, services_.clock->Now());
}

void TFormSigSvr::LogHistory(const MarketRecord& record) {
  ShowLoggedEvents(pex::LogHistory(record, event_log_));
}

void TFormSigSvr::SAMastListDrawCell(QPainter* painter, int, int row, const QRect& rect,
                                     const CellDrawState&) {
  auto* grid = qobject_cast<AlignedGrid*>(sender());
  if (grid == nullptr || !grid->Focused() || row != grid->model().Row()) return;
  AlignedGrid::DrawFocusFrame(painter, rect.adjusted(-3, -1, 3, 1));
}

void TFormSigSvr::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TFormSigSvr::FormClose() {
  if (services_.lifecycle->termination_requested() || !login_) return;
  Preferences& prefs = login_->preferences();
  prefs.font_size = cbox_font_->currentIndex();
  prefs.hts_win = cbox_ord_win_->currentIndex();
  const SettingsResult written = WriteSettings(*services_.settings, prefs);
  if (!written.ok) services_.prompter->ShowError(this, QString::fromStdString(written.error));
}

}  // namespace pex
