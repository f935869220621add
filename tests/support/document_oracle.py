#!/usr/bin/env python3
"""An outside reader of documents, for the tests of the converter and of
translate: Python's own html.parser, zipfile and xml.etree, which share no
code with the system. It prints what a document holds, one fact a line, so
that a test compares a document before and after a translation:

  paragraphs N        text-bearing blocks (HTML), text:p/text:h (ODT), w:p (DOCX),
                      \\par (RTF)
  runs N              text:span (ODT), w:r with text (DOCX)
  link TARGET|TEXT    every link with its target and its text
  image SOURCE|ALT    every image with its alternative text (HTML)
  span CLASS          every HTML span with its class
  lang LANG           every lang attribute (HTML)
  title TEXT          the HTML title
  emphasis TAG        every em, strong, b and i element (HTML)
  note TEXT           the text of every note (ODT text:note-body, DOCX footnote and endnote,
                      RTF \\footnote and \\annotation)
  frame TEXT          the text of every text box (ODT draw:text-box, DOCX w:txbxContent,
                      RTF \\shptxt and \\dptxbxtext)
  header TEXT         the text of every header and footer (DOCX header*.xml and footer*.xml,
                      RTF \\header and \\footer groups)
  control TEXT        the text of every content control among the runs (DOCX w:sdt)
  protected TEXT      the text of code and translate="no" elements (HTML)
  groups BALANCED     whether the braces of an RTF file balance (yes/no)
  word WORD           every word of the text, in order
  error MESSAGE       the document could not be read (malformed XML or HTML)

Usage: document_oracle.py FILE [FORMAT]; FORMAT (html, odt, docx, rtf, txt)
defaults to the file's ending.
"""
import html.parser
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

ODF_TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
ODF_DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
XLINK = "http://www.w3.org/1999/xlink"
WORD = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

WORD_PATTERN = re.compile(r"[^\W_]+(?:['\-][^\W_]+)*", re.UNICODE)


def words(text):
    return WORD_PATTERN.findall(text)


class HtmlFacts(html.parser.HTMLParser):
    BLOCKS = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "td", "th", "div", "blockquote", "pre",
              "title", "dt", "dd", "caption", "figcaption"}
    PROTECTED = {"code", "kbd", "samp", "var"}
    RAW = {"script", "style"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.facts = []
        self.block_text = []
        self.links = []
        self.protected = []
        self.skip = 0
        self.title = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag in self.RAW:
            self.skip += 1
        if tag in self.BLOCKS:
            self.end_block()
        if tag == "br":
            self.block_text.append(" ")
        if "lang" in attributes:
            self.facts.append("lang " + attributes["lang"])
        if tag == "a" and "href" in attributes:
            self.links.append([attributes["href"], ""])
        if tag == "img":
            self.facts.append("image %s|%s" % (attributes.get("src", ""), attributes.get("alt", "")))
        if tag == "span":
            self.facts.append("span " + attributes.get("class", ""))
        if tag in ("em", "strong", "b", "i"):
            self.facts.append("emphasis " + tag)
        if tag in self.PROTECTED or attributes.get("translate") == "no":
            self.protected.append("")
        if tag == "title":
            self.title = ""

    def handle_endtag(self, tag):
        if tag in self.RAW and self.skip:
            self.skip -= 1
        if tag in self.BLOCKS:
            self.end_block()
        if tag == "a" and self.links:
            target, text = self.links.pop()
            self.facts.append("link %s|%s" % (target, " ".join(text.split())))
        if (tag in self.PROTECTED) and self.protected:
            self.facts.append("protected " + " ".join(self.protected.pop().split()))
        if tag == "title" and self.title is not None:
            self.facts.append("title " + " ".join(self.title.split()))
            self.title = None

    def handle_data(self, data):
        if self.skip:
            return
        self.block_text.append(data)
        for link in self.links:
            link[1] += data
        if self.protected:
            self.protected[-1] += data
        if self.title is not None:
            self.title += data

    def end_block(self):
        text = "".join(self.block_text)
        self.block_text = []
        if text.strip():
            self.facts.append("paragraphs+")
            self.facts.extend("word " + w for w in words(text))

    def close(self):
        super().close()
        self.end_block()


def describe_html(path):
    with open(path, "rb") as handle:
        data = handle.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    parser = HtmlFacts()
    parser.feed(text)
    parser.close()
    return parser.facts


def element_text(element):
    return "".join(element.itertext())


def describe_odt(path):
    facts = []
    with zipfile.ZipFile(path) as archive:
        root = ET.fromstring(archive.read("content.xml"))
    body = root.find("{urn:oasis:names:tc:opendocument:xmlns:office:1.0}body")
    for element in body.iter():
        tag = element.tag
        if tag in ("{%s}p" % ODF_TEXT, "{%s}h" % ODF_TEXT):
            facts.append("paragraphs+")
            own = (element.text or "") + "".join(
                element_text(child) + (child.tail or "") for child in element
                if child.tag not in ("{%s}note" % ODF_TEXT, "{%s}frame" % ODF_DRAW))
            facts.extend("word " + w for w in words(own))
        elif tag == "{%s}span" % ODF_TEXT:
            facts.append("runs+")
        elif tag == "{%s}a" % ODF_TEXT:
            facts.append("link %s|%s" % (element.get("{%s}href" % XLINK, ""), " ".join(element_text(element).split())))
        elif tag == "{%s}note-body" % ODF_TEXT:
            facts.append("note " + " ".join(element_text(element).split()))
        elif tag == "{%s}text-box" % ODF_DRAW:
            facts.append("frame " + " ".join(element_text(element).split()))
    return facts


def docx_paragraph_words(paragraph):
    texts = []
    for element in paragraph.iter():
        if element.tag == "{%s}t" % WORD:
            texts.append(element.text or "")
        elif element.tag == "{%s}txbxContent" % WORD:
            break
    return words("".join(texts))


def docx_member_texts(archive, pattern, tag):
    """The texts of the elements `tag` in the members whose names match."""
    texts = []
    for name in sorted(n for n in archive.namelist() if re.fullmatch(pattern, n)):
        for element in ET.fromstring(archive.read(name)).iter("{%s}%s" % (WORD, tag)):
            text = "".join(t.text or "" for t in element.iter("{%s}t" % WORD))
            if text.strip():
                texts.append(" ".join(text.split()))
    return texts


def describe_docx(path):
    facts = []
    with zipfile.ZipFile(path) as archive:
        document = ET.fromstring(archive.read("word/document.xml"))
        notes = docx_member_texts(archive, r"word/(footnotes|endnotes)\.xml", "p")
        headers = docx_member_texts(archive, r"word/(header|footer)\d+\.xml", "p")
        relations = {}
        if "word/_rels/document.xml.rels" in archive.namelist():
            for relation in ET.fromstring(archive.read("word/_rels/document.xml.rels")):
                relations[relation.get("Id")] = relation.get("Target")
    for element in document.iter():
        if element.tag == "{%s}p" % WORD:
            facts.append("paragraphs+")
            facts.extend("word " + w for w in docx_paragraph_words(element))
        elif element.tag == "{%s}r" % WORD and element.find("{%s}t" % WORD) is not None:
            facts.append("runs+")
        elif element.tag == "{%s}hyperlink" % WORD:
            target = relations.get(element.get("{%s}id" % RELATIONSHIPS), element.get("{%s}id" % RELATIONSHIPS))
            text = "".join(t.text or "" for t in element.iter("{%s}t" % WORD))
            facts.append("link %s|%s" % (target, " ".join(text.split())))
        elif element.tag == "{%s}txbxContent" % WORD:
            text = "".join(t.text or "" for t in element.iter("{%s}t" % WORD))
            facts.append("frame " + " ".join(text.split()))
        elif element.tag == "{%s}sdtContent" % WORD and element.find("{%s}p" % WORD) is None:
            text = "".join(t.text or "" for t in element.iter("{%s}t" % WORD))
            facts.append("control " + " ".join(text.split()))
    facts.extend("note " + text for text in notes)
    facts.extend("header " + text for text in headers)
    return facts


RTF_KINDS = {"footnote": "note", "annotation": "note", "shptxt": "frame", "dptxbxtext": "frame",
             "header": "header", "headerl": "header", "headerr": "header", "headerf": "header",
             "footer": "header", "footerl": "header", "footerr": "header", "footerf": "header"}


def describe_rtf(path):
    with open(path, "rb") as handle:
        data = handle.read().decode("cp1252", errors="replace")
    balanced = True
    text = []
    # Per open group: whether its text is skipped, and the note, frame or
    # header it is the text of (with that text so far).
    groups = []
    i = 0
    facts = []

    def add(chars):
        if groups and groups[-1][0]:
            return
        text.append(chars)
        for group in reversed(groups):
            if group[1]:
                group[2].append(chars)
                break

    while i < len(data):
        c = data[i]
        if c == "\\" and i + 1 < len(data) and data[i + 1] in "\\{}":
            add(data[i + 1])
            i += 2
            continue
        if c == "\\" and data.startswith("\\'", i):
            add(bytes([int(data[i + 2:i + 4], 16)]).decode("cp1252", errors="replace"))
            i += 4
            continue
        if c == "{":
            word = re.match(r"\{(\\\*)?\s*\\([a-z]+)", data[i:])
            name = word.group(2) if word else ""
            skip = bool(groups and groups[-1][0])
            if name in RTF_KINDS:
                skip = False
            elif data.startswith("{\\*", i) or name in ("fonttbl", "colortbl", "stylesheet", "info", "pict", "fldinst"):
                skip = True
            groups.append([skip, RTF_KINDS.get(name), []])
        elif c == "}":
            if not groups:
                balanced = False
            else:
                skip, kind, own = groups.pop()
                if kind and "".join(own).strip():
                    facts.append("%s %s" % (kind, " ".join("".join(own).split())))
        elif c == "\\":
            match = re.match(r"\\([a-z]+)(-?\d+)? ?", data[i:])
            if match:
                if match.group(1) == "par" and not (groups and groups[-1][0]):
                    facts.append("paragraphs+")
                    add("\n")
                elif match.group(1) in ("line", "tab"):
                    add(" ")
                i += match.end()
                continue
        elif c not in "\r\n":
            add(c)
        i += 1
    depth = len(groups)
    facts.append("groups " + ("yes" if balanced and depth == 0 else "no"))
    facts.extend("word " + w for w in words("".join(text)))
    return facts


def describe_txt(path):
    with open(path, "rb") as handle:
        data = handle.read().decode("utf-8", errors="replace")
    return ["paragraphs+"] * len(data.splitlines()) + ["word " + w for w in words(data)]


def main():
    path = sys.argv[1]
    kind = sys.argv[2] if len(sys.argv) > 2 else path.rsplit(".", 1)[-1].lower()
    describe = {"html": describe_html, "htm": describe_html, "odt": describe_odt, "docx": describe_docx,
                "rtf": describe_rtf, "txt": describe_txt}[kind]
    try:
        facts = describe(path)
    except (ET.ParseError, zipfile.BadZipFile, KeyError, UnicodeDecodeError) as error:
        print("error " + str(error).replace("\n", " "))
        return 1
    counts = {}
    for fact in facts:
        if fact.endswith("+"):
            counts[fact[:-1]] = counts.get(fact[:-1], 0) + 1
        else:
            print(fact)
    for name in ("paragraphs", "runs"):
        print("%s %d" % (name, counts.get(name, 0)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
