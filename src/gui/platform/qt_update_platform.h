#pragma once

#include <QWidget>

#include "model/update/update_check.h"
#include "gui/platform/prompter.h"

namespace pex {

// The update check's services on Qt: HTTP downloads that bypass every cache
// and give up after a time-out, files in the current directory, a question
// box and a detached process start.
class QtUpdatePlatform : public UpdatePlatform {
 public:
  QtUpdatePlatform(Prompter& prompter, int timeout_ms) : prompter_(prompter), timeout_ms_(timeout_ms) {}

  bool Download(const std::string& url, const std::string& local_file, bool bypass_cache) override;
  std::optional<std::string> ReadLocalFile(const std::string& local_file) override;
  bool AskYesNo(const std::string& question) override;
  void StartProgram(const std::string& local_file) override;

 private:
  Prompter& prompter_;
  int timeout_ms_;
};

}  // namespace pex
