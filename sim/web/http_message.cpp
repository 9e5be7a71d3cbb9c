/*
 * Parses just enough of HTTP/1.x for a small local server and writes its replies.
 * RequestHeadLength finds where the head ends, ParseRequestHead splits that head's request line
 * into method, target, version and path, and BuildHttpResponse assembles a closing response whose
 * status text comes from ReasonPhrase.
 */
#include "sim/web/http_message.h"

namespace pex::sim {

std::size_t RequestHeadLength(std::string_view bytes) {
  const std::size_t crlf = bytes.find("\r\n\r\n");
  const std::size_t lf = bytes.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return 0;
  // When both endings occur the earlier wins: in "A\n\nB\r\n\r\n" the LF pair at offset 1 precedes
  // the CRLF pair at 4, so the head is 3 bytes.
  if (lf == std::string_view::npos || (crlf != std::string_view::npos && crlf < lf)) return crlf + 4;
  return lf + 2;
}

std::optional<HttpRequest> ParseRequestHead(std::string_view head) {
  std::string_view line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(' ', first + 1);
  // A third space rejects the line; an empty field, as a doubled space leaves, fails the check
  // below instead.
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  HttpRequest request;
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, second - first - 1);
  request.version = line.substr(second + 1);
  if (request.method.empty() || request.target.empty() || request.target[0] != '/') {
    return std::nullopt;
  }
  if (request.version != "HTTP/1.0" && request.version != "HTTP/1.1") return std::nullopt;
  // The path stops at the first '?' or '#': "/a.txt?x=1" gives "/a.txt".
  request.path = request.target.substr(0, request.target.find_first_of("?#"));
  return request;
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Unknown";
  }
}

std::string BuildHttpResponse(int status, std::string_view content_type, std::string_view body,
                              std::string_view extra_headers) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " " +
                         std::string(ReasonPhrase(status)) + "\r\n";
  response += "Server: kivopex-sim\r\n";
  response += "Content-Type: " + std::string(content_type) + "\r\n";
  response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  response += "Cache-Control: no-cache\r\n";
  response += "Connection: close\r\n";
  response += extra_headers;
  response += "\r\n";
  response += body;
  return response;
}

}  // namespace pex::sim
