#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/client_config.h"
#include "gui/platform/client_services.h"
#include "model/alerts/quiet_period.h"
#include "model/broker/broker_link.h"
#include "model/display/flash_slots.h"
#include "model/display/font_layout.h"
#include "model/display/market_list_presenter.h"
#include "model/journal/event_journal.h"
#include "model/settings/alert_preferences.h"
#include "model/settings/preferences.h"
#include "model/strategy/strategy_refresh.h"
#include "model/strategy/strategy_result_list.h"
#include "session/market_feed.h"
#include "session/strategy_feed.h"

class QComboBox;
class QFrame;
class QPainter;
class QPlainTextEdit;
class QMenu;
class QTabBar;
class QToolButton;

namespace pex {

class AlignedGrid;
class TrayIcon;
struct CellDrawState;

// The main window: a view over the market and strategy feeds. It shows the
// list of the tab on show (through the market list presenter), the theme
// list, the strategy results and the event log; flashes changed rows, sounds
// the alarm on entries and exits, and hands a double-clicked stock's code to
// the broker link. It holds no connection of its own.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow(const ClientConfig& config, const ClientServices& services, MarketFeed& market,
             StrategyFeed& strategy, Preferences& preferences);
  ~MainWindow() override;

  // The caption with the program's version, shown from the start of the login on.
  void ShowVersionInCaption();
  // After the login: the window goes on top, shows the chosen server's name
  // (UTF-8), starts its timers and applies the remembered font size and broker screen.
  void StartRunning(const QString& server_name);

  QLabel* server_label() const { return server_label_; }
  AlignedGrid* stock_grid() const { return stock_grid_; }
  AlignedGrid* strategy_grid() const { return strategy_grid_; }
  AlignedGrid* theme_grid() const { return theme_grid_; }
  QTabBar* tab_bar() const { return tab_bar_; }
  QPlainTextEdit* event_log_view() const { return event_log_view_; }
  QPlainTextEdit* link_detail_view() const { return link_detail_view_; }
  QLabel* link_error_label() const { return link_error_label_; }
  QComboBox* broker_screen_combo() const { return broker_screen_combo_; }
  QComboBox* strategy_combo() const { return strategy_combo_; }
  QComboBox* font_combo() const { return font_combo_; }
  QToolButton* theme_toggle_button() const { return theme_toggle_button_; }
  QToolButton* on_top_button() const { return on_top_button_; }
  QToolButton* log_button() const { return log_button_; }
  QWidget* log_panel() const { return log_panel_; }
  QMenu* help_menu() const { return help_menu_; }
  const BrokerLink& broker_link() const { return *broker_link_; }
  const FlashSlots& flash_slots() const { return flash_slots_; }
  const StrategyResultList& strategy_results() const { return strategy_results_; }
  const MarketFeed& market_feed() const { return market_; }

  QLabel* connection_label() const { return connection_label_; }

  // Alerts outside the window, sound choices and the log on disk
  // (main_window_alerts.cpp).
  TrayIcon* tray() const { return tray_.get(); }
  const AlertPreferences& alert_preferences() const { return alert_prefs_; }
  QAction* mute_action() const { return mute_action_; }
  void SetMuted(bool muted);
  void SetNotificationsOn(bool on);
  void ApplyAlertPreferences(const AlertPreferences& prefs);
  // Today's entries and exits as CSV at `path`; false with `error` set when it fails.
  bool ExportTodayCsv(const QString& path, QString& error);

  // Makes `tab` active and runs the tab change, even when it already is.
  void SelectTab(int tab);
  // A line about the connections for the event log (a login sent again, say).
  void LogConnectionLine(const std::string& line);
  // The account service refused the login sent again: the window says it is
  // logged out; the feeds go on.
  void ShowLoggedOut();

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

  // What the feeds announce.
  void OnThemesChanged();
  void OnTableChanged(MarketTable table);
  void OnPositionsChanged(const LoggedEvents& events);
  void OnHistoryLogged(const LoggedEvents& events);
  void OnMarketConnectionLost(const QString& error);
  void OnStrategyRecord(const StrategyRecord& record);
  void OnStrategyConnectionLost(const QString& error);
  void OnMarketHealthChanged();
  void OnStrategyHealthChanged();
  // The stale marks (grey grid headers) and the status line of the feeds
  // that are down, counted down every second while one is.
  void ShowConnectionState();

  // What the user does.
  void OnTabChanged();
  void OnFontSizeChosen();
  void OnBrokerScreenChosen();
  void OnStrategyChosen();
  void OnStockHeaderClicked(int col);
  void OnStrategyHeaderClicked(int col);
  void OnThemeToggleClicked();
  void OnOnTopClicked();
  void OnLogButtonClicked();
  void OnHelpClicked();
  void OnThemeDoubleClicked();
  void OnStockDoubleClicked();
  void OnStrategyDoubleClicked();
  void SendRowToBroker(const GridModel& grid, int code_column);
  void DrawFocusRow(QPainter* painter, int col, int row, const QRect& rect,
                    const CellDrawState& state);

  void OnFlashTimer();
  // The flash timer runs only while a row flashes or a chosen strategy
  // waits for its refresh: an idle window has no timer firing.
  void UpdateFlashTimer();
  void OnSoundTimer();
  void SwitchAlarmOn();
  void ShowLoggedEvents(const LoggedEvents& events);
  void SavePreferences();
  int ActiveTab() const;

  void SetUpAlerts();
  void ShowTray();
  void AlertOn(const LoggedEvents& events);
  void KeepOnDisk(const LoggedEvents& events);
  void SaveAlertPreferences();
  void SyncAlertActions();
  void ShowFromTray(int tab);
  void ShowAlertPreferencesDialog();
  void OpenTodayLog();
  void OpenLogFolder();
  void ChooseCsvExport();

  ClientConfig config_;
  ClientServices services_;
  MarketFeed& market_;
  StrategyFeed& strategy_;
  Preferences& preferences_;
  QString web_host_;
  bool running_ = false;

  // State the window owns: what is on show, and the alerts.
  FlashSlots flash_slots_;
  std::unique_ptr<MarketListPresenter> market_lists_;
  StrategyResultList strategy_results_;
  std::unique_ptr<StrategyRefresh> strategy_refresh_;
  AlarmCycle alarm_cycle_;
  std::unique_ptr<BrokerLink> broker_link_;
  const FontLayout* layout_ = &kSmallLayout;
  bool market_error_shown_ = false;    // once per outage
  bool strategy_error_shown_ = false;  // once per outage
  bool strategy_was_stale_ = false;
  bool restore_strategy_choice_ = false;  // the next strategy list follows a reconnection
  bool logged_out_ = false;

  AlertPreferences alert_prefs_;
  AlertQuietPeriod quiet_;
  std::unique_ptr<EventJournal> journal_;
  bool journal_error_shown_ = false;  // once per run
  std::unique_ptr<TrayIcon> tray_;
  Notifier* notifier_ = nullptr;
  int notification_tab_ = 0;  // the tab a click on the last notification opens
  QAction* mute_action_ = nullptr;
  QAction* alert_preferences_action_ = nullptr;
  QAction* log_folder_action_ = nullptr;
  QAction* export_action_ = nullptr;

  int theme_width_ = kSmallLayout.theme_width;  // 0 while the theme panel is folded

  QTimer flash_timer_{this};  // flashing rows and the strategy refresh
  QTimer sound_timer_{this};
  QTimer status_timer_{this};  // counts down the next attempt while a feed is down

  // Components (their object names are the ones docs/glossary.md lists).
  QWidget* head_panel_ = nullptr;
  QWidget* head_left_panel_ = nullptr;
  QLabel* server_label_ = nullptr;
  QWidget* head_right_panel_ = nullptr;
  QToolButton* theme_toggle_button_ = nullptr;
  QTabBar* tab_bar_ = nullptr;
  QComboBox* font_combo_ = nullptr;
  QToolButton* log_button_ = nullptr;
  QToolButton* on_top_button_ = nullptr;
  QToolButton* help_button_ = nullptr;
  QWidget* body_panel_ = nullptr;
  QWidget* theme_panel_ = nullptr;
  AlignedGrid* theme_grid_ = nullptr;
  QWidget* list_panel_ = nullptr;
  QWidget* log_panel_ = nullptr;
  QPlainTextEdit* event_log_view_ = nullptr;
  QPlainTextEdit* link_detail_view_ = nullptr;
  QWidget* strategy_panel_ = nullptr;
  AlignedGrid* strategy_grid_ = nullptr;
  QComboBox* strategy_combo_ = nullptr;
  AlignedGrid* stock_grid_ = nullptr;
  QFrame* message_strip_ = nullptr;
  QWidget* broker_panel_ = nullptr;
  QLabel* broker_label_ = nullptr;
  QComboBox* broker_screen_combo_ = nullptr;
  QLabel* link_error_label_ = nullptr;
  QLabel* connection_label_ = nullptr;
  QMenu* help_menu_ = nullptr;
};

}  // namespace pex
