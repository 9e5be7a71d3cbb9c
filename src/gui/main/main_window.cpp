/*
 * Connects the main window to the market and strategy feeds and to the user's controls, and keeps
 * its grids, timers and event log in step with them. The constructor builds and places the
 * widgets, sets up alerts, creates the market list presenter over the grid models and flash slots,
 * then connects feed signals, timers and controls. StartRunning must follow before flashing, the
 * strategy refresh and preference saving do anything, since those check running_ or
 * strategy_refresh_. Feed updates reach the grid models through the presenter or the strategy
 * dispatcher, and logged events go to the event log view and then to disk. One flash timer drives
 * both the row flashing and the strategy refresh, and UpdateFlashTimer starts or stops it after
 * each change that could need it.
 */
#include "gui/main/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include "gui/grid/aligned_grid.h"
#include "gui/main/tray_icon.h"
#include "gui/platform/fonts.h"
#include "model/broker/broker_screens.h"
#include "model/display/grid_setup.h"
#include "model/display/row_bands.h"
#include "model/market/theme_grid.h"
#include "model/strategy/strategy_dispatch.h"
#include "session/log_categories.h"

namespace pex {
namespace {

// Tick periods in milliseconds: the flash timer also carries the strategy refresh ticks, and the
// sound timer paces the alarm cycle.
constexpr int kFlashTimerMs = 400;
constexpr int kSoundTimerMs = 800;
// Index of the tab on which the strategy panel and its chooser are shown; OnTabChanged hides both
// on every other tab.
constexpr int kStrategyTab = 5;

}  // namespace

// The feeds and preferences are held by reference and must outlive the window, while config and
// services are kept in members of their own.
MainWindow::MainWindow(const ClientConfig& config, const ClientServices& services,
                       MarketFeed& market, StrategyFeed& strategy, Preferences& preferences)
    : config_(config),
      services_(services),
      market_(market),
      strategy_(strategy),
      preferences_(preferences),
      broker_link_(std::make_unique<BrokerLink>(*services.windows, *services.clock)) {
  setObjectName(QStringLiteral("TFormSigSvr"));
  web_host_ = QUrl(QString::fromStdString(config_.web_base)).host();
  setWindowTitle(QStringLiteral("%1 (%2)").arg(QLatin1String(kProgramName), web_host_));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(GulimPoints(9));
  move(424, 158);
  setFixedSize(968, 578);
  // Layout comes first: SetUpAlerts, the presenter and the connections below all dereference child
  // widget pointers that start out null.
  BuildLayout();
  PlaceChildren();
  SetUpAlerts();
  // The presenter writes the stock and theme lists into these grid models and shares flash_slots_
  // with the flash timer's RunFlashTick.
  market_lists_ = std::make_unique<MarketListPresenter>(
      market_.tables(), stock_grid_->model(), theme_grid_->model(), flash_slots_);

  connect(&market_, &MarketFeed::ThemesChanged, this, &MainWindow::OnThemesChanged);
  connect(&market_, &MarketFeed::TableChanged, this, &MainWindow::OnTableChanged);
  connect(&market_, &MarketFeed::PositionsChanged, this, &MainWindow::OnPositionsChanged);
  connect(&market_, &MarketFeed::HistoryLogged, this, &MainWindow::OnHistoryLogged);
  connect(&market_, &MarketFeed::ConnectionLost, this, &MainWindow::OnMarketConnectionLost);
  connect(&strategy_, &StrategyFeed::RecordReceived, this, &MainWindow::OnStrategyRecord);
  connect(&strategy_, &StrategyFeed::ConnectionLost, this,
          &MainWindow::OnStrategyConnectionLost);
  connect(&market_, &MarketFeed::HealthChanged, this, &MainWindow::OnMarketHealthChanged);
  connect(&strategy_, &StrategyFeed::HealthChanged, this, &MainWindow::OnStrategyHealthChanged);
  // Both feeds' connection lines end in LogConnectionLine, which turns them into logged events
  // through the market feed's log.
  connect(&market_, &MarketFeed::ConnectionLogged, this, &MainWindow::LogConnectionLine);
  connect(&strategy_, &StrategyFeed::ConnectionLogged, this, &MainWindow::LogConnectionLine);
  status_timer_.setObjectName(QStringLiteral("TimerStatus"));
  status_timer_.setInterval(1000);
  // The status timer is started only by ShowConnectionState while a feed is stale, so the
  // countdown in its status line is redrawn each second.
  connect(&status_timer_, &QTimer::timeout, this, &MainWindow::ShowConnectionState);

  flash_timer_.setObjectName(QStringLiteral("TimerFlash"));
  flash_timer_.setInterval(kFlashTimerMs);
  connect(&flash_timer_, &QTimer::timeout, this, &MainWindow::OnFlashTimer);
  sound_timer_.setObjectName(QStringLiteral("TimerSound"));
  sound_timer_.setInterval(kSoundTimerMs);
  connect(&sound_timer_, &QTimer::timeout, this, &MainWindow::OnSoundTimer);

  connect(tab_bar_, &QTabBar::currentChanged, this, &MainWindow::OnTabChanged);
  connect(font_combo_, &QComboBox::activated, this, &MainWindow::OnFontSizeChosen);
  connect(broker_screen_combo_, &QComboBox::activated, this, &MainWindow::OnBrokerScreenChosen);
  connect(strategy_combo_, &QComboBox::activated, this, &MainWindow::OnStrategyChosen);
  connect(stock_grid_, &AlignedGrid::FixedColClick, this, &MainWindow::OnStockHeaderClicked);
  connect(strategy_grid_, &AlignedGrid::FixedColClick, this, &MainWindow::OnStrategyHeaderClicked);
  connect(theme_toggle_button_, &QToolButton::clicked, this, &MainWindow::OnThemeToggleClicked);
  connect(on_top_button_, &QToolButton::clicked, this, &MainWindow::OnOnTopClicked);
  connect(log_button_, &QToolButton::clicked, this, &MainWindow::OnLogButtonClicked);
  connect(help_button_, &QToolButton::clicked, this, &MainWindow::OnHelpClicked);
  connect(theme_grid_, &AlignedGrid::DblClick, this, &MainWindow::OnThemeDoubleClicked);
  connect(stock_grid_, &AlignedGrid::DblClick, this, &MainWindow::OnStockDoubleClicked);
  connect(strategy_grid_, &AlignedGrid::DblClick, this, &MainWindow::OnStrategyDoubleClicked);
  // All three grids share DrawFocusRow, which tells them apart through sender().
  for (AlignedGrid* grid : {stock_grid_, strategy_grid_, theme_grid_}) {
    connect(grid, &AlignedGrid::DrawCell, this, &MainWindow::DrawFocusRow);
  }
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowVersionInCaption() {
  setWindowTitle(QStringLiteral("%1 %2 (%3)")
                     .arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion), web_host_));
}

// running_ gates UpdateFlashTimer and SavePreferences, and strategy_refresh_ exists only from here
// on, so OnStrategyChosen ignores choices made before this call.
void MainWindow::StartRunning(const QString& server_name) {
  running_ = true;
  strategy_refresh_ = std::make_unique<StrategyRefresh>(*services_.clock);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // A null name keeps the label's text; an empty but non-null name clears it.
  if (!server_name.isNull()) server_label_->setText(server_name);

  stock_grid_->model().SetRowCount(61);
  PaintRowBands(theme_grid_->model(), 1);
  PaintRowBands(stock_grid_->model(), 1);
  PaintRowBands(strategy_grid_->model(), 1);
  // Each flash slot starts idle (state -1) and remembers the present colour of its stock row; slot
  // i belongs to grid row i + 1, so row 0 is no slot.
  for (int i = 0; i < kFlashSlotCount; ++i) {
    flash_slots_.slot(i).state = -1;
    flash_slots_.slot(i).saved_color = stock_grid_->model().ColorRow(i + 1);
  }
  theme_grid_->SetDoubleBuffered(true);
  stock_grid_->SetDoubleBuffered(true);

  // A stored font size outside the combo's range becomes -1, no selection, and LayoutForFontChoice
  // then receives -1.
  font_combo_->setCurrentIndex(preferences_.font_size >= 0 &&
                                       preferences_.font_size < font_combo_->count()
                                   ? preferences_.font_size
                                   : -1);
  broker_screen_combo_->setCurrentIndex(ScreenEntryFromSetting(preferences_.hts_win));
  // Both handlers are called directly because setCurrentIndex does not emit activated, the only
  // signal connected to them.
  OnFontSizeChosen();
  OnBrokerScreenChosen();
  // ShowTray also sets the tray state at once through ShowConnectionState.
  ShowTray();
}

int MainWindow::ActiveTab() const { return tab_bar_->currentIndex(); }

void MainWindow::SelectTab(int tab) {
  // currentChanged fires only when the index really changes, so selecting the tab already shown
  // would otherwise skip the refresh.
  if (tab_bar_->currentIndex() == tab) {
    OnTabChanged();
  } else {
    tab_bar_->setCurrentIndex(tab);  // runs the tab change through the signal
  }
}

// Shows the strategy panel and chooser only on the strategy tab, raising them above their
// siblings, then lets the presenter redraw the list for the tab and re-checks the flash timer.
void MainWindow::OnTabChanged() {
  const int tab = ActiveTab();
  if (tab == kStrategyTab) {
    strategy_panel_->show();
    strategy_panel_->raise();
    strategy_combo_->show();
    strategy_combo_->raise();
  } else {
    strategy_panel_->hide();
    strategy_combo_->hide();
  }
  market_lists_->ShowTab(tab, services_.clock->Now());
  UpdateFlashTimer();
}

// Relays the window out for the chosen font size and resets the toggle to the text and tooltip it
// has while the theme panel is unfolded, as OnThemeToggleClicked does when unfolding; the theme
// list and the active tab are then redrawn for the new layout.
void MainWindow::OnFontSizeChosen() {
  ApplyLayout(LayoutForFontChoice(font_combo_->currentIndex()));
  theme_toggle_button_->setText(QStringLiteral("∥"));
  theme_toggle_button_->setToolTip(QStringLiteral("테마리스트 감추기"));
  market_lists_->ThemesChanged();
  OnTabChanged();
}

void MainWindow::OnBrokerScreenChosen() {
  // The colour SearchScreen returns for the chosen entry tints the combo's drop-down arrow through
  // a style sheet.
  const Color arrow = broker_link_->SearchScreen(broker_screen_combo_->currentIndex());
  qCDebug(BrokerLog) << "screen entry" << broker_screen_combo_->currentIndex() << "screen window"
                     << broker_link_->screen_window() << "top window" << broker_link_->top_window();
  broker_screen_combo_->setStyleSheet(
      QStringLiteral("QComboBox::drop-down { background: rgb(%1, %2, %3); }")
          .arg(arrow.red()).arg(arrow.green()).arg(arrow.blue()));
}

void MainWindow::OnStockDoubleClicked() {
  SendRowToBroker(stock_grid_->model(), kSignalGridCodeColumn);
}

// Column 9 is passed as the code column of strategy rows.
void MainWindow::OnStrategyDoubleClicked() { SendRowToBroker(strategy_grid_->model(), 9); }

// Hands the link the current row's column-0 cell, its code cell and a copy of the market event
// log. The error label and detail view change only when the link acted, so a double click that did
// nothing keeps the previous error and detail on show.
void MainWindow::SendRowToBroker(const GridModel& grid, int code_column) {
  const int r = grid.Row();
  const EventLog& log = market_.event_log();
  // SendStockCode takes a std::vector, so the log's lines are copied into one.
  const std::vector<std::string> lines(log.lines().begin(), log.lines().end());
  const SendStockCodeResult result = broker_link_->SendStockCode(
      broker_screen_combo_->currentIndex(), grid.Cell(0, r), grid.Cell(code_column, r), lines);
  qCDebug(BrokerLog) << "double click on row" << r << "code" << grid.Cell(code_column, r).c_str()
                     << "screen entry" << broker_screen_combo_->currentIndex() << "acted"
                     << result.acted << "error" << QString::fromStdString(result.error_text);
  if (!result.acted) return;
  link_error_label_->setText(QString::fromStdString(result.error_text));
  QStringList detail;
  for (const std::string& line : result.detail_lines) detail << QString::fromStdString(line);
  link_detail_view_->setPlainText(detail.join(QLatin1Char('\n')));
}

void MainWindow::OnThemesChanged() {
  market_lists_->ThemesChanged();
  // The broker screen is searched again with every theme list: the broker's
  // program may have opened or closed it meanwhile.
  OnBrokerScreenChosen();
}

void MainWindow::OnTableChanged(MarketTable table) {
  if (market_lists_->TableChanged(table, ActiveTab(), services_.clock->Now())) UpdateFlashTimer();
}

// Position changes are both written to the log and alerted on; history lines below are only
// written to the log.
void MainWindow::OnPositionsChanged(const LoggedEvents& events) {
  ShowLoggedEvents(events);
  AlertOn(events);
}

void MainWindow::OnHistoryLogged(const LoggedEvents& events) { ShowLoggedEvents(events); }

void MainWindow::OnMarketConnectionLost(const QString& error) {
  // The generic error box, once; the window goes on with the tables it has.
  if (market_error_shown_) return;
  market_error_shown_ = true;
  services_.prompter->ShowError(this, QStringLiteral("소켓 오류: %1").arg(error));
}

// Each tick advances the flashing rows, then lets the strategy refresh decide whether the chosen
// strategy is due to be asked for again; the timer is re-checked last so it stops once nothing
// flashes and no strategy waits.
void MainWindow::OnFlashTimer() {
  RunFlashTick(flash_slots_, stock_grid_->model(), services_.clock->Now());
  if (strategy_refresh_) {
    if (const std::optional<int> index =
            strategy_refresh_->TimerTick(strategy_combo_->currentIndex())) {
      strategy_.RequestStrategy(*index);
    }
  }
  UpdateFlashTimer();
}

void MainWindow::UpdateFlashTimer() {
  const bool strategy_waits = strategy_refresh_ && strategy_combo_->currentIndex() >= 0;
  const bool needed = running_ && (flash_slots_.AnyActive() || strategy_waits);
  // start() is called only when the timer is idle because it restarts the interval: with a table
  // change every 300 ms, restarting each time would hold off a 400 ms tick for good.
  if (needed && !flash_timer_.isActive()) flash_timer_.start();
  if (!needed) flash_timer_.stop();
}

// Every record goes to the dispatcher; only a list record rebuilds the chooser, refilled with
// signals blocked and left with no selection.
void MainWindow::OnStrategyRecord(const StrategyRecord& record) {
  const StrategyDispatchResult result =
      DispatchStrategyRecord(record, strategy_results_, strategy_grid_->model());
  if (result.type != StrategyRecordType::kList) return;
  // The chosen text is read before the chooser is cleared, since it is the only trace of the
  // previous choice.
  const QString chosen = strategy_combo_->currentIndex() >= 0 ? strategy_combo_->currentText()
                                                              : QString();
  {
    const QSignalBlocker quiet(strategy_combo_);
    strategy_combo_->clear();
    for (const std::string& item : result.chooser_items) {
      strategy_combo_->addItem(QString::fromStdString(item));
    }
    strategy_combo_->setCurrentIndex(-1);
  }
  // The list that follows a reconnection: the strategy chosen before is
  // chosen again and asked for.
  if (restore_strategy_choice_) {
    restore_strategy_choice_ = false;
    // An empty previous text, or a name no longer in the new list, leaves nothing chosen and asks
    // for nothing.
    const int index = chosen.isEmpty() ? -1 : strategy_combo_->findText(chosen);
    if (index >= 0) {
      strategy_combo_->setCurrentIndex(index);
      // Called directly because setCurrentIndex does not emit activated.
      OnStrategyChosen();
    }
  }
  UpdateFlashTimer();
}

void MainWindow::OnMarketHealthChanged() {
  if (!market_.health().stale()) market_error_shown_ = false;  // the next outage shows its box
  ShowConnectionState();
}

void MainWindow::OnStrategyHealthChanged() {
  const bool stale = strategy_.health().stale();
  // A stale-to-fresh change marks the next strategy list to restore the choice; the error box flag
  // resets whenever the feed is fresh.
  if (strategy_was_stale_ && !stale) restore_strategy_choice_ = true;
  if (!stale) strategy_error_shown_ = false;
  strategy_was_stale_ = stale;
  ShowConnectionState();
}

void MainWindow::LogConnectionLine(const std::string& line) {
  ShowLoggedEvents(market_.LogLine(line));
}

void MainWindow::ShowLoggedOut() {
  logged_out_ = true;
  ShowConnectionState();
}

// Collects one status line per stale feed plus the logged-out line and derives the tray state from
// them: logged out wins over reconnecting, and connected means no line at all. With only the
// market stale and no logout there is one line, the tray shows kReconnecting and the label is
// shown.
void MainWindow::ShowConnectionState() {
  const DateTime now = services_.clock->Now();
  QStringList lines;
  for (const FeedHealth* health : {&market_.health(), &strategy_.health()}) {
    if (health->stale()) lines << QString::fromStdString(health->StatusLine(now));
  }
  if (logged_out_) lines << QStringLiteral("관리서버 로그인 해제");
  if (tray_) {
    tray_->SetState(logged_out_                   ? TrayState::kLoggedOut
                    : lines.isEmpty()             ? TrayState::kConnected
                                                  : TrayState::kReconnecting);
  }
  connection_label_->setText(lines.join(QStringLiteral("  |  ")));
  connection_label_->setVisible(!lines.isEmpty());
  // A stale list keeps its figures under a grey header that cannot be missed.
  const Color market_header = market_.health().stale() ? kStaleHeaderColor : kHeaderColor;
  stock_grid_->model().SetFixedColor(market_header);
  theme_grid_->model().SetFixedColor(market_header);
  strategy_grid_->model().SetFixedColor(strategy_.health().stale() ? kStaleHeaderColor
                                                                   : kHeaderColor);
  // While either feed is stale the status timer reruns this method every second so StatusLine's
  // countdown moves on; once both are fresh it stops.
  const bool counting = market_.health().stale() || strategy_.health().stale();
  if (counting && !status_timer_.isActive()) status_timer_.start();
  if (!counting) status_timer_.stop();
}

void MainWindow::OnStrategyConnectionLost(const QString& error) {
  if (strategy_error_shown_) return;
  strategy_error_shown_ = true;
  services_.prompter->ShowError(this, QStringLiteral("소켓 오류: %1").arg(error));
}

void MainWindow::OnStrategyChosen() {
  if (!strategy_refresh_) return;
  if (const std::optional<int> index =
          strategy_refresh_->ChooserChanged(strategy_combo_->currentIndex())) {
    strategy_.RequestStrategy(*index);
  }
  UpdateFlashTimer();
}

void MainWindow::OnStockHeaderClicked(int col) {
  // The presenter reports whether the click changed the list, and only then is the tab redrawn.
  if (market_lists_->HeaderClicked(col)) OnTabChanged();
}

void MainWindow::OnStrategyHeaderClicked(int col) {
  strategy_results_.FixedColClick(col, strategy_grid_->model());
}

void MainWindow::OnThemeToggleClicked() {
  // Folding reads the stock grid's width before anything changes, then shrinks the window to that
  // width plus one pixel and marks the panel folded with theme_width_ 0; unfolding applies the
  // unfold layout for the current font choice instead.
  if (theme_width_ > 0) {
    const int grid_width = stock_grid_->width();
    theme_width_ = 0;
    setFixedSize(grid_width + 1, height());
    theme_toggle_button_->setText(QStringLiteral("⇔"));
    theme_toggle_button_->setToolTip(QStringLiteral("테마리스트 펼치기"));
    PlaceChildren();
  } else {
    theme_toggle_button_->setText(QStringLiteral("∥"));
    theme_toggle_button_->setToolTip(QStringLiteral("테마리스트 감추기"));
    ApplyLayout(LayoutForUnfold(font_combo_->currentIndex()));
  }
}

void MainWindow::OnOnTopClicked() {
  const bool on_top = on_top_button_->isChecked();
  // Visibility is read before the flag change hides the window; a window that was hidden stays
  // hidden.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
  if (shown) {
    show();  // a change of window flags hides the window
    if (on_top) raise();
  }
  on_top_button_->setToolTip(on_top ? QStringLiteral("일반화면으로 전환")
                                    : QStringLiteral("항상보이는 화면지정"));
}

void MainWindow::OnLogButtonClicked() {
  log_panel_->setVisible(log_button_->isChecked());
  log_button_->setToolTip(log_button_->isChecked() ? QStringLiteral("로그감추기")
                                                   : QStringLiteral("로그보기"));
  // PlaceChildren lays the children out again for the log panel's new visibility.
  PlaceChildren();
}

void MainWindow::OnHelpClicked() { help_menu_->popup(QCursor::pos() + QPoint(5, 5)); }

void MainWindow::SwitchAlarmOn() {
  alarm_cycle_.SwitchOn();
  // The timer is started only when idle, so an alarm already sounding keeps its 800 ms rhythm.
  if (!sound_timer_.isActive()) sound_timer_.start();
}

void MainWindow::OnSoundTimer() {
  // The alarm plays on the ticks AlarmCycle chooses, and the timer stops once the cycle has
  // switched itself off.
  if (alarm_cycle_.Tick()) services_.alarm->PlayAlarm();
  if (!alarm_cycle_.on()) sound_timer_.stop();
}

void MainWindow::OnThemeDoubleClicked() {
  // The theme stocks tab is selected even when no theme row is current.
  SelectTab(kThemeStocksTab);
  // With no theme row current there is no table row to take a code from.
  const int i = theme_grid_->model().Row() - 1;
  if (i < 0) return;
  market_.RequestThemeStocks(ThemeCodeAt(market_.tables().Get(MarketTable::kTheme).current, i));
}

// Inserts each new line at the top, so within a batch the last line ends up first; a line break
// follows an inserted line only when the document already has text, so no trailing break appears.
// Lines ["a", "b"] into an empty log give "a", then "b\na". Each dropped line then removes the
// bottom line with the break above it, and the events are finally kept on disk.
void MainWindow::ShowLoggedEvents(const LoggedEvents& events) {
  QTextDocument* document = event_log_view_->document();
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
  KeepOnDisk(events);
}

// Frames every cell of the current row, slightly widened past the cell, only while the grid has
// focus; without a grid sender the call returns at once.
void MainWindow::DrawFocusRow(QPainter* painter, int, int row, const QRect& rect,
                              const CellDrawState&) {
  auto* grid = qobject_cast<AlignedGrid*>(sender());
  if (grid == nullptr || !grid->Focused() || row != grid->model().Row()) return;
  AlignedGrid::DrawFocusFrame(painter, rect.adjusted(-3, -1, 3, 1));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Preferences are written before the base class handles the close.
  SavePreferences();
  QWidget::closeEvent(event);
}

void MainWindow::SavePreferences() {
  // Nothing is written while termination is requested or before StartRunning has run; a failed
  // write is reported in an error box.
  if (services_.lifecycle->termination_requested() || !running_) return;
  preferences_.font_size = font_combo_->currentIndex();
  preferences_.hts_win = broker_screen_combo_->currentIndex();
  const SettingsResult written = WriteSettings(*services_.settings, preferences_);
  if (!written.ok) services_.prompter->ShowError(this, QString::fromStdString(written.error));
}

}  // namespace pex
