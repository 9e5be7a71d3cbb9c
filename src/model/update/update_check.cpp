/*
 * Decides whether to offer an update and runs the update flow through UpdatePlatform. The version
 * file is fetched bypassing the cache, and its first line is compared with the running version.
 * After a Yes, the setup program is fetched and started.
 */
#include "model/update/update_check.h"

#include "core/client_config.h"
#include "core/text.h"

namespace pex {

bool NewerVersionOffered(std::string_view version_file, std::string_view current) {
  // With no line break, npos makes substr take the whole file.
  const std::size_t end = version_file.find_first_of("\r\n");
  const std::string first_line = Trim(version_file.substr(0, end));
  // The comparison is byte by byte; for example, "2.1" against "2.0" gives a positive result.
  return CompareBytes(first_line, current) > 0;
}

UpdateOutcome RunUpdateCheck(UpdatePlatform& platform, const std::string& web_base) {
  if (!platform.Download(web_base + kVersionFilePath, kVersionFileLocal, true)) {
    return UpdateOutcome::kNoUpdate;
  }
  const std::optional<std::string> contents = platform.ReadLocalFile(kVersionFileLocal);
  if (!contents || !NewerVersionOffered(*contents, kProgramVersion)) {
    return UpdateOutcome::kNoUpdate;
  }
  if (!platform.AskYesNo(kUpdateQuestion)) return UpdateOutcome::kDeclined;
  // This download may use a cached copy, unlike the version file fetch.
  platform.Download(web_base + kSetupProgramPath, kSetupProgramLocal, false);
  platform.StartProgram(kSetupProgramLocal);
  return UpdateOutcome::kInstalling;
}

}  // namespace pex
