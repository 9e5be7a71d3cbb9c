#pragma once

#include "app/update_check.h"
#include "core/date_time.h"
#include "hts/window_system.h"
#include "settings/key_value_store.h"
#include "ui/alarm_player.h"
#include "ui/lifecycle.h"
#include "ui/prompter.h"
#include "ui/url_opener.h"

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
};

}  // namespace pex
