#pragma once

#include <span>

namespace pex::sim {

// A listed company as the simulated market starts it: six-digit code, name
// (UTF-8 here, CP949 on the wire), a recent price in won, a typical daily
// trading value in millions of won and a typical daily swing (a fraction).
struct StockInfo {
  const char* code;
  const char* name;
  int price;
  int daily_value;
  double volatility;
};

// A market theme: two-digit code, name and the codes of its stocks,
// separated by spaces.
struct ThemeInfo {
  const char* code;
  const char* name;
  const char* members;
};

std::span<const StockInfo> Stocks();
std::span<const ThemeInfo> Themes();

}  // namespace pex::sim
