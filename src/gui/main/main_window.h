#pragma once

#include <QLabel>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

#include "core/client_config.h"
#include "core/record_reassembler.h"
#include "model/market/event_log.h"
#include "model/market/market_tables.h"
#include "model/market/signal_grid.h"
#include "model/strategy/strategy_refresh.h"
#include "model/strategy/strategy_result_list.h"
#include "model/broker/hts_link.h"
#include "gui/platform/client_services.h"
#include "model/display/flash_slots.h"
#include "session/feed_reader.h"
#include "model/display/font_layout.h"

class QComboBox;
class QFrame;
class QPainter;
class QPlainTextEdit;
class QMenu;
class QTabBar;
class QToolButton;

namespace pex {

class AlignedGrid;
class TFormLogin;
struct CellDrawState;

// The main window. FormCreate runs the start-up sequence: login window, update
// check, login, then the feeds and the display set-up. Market records arrive
// on CSockSise and are dispatched to the tables; the window shows what the
// core builds from them.
class TFormSigSvr : public QWidget, private MarketDispatchListener {
  Q_OBJECT

 public:
  TFormSigSvr(const ClientConfig& config, const ClientServices& services);
  ~TFormSigSvr() override;

  // The start-up sequence. False when the process is to end instead of
  // running (cancelled or failed login, accepted update, forced logout).
  bool FormCreate();

  TFormLogin* login_window() const { return login_.get(); }
  // The address the market feed connects to: the chosen server's.
  const std::string& market_address() const { return market_address_; }
  QLabel* PnlServer() const { return pnl_server_; }
  AlignedGrid* SAMastList() const { return sa_mast_list_; }
  AlignedGrid* SASigList() const { return sa_sig_list_; }
  AlignedGrid* SGThemaList() const { return sg_thema_list_; }
  QTabBar* FTControl() const { return ft_control_; }
  const MarketTables& market_tables() const { return tables_; }
  const FlashSlots& flash_slots() const { return flash_slots_; }
  const EventLog& event_log() const { return event_log_; }
  QPlainTextEdit* MemoLog() const { return memo_log_; }
  QPlainTextEdit* MemoDetail() const { return memo_detail_; }
  QLabel* LblError() const { return lbl_error_; }
  QComboBox* CBoxOrdWin() const { return cbox_ord_win_; }
  const HtsLink& hts_link() const { return *hts_link_; }
  QTcpSocket& CSockSise() { return sock_sise_; }
  QComboBox* CBoxSigList() const { return cbox_sig_list_; }
  QComboBox* CBoxFont() const { return cbox_font_; }
  QToolButton* SBtnThema() const { return sbtn_thema_; }
  QToolButton* SBtnOnTop() const { return sbtn_on_top_; }
  QToolButton* SBtnLog() const { return sbtn_log_; }
  QWidget* PnlLog() const { return pnl_log_; }
  QMenu* PMenuHelp() const { return pmenu_help_; }
  const StrategyResultList& strategy_results() const { return strategy_results_; }

  // Makes `tab` active and runs the tab change, even when it already is.
  void SelectTab(int tab);
  // Asks the market feed for the stocks of theme `code` (CP949 bytes); the
  // request is dropped while the feed is not connected.
  void RequestThemeStocks(const std::string& code);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Layout (main_window_layout.cpp).
  void BuildLayout();
  void BuildHead();
  void BuildBody();
  void BuildStatusLine();
  void ApplyLayout(const FontLayout& layout);
  void PlaceChildren();

  void FormClose();
  void ApplyChosenServer();
  void StartRunning();

  // Handlers.
  void FTControlTabChanged();
  void CBoxFontChange();
  void CBoxOrdWinChange() override;
  void CSockSiseRead();
  void CSockSiseError(QAbstractSocket::SocketError error);
  void CSockSigConnect();
  void CSockSigRead();
  void HandleStrategyRecord(const StrategyRecord& record);
  void CSockSigError(QAbstractSocket::SocketError error);
  void CBoxSigListChange();
  void SendStrategyRequest(int item_index);
  void SAMastListFixedColClick(int col);
  void SASigListFixedColClick(int col);
  void SBtnThemaClick();
  void SBtnOnTopClick();
  void SBtnLogClick();
  void SBtnHelpClick();
  void TimerFlashTimer();
  void TimerSoundTimer();
  void SGThemaListDblClick();
  void SAMastListDblClick();
  void SASigListDblClick();
  void StockRowDblClick(const GridModel& grid, int code_column);
  void SAMastListDrawCell(QPainter* painter, int col, int row, const QRect& rect,
                          const CellDrawState& state);

  // What the market dispatch asks the window to do.
  void BuildThemeGrid() override;
  void LogPositionChanges(const MarketRecord& current, const MarketRecord& previous) override;
  void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous,
                       int list_kind) override;
  void LogHistory(const MarketRecord& record) override;

  void StopAllFlashing();
  void SwitchAlarmOn();
  void ShowLoggedEvents(const LoggedEvents& events);
  int ActiveTab() const;

  ClientConfig config_;
  ClientServices services_;
  std::unique_ptr<TFormLogin> login_;
  std::string market_address_;
  QString web_host_;

  // State the window owns.
  MarketTables tables_;
  SortSetting main_sort_;
  StrategyResultList strategy_results_;
  std::unique_ptr<StrategyRefresh> strategy_refresh_;
  bool sig_error_shown_ = false;
  FlashSlots flash_slots_;
  EventLog event_log_;
  AlarmCycle alarm_cycle_;
  std::unique_ptr<HtsLink> hts_link_;
  const FontLayout* layout_ = &kSmallLayout;
  bool sise_error_shown_ = false;

  int theme_width_ = kSmallLayout.theme_width;  // 0 while the theme panel is folded

  QTcpSocket sock_sise_{this};
  QTcpSocket sock_sig_{this};
  std::unique_ptr<FeedReader> sise_reader_;  // reads CSockSise
  std::unique_ptr<FeedReader> sig_reader_;   // reads CSockSig
  QTimer timer_flash_{this};
  QTimer timer_sound_{this};

  // Components.
  QWidget* pnl_head_ = nullptr;
  QWidget* pnl_top_left_ = nullptr;
  QLabel* pnl_server_ = nullptr;
  QWidget* pnl_top_right_ = nullptr;
  QToolButton* sbtn_thema_ = nullptr;
  QTabBar* ft_control_ = nullptr;
  QComboBox* cbox_font_ = nullptr;
  QToolButton* sbtn_log_ = nullptr;
  QToolButton* sbtn_on_top_ = nullptr;
  QToolButton* sbtn_help_ = nullptr;
  QWidget* pnl_body_ = nullptr;
  QWidget* pnl_thema_ = nullptr;
  AlignedGrid* sg_thema_list_ = nullptr;
  QWidget* pnl_list_ = nullptr;
  QWidget* pnl_log_ = nullptr;
  QPlainTextEdit* memo_log_ = nullptr;
  QPlainTextEdit* memo_detail_ = nullptr;
  QWidget* pnl_sig_list_ = nullptr;
  AlignedGrid* sa_sig_list_ = nullptr;
  QComboBox* cbox_sig_list_ = nullptr;
  AlignedGrid* sa_mast_list_ = nullptr;
  QFrame* pnl_msg_ = nullptr;
  QWidget* pnl_order_ = nullptr;
  QLabel* lbl_order_ = nullptr;
  QComboBox* cbox_ord_win_ = nullptr;
  QLabel* lbl_error_ = nullptr;
  QMenu* pmenu_help_ = nullptr;
};

}  // namespace pex
