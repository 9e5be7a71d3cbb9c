#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace pex {

// The widgets of the three account maintenance panels of the login window.
// The builders lay them out; the login window wires their events.

struct NewPassPanel {
  QWidget* panel = nullptr;  // PnlNewPass
  QLineEdit* edt_pass_id = nullptr;
  QLineEdit* edt_org_pass = nullptr;
  QLineEdit* edt_new_pass1 = nullptr;
  QLineEdit* edt_new_pass2 = nullptr;
  QPushButton* btn_chg_pass = nullptr;
  QPushButton* btn_return = nullptr;
};

struct NewIdPanel {
  QWidget* panel = nullptr;  // PnlNewID
  QLineEdit* edt_new_id = nullptr;
  QLineEdit* edt_new_name = nullptr;
  QLineEdit* edt_new_phone = nullptr;
  QCheckBox* cbox_confirm1 = nullptr;
  QTextEdit* redt_noti1 = nullptr;
  QCheckBox* cbox_confirm2 = nullptr;
  QTextEdit* redt_noti2 = nullptr;
  QPushButton* btn_entry = nullptr;
  QPushButton* btn_exit_ent = nullptr;
};

struct ForgetPassPanel {
  QWidget* panel = nullptr;  // PnlForgetPass
  QLineEdit* edt_forget_id = nullptr;
  QLineEdit* edt_forget_name = nullptr;
  QLineEdit* edt_forget_phone = nullptr;
  QPushButton* btn_forget_ok = nullptr;
  QPushButton* btn_forget_cancel = nullptr;
};

// Colours of the panels, from the window design's colour values.
inline const QColor kNewPassTitleColor{230, 255, 230};    // 15138790, pale green
inline const QColor kNewIdTitleColor{255, 240, 255};      // 16773375, pale pink
inline const QColor kForgetPassTitleColor{225, 230, 255}; // 16770785, pale blue
inline const QColor kFieldLabelColor{83, 77, 64};         // 4214099, dark grey
inline const QColor kNoteColor{208, 0, 0};                // 208, red

// Each builder creates its panel hidden, as a child of `parent`, filling it.
// The widgets are made in tab order, so the window's focus chain follows it.
NewPassPanel BuildNewPassPanel(QWidget* parent);
NewIdPanel BuildNewIdPanel(QWidget* parent);
ForgetPassPanel BuildForgetPassPanel(QWidget* parent);

}  // namespace pex
