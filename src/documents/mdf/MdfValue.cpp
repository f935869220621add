/*
 * Holds the five kinds of MDF value behind CMdfValue and converts them to and from element text.
 * CMdfValueRef makes the objects through CMdfValue::Make and turns a null result into status 501.
 * ParseValue and ToElementText are the two directions of one syntax: a letter for the type, then
 * fixed-width digits, a quoted string, raw bytes or a single 0 or 1. Setters do not check whether
 * a value fits that syntax; ToElementText does so when it writes.
 */
#include "documents/mdf/MdfValue.h"

#include <new>

#include "base/strings/CharTables.h"
#include "documents/mdf/MdfStatus.h"

namespace {

// The largest values that the four digits of an n value and the eight of a v value can show.
constexpr int64_t kMaxNumber = 9999;
constexpr int64_t kMaxMagnitude = 99999999;

int32_t ParseDecimalText(const CRefString& text) {
  int32_t value = 0;
  (void)text.GetInt(value, 0);
  return value;
}

// `width` digits of `magnitude`, zero-padded. REQUIRES: magnitude fits.
void AppendDigits(std::string& out, uint32_t magnitude, int width) {
  // Filled from the right, so 42 with width 4 gives 0042. The buffer limits width to 8.
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  out.append(digits, static_cast<size_t>(width));
}

// The last `width` digits, as the held value is documented to show them.
CRefString LastDigits(int64_t magnitude, int width, const char* sign) {
  std::string text(sign);
  int64_t mod = 1;
  for (int i = 0; i < width; ++i) mod *= 10;
  // The remainder is below 10 to the power of width, so it fits both the cast and AppendDigits:
  // 123456 with width 4 gives 3456.
  AppendDigits(text, static_cast<uint32_t>(magnitude % mod), width);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

class CNumberValue final : public CMdfValue {
 public:
  EMdfValueType Type() const override { return kMdfNumber; }
  void SetText(const CRefString& text) override { value_ = ParseDecimalText(text); }
  void SetInt(int32_t n) override { value_ = n; }
  CRefString GetText() const override {
    // The sign is dropped and high digits are cut, so -12 shows as 0012. ToElementText works from
    // GetInt instead and refuses such a value.
    return LastDigits(value_ < 0 ? -static_cast<int64_t>(value_) : value_, 4, "");
  }
  int32_t GetInt() const override { return value_; }

 private:
  int32_t value_ = 0;
};

class CSignedValue final : public CMdfValue {
 public:
  EMdfValueType Type() const override { return kMdfSigned; }
  void SetText(const CRefString& text) override { value_ = ParseDecimalText(text); }
  void SetInt(int32_t n) override { value_ = n; }
  CRefString GetText() const override {
    // Widened first: the magnitude of the most negative value does not fit 32 bits.
    int64_t wide = value_;
    return LastDigits(wide < 0 ? -wide : wide, 8, wide < 0 ? "-" : "+");
  }
  int32_t GetInt() const override { return value_; }

 private:
  int32_t value_ = 0;
};

class CStringValue final : public CMdfValue {
 public:
  EMdfValueType Type() const override { return kMdfString; }
  void SetText(const CRefString& text) override { text_ = text; }
  void SetInt(int32_t n) override {
    // Only the low byte counts: 65 gives "A", while 256 has a zero low byte and gives an empty
    // text.
    text_ = (n & 0xFF) == 0 ? CRefString() : CRefString::FromChar(static_cast<char>(n));
  }
  CRefString GetText() const override { return text_; }
  int32_t GetInt() const override { return ParseDecimalText(text_); }

 private:
  CRefString text_;
};

class CBytesValue final : public CMdfValue {
 public:
  EMdfValueType Type() const override { return kMdfBytes; }
  void SetText(const CRefString& text) override { text_ = text; }
  void SetInt(int32_t) override {}
  CRefString GetText() const override { return text_; }
  int32_t GetInt() const override { return 0; }
  std::vector<uint8_t> GetBytes() const override;

 private:
  CRefString text_;
};

// The first eight characters are a prefix the decoding skips. A backslash
// with fewer than three characters after it is copied as it stands.
std::vector<uint8_t> CBytesValue::GetBytes() const {
  std::vector<uint8_t> out;
  const uint32_t length = text_.GetLength();
  const char* text = text_.GetText();
  if (length <= 8) return out;
  out.reserve(length - 8);
  for (uint32_t i = 8; i < length; ++i) {
    // An escape needs four characters, the backslash included; this test also keeps the
    // three-character read below inside the text.
    if (text[i] != '\\' || length - i < 4) {
      out.push_back(static_cast<uint8_t>(text[i]));
      continue;
    }
    const std::string code(text + i + 1, 3);
    // The codes are decimal character numbers, 060 being '<' and 062 '>'. A code not listed here,
    // 092 among them, gives one backslash. After the eight prefix characters, A\060B decodes to
    // the three bytes A<B.
    uint8_t byte = '\\';
    if (code == "000") byte = 0;
    else if (code == "060") byte = '<';
    else if (code == "062") byte = '>';
    else if (code == "010") byte = 10;
    else if (code == "013") byte = 13;
    out.push_back(byte);
    i += 3;
  }
  return out;
}

class CLogicalValue final : public CMdfValue {
 public:
  EMdfValueType Type() const override { return kMdfLogical; }
  // Only the first character is looked at, and anything but '0' there means 1.
  void SetText(const CRefString& text) override { value_ = text.GetAt(0) == '0' ? 0 : 1; }
  void SetInt(int32_t n) override { value_ = n != 0 ? 1 : 0; }
  CRefString GetText() const override { return value_ ? "1" : "0"; }
  int32_t GetInt() const override { return value_; }

 private:
  int32_t value_ = 0;
};

}  // namespace

namespace {

CMdfValue* NewValue(EMdfValueType type) {
  switch (type) {
    case kMdfNumber: return new (std::nothrow) CNumberValue();
    case kMdfSigned: return new (std::nothrow) CSignedValue();
    case kMdfString: return new (std::nothrow) CStringValue();
    case kMdfBytes: return new (std::nothrow) CBytesValue();
    case kMdfLogical: return new (std::nothrow) CLogicalValue();
    default: return nullptr;
  }
}

}  // namespace

TCountedHandle<CMdfValue> CMdfValue::Make(EMdfValueType type) {
  // Lets an allocation failure be simulated; callers see the same empty handle as when memory runs
  // out.
  if (ShouldFailAllocation(kMdfAllocations)) return TCountedHandle<CMdfValue>();
  return TCountedHandle<CMdfValue>(NewValue(type));
}

CMdfValueRef::CMdfValueRef(EMdfValueType type, int32_t n) {
  // String and bytes values cannot be made from a number; the reference then stays without a value
  // and no status is set.
  if (type != kMdfNumber && type != kMdfSigned && type != kMdfLogical) return;
  value_ = CMdfValue::Make(type);
  if (value_ == nullptr) {
    status_ = 501;
    return;
  }
  // The range is not checked here: a kMdfNumber of 10000 is held, and writing it later answers
  // kMdfStatusUnwritable.
  value_->SetInt(n);
}

CMdfValueRef::CMdfValueRef(const CRefString& text) : value_(CMdfValue::Make(kMdfString)) {
  if (value_ == nullptr) {
    status_ = 501;
    return;
  }
  value_->SetText(text);
}

CMdfValueRef CMdfValueRef::Bytes(const CRefString& raw) {
  CMdfValueRef ref;
  ref.value_ = CMdfValue::Make(kMdfBytes);
  if (ref.value_ == nullptr) ref.status_ = 501;
  else ref.value_->SetText(raw);
  return ref;
}

int32_t CMdfValueRef::ToElementText(std::string& out) const {
  // A missing value writes nothing and counts as success. In the cases below each refusal comes
  // before the first append, so out is unchanged on failure.
  if (value_ == nullptr) return 0;
  // Held in 64 bits so that negating the most negative 32-bit value below does not overflow.
  const int64_t n = value_->GetInt();
  switch (value_->Type()) {
    case kMdfNumber:
      if (n < 0 || n > kMaxNumber) return kMdfStatusUnwritable;
      out += 'n';
      AppendDigits(out, static_cast<uint32_t>(n), 4);
      return 0;
    case kMdfSigned:
      if ((n < 0 ? -n : n) > kMaxMagnitude) return kMdfStatusUnwritable;
      out += 'v';
      out += n < 0 ? '-' : '+';
      AppendDigits(out, static_cast<uint32_t>(n < 0 ? -n : n), 8);
      return 0;
    case kMdfString: {
      const CRefString text = value_->GetText();
      for (uint32_t i = 0; i < text.GetLength(); ++i) {
        // A quote would end the string early in ParseValue, and '>' would end the whole element in
        // the lexer.
        if (text.GetAt(i) == '"' || text.GetAt(i) == '>') return kMdfStatusUnwritable;
      }
      out += "s\"";
      out.append(text.GetText(), text.GetLength());
      out += '"';
      return 0;
    }
    case kMdfBytes: {
      const CRefString text = value_->GetText();
      for (uint32_t i = 0; i < text.GetLength(); ++i) {
        // Quotes may stand here, because a bytes value runs up to the '>' of its element. A '>' in
        // the data has to be held in its escaped form \062.
        if (text.GetAt(i) == '>') return kMdfStatusUnwritable;
      }
      out += 'b';
      out.append(text.GetText(), text.GetLength());
      return 0;
    }
    case kMdfLogical:
      out += n ? "l1" : "l0";
      return 0;
    default:
      return kMdfStatusUnwritable;
  }
}

CRefString CMdfValueRef::ToElementText() const {
  std::string text;
  // The status is lost here: an empty answer means either no value or one that cannot be written.
  if (ToElementText(text) != 0) return CRefString();
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool CMdfValueRef::Equals(const CMdfValueRef& other) const {
  // Two references without a value are equal; one with and one without are not.
  if (value_ == nullptr || other.value_ == nullptr) return value_ == other.value_;
  if (value_->Type() != other.value_->Type()) return false;
  // Bytes values answer 0 from GetInt, and strings such as "7" and "07" may give one number, so
  // these types are compared by text.
  if (Type() == kMdfString || Type() == kMdfBytes) {
    return value_->GetText().Compare(other.value_->GetText(), 0) == kCompareEqual;
  }
  return value_->GetInt() == other.value_->GetInt();
}

bool CMdfValueRef::ParseValue(const char* text, uint32_t end, uint32_t& position) {
  // The old value goes first, so a false answer always leaves the reference empty. The position
  // may already have moved past the letter by then. Bad syntax sets no status, whereas a failed
  // allocation sets 501.
  value_.Release();
  if (position >= end) return false;
  const char letter = text[position++];
  EMdfValueType type = kMdfNone;
  int32_t number = 0;
  uint32_t from = position;
  uint32_t to = position;
  switch (letter) {
    case 'n':
    case 'v': {
      type = letter == 'n' ? kMdfNumber : kMdfSigned;
      bool negative = false;
      if (type == kMdfSigned) {
        if (position >= end || (text[position] != '+' && text[position] != '-')) return false;
        negative = text[position++] == '-';
      }
      const uint32_t width = type == kMdfNumber ? 4 : 8;
      // The width is exact: fewer digits fail, and in n12345 the 5 is left unread. Eight digits
      // reach at most 99999999, which fits number. Reading v-00000042 from position 0 gives -42
      // and ends at position 10.
      for (uint32_t i = 0; i < width; ++i, ++position) {
        if (position >= end || !IsAsciiDigit(text[position])) return false;
        number = number * 10 + (text[position] - '0');
      }
      if (negative) number = -number;
      break;
    }
    case 's':
      type = kMdfString;
      if (position >= end || text[position] != '"') return false;
      from = ++position;
      while (position < end && text[position] != '"') ++position;
      if (position >= end) return false;
      // The bounds leave out both quotes, and reading goes on after the closing one: s"ab" from
      // position 0 gives from 2, to 4 and position 5.
      to = position++;
      break;
    case 'b':
      type = kMdfBytes;
      while (position < end && text[position] != '>') ++position;
      // Everything up to '>' belongs to the bytes, quotes included, so no further value can follow
      // in the element. The '>' itself is left for the caller.
      to = position;
      break;
    case 'l':
      type = kMdfLogical;
      if (position >= end || (text[position] != '0' && text[position] != '1')) return false;
      number = text[position++] - '0';
      break;
    default:
      return false;
  }
  // Made only once the syntax has been accepted, so malformed text allocates no value.
  value_ = CMdfValue::Make(type);
  if (value_ == nullptr) {
    status_ = 501;
    return false;
  }
  if (type == kMdfString || type == kMdfBytes) {
    value_->SetText(CRefString::FromBytes(text + from, to - from));
  } else {
    value_->SetInt(number);
  }
  return true;
}
