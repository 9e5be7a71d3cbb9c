/*
 * Tests the pieces of the simulated web server. RequestHeadLength finds where a request head ends,
 * and ParseRequestHead takes the method and path from the request line. BuildHttpResponse
 * assembles the status line, headers and body, and BuildKivoWebSite maps each path the client uses
 * to a document with a body and content type. BuildManualPdf is checked as a PDF whose
 * cross-reference offsets and stream lengths agree with its bytes.
 */
#include "sim/web/web_content.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/client_config.h"
#include "sim/web/http_message.h"

namespace pex::sim {
namespace {

// The length runs through the blank line that ends the head, with CRLF or bare LF, and 0 means the
// head is not complete yet.
TEST(HttpMessageTest, RequestHeadLength) {
  EXPECT_EQ(RequestHeadLength(""), 0u);
  EXPECT_EQ(RequestHeadLength("GET / HTTP/1.1\r\nHost: x\r\n"), 0u);
  EXPECT_EQ(RequestHeadLength("GET / HTTP/1.1\r\nHost: x\r\n\r"), 0u);
  // The request line is 16 bytes, "Host: x\r\n" adds 9 and the final CRLF adds 2, for 27. Any body
  // that follows is not counted.
  EXPECT_EQ(RequestHeadLength("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), 27u);
  EXPECT_EQ(RequestHeadLength("GET / HTTP/1.1\r\n\r\nbody"), 18u);
  EXPECT_EQ(RequestHeadLength("GET / HTTP/1.0\n\n"), 16u);
}

TEST(HttpMessageTest, ParseRequestHead) {
  struct Good {
    const char* head;
    const char* method;
    const char* path;
  };
  // The query string and fragment are dropped from the path, and POST is accepted as well as GET.
  const Good good[] = {
      {"GET /exe/VersionInfo.txt HTTP/1.1\r\nHost: a\r\n\r\n", "GET", "/exe/VersionInfo.txt"},
      {"GET /exe/VersionInfo.txt?nocache=17 HTTP/1.1\r\n\r\n", "GET", "/exe/VersionInfo.txt"},
      {"GET /manual/KivoPex_Usage.html#top HTTP/1.0\n\n", "GET", "/manual/KivoPex_Usage.html"},
      {"POST /exe/VersionInfo.txt HTTP/1.1\r\n\r\n", "POST", "/exe/VersionInfo.txt"},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(g.head);
    const std::optional<HttpRequest> request = ParseRequestHead(g.head);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, g.method);
    EXPECT_EQ(request->path, g.path);
  }
  // Rejected heads include a missing path or version, HTTP/2.0, an absolute URL, a path with a
  // space and an empty method.
  const char* bad[] = {
      "\r\n\r\n",
      "GET\r\n\r\n",
      "GET /\r\n\r\n",
      "GET / HTTP/2.0\r\n\r\n",
      "GET http://127.0.0.1/exe/VersionInfo.txt HTTP/1.1\r\n\r\n",
      "GET /a b HTTP/1.1\r\n\r\n",
      " / HTTP/1.1\r\n\r\n",
  };
  for (const char* head : bad) EXPECT_FALSE(ParseRequestHead(head).has_value()) << head;
}

TEST(HttpMessageTest, ResponseCarriesStatusLengthAndBody) {
  const std::string body = "3.7\r\n";
  // The last argument holds extra header lines, which appear in the head as given. The body
  // "3.7\r\n" gives Content-Length 5.
  const std::string response = BuildHttpResponse(404, "text/plain", body, "Allow: GET\r\n");
  EXPECT_EQ(response.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u);
  EXPECT_NE(response.find("\r\nContent-Length: 5\r\n"), std::string::npos);
  EXPECT_NE(response.find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  EXPECT_NE(response.find("\r\nConnection: close\r\n"), std::string::npos);
  EXPECT_NE(response.find("\r\nAllow: GET\r\n"), std::string::npos);
  const std::size_t head_end = response.find("\r\n\r\n");
  ASSERT_NE(head_end, std::string::npos);
  EXPECT_EQ(response.substr(head_end + 4), body);
}

// Every path from the client configuration must be present and non-empty. The HTML pages declare
// UTF-8 both in the content type and in a meta tag.
TEST(WebContentTest, SiteServesEveryDocumentTheClientAsksFor) {
  const WebSite site = BuildKivoWebSite("3.8");
  for (const char* path :
       {kVersionFilePath, kSetupProgramPath, kManualPath, kUsagePath, kChatRoomGuidePath}) {
    const auto it = site.find(std::string_view(path));
    ASSERT_NE(it, site.end()) << path;
    EXPECT_FALSE(it->second.body.empty()) << path;
  }
  const std::string& version = site.find(std::string_view(kVersionFilePath))->second.body;
  EXPECT_EQ(version.substr(0, version.find_first_of("\r\n")), "3.8");
  // The default setup program starts with the "MZ" executable signature.
  EXPECT_EQ(site.find(std::string_view(kSetupProgramPath))->second.body.substr(0, 2), "MZ");
  for (const char* page : {kUsagePath, kChatRoomGuidePath}) {
    const WebDocument& doc = site.find(std::string_view(page))->second;
    EXPECT_EQ(doc.content_type, "text/html; charset=utf-8");
    EXPECT_NE(doc.body.find("<meta charset=\"utf-8\">"), std::string::npos);
  }
  EXPECT_NE(site.find(std::string_view(kChatRoomGuidePath))->second.body.find("카카오톡"),
            std::string::npos);
}

TEST(WebContentTest, AGivenSetupProgramIsServedByteForByte) {
  // The explicit length keeps the embedded NUL and the high bytes, which must be served unchanged.
  std::string installer("MZ\0\x90\xff installer", 15);
  const WebSite site = BuildKivoWebSite("3.8", installer);
  const WebDocument& setup = site.find(std::string_view(kSetupProgramPath))->second;
  EXPECT_EQ(setup.body, installer);
  EXPECT_EQ(setup.content_type, "application/octet-stream");
}

// The version is written exactly as given, untrimmed and possibly empty, followed by CRLF.
TEST(WebContentTest, VersionFileKeepsTheVersionAsGiven) {
  // Blanks and empty versions are for trying the client's update check.
  for (const char* version : {" 3.7 ", "", "3.10"}) {
    const std::string body = BuildKivoWebSite(version).find(std::string_view(kVersionFilePath))->second.body;
    EXPECT_EQ(body, std::string(version) + "\r\n");
  }
}

TEST(WebContentTest, ManualIsAWellFormedPdf) {
  const std::string pdf = BuildManualPdf("3.7");
  EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");

  // startxref points at the cross-reference table ...
  std::smatch m;
  // The pattern is anchored at the end, so it reads the offset given after the final startxref.
  ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\n(\\d+)\n%%EOF\n$")));
  const std::size_t xref = std::stoul(m[1]);
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);

  // ... whose entries point at the objects they number.
  std::smatch header;
  const std::string table = pdf.substr(xref);
  ASSERT_TRUE(std::regex_search(table, header, std::regex("^xref\n0 (\\d+)\n")));
  const int count = std::stoi(header[1]);
  ASSERT_GE(count, 5);
  // Each cross-reference entry is 20 bytes: a 10-digit offset, a generation, the in-use flag and
  // the line end.
  std::size_t at = header.length(0) + 20;  // after the free entry of object 0
  for (int object = 1; object < count; ++object, at += 20) {
    const std::string entry = table.substr(at, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n") << object;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    const std::string expected = std::to_string(object) + " 0 obj\n";
    // Each offset must land on that object's "N 0 obj" line.
    EXPECT_EQ(pdf.compare(offset, expected.size(), expected), 0) << object;
  }

  // Every stream is as long as its /Length says.
  const std::regex stream_re("/Length (\\d+) >>\nstream\n");
  int streams = 0;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), stream_re); it != std::sregex_iterator(); ++it) {
    const std::size_t start = it->position(0) + it->length(0);
    EXPECT_EQ(pdf.compare(start + std::stoul((*it)[1]), 9, "endstream"), 0);
    ++streams;
  }
  EXPECT_EQ(streams, 2);
  EXPECT_NE(pdf.find("(Kivo Pex 3.7 User Manual) Tj"), std::string::npos);
}

}  // namespace
}  // namespace pex::sim
