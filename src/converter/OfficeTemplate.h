// Writing a translated office document over its source archive: the new
// archive holds every member of the source unchanged (images, styles,
// settings, page layout) but the text member, in which each paragraph's
// text and text runs are replaced by the translated paragraph's, while the
// paragraph element itself (its style, its properties) and whatever else it
// holds that is not text (frames, bookmarks, field codes) stay.
//
// Paragraphs pair up in reading order, so the source must still hold as
// many paragraphs as the document that was read from it, none inside
// another; when it does not (it was changed or removed since, or nests
// paragraphs in frames or notes), the caller writes a new archive instead.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mdfconv {

enum class EOfficeKind { kOdt, kDocx };

struct SOfficeText {
  // The markup the writer made: each paragraph's inner markup is the range
  // [first, second) of `markup`, in the text member's namespaces.
  const std::string& markup;
  const std::vector<std::pair<size_t, size_t>>& paragraphs;
  // Automatic styles the inner markup names (ODT), as the inner markup of
  // an office:automatic-styles element; empty for none.
  const std::string& styles;
};

// kOk when the archive at `path` was written from the source; kMalformed
// when the source does not fit (the caller writes a new archive);
// kPastLimit for a text member past the member bound; kOutputUnwritable
// when the archive could not be written.
int WriteOverSource(EOfficeKind kind, const std::string& source, const char* path, const SOfficeText& text);

}  // namespace mdfconv
