#pragma once

#include "core/client_config.h"
#include "gui/login/login_dialog.h"
#include "gui/platform/client_services.h"
#include "model/settings/preferences.h"
#include "session/account_session.h"

namespace pex::testing {

// A login dialog over an account session of its own, connected the way
// start-up connects it.
struct LoginUnderTest {
  LoginUnderTest(const ClientConfig& config, const ClientServices& services)
      : session(config), dialog(session, preferences, services) {
    session.Connect();
  }

  AccountSession session;
  Preferences preferences;
  LoginDialog dialog;
};

}  // namespace pex::testing
