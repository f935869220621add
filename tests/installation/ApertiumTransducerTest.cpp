// The reader of Apertium's compiled transducers: a small transducer written
// byte by byte prints as lt-print prints it, every damaged or unknown file
// is refused with a message, and an installed transducer prints as the
// installed lt-print prints it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ApertiumTransducer.h"
#include "support/ScratchDir.h"

namespace {

using namespace std::string_literals;

// The file's header, then its alphabet: letters "ab"; tags "n" and
// "vblex"; six pairs, each symbol stored plus the tag count (2): epsilon
// (2) to epsilon, a to b, <n> (1) to <n>, a blank to epsilon, é (0xE9, two
// bytes) to € (0x20AC, two bytes) and <vblex> (0) to a.
const std::string kHeader = "LTTB\0\0\0\0\0\0\0\0"s;
const std::string kAlphabet =
    "\x02\x40\x61\x40\x62"
    "\x02\x01\x40\x6E\x05\x40\x76\x40\x62\x40\x6C\x40\x65\x40\x78"
    "\x06\x02\x02\x40\x63\x40\x64\x01\x01\x22\x02\x40\xEB\x60\xAE\x00\x40\x63"s;
const std::string kSectionHeader = "LTTD\0\0\0\0\0\0\0\0"s;

// Section "m": initial state 0, final states 3 and 4 (steps 3, 1), five
// states. Each transition is the step of its pair and its target's
// distance forward from the state, round the five: 0 -a:b-> 1 and -é:€->
// 2; 1 -<n>-> 3; 2 -blank:ε-> 4; 4 -a:b-> 1 (distance 2, round).
std::string FirstSection(const std::string& finals = "\x02\x03\x01"s,
                         const std::string& states = "\x05\x02\x01\x01\x03\x02\x01\x02\x02"
                                                     "\x01\x03\x02\x00\x01\x01\x02"s) {
  return "\x01\x40\x6D"s + kSectionHeader + "\x00"s + finals + states;
}

// Section "r": final state 1 of two; 0 and 1 go to 1 on <vblex>:a.
const std::string kSecondSection =
    "\x01\x40\x72"s + kSectionHeader + "\x00\x01\x01\x02\x01\x05\x01\x01\x05\x00"s;

std::string File(const std::string& sections = "\x02"s + FirstSection() + kSecondSection) {
  return kHeader + kAlphabet + sections;
}

// What the installed lt-print writes for these bytes. Several final states
// are joined in one more state (5), which each reaches first on epsilon.
const std::string kPrinted =
    "0\t1\ta\tb\t0.000000\t\n"
    "0\t2\t\xC3\xA9\t\xE2\x82\xAC\t0.000000\t\n"
    "1\t3\t<n>\t<n>\t0.000000\t\n"
    "2\t4\t \t\xCE\xB5\t0.000000\t\n"
    "3\t5\t\xCE\xB5\t\xCE\xB5\t0.000000\t\n"
    "4\t5\t\xCE\xB5\t\xCE\xB5\t0.000000\t\n"
    "4\t1\ta\tb\t0.000000\t\n"
    "5\t0.000000\n"
    "--\n"
    "0\t1\t<vblex>\ta\t0.000000\t\n"
    "1\t1\t<vblex>\ta\t0.000000\t\n"
    "1\t0.000000\n";

TEST(ApertiumTransducerTest, ASmallTransducerPrintsAsLtPrintPrintsIt) {
  std::string att;
  std::string message;
  ASSERT_TRUE(PrintApertiumTransducer(File(), att, message)) << message;
  EXPECT_EQ(att, kPrinted);
}

TEST(ApertiumTransducerTest, EveryPartOfTheFileIsNeeded) {
  const std::string file = File();
  for (size_t size = 0; size < file.size(); ++size) {
    std::string att;
    std::string message;
    EXPECT_FALSE(PrintApertiumTransducer(file.substr(0, size), att, message)) << size;
    EXPECT_FALSE(message.empty()) << size;
  }
}

// Each case changes one part of the small file; lt-print's text for what
// it says is not known (or it is damaged), so it is refused.
TEST(ApertiumTransducerTest, AFileItDoesNotUnderstandIsRefused) {
  const std::string second = kSecondSection;
  const std::string states = "\x05\x00\x00\x00\x00\x00"s;  // five states, no transition
  struct SCase {
    const char* what;
    std::string file;
    const char* says;  // in the message
  };
  const SCase cases[] = {
      {"no header", "LTTA\0\0\0\0\0\0\0\0"s + kAlphabet + "\x01"s + second, "no \"LTTB\" header"},
      {"a feature bit of the file (weights)",
       "LTTB\0\0\0\0\0\0\0\x01"s + kAlphabet + "\x01"s + second, "feature bits"},
      {"a feature bit of a section",
       File("\x01\x01\x40\x72LTTD\0\0\0\0\0\0\x01\0\x00\x01\x01\x02\x01\x05\x01\x01\x05\x00"s),
       "feature bits"},
      {"no sections", File("\x00"s), "no sections"},
      {"a byte after the last section", File("\x01"s + second + "\x00"s), "after the last section"},
      {"a count larger than the file", File("\xC0\xFF\xFF\xFF"s + second), "larger than the file"},
      {"an initial state other than 0",
       File("\x01\x01\x40\x72"s + kSectionHeader + "\x01\x01\x01\x02\x01\x05\x01\x01\x05\x00"s),
       "initial state"},
      {"no final state", File("\x01"s + FirstSection("\x00"s, states)), "without a final state"},
      {"a final state twice", File("\x01"s + FirstSection("\x03\x03\x01\x00"s, states)), "twice"},
      {"a final state beyond the states", File("\x01"s + FirstSection("\x02\x03\x02"s, states)),
       "final state beyond"},
      {"a transition on no pair",
       File("\x01"s + FirstSection("\x02\x03\x01"s, "\x05\x01\x06\x01\x00\x00\x00\x00"s)),
       "on no pair"},
      {"a target beyond the states",
       File("\x01"s + FirstSection("\x02\x03\x01"s, "\x05\x01\x01\x05\x00\x00\x00\x00"s)),
       "transition beyond"},
      {"two transitions of a state on one pair",
       File("\x01"s + FirstSection("\x02\x03\x01"s, "\x05\x02\x01\x01\x00\x02\x00\x00\x00\x00"s)),
       "on one pair"},
      {"epsilon leaving one of several final states",
       File("\x01"s + FirstSection("\x02\x03\x01"s, "\x05\x00\x00\x00\x01\x00\x01\x00"s)),
       "several final states"},
      // No letters, no tags, one pair: 0x11000000 (four bytes) to epsilon.
      {"a symbol beyond the code points",
       kHeader + "\x00\x00\x01\xD1\x00\x00\x00\x00"s + "\x01"s + second, "no character"},
  };
  for (const SCase& c : cases) {
    std::string att;
    std::string message;
    EXPECT_FALSE(PrintApertiumTransducer(c.file, att, message)) << c.what;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
  }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The installed lt-print and our reader on one installed transducer, a
// small one; skipped where lttoolbox's printer or the package is missing.
TEST(ApertiumTransducerTest, AnInstalledTransducerPrintsAsTheInstalledLtPrintPrintsIt) {
  const std::string printer = WB_LT_PRINT;
  const std::string transducer = WB_APERTIUM_DIR "/apertium-pt-gl/gl-pt.autobil.bin";
  CScratchDir scratch;
  ASSERT_TRUE(scratch.IsValid());
  std::string bytes;
  if (printer.empty() || !ReadWholeFile(transducer, bytes)) {
    GTEST_SKIP() << "lt-print (lttoolbox-dev) or the package apertium-pt-gl is not installed";
  }
  const std::string expectedPath = scratch.FilePathText("expected.att");
  const std::string command = "'" + printer + "' '" + transducer + "' '" + expectedPath + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string att;
  std::string message;
  ASSERT_TRUE(PrintApertiumTransducer(bytes, att, message)) << message;
  const std::string expected = scratch.ReadFile("expected.att");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(att == expected) << "the texts differ, " << att.size() << " bytes against "
                               << expected.size();
}

}  // namespace
