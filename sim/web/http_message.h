#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pex::sim {

// The request line of an HTTP/1.x request.
struct HttpRequest {
  std::string method;  // as sent, e.g. "GET"
  std::string target;  // as sent, e.g. "/exe/VersionInfo.txt?x=1"
  std::string path;    // the target without query and fragment
  std::string version;  // "HTTP/1.0" or "HTTP/1.1"
};

// Requests whose head (request line and header lines) is longer are refused.
inline constexpr std::size_t kMaxRequestHead = 16 * 1024;

// The length of the request head at the start of `bytes`, up to and including
// the blank line that ends it ("\r\n\r\n", or "\n\n" from sloppy clients);
// 0 while the blank line has not arrived.
std::size_t RequestHeadLength(std::string_view bytes);

// The request line of a complete head; nullopt when it is not
// "METHOD /path HTTP/1.x" (any other target form or version included).
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

// The standard reason phrase of a status ("Not Found"), "Unknown" for others.
std::string_view ReasonPhrase(int status);

// A complete response that closes the connection: status line, Content-Type,
// Content-Length, Connection: close, Cache-Control: no-cache, any
// `extra_headers` (each ending in "\r\n"), a blank line and the body.
std::string BuildHttpResponse(int status, std::string_view content_type, std::string_view body,
                              std::string_view extra_headers = {});

}  // namespace pex::sim
