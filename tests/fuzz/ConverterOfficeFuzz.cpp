// The converter's OpenDocument and Office Open XML readers over any body
// XML: the first byte chooses the format, the rest becomes the archive's
// text member (content.xml or word/document.xml), packed into a well-formed
// archive so that the run reaches our XML handling rather than stopping in
// the zip container. The reader ends with one of its results, follows
// nesting on its bounded stack and writes MDF in proportion to the input.
// A document that reads is written back over its archive (the writer walks
// the same member again), and what is written reads again.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/Convert.h"
#include "converter/Formats.h"
#include "converter/MdfFormat.h"
#include "converter/ZipXml.h"

namespace converter_office_fuzz {

namespace converter_office_fuzz {

// A directory of this process's own under the system's temporary one,
// removed at exit.
class CScratchArchive {
 public:
  CScratchArchive() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 16 && directory_.empty(); ++attempt) {
      const std::filesystem::path candidate = base / ("wb-fuzz-office-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) directory_ = candidate;
    }
  }
  ~CScratchArchive() {
    std::error_code error;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, error);
  }
  bool IsValid() const { return !directory_.empty(); }
  std::string Path(const char* leaf) const { return (directory_ / leaf).string(); }

 private:
  std::filesystem::path directory_;
};

}  // namespace converter_office_fuzz

WB_FUZZ_TARGET(ConverterOffice) {
  static converter_office_fuzz::CScratchArchive scratch;
  if (size == 0 || !scratch.IsValid()) return 0;
  const bool odt = (data[0] & 1) == 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<mdfconv::SZipMember> members;
  if (odt) {
    members.push_back({"mimetype", "application/vnd.oasis.opendocument.text", true});
    members.push_back({"content.xml", body, false});
  } else {
    members.push_back({"[Content_Types].xml",
                       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                       "package/2006/content-types\"/>",
                       false});
    members.push_back({"word/document.xml", body, false});
  }
  const std::string path = scratch.Path(odt ? "fuzz.odt" : "fuzz.docx");
  FuzzCheck(mdfconv::WriteZip(path.c_str(), members), "the fuzz archive is written");

  mdfconv::CByteOutput output;
  mdfconv::CMdfWriter writer(output);
  const int result = odt ? mdfconv::ReadOdt(path.c_str(), "fuzz.odt", writer)
                         : mdfconv::ReadDocx(path.c_str(), "fuzz.docx", writer);
  FuzzCheck(result >= mdfconv::kOk && result <= mdfconv::kPastLimit, "the reader answers one of its results");
  FuzzCheck(output.GetWritten() <= 64 * static_cast<uint64_t>(size) + 64 * 1024,
            "the MDF written stays in proportion to the input");
  KeepResult(static_cast<uint32_t>(output.GetWritten()));
  if (result != mdfconv::kOk) return 0;

  const std::string mdf = scratch.Path("fuzz.mdf");
  const std::string back = scratch.Path(odt ? "back.odt" : "back.docx");
  FuzzCheck(mdfconv::Convert(path.c_str(), mdf.c_str()) == mdfconv::kOk, "the document reads again into a file");
  FuzzCheck(mdfconv::Convert(mdf.c_str(), back.c_str()) == mdfconv::kOk, "the document is written back");
  mdfconv::CByteOutput again;
  mdfconv::CMdfWriter rereader(again);
  const int reread = odt ? mdfconv::ReadOdt(back.c_str(), "back.odt", rereader)
                         : mdfconv::ReadDocx(back.c_str(), "back.docx", rereader);
  FuzzCheck(reread == mdfconv::kOk, "what the writer wrote reads again");
  KeepResult(static_cast<uint32_t>(again.GetWritten()));
  return 0;
}

}  // namespace converter_office_fuzz
