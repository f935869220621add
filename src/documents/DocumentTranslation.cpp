#include "documents/DocumentTranslation.h"

#include <string>

#include "analysis/text/TextSegmenter.h"
#include "analysis/text/TextSplitter.h"
#include "base/strings/WideString.h"
#include "documents/mdf/MdfElement.h"
#include "documents/styles/StyleSheet.h"
#include "model/sentence/TokenSpacing.h"

namespace {

constexpr uint16_t kDefaultStyle = 1024;

std::string Std(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }
CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The elements of a text (from each '<' to the next '>'), plain text
// between them dropped.
CMdfElementList ElementsOf(const std::string& text) {
  std::string joined;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    joined.append(text, at, end - at + 1);
    at = end + 1;
  }
  CMdfElementList list;
  if (!joined.empty()) (void)list.FromText(joined.data(), static_cast<uint32_t>(joined.size()));
  return list;
}

// Splits a list into its flagged character elements and the rest.
void SplitFormats(const CMdfElementList& all, CMdfElementList& formats, std::string& other) {
  formats = CMdfElementList();
  for (uint32_t i = 0; i < all.GetCount(); ++i) {
    const CMdfElement element = all.GetAt(i);
    if (element.GetCategory() == 'c' && element.GetFlag()) {
      (void)formats.Append(element);
    } else {
      other += Std(element.ToText());
    }
  }
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\092";
    else if (c == '>') out += "\\062";
    else if (c == '<') out += "\\060";
    else out += c;
  }
  return out;
}

}  // namespace

bool CDocumentTranslation::HasText(const CRefString& text) { return HasVisibleText(AsView(text)); }

void CDocumentTranslation::SplitParagraph(CSharedWordList& tokens, IMdfKnownWords* words, int32_t session,
                                          CMdfElementList& formatState, const CRefString& record) {
  startFormats_ = CMdfElementList();
  endFormats_ = CMdfElementList();
  tokens = CSharedWordList();
  const std::string text = Std(record);
  // The body: from the first character that is neither blank, tab nor part
  // of an element to the last one.
  size_t start = 0;
  for (;;) {
    while (start < text.size() && IsBlankOrTab(text[start])) ++start;
    if (start >= text.size() || text[start] != '<') break;
    const size_t close = text.find('>', start);
    start = close == std::string::npos ? text.size() : close + 1;
  }
  size_t end = text.size();
  for (;;) {
    while (end > start && IsBlankOrTab(text[end - 1])) --end;
    if (end <= start || text[end - 1] != '>') break;
    const size_t open = text.rfind('<', end - 1);
    if (open == std::string::npos || open < start) break;
    end = open;
  }
  const std::string prefix = text.substr(0, start);
  const std::string body = text.substr(start, end - start);
  const std::string suffix = text.substr(end);
  prefix_ = Ref(prefix);

  CMdfElementList running = formatState;
  std::string prefixRest = prefix;
  if (prefix.rfind("<pa", 0) == 0 && GetDocumentFile() != nullptr) {
    const size_t close = prefix.find('>');
    CMdfElement paragraph;
    paragraph.Parse(Ref(prefix.substr(0, close + 1)));
    uint16_t style = kDefaultStyle;
    if (paragraph.GetCategory() == 'p' && paragraph.GetCode() == 'a') {
      style = static_cast<uint16_t>(paragraph.GetValue(0).GetInt());
    }
    CMdfStyleSheet& sheet = GetDocumentFile()->GetStyleSheet();
    (void)sheet.GetStyleClass(style);
    running = sheet.ResolveStyle(style, true);
    prefixRest = prefix.substr(close + 1);
  }
  CMdfElementList formats;
  std::string pending;
  std::string ignored;
  SplitFormats(ElementsOf(prefixRest), formats, ignored);
  (void)running.Override(formats);
  startFormats_ = running;
  tokens.SetDefaultInfo(running.ToText());

  const CRefString bodyText = Ref(body);
  CTextSegmenter segmenter(bodyText, kSplitterTagged);
  CRefString gap;
  CRefString token;
  int kind = 0;
  auto takeGap = [&] {
    SplitFormats(ElementsOf(Std(gap)), formats, pending);
    (void)running.Override(formats);
  };
  while (segmenter.NextSegment(gap, token, kind)) {
    takeGap();
    const CRefString info = running.ToText();
    if (kind == kTokenWordPeriod) {
      const bool known = words != nullptr && words->IsKnownWord(session, CWideString::FromText(token.GetText()));
      if (!known && token.GetLength() > 1 && token.GetText()[token.GetLength() - 1] == '.') {
        (void)tokens.AppendPair(CRefString::FromBytes(token.GetText(), token.GetLength() - 1), info);
        (void)tokens.AppendPair(CRefString("."), info);
        continue;
      }
    }
    (void)tokens.AppendPair(token, info);
  }
  if (segmenter.GetStatus() != 0) {
    // The tokens were cut short: the document cannot be translated whole.
    SetStatus(segmenter.GetStatus());
  }
  if (segmenter.GetSplitterStatus() == kSplitterBrokenTag) {
    // Markup with a "<" inside a tag ends the scan before the text does;
    // rather than lose the rest, the record is kept exactly as it came.
    tokens = CSharedWordList();
    tokens.SetDefaultInfo(startFormats_.ToText());
    endFormats_ = startFormats_;
    prefix_ = record;
    suffix_ = CRefString();
    formatState = running;
    return;
  }
  takeGap();
  endFormats_ = running;
  std::string suffixOther;
  SplitFormats(ElementsOf(suffix), formats, suffixOther);
  (void)running.Override(formats);
  formatState = running;
  suffix_ = Ref(pending + suffix);
}

void CDocumentTranslation::ReduceWordFormats(CSharedWordList& tokens) {
  CMdfElementList running = startFormats_;
  CMdfElementList defaults;
  (void)defaults.FromText(tokens.GetDefaultInfo());
  (void)running.Override(defaults);
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    CMdfElementList formats;
    if (tokens.GetInfo(i).IsEmpty()) {
      formats = running;
    } else {
      (void)formats.FromText(tokens.GetInfo(i));
    }
    formats.Subtract(running);
    (void)running.Override(formats);
    tokens.SetEntry(i, tokens.GetText(i), formats.ToText());
  }
  CMdfElementList end = endFormats_;
  end.Subtract(running);
  suffix_ = CRefString::Concat(end.ToText(), suffix_);
}

bool CDocumentTranslation::IsUnfoundWord(uint32_t index, const CSentenceContextRef& context) {
  return CUnfoundWordIndex(context).IsUnfound(index);
}

CRefString CDocumentTranslation::WriteSegmentText(CSharedWordList& tokens, const CSentenceContextRef& context,
                                                  const CRefString& markerPrefix, const CRefString& markerSuffix) {
  ReduceWordFormats(tokens);
  const CUnfoundWordIndex unfoundWords(context);
  std::string out;
  CTokenSpacing spacing;
  bool previousUnfound = false;
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    const bool unfound = unfoundWords.IsUnfound(i);
    if (previousUnfound && !unfound) out += "<cz1l0>";
    std::string text = Escaped(Std(tokens.GetText(i)));
    if (spacing.WantsBlankBefore(text)) out += ' ';
    out += Std(tokens.GetInfo(i));
    if (unfound) {
      if (!previousUnfound) out += "<cz1l1>";
      text = Std(markerPrefix) + text + Std(markerSuffix);
    }
    spacing.AppendToken(out, text);
    previousUnfound = unfound;
  }
  return Ref(Std(prefix_) + out + Std(suffix_));
}
