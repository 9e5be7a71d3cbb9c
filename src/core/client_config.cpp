/*
 * Hosts and web base come from build macros; the other fields keep their initialisers.
 */
#include "core/client_config.h"

namespace pex {

ClientConfig ClientConfig::Defaults() {
  ClientConfig c;
  c.account_host = KIVOPEX_ACCOUNT_HOST;
  c.strategy_host = KIVOPEX_STRATEGY_HOST;
  c.web_base = KIVOPEX_WEB_BASE;
  return c;
}

}  // namespace pex
