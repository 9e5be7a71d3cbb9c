// The --help texts of both programs against their defaults and man pages.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "app/command_line.h"
#include "sim/app/sim_options.h"

namespace pex {
namespace {

// One entry per option of a QCommandLineParser help text: the line that
// names the option and the lines that continue its description.
QStringList OptionEntries(const QString& help) {
  // Each head line is collected with the lines that follow it until the options section ends.
  QStringList entries;
  // True only from a line starting "Options:" up to the first blank or unindented line, so
  // indented lines under later sections such as "Operator commands:" are never collected.
  bool in_options = false;
  for (const QString& line : help.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("Options:"))) {
      in_options = true;
      continue;
    }
    if (!in_options) continue;
    // This is checked before the head test, so a blank line ends the section even in the middle of
    // an entry.
    if (line.trimmed().isEmpty() || !line.startsWith(QLatin1Char(' '))) {
      in_options = false;  // the options end at a blank line or a new section
    } else if (line.startsWith(QStringLiteral("  -"))) {
      entries << line.trimmed();
    } else if (!entries.isEmpty()) {
      entries.last() += QLatin1Char(' ') + line.trimmed();
    }
  }
  return entries;
}

// The long names in an entry's head, e.g. "--account-host" (and "--help" of "-h, --help").
QStringList LongNames(const QString& entry) {
  QStringList names;
  // A name counts only at the entry's start or after ", ", so "-h, --help  Show this help." yields
  // just "--help". The static pattern is compiled once for all calls.
  static const QRegularExpression pattern(QStringLiteral("(?:^|, )(--[a-z0-9-]+)"));
  for (const QRegularExpressionMatch& m : pattern.globalMatch(entry)) names << m.captured(1);
  return names;
}

// These two entries are exempt from the default check because they have no default to show.
bool IsHelpOrVersion(const QString& entry) {
  const QStringList names = LongNames(entry);
  return names.contains(QStringLiteral("--help")) || names.contains(QStringLiteral("--version"));
}

// Parses a command line of just the program name and --help against fresh defaults, and returns
// the text the parser printed. EXPECT is used here, not ASSERT, because gtest's ASSERT needs a
// void function; on a wrong outcome the output is still returned.
QString ClientHelp() {
  ClientConfig config = ClientConfig::Defaults();
  DemoOptions demo;
  QString output;
  EXPECT_EQ(ParseClientCommandLine({QStringLiteral("kivopex"), QStringLiteral("--help")}, config,
                                   demo, output),
            CommandLineOutcome::kExitOk);
  return output;
}

QString SimulatorHelp() {
  sim::SimOptions options;
  QString output;
  EXPECT_EQ(sim::ParseSimCommandLine({QStringLiteral("kivopex-sim"), QStringLiteral("--help")},
                                     options, output),
            sim::SimCommandLineOutcome::kExitOk);
  return output;
}

// The man page's text with roff's escaped hyphens made plain.
QString ManPage(const char* name) {
  QFile file(QStringLiteral(KIVOPEX_MAN_DIR "/%1").arg(QLatin1String(name)));
  // A failed open is recorded here. The text read afterwards is then empty, so every name check
  // against it fails as well.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  // The man source writes hyphens as "\-". Making them plain lets the option names be searched for
  // as they appear in --help.
  return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

void ExpectEveryOptionHasADefault(const QString& help) {
  const QStringList entries = OptionEntries(help);
  // Without this, a help text whose options section was not found would pass with nothing checked.
  ASSERT_FALSE(entries.isEmpty()) << help.toStdString();
  for (const QString& entry : entries) {
    if (IsHelpOrVersion(entry)) continue;
    EXPECT_TRUE(entry.contains(QStringLiteral("(default"))) << entry.toStdString();
  }
}

void ExpectManPageNamesEveryOption(const QString& help, const QString& page) {
  for (const QString& entry : OptionEntries(help)) {
    for (const QString& name : LongNames(entry)) {
      // On an option heading: ".B --name", ".BI --name ..." or ".BR -h \", \" --name".
      const QRegularExpression heading(QStringLiteral("^\\.B[IR]? [^\\n]*(?<![\\w-])%1(?![\\w-])")
                                           .arg(QRegularExpression::escape(name)),
                                       QRegularExpression::MultilineOption);
      EXPECT_TRUE(heading.match(page).hasMatch()) << name.toStdString();
    }
  }
}

// The last section's indented "--not-an-option" is excluded because the blank line before it ends
// the options, leaving exactly three entries.
TEST(HelpTextTest, EntriesAreSplitPerOptionWithTheirWrappedLines) {
  const QString help = QStringLiteral(
      "Usage: x [options]\n\nOptions:\n"
      "  -h, --help        Show this help.\n"
      "  --long <n>        A description that Qt wrapped\n"
      "                    onto a second line (default 3).\n"
      "  --flag            No default named.\n"
      "\nOperator commands:\n  --not-an-option  text\n");
  const QStringList entries = OptionEntries(help);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(IsHelpOrVersion(entries[0]));
  EXPECT_EQ(LongNames(entries[1]), QStringList{QStringLiteral("--long")});
  EXPECT_TRUE(entries[1].endsWith(QStringLiteral("onto a second line (default 3).")));
  EXPECT_FALSE(entries[2].contains(QStringLiteral("(default")));
}

TEST(HelpTextTest, ClientHelpGivesEveryOptionItsDefault) {
  const QString help = ClientHelp();
  ExpectEveryOptionHasADefault(help);
  // Qt may wrap a default onto the next line. simplified() turns each newline and its indentation
  // into one space, so "(default 9990)" matches however it was wrapped.
  const QString flat = help.simplified();
  for (const char* text : {"--account-host <host[:port]>", "(default 127.0.0.1)",
                           "--account-port <port>", "(default 9990)", "--market-port <port>",
                           "(default 8998)", "(default 10001)", "(default http://127.0.0.1:8080)",
                           "(default 5000)", "(default 3000)"}) {
    EXPECT_TRUE(flat.contains(QLatin1String(text))) << text;
  }
}

TEST(HelpTextTest, SimulatorHelpGivesEveryOptionItsDefault) {
  ExpectEveryOptionHasADefault(SimulatorHelp());
}

TEST(HelpTextTest, ClientManPageNamesEveryOption) {
  ExpectManPageNamesEveryOption(ClientHelp(), ManPage("kivopex.1"));
}

TEST(HelpTextTest, SimulatorManPageNamesEveryOption) {
  ExpectManPageNamesEveryOption(SimulatorHelp(), ManPage("kivopex-sim.1"));
}

}  // namespace
}  // namespace pex
