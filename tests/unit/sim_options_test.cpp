#include "app/sim_options.h"

#include <gtest/gtest.h>

namespace pex::sim {
namespace {

SimCommandLineOutcome Parse(QStringList args, SimOptions& options, QString& output) {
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
  EXPECT_EQ(options.control_port, kPortOff);
  EXPECT_EQ(options.servers, 3);
  EXPECT_EQ(options.published_version, QStringLiteral("3.7"));
  EXPECT_EQ(options.web_status, 0);
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_TRUE(options.console);
  EXPECT_EQ(options.MemberDbPath(), QStringLiteral("sim-data/members.db"));
}

TEST(SimOptionsTest, EveryOptionIsRead) {
  SimOptions options;
  QString output;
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

  ASSERT_EQ(Parse({"--member-db", "/tmp/x/m.db", "--version-file-version", " 3.7 "}, options,
                  output),
            SimCommandLineOutcome::kRun);
  EXPECT_EQ(options.published_version, QStringLiteral(" 3.7 "));
  EXPECT_EQ(options.MemberDbPath(), QStringLiteral("/tmp/x/m.db"));
}

TEST(SimOptionsTest, BadValuesAreRefused) {
  const QStringList bad[] = {
      {"--account-port", "65536"}, {"--web-port", "-1"},      {"--account-port", "off"},
      {"--control-port", "x"},     {"--servers", "6"},        {"--servers", "-1"},
      {"--web-status", "200"},     {"--web-status", "600"},   {"--web-delay-ms", "-5"},
      {"--speed", "0"},            {"--speed", "fast"},       {"--seed", "-3"},
      {"--exit-after", "-1"},      {"--no-such-option"},      {"stray"},
  };
  for (const QStringList& args : bad) {
    SimOptions options;
    QString output;
    EXPECT_EQ(Parse(args, options, output), SimCommandLineOutcome::kExitError)
        << args.join(' ').toStdString();
    EXPECT_FALSE(output.isEmpty());
  }
}

TEST(SimOptionsTest, HelpNamesEveryOptionWithItsDefault) {
  SimOptions options;
  QString help;
  ASSERT_EQ(Parse({"--help"}, options, help), SimCommandLineOutcome::kExitOk);
  EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kivopex-sim [options]\n")));
  const char* expected[] = {
      "--account-port <port>", "default 9990",  "--web-port <port>",   "default 8080",
      "--market-port <port>",  "default 8998",  "--strategy-port",     "default 10001",
      "--control-port",        "--data-dir",    "default sim-data",    "--member-db",
      "--servers <n>",         "default 3",     "--notice",            "--version-file-version",
      "default 3.7",           "--web-delay-ms", "--web-status",       "--seed",
      "--speed",               "--no-console",  "--exit-after",        "forceout <ID>",
  };
  // Qt wraps long descriptions; compare with the line breaks folded away.
  const QString flat = help.simplified();
  for (const char* text : expected) {
    EXPECT_TRUE(flat.contains(QString::fromUtf8(text))) << text;
  }
}

}  // namespace
}  // namespace pex::sim
