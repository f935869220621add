#include "ApertiumTransducer.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The largest code point; those from 0xD800 to 0xDFFF are no characters.
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// lt-print's epsilon and the weight it gives every line of an unweighted
// transducer.
constexpr std::string_view kEpsilon = "\xCE\xB5";
constexpr std::string_view kWeight = "0.000000";

// Reads the file's numbers, never past its end; the first failure is kept
// with the offset where it happened.
class CTransducerReader {
 public:
  explicit CTransducerReader(const std::string& bytes) : m_bytes(bytes) {}
  CTransducerReader(const CTransducerReader&) = delete;
  CTransducerReader& operator=(const CTransducerReader&) = delete;

  // The next number: the top two bits of its first byte give its length.
  [[nodiscard]] bool ReadNumber(uint32_t& value) {
    if (m_offset >= m_bytes.size()) return Fail("the file ends early");
    const auto first = static_cast<uint8_t>(m_bytes[m_offset]);
    const size_t length = (first >> 6) + 1u;
    if (m_bytes.size() - m_offset < length) return Fail("the file ends early");
    value = first & 0x3Fu;
    for (size_t i = 1; i < length; ++i) {
      value = (value << 8) | static_cast<uint8_t>(m_bytes[m_offset + i]);
    }
    m_offset += length;
    return true;
  }

  // A count of items that take a byte or more each: no more than the
  // bytes left, so that a damaged count never asks for a huge table.
  [[nodiscard]] bool ReadCount(uint32_t& count) {
    if (!ReadNumber(count)) return false;
    if (count > m_bytes.size() - m_offset) return Fail("a count larger than the file");
    return true;
  }

  // A header: the four letters, then feature bits, of which this reader
  // knows none.
  [[nodiscard]] bool ReadHeader(std::string_view magic) {
    constexpr size_t kFeatureBytes = 8;
    if (m_bytes.size() - m_offset < magic.size() + kFeatureBytes ||
        std::string_view(m_bytes).substr(m_offset, magic.size()) != magic) {
      return Fail("no \"" + std::string(magic) + "\" header");
    }
    m_offset += magic.size();
    for (size_t i = 0; i < kFeatureBytes; ++i) {
      if (m_bytes[m_offset] != 0) return Fail("feature bits this reader does not know");
      ++m_offset;
    }
    return true;
  }

  // A length and as many code points, as UTF-8.
  [[nodiscard]] bool ReadText(std::string& utf8) {
    uint32_t length = 0;
    if (!ReadCount(length)) return false;
    utf8.clear();
    for (uint32_t i = 0; i < length; ++i) {
      uint32_t codePoint = 0;
      if (!ReadNumber(codePoint) || !AppendUtf8(codePoint, utf8)) return false;
    }
    return true;
  }

  [[nodiscard]] bool AppendUtf8(uint32_t codePoint, std::string& utf8) {
    if (codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return Fail("a symbol that is no character");
    }
    if (codePoint < 0x80) {
      utf8 += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
      utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (codePoint >> 18));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return true;
  }

  bool AtEnd() const { return m_offset == m_bytes.size(); }

  // Records the failure (the first one stays) and returns false.
  bool Fail(const std::string& what) {
    if (m_message.empty()) m_message = "byte " + std::to_string(m_offset) + ": " + what;
    return false;
  }

  const std::string& GetMessage() const { return m_message; }

 private:
  const std::string& m_bytes;
  size_t m_offset = 0;
  std::string m_message;
};

// What every section's lines share: each pair printed as the end of a
// transition line, and whether pair 0 is epsilon to epsilon.
struct SAlphabet {
  std::vector<std::string> pairEnds;  // "\tinput\toutput\t0.000000\t\n"
  bool epsilonFirst = false;
};

bool ReadSymbol(CTransducerReader& reader, const std::vector<std::string>& tags,
                std::string& text, bool& epsilon) {
  uint32_t value = 0;
  if (!reader.ReadNumber(value)) return false;
  const auto tagCount = static_cast<uint32_t>(tags.size());
  epsilon = value == tagCount;
  if (value < tagCount) {
    text += '<';
    text += tags[tagCount - 1 - value];
    text += '>';
    return true;
  }
  if (epsilon) {
    text += kEpsilon;
    return true;
  }
  return reader.AppendUtf8(value - tagCount, text);
}

bool ReadAlphabet(CTransducerReader& reader, SAlphabet& alphabet) {
  uint32_t count = 0;
  if (!reader.ReadCount(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t letter = 0;
    if (!reader.ReadNumber(letter)) return false;
  }
  if (!reader.ReadCount(count)) return false;
  std::vector<std::string> tags(count);
  for (std::string& tag : tags) {
    if (!reader.ReadText(tag)) return false;
  }
  if (!reader.ReadCount(count)) return false;
  alphabet.pairEnds.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string& end = alphabet.pairEnds[i];
    bool inputEpsilon = false;
    bool outputEpsilon = false;
    end += '\t';
    if (!ReadSymbol(reader, tags, end, inputEpsilon)) return false;
    end += '\t';
    if (!ReadSymbol(reader, tags, end, outputEpsilon)) return false;
    end += '\t';
    end += kWeight;
    end += "\t\n";
    if (i == 0) alphabet.epsilonFirst = inputEpsilon && outputEpsilon;
  }
  return true;
}

void AppendNumber(uint32_t value, std::string& text) {
  char digits[10];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// The final states, each the step from the one before; checked against the
// number of states once it is read.
bool ReadFinals(CTransducerReader& reader, std::vector<uint32_t>& finals) {
  uint32_t count = 0;
  if (!reader.ReadCount(count)) return false;
  if (count == 0) return reader.Fail("a section without a final state");
  finals.resize(count);
  uint64_t state = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t step = 0;
    if (!reader.ReadNumber(step)) return false;
    if (i > 0 && step == 0) return reader.Fail("a final state given twice");
    state += step;
    if (state > UINT32_MAX) return reader.Fail("a final state beyond the states");
    finals[i] = static_cast<uint32_t>(state);
  }
  return true;
}

// One state's transitions; `joined` is the state every final state
// reaches on epsilon, or 0 where the section has one final state.
bool PrintState(CTransducerReader& reader, const SAlphabet& alphabet, uint32_t state,
                uint32_t stateCount, uint32_t joined, std::string& att) {
  uint32_t count = 0;
  if (!reader.ReadCount(count)) return false;
  if (joined != 0) {
    AppendNumber(state, att);
    att += '\t';
    AppendNumber(joined, att);
    att += alphabet.pairEnds[0];
  }
  uint64_t pair = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t step = 0;
    uint32_t distance = 0;
    if (!reader.ReadNumber(step) || !reader.ReadNumber(distance)) return false;
    if (i > 0 && step == 0) return reader.Fail("two transitions of a state on one pair");
    pair += step;
    if (pair >= alphabet.pairEnds.size()) return reader.Fail("a transition on no pair");
    if (pair == 0 && joined != 0) {
      return reader.Fail("an epsilon transition leaving one of several final states");
    }
    if (distance >= stateCount) return reader.Fail("a transition beyond the states");
    const uint32_t target = distance < stateCount - state ? state + distance
                                                          : distance - (stateCount - state);
    AppendNumber(state, att);
    att += '\t';
    AppendNumber(target, att);
    att += alphabet.pairEnds[pair];
  }
  return true;
}

void PrintFinal(uint32_t state, std::string& att) {
  AppendNumber(state, att);
  att += '\t';
  att += kWeight;
  att += '\n';
}

bool PrintSection(CTransducerReader& reader, const SAlphabet& alphabet, std::string& att) {
  std::string name;
  uint32_t initial = 0;
  if (!reader.ReadText(name) || !reader.ReadHeader("LTTD") || !reader.ReadNumber(initial)) {
    return false;
  }
  if (initial != 0) return reader.Fail("an initial state other than 0");
  std::vector<uint32_t> finals;
  uint32_t stateCount = 0;
  if (!ReadFinals(reader, finals) || !reader.ReadCount(stateCount)) return false;
  if (finals.back() >= stateCount) return reader.Fail("a final state beyond the states");
  // Several final states are joined in one more state.
  const bool joins = finals.size() > 1;
  if (joins && !alphabet.epsilonFirst) {
    return reader.Fail("several final states without the epsilon pair first");
  }
  std::vector<bool> final(stateCount, false);
  for (const uint32_t state : finals) final[state] = true;
  for (uint32_t state = 0; state < stateCount; ++state) {
    const uint32_t joined = joins && final[state] ? stateCount : 0;
    if (!PrintState(reader, alphabet, state, stateCount, joined, att)) return false;
  }
  PrintFinal(joins ? stateCount : finals[0], att);
  return true;
}

}  // namespace

bool PrintApertiumTransducer(const std::string& bytes, std::string& att, std::string& message) {
  CTransducerReader reader(bytes);
  SAlphabet alphabet;
  uint32_t sectionCount = 0;
  att.clear();
  // The text is some six times the file.
  att.reserve(bytes.size() * 7);
  bool read = reader.ReadHeader("LTTB") && ReadAlphabet(reader, alphabet) &&
              reader.ReadCount(sectionCount);
  if (read && sectionCount == 0) read = reader.Fail("no sections");
  for (uint32_t i = 0; read && i < sectionCount; ++i) {
    if (i > 0) att += "--\n";
    read = PrintSection(reader, alphabet, att);
  }
  if (read && !reader.AtEnd()) read = reader.Fail("bytes after the last section");
  if (!read) message = reader.GetMessage();
  return read;
}
