#pragma once

#include "model/update/update_check.h"
#include "core/date_time.h"
#include "model/broker/window_system.h"
#include "model/settings/key_value_store.h"
#include "gui/platform/alarm_player.h"
#include "gui/platform/notifier.h"
#include "session/lifecycle.h"
#include "gui/platform/prompter.h"
#include "gui/platform/url_opener.h"

namespace pex {

// The platform services the windows use, handed in so that tests can replace
// any of them.
struct ClientServices {
  Prompter* prompter = nullptr;
  UpdatePlatform* update = nullptr;
  KeyValueStore* settings = nullptr;
  Clock* clock = nullptr;
  Lifecycle* lifecycle = nullptr;
  AlarmPlayer* alarm = nullptr;
  WindowSystem* windows = nullptr;  // the desktop the broker link searches
  UrlOpener* urls = nullptr;
  Notifier* notifier = nullptr;  // none: the main window's tray icon shows the notifications
};

}  // namespace pex
