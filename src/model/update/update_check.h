#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pex {

// The services the update check uses, so that it can run against fakes.
class UpdatePlatform {
 public:
  virtual ~UpdatePlatform() = default;
  // Downloads `url` to `local_file` (replacing it); false on any failure,
  // time-out included. With `bypass_cache` no cached copy may answer.
  virtual bool Download(const std::string& url, const std::string& local_file,
                        bool bypass_cache) = 0;
  virtual std::optional<std::string> ReadLocalFile(const std::string& local_file) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Starts a program; the outcome is not examined.
  virtual void StartProgram(const std::string& local_file) = 0;
};

inline constexpr const char* kVersionFileLocal = "VersionInfo.txt";
inline constexpr const char* kSetupProgramLocal = "KivoPexSetup.exe";
inline constexpr const char* kUpdateQuestion =
    "Kivo Pex 최신버전 업데이트가 있습니다. 설치하시겟습니까?";

// True when the version file's first line, trimmed, sorts strictly after
// `current` byte by byte. A file with no line, or an empty line, offers nothing.
bool NewerVersionOffered(std::string_view version_file, std::string_view current);

enum class UpdateOutcome {
  kNoUpdate,    // nothing newer, or the version file could not be had
  kDeclined,    // a newer version was offered and refused
  kInstalling,  // the setup program was fetched and started: the client must end
};

// Fetches the version file from `web_base` and, when it names a newer version
// and the member agrees, fetches and starts the setup program.
UpdateOutcome RunUpdateCheck(UpdatePlatform& platform, const std::string& web_base);

}  // namespace pex
