/*
 * Checks the text form of the settings: ParseSettings turns INI-style text into a DisplayMode plus
 * a list of unknown entries and appends a warning for each ignored line, and FormatSettings writes
 * both back. The cases cover every accepted spelling, one warning per bad line with its line
 * number, a cap on warnings for garbage input, and a stable round trip: the same text comes out
 * however often it is rewritten, with repeated sections gathered in one place.
 */
#include <gtest/gtest.h>

#include "persistence/settings.h"

namespace {

// Bundles both results, since ParseSettings returns the values and fills the warnings through a
// reference.
struct Parsed {
  Settings Values;
  std::vector<std::string> Warnings;
};

Parsed Parse(std::string_view text) {
  Parsed p;
  p.Values = ParseSettings(text, p.Warnings);
  return p;
}

}  // namespace

TEST(Settings, ReadsTheDisplayChoiceInEveryAcceptedSpelling) {
  struct Case {
    const char* Name;
    std::string Text;
    DisplayMode Mode;
  };
  // Modes are braced as scale, fullscreen, scale-mode, resizable; {} is the default, which the
  // "switch words" and "scale mode fit" cases show to be scale 1, windowed, fit, not resizable.
  // Section names ignore case, keys outside [display] change nothing, and a repeated key keeps its
  // last value.
  const Case cases[] = {
      {"empty", "", {}},
      {"as written", "[display]\nscale = 3\nfullscreen = true\n", {3, true}},
      {"CR LF, no spaces, no last newline", "[display]\r\nscale=2\r\nfullscreen=false", {2, false}},
      {"any case, tabs", "[Display]\n\tSCALE\t=\t4\nFullScreen = Yes\n", {4, true}},
      {"switch words", "[display]\nfullscreen = on\n", {1, true}},
      {"switch digits", "[display]\nfullscreen = 1\nfullscreen = 0\n", {1, false}},  // the last counts
      {"comments and blanks", "# a comment\n; another\n\n[display]\n  # indented\nscale = 8\n", {8, false}},
      {"only in [display]", "scale = 5\n[window]\nfullscreen = true\n[display]\n", {}},
      {"sections come back", "[display]\nscale = 2\n[other]\nx = 1\n[display]\nfullscreen = true\n", {2, true}},
      {"scale mode and resizing", "[display]\nscale-mode = integer\nresizable = yes\n",
       {1, false, ScaleMode::Integer, true}},
      {"scale mode fit", "[display]\nSCALE-MODE = fit\nresizable = off\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Parsed p = Parse(c.Text);
    EXPECT_EQ(p.Values.Display, c.Mode);
    // The streamed message is built only when the check fails, so front() is read only from a
    // non-empty list.
    EXPECT_TRUE(p.Warnings.empty()) << p.Warnings.front();
  }
}

TEST(Settings, IgnoresEachMalformedLineOrValueWithOneWarning) {
  struct Case {
    const char* Name;
    std::string Text;
    DisplayMode Mode;
    std::string Warning;
  };
  // A bad value leaves the setting as it was, so scale-mode = stretch after integer keeps Integer,
  // and lines after a bad one still apply, as fullscreen = true after scale = big shows.
  const Case cases[] = {
      {"scale out of range", "[display]\nscale = 9\n", {}, "line 2: ignored, scale must be a whole number from 1 to 8"},
      {"scale not a number", "[display]\nscale = big\nfullscreen = true\n", {1, true}, "line 2: ignored, scale"},
      {"scale empty", "[display]\nscale =\n", {}, "line 2: ignored, scale"},
      {"switch not a switch", "[display]\nscale = 2\nfullscreen = maybe\n", {2, false},
       "line 3: ignored, fullscreen must be true or false"},
      {"no equals sign", "[display]\nscale 2\n", {}, "line 2: ignored, not a key = value line"},
      {"no key", "[display]\n= 2\n", {}, "line 2: ignored, not a key = value line"},
      {"key with spaces", "[display]\nfull screen = true\n", {}, "line 2: ignored, not a key = value line"},
      {"control character", std::string("[display]\nscale = 2\nname = a") + '\0' + "b\n", {2, false},
       "line 3: ignored, not a key = value line"},
      {"open section", "[display\nscale = 2\n", {}, "line 1: ignored, not a [section] name"},
      {"empty section", "[]\n", {}, "line 1: ignored, not a [section] name"},
      {"scale mode unknown", "[display]\nscale-mode = integer\nscale-mode = stretch\n", {1, false, ScaleMode::Integer},
       "line 3: ignored, scale-mode must be fit or integer"},
      {"resizable not a switch", "[display]\nresizable = please\n", {},
       "line 2: ignored, resizable must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Parsed p = Parse(c.Text);
    EXPECT_EQ(p.Values.Display, c.Mode);
    ASSERT_EQ(p.Warnings.size(), 1u);
    EXPECT_EQ(p.Warnings[0].rfind(c.Warning, 0), 0u) << p.Warnings[0];
  }
}

TEST(Settings, GarbageGivesTheDefaultsAndAFewLinesOfWarnings) {
  std::string garbage;
  // An odd multiplier steps through all 256 byte values in each run of 256, NUL and newlines
  // included, so the garbage makes many bad lines.
  for (int i = 0; i < 5000; ++i) garbage += char((i * 7919) % 256);
  const Parsed p = Parse(garbage);
  EXPECT_EQ(p.Values.Display, DisplayMode{});
  // Eleven warnings: ten line warnings, then a single closing one that counts the rest as "more
  // lines ignored".
  EXPECT_EQ(p.Warnings.size(), 11u);
  EXPECT_NE(p.Warnings.back().find("more lines ignored"), std::string::npos);
  // Good lines after it still count.
  EXPECT_EQ(Parse(garbage + "\n[display]\nscale = 7\n").Values.Display.Scale, 7);
}

TEST(Settings, KeepsUnknownKeysAndWritesTheChoiceBack) {
  const std::string text =
      "# mine\n"
      "volume = 7\n"
      "[display]\n"
      "scale = 2\n"
      "vsync = off\n"
      "[pads]\n"
      "deadzone = 0.25\n"
      "[DISPLAY]\n"
      "fullscreen = yes\n"
      "bogus line\n";
  const Parsed p = Parse(text);
  EXPECT_EQ(p.Values.Display, (DisplayMode{2, true}));
  // Unknown keys keep their order and section, lower-cased from [DISPLAY]; top-level keys get the
  // empty section, and the bogus line is dropped.
  EXPECT_EQ(p.Values.Unknown, (std::vector<SettingsEntry>{
                                  {"", "volume", "7"}, {"display", "vsync", "off"}, {"pads", "deadzone", "0.25"}}));

  Settings changed = p.Values;
  changed.Display = {5, false, ScaleMode::Integer, true};
  const std::string written = FormatSettings(changed);
  // Top-level unknowns come first, then the four display keys in a fixed order followed by that
  // section's unknowns, then a blank line before each other section.
  EXPECT_EQ(written.substr(written.find("volume")),
            "volume = 7\n"
            "[display]\n"
            "scale = 5\n"
            "fullscreen = false\n"
            "scale-mode = integer\n"
            "resizable = true\n"
            "vsync = off\n"
            "\n"
            "[pads]\n"
            "deadzone = 0.25\n");
  // What is written reads back as it was, without a warning.
  const Parsed again = Parse(written);
  // Reading back the written text must give the same Settings, unknown entries included.
  EXPECT_EQ(again.Values, changed);
  EXPECT_TRUE(again.Warnings.empty());
}

// A rewrite gives back the text it read: nothing doubled, lost or moved, so
// that the file stays the same however often the choice is written again.
TEST(Settings, RewritingTheTextGivesItBack) {
  // Whatever FormatSettings puts before [display] is taken from an empty Settings, so each body
  // can be compared without spelling that header out.
  const std::string header = FormatSettings({}).substr(0, FormatSettings({}).find("[display]"));
  const char* const bodies[] = {
      "[display]\nscale = 1\nfullscreen = false\nscale-mode = fit\nresizable = false\n",
      "[display]\nscale = 3\nfullscreen = true\nscale-mode = integer\nresizable = true\nvsync = off\n",
      "volume = 7\nvoice = low\n"
      "[display]\nscale = 2\nfullscreen = false\nscale-mode = fit\nresizable = false\nvsync = off\nmonitor = 2\n"
      "\n[pads]\ndeadzone = 0.25\nrumble = no\nlayout = xbox\n"
      "\n[net]\nhost = example.org\nport = 4000\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    std::string text = header + body;
    // Three rounds, because a rewrite that doubled or reordered anything would show only in the
    // second or later pass.
    for (int rewrite = 1; rewrite <= 3; ++rewrite) {
      const Parsed p = Parse(text);
      EXPECT_TRUE(p.Warnings.empty()) << p.Warnings.front();
      text = FormatSettings(p.Values);
      ASSERT_EQ(text, header + body) << "rewrite " << rewrite;
    }
  }
  // A section written twice by hand is gathered in one place, once.
  const std::string gathered =
      FormatSettings(Parse("[pads]\na = 1\n[net]\nb = 2\n[pads]\nc = 3\n[display]\nscale = 2\n").Values);
  // The two [pads] parts are joined in reading order, a then c, and sections keep the order of
  // their first appearance after [display].
  EXPECT_EQ(gathered, header + "[display]\nscale = 2\nfullscreen = false\nscale-mode = fit\nresizable = false\n\n[pads]\na = 1\nc = 3\n\n[net]\nb = 2\n");
  EXPECT_EQ(FormatSettings(Parse(gathered).Values), gathered);
}
