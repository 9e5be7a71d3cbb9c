/*
 * Builds in memory every document the simulated web site serves. BuildKivoWebSite maps each
 * configured path to a content type and body: a one-line version file, a padded binary setup body
 * unless one is passed in, a two-page PDF manual from BuildManualPdf, and two fixed HTML pages.
 * The PDF is assembled object by object so that its cross-reference table can record each object's
 * byte offset, with PdfString and PdfUnicodeString giving the literal and hex string forms its
 * text needs.
 */
#include "sim/web/web_content.h"

#include <cstdio>
#include <vector>

#include "core/client_config.h"

namespace pex::sim {
namespace {

// A PDF string literal: parentheses and backslashes escaped.
std::string PdfString(std::string_view text) {
  std::string out = "(";
  for (char c : text) {
    // Only these three characters are escaped: "a(b)" becomes "(a\(b\))"; other bytes pass through
    // unchanged.
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + ")";
}

// A UTF-8 text as a PDF text string in UTF-16BE with its byte-order mark, so
// that the document title shows in Korean.
std::string PdfUnicodeString(std::string_view utf8) {
  std::vector<char32_t> code_points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone fixes the length: below 0x80 one byte, 0xF0 and up four, 0xE0 and up
    // three, else two; the mask keeps its payload bits, so 0xED with n = 3 keeps 0x0D.
    const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
    // The i + k bound keeps a sequence cut off at the end of the text from reading past it; each
    // continuation byte adds six bits.
    for (int k = 1; k < n && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    code_points.push_back(cp);
    i += n;
  }
  std::string hex = "<FEFF";
  char buffer[16];
  for (char32_t cp : code_points) {
    // Code points above U+FFFF become a surrogate pair: U+1F600 gives v = 0xF600, written as D83D
    // then DE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      std::snprintf(buffer, sizeof buffer, "%04X%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    } else {
      std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(cp));
    }
    hex += buffer;
  }
  return hex + ">";
}

// The content stream of one page: a heading and lines of body text.
std::string PageContent(std::string_view heading, const std::vector<std::string_view>& lines) {
  // Text starts 72 points from the left and 770 up; the heading is 18-point F2 (Helvetica-Bold),
  // the body 11-point F1, and each Td moves 16 points below the previous line.
  std::string s = "BT\n/F2 18 Tf\n72 770 Td\n" + PdfString(heading) + " Tj\n/F1 11 Tf\n0 -30 Td\n";
  for (std::string_view line : lines) s += PdfString(line) + " Tj\n0 -16 Td\n";
  return s + "ET\n";
}

std::string SetupProgram(std::string_view version) {
  // Not a program: a recognisable stand-in of the size of a small installer.
  std::string body = "MZ";
  body += "\r\nKivo Pex setup program " + std::string(version) +
          " (stand-in served by kivopex-sim; it installs nothing)\r\n";
  while (body.size() < 4096) body.push_back(static_cast<char>(body.size() * 31 % 251));
  // The loop pads the body to 4096 bytes with values computed from their position, so one version
  // always yields the same body.
  return body;
}

std::string VersionFile(std::string_view version) {
  return std::string(version) + "\r\n";
}

constexpr const char* kUsagePage = R"html(<!DOCTYPE html>
<html lang="ko">
<head>
<meta charset="utf-8">
<title>Kivo Pex 사용 설명</title>
<style>
body { font-family: "Nanum Gothic", "Malgun Gothic", sans-serif; margin: 2em auto; max-width: 42em; color: #333; }
h1 { color: #1f4e79; } h2 { border-bottom: 1px solid #ccc; } .note { color: #c00000; }
</style>
</head>
<body>
<h1>Kivo Pex 사용 설명</h1>
<p>사용 설명 동영상은 준비 중입니다. 그동안 아래 안내를 참고해 주세요.</p>
<h2>1. 접속</h2>
<p>이용자 ID와 비밀번호를 입력하고 접속할 서버를 고른 뒤 <b>접속</b> 버튼을 누릅니다.
처음 오셨다면 <b>신규가입</b>에서 회원으로 가입하세요. 임시 비밀번호가 휴대전화로 발송됩니다.</p>
<h2>2. 신호 목록</h2>
<p>당일매매, 보유종목, 신고가, 관심종목, 테마종목 탭에서 실시간 신호를 확인합니다.
새로운 매수·매도 신호가 나오면 해당 종목 줄이 깜박이고 알림음이 울립니다.</p>
<h2>3. 테마와 조건검색</h2>
<p>오른쪽 테마 목록에서 테마를 두 번 누르면 그 테마의 종목을 볼 수 있습니다.
조건검색 탭에서는 서버 전략이 고른 종목이 1분마다 새로 고쳐집니다.</p>
<h2>4. HTS 연동</h2>
<p>종목을 두 번 누르면 선택한 증권사 HTS 주문 화면에 종목코드가 입력됩니다.</p>
<p class="note">※ 본 서비스의 신호는 투자 참고용이며, 투자 판단의 책임은 이용자 본인에게 있습니다.</p>
</body>
</html>
)html";

constexpr const char* kChatRoomPage = R"html(<!DOCTYPE html>
<html lang="ko">
<head>
<meta charset="utf-8">
<title>KIVO 카카오톡 단톡방 안내</title>
<style>
body { font-family: "Nanum Gothic", "Malgun Gothic", sans-serif; margin: 2em auto; max-width: 42em; color: #333; }
h1 { color: #3c1e1e; background: #fee500; padding: 0.4em 0.6em; } .code { font-size: 1.4em; font-weight: bold; }
</style>
</head>
<body>
<h1>PC카카오톡 단톡방 안내</h1>
<p>Kivo Pex 회원 전용 단톡방에서 장중 시황과 신호 해설을 함께 나눕니다.</p>
<ol>
<li>PC 카카오톡을 실행하고 로그인합니다.</li>
<li>오픈채팅 검색창에 <b>키보 신호방</b>을 입력합니다.</li>
<li>입장 코드를 입력합니다: <span class="code">KIVO-2024</span></li>
</ol>
<p>단톡방 운영 시간: 평일 08:30 ~ 16:00</p>
<p>※ 종목 추천 및 리딩, 광고 글은 안내 없이 내보내기 됩니다.</p>
</body>
</html>
)html";

}  // namespace

std::string BuildManualPdf(std::string_view version) {
  const std::string v(version);
  const std::string page1 = PageContent(
      "Kivo Pex " + v + " User Manual",
      {"Kivo Pex shows the signals of the Kivo stock-signal service in one window",
       "that stays on top of your broker's trading program.",
       "",
       "1. Logging in",
       "   Enter your user ID and password, choose a server and press the connect",
       "   button. New members register from the login window; a temporary password",
       "   is sent to the registered mobile phone. Change it after the first login.",
       "",
       "2. Signal lists",
       "   Today's trades, holdings, new highs, featured stocks and theme stocks.",
       "   A row flashes and the alarm sounds when a position is entered or left.",
       "",
       "3. Themes and strategies",
       "   Double-click a theme to list its stocks. The strategy tab refreshes",
       "   the stocks that a server-side strategy selects every minute."});
  const std::string page2 = PageContent(
      "Broker screen link and options",
      {"4. Broker screen link",
       "   Choose your broker's order or quote screen. A double click on a stock",
       "   types its six-digit code into that screen.",
       "",
       "5. Display options",
       "   Three font sizes, stay on top, the event log and the theme panel.",
       "",
       "Signals are for reference only; investment decisions are your own."});

  // Objects 1..8; the cross-reference table needs each one's byte offset.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
      "/F2 6 0 R >> >> /Contents 7 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
      "/F2 6 0 R >> >> /Contents 8 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>",
      "<< /Length " + std::to_string(page1.size()) + " >>\nstream\n" + page1 + "endstream",
      "<< /Length " + std::to_string(page2.size()) + " >>\nstream\n" + page2 + "endstream",
      "<< /Title " + PdfUnicodeString("Kivo Pex " + v + " 이용자 매뉴얼") +
          " /Producer (kivopex-sim) >>",
  };
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Each offset is taken before its object is appended, so it points at the "N 0 obj" line;
    // objects are numbered by vector position, so the vector's order must match the references
    // such as 2 0 R and 9 0 R.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table begins with object 0, the free-list head with generation 65535, so it has one entry
  // more than there are objects: nine objects give "0 10".
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  char entry[32];
  for (std::size_t offset : offsets) {
    // Each entry is exactly 20 bytes: a ten-digit offset, a space, the five-digit generation, a
    // space, 'n', a space and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  // /Size equals the entry count, /Info names object 9, the title dictionary, and startxref gives
  // the offset of the "xref" keyword recorded just before it was written.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R /Info 9 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

WebSite BuildKivoWebSite(std::string_view published_version,
                         std::optional<std::string> setup_program) {
  WebSite site;
  site[kVersionFilePath] = {"text/plain", VersionFile(published_version)};
  // A given setup_program is moved in; without one the padded body built from the version is
  // served.
  site[kSetupProgramPath] = {"application/octet-stream",
                             setup_program ? std::move(*setup_program)
                                           : SetupProgram(published_version)};
  site[kManualPath] = {"application/pdf", BuildManualPdf(published_version)};
  site[kUsagePath] = {"text/html; charset=utf-8", kUsagePage};
  site[kChatRoomGuidePath] = {"text/html; charset=utf-8", kChatRoomPage};
  return site;
}

}  // namespace pex::sim
