/*
 * Feeds XML text to the scanner, whole and cut into small pieces, and checks both the final result
 * and the events it reports. Scan runs one input through a fresh scanner and recorder; the
 * recorder turns the events into a single string, which the tests hold against the expected one.
 * Joined character data makes that string independent of the cuts, so one expectation serves for
 * several piece sizes. The later tests cover the nesting limit and a handler that stops the
 * scanner from inside an event.
 */
#include "converter/XmlScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xml_scanner_test {

// The events as one text: tags as they would be written (namespace
// declarations marked with '!'), character data between '[' and ']' with
// its pieces joined, so that any cut of the input gives the same record.
class CRecorder final : public mdfconv::IXmlEvents {
 public:
  void Start(const mdfconv::SXmlElement& element) override {
    record += "<" + Name(element.prefix, element.local);
    for (int i = 0; i < element.attributeCount; ++i) {
      const mdfconv::SXmlAttribute& attribute = element.attributes[i];
      // The value is taken by pointer and length, while the names are read up to their NUL.
      // Nothing is quoted or escaped in the record: xmlns:w="urn:w" becomes " !xmlns:w=urn:w".
      record += std::string(" ") + (attribute.isNamespace ? "!" : "") + Name(attribute.prefix, attribute.local) +
                "=" + std::string(attribute.value, attribute.length);
    }
    record += ">";
    // A tag ends the run of text, so text after it opens a bracket of its own instead of joining
    // the text before.
    inText_ = false;
  }
  void End(const char* prefix, const char* local) override {
    record += "</" + Name(prefix, local) + ">";
    inText_ = false;
  }
  void Characters(const char* utf8, size_t length) override {
    if (inText_) {
      // The last character is the ']' of the previous call. Taking it off lets the run go on: "a"
      // then "b" gives "[a]" and then "[ab]".
      record.pop_back();
    } else {
      record += "[";
    }
    record += std::string(utf8, length) + "]";
    inText_ = true;
  }
  void Other(const std::string& markup) override {
    record += markup;
    inText_ = false;
  }

  std::string record;

 private:
  static std::string Name(const char* prefix, const char* local) {
    // No prefix is told as an empty string; a null pointer would be dereferenced here.
    return *prefix != '\0' ? std::string(prefix) + ":" + local : std::string(local);
  }
  bool inText_ = false;
};

struct SScan {
  int result;
  std::string record;
};

// The input fed in pieces of `piece` bytes (0: whole).
SScan Scan(const std::string& input, size_t piece) {
  CRecorder recorder;
  mdfconv::CXmlScanner scanner(recorder);
  // An empty input gives a step of 0, which does no harm because the loop below is not entered for
  // it. With 5 bytes and a piece of 2 the scanner gets 2, 2 and 1.
  const size_t step = piece == 0 ? input.size() : piece;
  for (size_t at = 0; at < input.size() && scanner.Result() == mdfconv::kOk; at += step) {
    (void)scanner.Feed(input.data() + at, std::min(step, input.size() - at));
  }
  (void)scanner.Finish();
  // The result is read after Finish, since some faults show only at the end: "<a>" could still be
  // completed by more input, and an empty input is not fed at all.
  return {scanner.Result(), recorder.record};
}

TEST(XmlScannerTest, WellFormedMembersGiveTheirEventsHoweverTheyAreCut) {
  struct SCase {
    std::string input;
    std::string record;
  };
  const std::vector<SCase> cases = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"urn:w\" "
       "xmlns=\"urn:d\"><w:p w:rsid='00A1'><w:t xml:space=\"preserve\"> a&amp;b&lt;&#x41;&#66;&quot;&apos;&gt; "
       "</w:t><w:br/></w:p></w:document>",
       "<w:document !xmlns:w=urn:w !xmlns=urn:d><w:p w:rsid=00A1><w:t xml:space=preserve>[ a&b<AB\"'> ]</w:t>"
       "<w:br></w:br></w:p></w:document>"},
      // Line ends read as LF in text, and as blanks in values, where a
      // reference keeps its character.
      {"<r v=\"a\tb\r\nc&#10;d\" w='x\"y'>one\r\ntwo\rthree\n</r>", "<r v=a b c\nd w=x\"y>[one\ntwo\nthree\n]</r>"},
      {"\xEF\xBB\xBF<r>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 &#xE9;</r>",
       "<r>[caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\xA9]</r>"},
      {"<!-- head --><r><![CDATA[a<b&c]]]><?mark data here?><!--in--></r>\n<?after?>",
       "<!-- head --><r>[a<b&c]]<?mark data here?><!--in--></r><?after?>"},
      {"<r ><e\n a = \"1\"\t/></r >", "<r><e a=1></e></r>"},
  };
  for (const SCase& c : cases) {
    // Pieces of one byte part line ends, references and multi-byte characters between two calls,
    // so the scanner has to carry its state across Feed.
    for (const size_t piece : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) {
      const SScan scan = Scan(c.input, piece);
      EXPECT_EQ(scan.result, mdfconv::kOk) << c.input << " in pieces of " << piece;
      EXPECT_EQ(scan.record, c.record) << c.input << " in pieces of " << piece;
    }
  }
}

TEST(XmlScannerTest, WhatIsNotWellFormedIsRefusedHoweverItIsCut) {
  // Not all of these break the XML standard: a DOCTYPE and an encoding of ISO-8859-1 are legal
  // there, yet this scanner refuses them with the same result. Among the byte cases, C0 AF is an
  // overlong form of '/', and ED A0 80 encodes the surrogate D800.
  const std::vector<std::string> cases = {
      "",
      "<a>",
      "<a></b>",
      "<a/><b/>",
      "text<a/>",
      "<a/>text",
      "<!DOCTYPE a><a/>",
      "<a>&unknown;</a>",
      "<a>&amp</a>",
      "<a>&#0;</a>",
      "<a>&#xD800;</a>",
      "<a>\xC3</a>",
      "<a>\xC0\xAF</a>",
      "<a>\xED\xA0\x80</a>",
      "<a>\x01</a>",
      "<a>x]]>y</a>",
      "<a v=\"<\"/>",
      "<a v=1/>",
      "<a v=\"1\" v=\"2\"/>",
      "<a v=\"1\"w=\"2\"/>",
      "<a / >",
      "< a/>",
      "<a><!-- a -- b --></a>",
      "<a><?xml version=\"1.0\"?></a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
      "<![CDATA[x]]><a/>",
  };
  for (const std::string& input : cases) {
    for (const size_t piece : {size_t{0}, size_t{1}, size_t{3}}) {
      EXPECT_EQ(Scan(input, piece).result, mdfconv::kMalformed) << input << " in pieces of " << piece;
    }
  }
}

TEST(XmlScannerTest, NestingIsBounded) {
  const auto nested = [](int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<e>";
    for (int i = 0; i < depth; ++i) xml += "</e>";
    return xml;
  };
  // The limit itself is still allowed. One level more gives kPastLimit, not kMalformed, although
  // the text is well formed.
  EXPECT_EQ(Scan(nested(mdfconv::kMaxXmlDepth), 0).result, mdfconv::kOk);
  EXPECT_EQ(Scan(nested(mdfconv::kMaxXmlDepth + 1), 0).result, mdfconv::kPastLimit);
}

// A handler that refuses stops the reading: nothing more is told.
TEST(XmlScannerTest, AHandlersRefusalStopsTheEvents) {
  class CRefuser final : public mdfconv::IXmlEvents {
   public:
    // Handler and scanner need each other: the scanner takes the handler when it is built. The
    // handler therefore keeps a reference to the caller's pointer, which is filled in afterwards.
    explicit CRefuser(mdfconv::CXmlScanner*& scanner) : scanner_(scanner) {}
    void Start(const mdfconv::SXmlElement& element) override {
      ++starts;
      if (element.Is("", "stop")) scanner_->Fail(mdfconv::kPastLimit);
    }
    void End(const char*, const char*) override {}
    void Characters(const char*, size_t) override {}
    int starts = 0;

   private:
    mdfconv::CXmlScanner*& scanner_;
  };
  mdfconv::CXmlScanner* pointer = nullptr;
  CRefuser refuser(pointer);
  mdfconv::CXmlScanner scanner(refuser);
  // This must come before Feed, because Start goes through the pointer when it meets "stop".
  pointer = &scanner;
  const std::string input = "<r><a/><stop/><b/><c/></r>";
  EXPECT_FALSE(scanner.Feed(input.data(), input.size()));
  EXPECT_FALSE(scanner.Finish());
  EXPECT_EQ(scanner.Result(), mdfconv::kPastLimit);
  // The starts of r, a and stop are counted; b and c lie in the same fed piece but are no longer
  // told.
  EXPECT_EQ(refuser.starts, 3);
}

}  // namespace xml_scanner_test
