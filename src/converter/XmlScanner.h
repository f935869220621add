// A streaming reader of XML 1.0 in UTF-8, as the office formats' members
// need it: bytes are fed in pieces of any size, and start tags, end tags,
// character data, comments and processing instructions come out as events
// in document order. It never holds more than the construct being read
// (a tag, a reference, a comment), so memory does not grow with the member.
//
// It checks what makes a member well-formed - names, attribute syntax and
// uniqueness, matching end tags, one root element, references, well-formed
// UTF-8 and the characters XML allows - and answers kMalformed for the
// first fault; nesting deeper than its bound is kPastLimit. A document type
// declaration is refused (office documents have none, and it would bring
// entity definitions), so only the five predefined entities and character
// references are known. Character data comes with its line ends
// normalised and its references decoded, CDATA sections as character data;
// attribute values decoded and normalised as XML asks. Namespace prefixes
// are kept as written; declarations come among the attributes, marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "converter/DocumentEvents.h"

namespace mdfconv {

// An attribute of a start tag, or a namespace declaration (xmlns or
// xmlns:prefix; its prefix is then the declared one, null for the
// default namespace). Strings are NUL-terminated; the value is decoded.
struct SXmlAttribute {
  const char* prefix;  // "" without one
  const char* local;
  const char* value;
  size_t length;
  bool isNamespace;
};

// Whether two names are the same. Names are short, and the walks ask
// several times per element: a loop in place costs less than a call.
inline bool SameXmlName(const char* a, const char* b) {
  for (; *a == *b; ++a, ++b) {
    if (*a == '\0') return true;
  }
  return false;
}

// One start tag, valid only during the call it is passed to.
struct SXmlElement {
  const char* prefix;  // "" without one
  const char* local;
  int attributeCount;
  const SXmlAttribute* attributes;

  // Most elements differ from the one asked for in their first letter.
  bool Is(const char* elementPrefix, const char* elementLocal) const {
    return local[0] == elementLocal[0] && prefix[0] == elementPrefix[0] && SameXmlName(local, elementLocal) &&
           SameXmlName(prefix, elementPrefix);
  }
  // The attribute's value (entities decoded), empty when it is absent.
  std::string Attribute(const char* attributePrefix, const char* attributeLocal) const;
};

class IXmlEvents {
 public:
  virtual ~IXmlEvents() = default;
  virtual void Start(const SXmlElement& element) = 0;
  virtual void End(const char* prefix, const char* local) = 0;
  // Character data, UTF-8, in as many pieces as the reader likes.
  virtual void Characters(const char* utf8, size_t length) = 0;
  // A comment or processing instruction, as markup.
  virtual void Other(const std::string&) {}
};

inline constexpr int kMaxXmlDepth = 256;

class CXmlScanner {
 public:
  explicit CXmlScanner(IXmlEvents& events) : events_(events) {}
  CXmlScanner(const CXmlScanner&) = delete;
  CXmlScanner& operator=(const CXmlScanner&) = delete;

  // Reads the bytes; false once the document failed (Result tells).
  bool Feed(const char* bytes, size_t length);
  // The input has ended: what is still open is a fault.
  bool Finish();
  // kOk, kMalformed, kPastLimit, or what Fail set.
  int Result() const { return result_; }
  // A handler's refusal: nothing more is read, and this is the result.
  void Fail(int result) {
    if (result_ == kOk) result_ = result;
  }

 private:
  enum class EStep { kDone, kMore };

  // Reads constructs from [begin, end); answers how many bytes were taken
  // (the rest waits for more input unless final).
  size_t Scan(const char* begin, const char* end, bool final);
  EStep Construct(const char*& at, const char* end, bool final);
  EStep CharacterData(const char*& at, const char* end, bool final);
  EStep Markup(const char*& at, const char* end, bool final);
  EStep StartTag(const char*& at, const char* end);
  EStep EndTag(const char*& at, const char* end);
  EStep Comment(const char*& at, const char* end);
  EStep CData(const char*& at, const char* end);
  EStep Instruction(const char*& at, const char* end);
  // A reference after '&' (at points at it) into out; false on a fault.
  EStep Reference(const char*& at, const char* end, std::string& out);
  bool AttributeValue(const char*& at, const char* end, char quote, std::string& out, EStep& step);
  bool CheckText(const char* begin, const char* end);
  bool Malformed() {
    Fail(kMalformed);
    return false;
  }
  void Text(const char* begin, const char* end) {
    if (begin != end && result_ == kOk) events_.Characters(begin, static_cast<size_t>(end - begin));
  }
  // Appends a qualified name as its prefix and local part, each ended by
  // a NUL, to the buffer at `used`; the parts' offsets (the prefix's 0,
  // where the buffer holds a NUL, when the name has none).
  static void SplitName(const char* begin, size_t length, std::string& into, size_t& used, size_t& prefix,
                        size_t& local);
  // The open element's name as an end tag must repeat it.
  bool EndMatches(const char* name, size_t length) const;

  IXmlEvents& events_;
  int result_ = kOk;
  // Bytes of a construct that a piece ended inside, waiting for the next.
  std::string held_;
  bool started_ = false;   // past the XML declaration's place
  bool rootSeen_ = false;
  bool rootClosed_ = false;
  // The open elements' names, split, one after another in open_.
  struct SOpenName {
    size_t prefix, local, length;  // length: of the qualified name
  };
  std::string open_ = std::string(1, '\0');
  size_t openUsed_ = 1;
  std::vector<SOpenName> openAt_;
  // A start tag's attribute names and values, kept from tag to tag for
  // their room.
  std::string names_;
  size_t namesUsed_ = 0;
  std::string values_;
  std::vector<SXmlAttribute> attributes_;
  struct SOffsets {
    size_t prefix, local, value, length;
    bool isNamespace;
  };
  std::vector<SOffsets> offsets_;
  std::string decoded_;
};

}  // namespace mdfconv
