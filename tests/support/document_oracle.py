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
  note TEXT           the text of every note (ODT text:note-body, DOCX footnote)
  frame TEXT          the text of every text box (ODT draw:text-box, DOCX w:txbxContent)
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


def describe_docx(path):
    facts = []
    with zipfile.ZipFile(path) as archive:
        document = ET.fromstring(archive.read("word/document.xml"))
        notes = ET.fromstring(archive.read("word/footnotes.xml")) if "word/footnotes.xml" in archive.namelist() else None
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
    if notes is not None:
        for note in notes.iter("{%s}footnote" % WORD):
            text = "".join(t.text or "" for t in note.iter("{%s}t" % WORD))
            if text.strip():
                facts.append("note " + " ".join(text.split()))
    return facts


def describe_rtf(path):
    with open(path, "rb") as handle:
        data = handle.read().decode("cp1252", errors="replace")
    depth = 0
    balanced = True
    text = []
    skip_depth = None
    i = 0
    facts = []
    while i < len(data):
        c = data[i]
        if c == "\\" and i + 1 < len(data) and data[i + 1] in "\\{}":
            if skip_depth is None:
                text.append(data[i + 1])
            i += 2
            continue
        if c == "{":
            depth += 1
            if data.startswith("{\\*", i) or re.match(r"\{\\(fonttbl|colortbl|stylesheet|info|pict|fldinst)", data[i:]):
                if skip_depth is None:
                    skip_depth = depth
        elif c == "}":
            if skip_depth == depth:
                skip_depth = None
            depth -= 1
            if depth < 0:
                balanced = False
        elif c == "\\":
            match = re.match(r"\\([a-z]+)(-?\d+)? ?", data[i:])
            if match:
                if match.group(1) == "par" and skip_depth is None:
                    facts.append("paragraphs+")
                    text.append("\n")
                i += match.end()
                continue
        elif c not in "\r\n" and skip_depth is None:
            text.append(c)
        i += 1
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
