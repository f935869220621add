/*
 * Translates the layer's texts, colours and fonts into Qt's, and renders a parsed picture resource
 * into an image. Labels, font names and glyph texts go through ToQString, so the character tables
 * are applied in one place. RenderPicture begins with a transparent image and replays the
 * resource's paint commands in their order, so later ones land on top of earlier ones. Fills and
 * rows write pixels directly, while the other shapes get a painter each.
 */
#include "workbench/ui/QtBridge.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPolygon>

#include <cstring>

#include "platform/Path.h"
#include "workbench/ui/Resources.h"

namespace sv {

QString ToQString(const String& text, ECharTable table) {
  const uint32_t length = text.GetLength();
  const char* bytes = text.GetText();
  // A path the system named in letters Windows-1252 lacks travels in engine
  // text as escapes behind the byte 0x81, which no 1252 character has; it
  // is shown as the system spells it, not as its escapes.
  if (table == ECharTable::kAnsi && length > 0 && std::memchr(bytes, 0x81, length) != nullptr) {
    return QString::fromStdString(NativeSpelling(std::string(bytes, length)));
  }
  // One byte gives one QChar, so positions in the result match positions in the text.
  QString result(qsizetype(length), QChar(u' '));
  for (uint32_t i = 0; i < length; ++i) {
    result[qsizetype(i)] = QChar(ByteToUnicode(static_cast<uint8_t>(bytes[i]), table));
  }
  return result;
}

String FromQString(const QString& text, ECharTable table) {
  std::string bytes;
  bytes.reserve(size_t(text.size()));
  for (const QChar c : text) {
    // Stands when the table has no byte for the character. One beyond U+FFFF is two QChars and so
    // takes two bytes in the result.
    uint8_t byte = '?';
    (void)UnicodeToByte(c.unicode(), table, byte);
    bytes.push_back(static_cast<char>(byte));
  }
  return String::FromBytes(bytes.data(), uint32_t(bytes.size()));
}

QString ToQtLabel(const String& text) {
  const QString plain = ToQString(text);
  QString label;
  label.reserve(plain.size() + 1);
  for (const QChar c : plain) {
    // A literal '&' must be doubled, or Qt would take it for a mnemonic mark: "~Save & Exit"
    // becomes "&Save && Exit".
    if (c == u'~') {
      label.append(u'&');
    } else if (c == u'&') {
      label.append(u"&&");
    } else {
      label.append(c);
    }
  }
  return label;
}

String StripMnemonic(const String& text) {
  if (!text.ContainsChar('~', 0, 0)) return text;
  String plain;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    // Drops each '~', not just the first: "~A~B" becomes "AB".
    if (text.GetAt(i) != '~') plain.AppendChar(text.GetAt(i));
  }
  return plain;
}

ECharTable TableOf(const Font& font) {
  return font.GetCharSet() == CHARSET_IBMPC ? ECharTable::kDos : ECharTable::kAnsi;
}

QColor ToQColor(const Color& color) { return QColor(color.GetRed(), color.GetGreen(), color.GetBlue()); }

int DefaultFontPixelHeight() {
  const QFont font = QApplication::font();
  const int pixels = font.pixelSize();
  // pixelSize() is -1 for a font set in points; QFontInfo then tells the size really used.
  return pixels > 0 ? pixels : QFontInfo(font).pixelSize();
}

QFont ToQFont(const Font& font) {
  QFont q;
  if (!font.GetName().IsEmpty()) q.setFamily(ToQString(font.GetName()));
  switch (font.GetFamily()) {
    case FAMILY_MODERN:
      q.setStyleHint(QFont::Monospace);
      break;
    case FAMILY_ROMAN:
      q.setStyleHint(QFont::Serif);
      break;
    case FAMILY_SCRIPT:
      q.setStyleHint(QFont::Cursive);
      break;
    case FAMILY_DECORATIVE:
      q.setStyleHint(QFont::Decorative);
      break;
    default:
      q.setStyleHint(QFont::SansSerif);
      break;
  }
  // A nameless font takes the application's family, except modern and roman ones, which keep
  // QFont's own choice together with the hint set above.
  if (font.GetName().IsEmpty() && font.GetFamily() != FAMILY_MODERN && font.GetFamily() != FAMILY_ROMAN) {
    q.setFamily(QApplication::font().family());
  }
  const int height = font.GetSize().height;
  // Qt accepts only pixel sizes above 0, so a height of 0 or less falls back to the application
  // font's.
  q.setPixelSize(height > 0 ? height : DefaultFontPixelHeight());
  q.setWeight(font.GetWeight() == WEIGHT_BOLD    ? QFont::Bold
              : font.GetWeight() == WEIGHT_LIGHT ? QFont::Light
                                                 : QFont::Normal);
  q.setItalic(font.IsItalic());
  q.setUnderline(font.IsUnderline());
  return q;
}

namespace {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop.
QColor ArgbColor(RgbColor argb) { return QColor::fromRgba(argb); }

// Fill and row set pixels directly; the shapes go through a painter.
void PaintPixels(QImage& image, const SPaintCommand& command, int& row) {
  const QColor color = ArgbColor(command.color);
  if (command.op == SPaintCommand::kFill) {
    // Replaces the pixels, alpha included, so a transparent fill clears what was drawn before.
    image.fill(color);
    return;
  }
  // Pixels beyond the width and rows beyond the height are dropped; a short row leaves the rest of
  // its line as it was.
  for (size_t x = 0; x < command.pixels.size() && int(x) < image.width() && row < image.height(); ++x) {
    image.setPixelColor(int(x), row, ArgbColor(command.pixels[x]));
  }
  ++row;
}

void PaintShape(QPainter& painter, const QImage& image, const SPaintCommand& command) {
  // Indexed below without checks. CParser::ParsePaint accepts a shape only with its full count of
  // numbers: four for most shapes here, three for a glyph, pairs for a polygon.
  const auto& n = command.numbers;
  const QColor color = ArgbColor(command.color);
  switch (command.op) {
    case SPaintCommand::kRect:
      painter.fillRect(QRect(n[0], n[1], n[2], n[3]), color);
      break;
    case SPaintCommand::kFrame:
      if (n[2] > 0 && n[3] > 0) {
        painter.setPen(color);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect reach one pixel past the given width and height, hence -
        // 1: a 16 x 16 frame at (0, 0) covers 0 to 15.
        painter.drawRect(QRect(n[0], n[1], n[2] - 1, n[3] - 1));
      }
      break;
    case SPaintCommand::kLine:
      painter.setPen(color);
      painter.drawLine(n[0], n[1], n[2], n[3]);
      break;
    case SPaintCommand::kEllipse:
      painter.setPen(Qt::NoPen);
      painter.setBrush(color);
      painter.drawEllipse(QRect(n[0], n[1], n[2], n[3]));
      break;
    case SPaintCommand::kPolygon: {
      QPolygon polygon;
      for (size_t i = 0; i + 1 < n.size(); i += 2) polygon << QPoint(n[i], n[i + 1]);
      painter.setPen(Qt::NoPen);
      painter.setBrush(color);
      painter.drawPolygon(polygon);
      break;
    }
    case SPaintCommand::kGlyph: {
      QFont font = QApplication::font();
      // The third number is the pixel height, with 8 in place of 0 or less.
      font.setPixelSize(n[2] > 0 ? n[2] : 8);
      font.setBold(true);
      font.setStyleStrategy(QFont::NoAntialias);
      painter.setFont(font);
      painter.setPen(color);
      painter.drawText(QRect(n[0], n[1], image.width() - n[0], image.height() - n[1]),
                       Qt::AlignLeft | Qt::AlignTop, ToQString(command.text));
      break;
    }
    // RenderPicture sends these two to PaintPixels, so they do not arrive here.
    case SPaintCommand::kFill:
    case SPaintCommand::kRow:
      break;
  }
}

}  // namespace

QImage RenderPicture(const SResource& resource) {
  if (!resource.hasSize || resource.size.width <= 0 || resource.size.height <= 0) return {};
  QImage image(resource.size.width, resource.size.height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and parts no command touches must stay transparent.
  image.fill(Qt::transparent);
  int row = 0;
  for (const SPaintCommand& command : resource.paint) {
    if (command.op == SPaintCommand::kFill || command.op == SPaintCommand::kRow) {
      PaintPixels(image, command, row);
    } else {
      // Lives for one shape only: PaintPixels writes to the image itself and must not meet an
      // active painter, and no pen or brush carries over to the next shape.
      QPainter painter(&image);
      PaintShape(painter, image, command);
    }
  }
  return image;
}

}  // namespace sv
