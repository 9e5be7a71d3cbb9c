/*
 * Tests ParseSimCommandLine, which fills a SimOptions from a Qt argument list and reports whether
 * to run, to exit cleanly or to exit with an error. Help or error text is written to an output
 * string. The cases check the defaults and that each option lands in its field. They also check
 * that bad or conflicting values are refused with a message, how fault names and market hours are
 * parsed, and that the help text names every option.
 */
#include "sim/app/sim_options.h"

#include <gtest/gtest.h>

namespace pex::sim {
namespace {

SimCommandLineOutcome Parse(QStringList args, SimOptions& options, QString& output) {
  // The first argument is taken as the program name, so the helper prepends one. The help text
  // below shows that name in its usage line.
  args.prepend(QStringLiteral("kivopex-sim"));
  return ParseSimCommandLine(args, options, output);
}

TEST(SimOptionsTest, DefaultsWithoutArguments) {
  SimOptions options;
  QString output;
  ASSERT_EQ(Parse({}, options, output), SimCommandLineOutcome::kRun) << output.toStdString();
  EXPECT_EQ(options.account_port, 9990);
  EXPECT_EQ(options.web_port, 8080);
  EXPECT_EQ(options.market_port, 8998);
  EXPECT_EQ(options.strategy_port, 10001);
  // The control port defaults to kPortOff rather than a port number.
  EXPECT_EQ(options.control_port, kPortOff);
  EXPECT_EQ(options.servers, 3);
  EXPECT_EQ(options.published_version, QStringLiteral("3.7"));
  EXPECT_EQ(options.web_status, 0);
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_TRUE(options.console);
  // Without a data directory, the member database is placed under sim-data.
  EXPECT_EQ(options.MemberDbPath(), QStringLiteral("sim-data/members.db"));
}

TEST(SimOptionsTest, EveryOptionIsRead) {
  SimOptions options;
  QString output;
  // Port 0 is accepted for every service. The Korean notice must pass through as given.
  ASSERT_EQ(Parse({"--account-port", "0", "--web-port", "0", "--market-port", "0",
                   "--strategy-port", "12000", "--control-port", "0", "--data-dir", "/tmp/d",
                   "--servers", "5", "--notice", "점검 안내", "--version-file-version", "3.8",
                   "--web-delay-ms", "2500", "--web-status", "503", "--seed", "42", "--speed",
                   "60", "--no-console", "--exit-after", "30", "--account-drop-connections"},
                  options, output),
            SimCommandLineOutcome::kRun)
      << output.toStdString();
  EXPECT_EQ(options.account_port, 0);
  EXPECT_EQ(options.web_port, 0);
  EXPECT_EQ(options.market_port, 0);
  EXPECT_EQ(options.strategy_port, 12000);
  EXPECT_EQ(options.control_port, 0);
  // members.db is placed under the given data directory.
  EXPECT_EQ(options.MemberDbPath(), QStringLiteral("/tmp/d/members.db"));
  EXPECT_EQ(options.servers, 5);
  EXPECT_EQ(options.notice, QStringLiteral("점검 안내"));
  EXPECT_EQ(options.published_version, QStringLiteral("3.8"));
  EXPECT_EQ(options.web_delay_ms, 2500);
  EXPECT_EQ(options.web_status, 503);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_DOUBLE_EQ(options.speed, 60.0);
  EXPECT_FALSE(options.console);
  EXPECT_EQ(options.exit_after_s, 30);
  EXPECT_TRUE(options.drop_account_connections);

  // The same options object is parsed again. --member-db sets the path outright, and the version
  // text keeps its surrounding spaces.
  ASSERT_EQ(Parse({"--member-db", "/tmp/x/m.db", "--version-file-version", " 3.7 "}, options,
                  output),
            SimCommandLineOutcome::kRun);
  EXPECT_EQ(options.published_version, QStringLiteral(" 3.7 "));
  EXPECT_EQ(options.MemberDbPath(), QStringLiteral("/tmp/x/m.db"));
}

TEST(SimOptionsTest, BadValuesAreRefused) {
  // Each entry must give kExitError with a message. The entries cover ports outside 0..65535 or
  // not numeric, 6 servers or a negative count, web status 200 or 600, and a zero or non-numeric
  // speed. They also cover a negative delay, seed or exit time, unknown options and stray words,
  // and a time without a colon or with hour 24 or minute 60. The rest are a start equal to its
  // end, fault modes a service does not offer, and a scenario combined with garbage.
  const QStringList bad[] = {
      {"--account-port", "65536"}, {"--web-port", "-1"},      {"--account-port", "off"},
      {"--control-port", "x"},     {"--servers", "6"},        {"--servers", "-1"},
      {"--web-status", "200"},     {"--web-status", "600"},   {"--web-delay-ms", "-5"},
      {"--speed", "0"},            {"--speed", "fast"},       {"--seed", "-3"},
      {"--exit-after", "-1"},      {"--no-such-option"},      {"stray"},
      {"--market-start", "9"},     {"--market-start", "24:00"}, {"--market-end", "16:60"},
      {"--market-start", "10:00", "--market-end", "10:00"},
      {"--market-fault", "crash"}, {"--strategy-fault", ""},  {"--account-fault", "burst"},
      {"--account-fault", "bad-count"}, {"--account-fault", "bad-reals"},
      {"--market-scenario", "x.scenario", "--market-fault", "garbage"},
  };
  for (const QStringList& args : bad) {
    SimOptions options;
    QString output;
    EXPECT_EQ(Parse(args, options, output), SimCommandLineOutcome::kExitError)
        << args.join(' ').toStdString();
    EXPECT_FALSE(output.isEmpty());
  }
}

TEST(SimOptionsTest, FaultModesAndMarketHours) {
  struct Case {
    QStringList args;
    FaultMode market, strategy, account;
    int start_s, end_s;
  };
  using F = FaultMode;
  const Case cases[] = {
      {{}, F::kNone, F::kNone, F::kNone, -1, -1},
      {{"--market-fault", "drop", "--strategy-fault", "burst", "--account-fault", "silent"},
       F::kDropMidRecord, F::kBurst, F::kSilent, -1, -1},
      {{"--market-fault", "garbage", "--strategy-fault", "drip", "--account-fault", "long-strings"},
       F::kGarbage, F::kDrip, F::kLongStrings, -1, -1},
      {{"--market-fault", "bad-count", "--strategy-fault", "bad-reals", "--account-fault", "refuse"},
       F::kBadCount, F::kBadReals, F::kRefuse, -1, -1},
      {{"--market-fault", "none", "--account-fault", "drop"}, F::kNone, F::kNone, F::kDropMidRecord, -1, -1},
      // A scenario still plays to a port that refuses or never answers.
      {{"--market-scenario", "x.scenario", "--market-fault", "refuse"}, F::kRefuse, F::kNone, F::kNone, -1, -1},
      {{"--market-start", "09:00", "--market-end", "16:40"}, F::kNone, F::kNone, F::kNone, 32400, 60000},
      {{"--market-start", "9:05:30"}, F::kNone, F::kNone, F::kNone, 32730, -1},
  };
  for (const Case& c : cases) {
    SimOptions options;
    QString output;
    ASSERT_EQ(Parse(c.args, options, output), SimCommandLineOutcome::kRun)
        << c.args.join(' ').toStdString() << ": " << output.toStdString();
    // "drop" maps to kDropMidRecord. Unset market hours read as -1.
    EXPECT_EQ(options.market_fault, c.market) << c.args.join(' ').toStdString();
    EXPECT_EQ(options.strategy_fault, c.strategy) << c.args.join(' ').toStdString();
    EXPECT_EQ(options.account_fault, c.account) << c.args.join(' ').toStdString();
    // Times become seconds since midnight: 09:00 is 9 × 3600 = 32400, 16:40 is 57600 + 2400 =
    // 60000, and 9:05:30 is 32400 + 300 + 30 = 32730.
    EXPECT_EQ(options.market_start_s, c.start_s);
    EXPECT_EQ(options.market_end_s, c.end_s);
  }
}

TEST(SimOptionsTest, HelpNamesEveryOptionWithItsDefault) {
  SimOptions options;
  QString help;
  // --help returns kExitOk and puts the usage text in the output string.
  ASSERT_EQ(Parse({"--help"}, options, help), SimCommandLineOutcome::kExitOk);
  EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kivopex-sim [options]\n")));
  // The list checks option spellings with their defaults, and each fault mode's name followed by
  // its description.
  const char* expected[] = {
      "--account-port <port>", "default 9990",  "--web-port <port>",   "default 8080",
      "--market-port <port>",  "default 8998",  "--strategy-port",     "default 10001",
      "--control-port",        "--data-dir",    "default sim-data",    "--member-db",
      "--servers <n>",         "default 3",     "--notice",            "--version-file-version",
      "default 3.7",           "--web-delay-ms", "--web-status",       "--seed",
      "--speed",               "--no-console",  "--exit-after",        "forceout <ID>", "dropall",
      "--market-start <time>", "--market-end <time>", "--market-fault <mode>",
      "--strategy-fault <mode>", "--account-fault <mode>",
      // Every fault mode, with what it does.
      "drop good records, then half a record", "garbage whole records of unknown types",
      "drip every record one byte per write", "burst 10,000 records at once",
      "bad-count row counts outside 0..60", "long-strings length bytes above",
      "bad-reals NaN, infinite", "refuse the port is announced but refuses",
      "silent connections are accepted and never answered",
  };
  // Qt wraps long descriptions; compare with the line breaks folded away.
  const QString flat = help.simplified();
  for (const char* text : expected) {
    EXPECT_TRUE(flat.contains(QString::fromUtf8(text))) << text;
  }
}

}  // namespace
}  // namespace pex::sim
