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

struct PasswordChangePanel {
  QWidget* panel = nullptr;  // PnlNewPass
  QLineEdit* user_id = nullptr;
  QLineEdit* current_password = nullptr;
  QLineEdit* new_password = nullptr;
  QLineEdit* new_password_again = nullptr;
  QPushButton* change_button = nullptr;
  QPushButton* return_button = nullptr;
};

struct NewMemberPanel {
  QWidget* panel = nullptr;  // PnlNewID
  QLineEdit* user_id = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* phone = nullptr;
  QCheckBox* terms_consent = nullptr;
  QTextEdit* terms_text = nullptr;
  QCheckBox* privacy_consent = nullptr;
  QTextEdit* privacy_text = nullptr;
  QPushButton* register_button = nullptr;
  QPushButton* cancel_button = nullptr;
};

struct PasswordResetPanel {
  QWidget* panel = nullptr;  // PnlForgetPass
  QLineEdit* user_id = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* phone = nullptr;
  QPushButton* reset_button = nullptr;
  QPushButton* cancel_button = nullptr;
};

// Colours of the panels, from the window design's colour values.
inline const QColor kNewPassTitleColor{230, 255, 230};    // 15138790, pale green
inline const QColor kNewIdTitleColor{255, 240, 255};      // 16773375, pale pink
inline const QColor kForgetPassTitleColor{225, 230, 255}; // 16770785, pale blue
inline const QColor kFieldLabelColor{83, 77, 64};         // 4214099, dark grey
inline const QColor kNoteColor{208, 0, 0};                // 208, red

// Each builder creates its panel hidden, as a child of `parent`, filling it.
// The widgets are made in tab order, so the window's focus chain follows it.
PasswordChangePanel BuildPasswordChangePanel(QWidget* parent);
NewMemberPanel BuildNewMemberPanel(QWidget* parent);
PasswordResetPanel BuildPasswordResetPanel(QWidget* parent);

}  // namespace pex
