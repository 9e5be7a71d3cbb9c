/*
 * Builds a widget that mirrors one broker screen of a simulated desktop: its caption, its code box
 * text and a state line. A 200 ms timer calls Refresh, which reads the desktop again each time, so
 * changes made elsewhere appear without any notification. The desktop is held by reference and
 * must outlive the window.
 */
#include "gui/broker/simulated_broker_window.h"

#include <QVBoxLayout>

#include "model/broker/window_system.h"
#include "gui/platform/fonts.h"

namespace pex {

SimulatedBrokerWindow::SimulatedBrokerWindow(const SimulatedDesktop& desktop,
                                             SimulatedBrokerScreen screen)
    : desktop_(desktop), screen_(screen) {
  setObjectName(QStringLiteral("SimulatedBrokerWindow"));
  setWindowTitle(QStringLiteral("모의 HTS"));
  setFont(GulimPoints(10));
  auto* layout = new QVBoxLayout(this);
  // The caption is read once here; only the code box and the state line are polled.
  caption_ = new QLabel(QString::fromStdString(desktop.Text(screen.screen)), this);
  caption_->setFont(GulimPoints(10, true));
  auto* prompt = new QLabel(QStringLiteral("종목코드"), this);
  code_ = new QLabel(this);
  code_->setObjectName(QStringLiteral("CodeBox"));
  code_->setFont(GulimChePixels(28, true));
  code_->setMinimumWidth(180);
  code_->setFrameShape(QFrame::Box);
  code_->setAlignment(Qt::AlignCenter);
  state_ = new QLabel(this);
  for (QWidget* w : {static_cast<QWidget*>(caption_), static_cast<QWidget*>(prompt),
                     static_cast<QWidget*>(code_), static_cast<QWidget*>(state_)}) {
    layout->addWidget(w);
  }
  poll_.setInterval(200);
  connect(&poll_, &QTimer::timeout, this, &SimulatedBrokerWindow::Refresh);
  poll_.start();
  // Fills the labels now rather than waiting for the first tick.
  Refresh();
}

void SimulatedBrokerWindow::Refresh() {
  code_->setText(QString::fromStdString(desktop_.Text(screen_.code_box)));
  const std::vector<int> shown = desktop_.ShowCommands(screen_.top);
  // Reports maximised only when the latest show command was maximise, counting all show commands
  // recorded so far.
  state_->setText(!shown.empty() && shown.back() == kSwShowMaximized
                      ? QStringLiteral("최대화 표시됨 (%1회)").arg(shown.size())
                      : QStringLiteral("대기 중"));
}

}  // namespace pex
