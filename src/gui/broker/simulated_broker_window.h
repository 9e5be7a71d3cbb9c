#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "model/broker/simulated_broker.h"

namespace pex {

// A small window that stands for a broker program on the simulated desktop:
// it shows the screen's caption, the code its code box holds (what a double
// click typed into it) and whether the program was brought up maximised.
class SimulatedBrokerWindow : public QWidget {
 public:
  SimulatedBrokerWindow(const SimulatedDesktop& desktop, SimulatedBrokerScreen screen);

  // The code box's text as shown.
  QString ShownCode() const { return code_->text(); }

 private:
  void Refresh();

  const SimulatedDesktop& desktop_;
  SimulatedBrokerScreen screen_;
  QLabel* caption_ = nullptr;
  QLabel* code_ = nullptr;
  QLabel* state_ = nullptr;
  QTimer poll_{this};
};

}  // namespace pex
