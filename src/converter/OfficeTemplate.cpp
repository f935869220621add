#include "converter/OfficeTemplate.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>

#include "converter/DocumentEvents.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// The element's qualified name is prefix:local (the readers match names so).
bool IsElement(const xmlNode* node, const char* prefix, const char* local) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->prefix != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->prefix), prefix) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), local) == 0;
}

bool IsParagraph(EOfficeKind kind, const xmlNode* node) {
  if (kind == EOfficeKind::kDocx) return IsElement(node, "w", "p");
  return IsElement(node, "text", "p") || IsElement(node, "text", "h");
}

// The node after `node` in document order within `top`'s subtree, without
// entering `node`'s children when `descend` is false; null at the end.
xmlNode* NextInOrder(xmlNode* node, const xmlNode* top, bool descend) {
  if (descend && node->children != nullptr) return node->children;
  while (node != top) {
    if (node->next != nullptr) return node->next;
    node = node->parent;
  }
  return nullptr;
}

// What the reader of the format takes as a paragraph's text: such a node
// goes, with everything under it.
bool IsTextNode(EOfficeKind kind, const xmlNode* node) {
  if (kind == EOfficeKind::kOdt) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
           IsElement(node, "text", "s") || IsElement(node, "text", "tab") ||
           IsElement(node, "text", "line-break");
  }
  if (IsElement(node, "w", "t")) return true;
  const bool inRun = node->parent != nullptr && IsElement(node->parent, "w", "r");
  return inRun && (IsElement(node, "w", "tab") || IsElement(node, "w", "br") || IsElement(node, "w", "cr"));
}

// A wrapper that holds nothing once its text is gone: an ODT span, a DOCX
// run with at most its properties left.
bool IsEmptyWrapper(EOfficeKind kind, const xmlNode* node) {
  if (kind == EOfficeKind::kOdt) return IsElement(node, "text", "span") && node->children == nullptr;
  if (!IsElement(node, "w", "r")) return false;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && !IsElement(child, "w", "rPr")) return false;
  }
  return true;
}

bool InsertMarkup(xmlNode* context, const char* bytes, size_t length, xmlNode* before, xmlNode* parent) {
  if (length == 0) return true;
  if (length > static_cast<size_t>(INT_MAX)) return false;
  xmlNode* list = nullptr;
  if (xmlParseInNodeContext(context, bytes, static_cast<int>(length), XML_PARSE_NONET, &list) != XML_ERR_OK) {
    if (list != nullptr) xmlFreeNodeList(list);
    return false;
  }
  while (list != nullptr) {
    xmlNode* const next = list->next;
    list->next = nullptr;
    list->prev = nullptr;
    list->parent = nullptr;
    if (before != nullptr) {
      (void)xmlAddPrevSibling(before, list);
    } else {
      (void)xmlAddChild(parent, list);
    }
    list = next;
  }
  return true;
}

// Replaces the paragraph's text by the translated markup.
bool ReplaceParagraph(EOfficeKind kind, xmlNode* paragraph, const char* bytes, size_t length) {
  std::vector<xmlNode*> text;
  std::vector<xmlNode*> wrappers;
  xmlNode* anchor = nullptr;
  for (xmlNode* node = paragraph->children; node != nullptr;) {
    const bool isText = IsTextNode(kind, node);
    if (isText) {
      text.push_back(node);
      if (anchor == nullptr) {
        anchor = node;
        while (anchor->parent != paragraph) anchor = anchor->parent;
      }
    } else if (kind == EOfficeKind::kOdt ? IsElement(node, "text", "span") : IsElement(node, "w", "r")) {
      wrappers.push_back(node);
    }
    node = NextInOrder(node, paragraph, !isText);
  }
  // The place of the first text is held by a mark of its own while the old
  // text goes, so that the new text is not merged into an old text node.
  xmlNode* mark = nullptr;
  if (anchor != nullptr) {
    mark = xmlNewDocNode(paragraph->doc, nullptr, reinterpret_cast<const xmlChar*>("mark"), nullptr);
    if (mark == nullptr) return false;
    (void)xmlAddPrevSibling(anchor, mark);
  }
  for (xmlNode* node : text) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
  // Inner wrappers come after their outer ones: emptied from the inside.
  for (auto it = wrappers.rbegin(); it != wrappers.rend(); ++it) {
    if (!IsEmptyWrapper(kind, *it)) continue;
    xmlUnlinkNode(*it);
    xmlFreeNode(*it);
  }
  const bool inserted = InsertMarkup(paragraph, bytes, length, mark, paragraph);
  if (mark != nullptr) {
    xmlUnlinkNode(mark);
    xmlFreeNode(mark);
  }
  return inserted;
  return true;
}

xmlNode* ChildElement(xmlNode* parent, const char* prefix, const char* local) {
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (IsElement(child, prefix, local)) return child;
  }
  return nullptr;
}

// Adds the translation's automatic styles to the content's own.
bool AddStyles(xmlNode* root, const std::string& styles) {
  if (styles.empty()) return true;
  xmlNode* automatic = ChildElement(root, "office", "automatic-styles");
  if (automatic == nullptr) {
    const std::string empty = "<office:automatic-styles/>";
    if (!InsertMarkup(root, empty.data(), empty.size(), ChildElement(root, "office", "body"), root)) return false;
    automatic = ChildElement(root, "office", "automatic-styles");
    if (automatic == nullptr) return false;
  }
  return InsertMarkup(automatic, styles.data(), styles.size(), nullptr, automatic);
}

struct SDocument {
  xmlDoc* doc = nullptr;
  ~SDocument() {
    if (doc != nullptr) xmlFreeDoc(doc);
  }
};

}  // namespace

int WriteOverSource(EOfficeKind kind, const std::string& source, const char* path, const SOfficeText& text) {
  const char* const member = kind == EOfficeKind::kOdt ? "content.xml" : "word/document.xml";
  CZipReader archive(source.c_str());
  if (!archive.IsOpen() || !archive.Has(member)) return kMalformed;
  SDocument parsed;
  {
    std::string bytes;
    const int result = ReadMember(archive, member, bytes);
    if (result != kOk) return result;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return kPastLimit;
    // No network, no entity expansion, no DTD loading.
    parsed.doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  }
  xmlNode* const root = parsed.doc != nullptr ? xmlDocGetRootElement(parsed.doc) : nullptr;
  if (root == nullptr) return kMalformed;

  std::vector<xmlNode*> paragraphs;
  for (xmlNode* node = root; node != nullptr;) {
    const bool isParagraph = IsParagraph(kind, node);
    if (isParagraph) {
      for (const xmlNode* up = node->parent; up != nullptr && up != root; up = up->parent) {
        if (IsParagraph(kind, up)) return kMalformed;
      }
      paragraphs.push_back(node);
    }
    node = NextInOrder(node, root, true);
  }
  if (paragraphs.size() != text.paragraphs.size()) return kMalformed;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const auto [first, second] = text.paragraphs[i];
    if (first > second || second > text.markup.size()) return kMalformed;
    if (!ReplaceParagraph(kind, paragraphs[i], text.markup.data() + first, second - first)) return kMalformed;
  }
  if (kind == EOfficeKind::kOdt && !AddStyles(root, text.styles)) return kMalformed;

  xmlChar* dumped = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(parsed.doc, &dumped, &size, "UTF-8");
  if (dumped == nullptr || size < 0) return kOutputUnwritable;
  const std::string content(reinterpret_cast<const char*>(dumped), static_cast<size_t>(size));
  xmlFree(dumped);
  return RewriteZip(archive, path, member, content) ? kOk : kOutputUnwritable;
}

}  // namespace mdfconv
