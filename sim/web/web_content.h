#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pex::sim {

inline constexpr const char* kDefaultPublishedVersion = "3.7";

// One file that the web server hands out.
struct WebDocument {
  std::string content_type;
  std::string body;
};

// The maker's web site as the simulator serves it: path -> document.
using WebSite = std::map<std::string, WebDocument, std::less<>>;

// The site: the version file (its first line is `published_version`), the
// setup program, the user manual (PDF) and the two HTML guides, under the
// paths the client asks for. The setup program is `setup_program` when given
// (a real installer), else a small stand-in that installs nothing.
WebSite BuildKivoWebSite(std::string_view published_version,
                         std::optional<std::string> setup_program = std::nullopt);

// A small, valid PDF: the user manual for `version`, two pages of text.
std::string BuildManualPdf(std::string_view version);

}  // namespace pex::sim
