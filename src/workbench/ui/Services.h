// Services of the window layer beside the windows: timers (Timer.h), the
// clipboard, help, the beep, the screen and the pointer, and message boxes.
//
// Help::Start shows a page of a help file (HelpFile.h) in a window of its
// own, with the file's contents beside the page. Message boxes run modally; while a
// message-box hook is installed they show nothing and the hook answers
// instead, so no test ever waits for a user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Timer.h"

namespace sv {

class Window;

class Clipboard {
 public:
  static void CopyString(const String& text);
  // Empty when the clipboard holds no text.
  static String PasteString();
  static void Clear();
};

struct SHelpRequest {
  String file;
  bool byKeyword = false;
  uint32_t id = 0;
  String keyword;
};

// Opens the help file's pages in the help window, one window for the
// process, in the language of the letter given (the file's English, else
// its first language, when it lacks that one).
class Help {
 public:
  void SetHelpFile(const String& file) { file_ = file; }
  const String& GetHelpFile() const { return file_; }
  void SetLanguage(char letter) { language_ = letter; }
  // Records the request and shows the page of the number (kHelpContentsId:
  // the first page), or the first page whose keyword or title is the
  // keyword (without one, the first page). False, showing nothing, when the
  // file cannot be read or parsed, or has no page of the number; the
  // reason is then in GetError.
  bool Start(uint32_t helpId);
  bool Start(const String& keyword);
  const std::string& GetError() const { return error_; }
  const std::vector<SHelpRequest>& GetRequests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 private:
  bool Show(const SHelpRequest& request);

  String file_;
  char language_ = 'E';
  std::string error_;
  std::vector<SHelpRequest> requests_;
};

// The help window as it is: open (shown) or not, its page's number and its
// title. Closing it takes it down; the toolkit's end does so too.
struct SHelpWindowState {
  bool open = false;
  uint32_t pageId = 0;
  String title;
  // The window takes clicks and keys: no modal window other than itself
  // stands over it.
  bool answers = false;
  // It holds the other windows itself (asked for while a dialog ran).
  bool modal = false;
};
SHelpWindowState GetHelpWindowState();
void CloseHelpWindow();

class Sound {
 public:
  static void Beep();
  // Beeps since the program started.
  static uint32_t GetBeepCount();
};

class System {
 public:
  static Size GetScreenSizePixel();
};

class Pointer {
 public:
  // The pointer's position on the screen.
  static Point GetPosPixel();
  // Moves the pointer (where the display allows it; tests use it to rest
  // the pointer on a window).
  static void SetPosPixel(const Point& position);
};

// Message-box styles: buttons, then the default button.
enum : uint32_t {
  WB_OK = 0x0010,
  WB_OK_CANCEL = 0x0020,
  WB_YES_NO = 0x0040,
  WB_YES_NO_CANCEL = 0x0080,
  WB_DEF_OK = 0x0200,
  WB_DEF_CANCEL = 0x0400,
  WB_DEF_YES = 0x1000,
  WB_DEF_NO = 0x2000,
};

// Answers of MessBox::Execute.
enum : short {
  RET_CANCEL = 0,  // also a box closed without a button
  RET_OK = 1,
  RET_YES = 2,
  RET_NO = 3,
};

enum class EMessBoxKind : uint8_t { kMessage, kError, kQuery, kInfo, kWarning };

struct SMessBoxRecord {
  EMessBoxKind kind = EMessBoxKind::kMessage;
  uint32_t style = 0;
  String text;
  bool hasParent = false;
  // The box's title: the application's (empty: the toolkit's default).
  String title;
};

// Answers message boxes in place of the user.
class IMessBoxHook {
 public:
  virtual ~IMessBoxHook() = default;
  virtual short Answer(const SMessBoxRecord& box) = 0;
};

// Installs the hook (null removes it); answers the hook it replaces.
IMessBoxHook* SetMessBoxHook(IMessBoxHook* hook);

// The window library's own texts: the labels of a message box's buttons,
// in the language of the installation's resources ('~' marks the
// mnemonic); a label the resources lack is the toolkit's own. And the
// advice of a program started without a display ('%' the program).
enum : uint16_t {
  kSvStrButtonOk = 65001,
  kSvStrButtonCancel = 65002,
  kSvStrButtonYes = 65003,
  kSvStrButtonNo = 65004,
  kSvStrNoDisplay = 65005,
};
// The label of the button that gives the answer (RET_*); empty when the
// resources do not name it.
String GetMessBoxButtonLabel(short answer);

// The text a message box shows: its paragraphs (parted by an empty line)
// as they are, each one's lines joined by single blanks, so that the box
// wraps them to its own width. The texts' line breaks were placed for the
// boxes of another width and another language, and a fixed break there
// left a word on a line of its own.
String FlowMessageText(const String& text);

class MessBox {
 public:
  MessBox(Window* parent, uint32_t style, const String& text);
  virtual ~MessBox() = default;
  MessBox(const MessBox&) = delete;
  MessBox& operator=(const MessBox&) = delete;

  // The button chosen, RET_*. While the box is open, Ctrl+C copies its
  // title, text and button labels as plain text.
  short Execute();
  const String& GetMessText() const { return text_; }
  uint32_t GetStyle() const { return style_; }
  // What Enter chooses in this box.
  short GetDefaultAnswer() const;

 protected:
  MessBox(Window* parent, uint32_t style, const String& text, EMessBoxKind kind);

 private:
  Window* parent_;
  uint32_t style_;
  String text_;
  EMessBoxKind kind_;
};

class ErrorBox : public MessBox {
 public:
  ErrorBox(Window* parent, uint32_t style, const String& text) : MessBox(parent, style, text, EMessBoxKind::kError) {}
};

class QueryBox : public MessBox {
 public:
  QueryBox(Window* parent, uint32_t style, const String& text) : MessBox(parent, style, text, EMessBoxKind::kQuery) {}
};

class InfoBox : public MessBox {
 public:
  InfoBox(Window* parent, const String& text) : MessBox(parent, WB_OK | WB_DEF_OK, text, EMessBoxKind::kInfo) {}
};

class WarningBox : public MessBox {
 public:
  WarningBox(Window* parent, uint32_t style, const String& text)
      : MessBox(parent, style, text, EMessBoxKind::kWarning) {}
};

}  // namespace sv
