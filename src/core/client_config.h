#pragma once

#include <string>

namespace pex {

// The program's version, shown in captions and compared with the version file.
inline constexpr const char* kProgramVersion = "3.7";
inline constexpr const char* kProgramName = "Kivo Pex";

inline constexpr int kAccountPort = 9990;
inline constexpr int kMarketPort = 8998;
inline constexpr int kStrategyPort = 10001;

// Paths on the maker's web server.
inline constexpr const char* kVersionFilePath = "/exe/VersionInfo.txt";
inline constexpr const char* kSetupProgramPath = "/exe/KivoPexSetup.exe";
inline constexpr const char* kManualPath = "/manual/KivoPex_Manual.pdf";
inline constexpr const char* kUsagePath = "/manual/KivoPex_Usage.html";
inline constexpr const char* kChatRoomGuidePath = "/manual/KakaoZunKivoLink.html";

// Where the client finds the service. Defaults come from the build (the
// simulator on this machine unless a deployment sets its own); the command
// line overrides each of them.
struct ClientConfig {
  std::string account_host;
  int account_port = kAccountPort;
  int market_port = kMarketPort;  // the market feed's address comes from the chosen server
  std::string strategy_host;
  int strategy_port = kStrategyPort;
  std::string web_base;      // e.g. "http://127.0.0.1:8080", no trailing slash
  std::string settings_file;  // empty: the user's config folder
  // Where the event log is kept on disk, a pair of files per day (UTF-8);
  // empty: not kept. The program sets the user's data folder.
  std::string event_log_folder;
  int download_timeout_ms = 5000;
  // Dropped connections are connected again (and the login sent again);
  // off, a connection's first error ends it, as the plain client does.
  bool reconnect = true;

  static ClientConfig Defaults();
};

}  // namespace pex
