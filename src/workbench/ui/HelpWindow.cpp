// The help window: the pages of a help file's language, their titles as
// contents on the left, the page on the right, its links followed in
// place. One window serves every request of the process; the toolkit's end
// takes it down, as nothing else owns it.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "base/core/NeverDestroyed.h"
#include "workbench/ui/HelpFile.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/WindowData.h"

namespace sv {

namespace help_window {

class CHelpWindow final : public QWidget {
 public:
  CHelpWindow() {
    setProperty(kKeepsOwnKeys, true);
    auto* splitter = new QSplitter(this);
    contents_ = new QListWidget(splitter);
    page_ = new QTextBrowser(splitter);
    page_->setOpenLinks(false);
    splitter->setSizes({200, 520});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(720, 520);
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) { ShowRow(row); });
  }

  // REQUIRES: the file has the language, and the language the page.
  void Open(SHelpFile file, size_t languageIndex, uint32_t pageId) {
    file_ = std::move(file);
    language_ = &file_.languages[languageIndex];
    const QSignalBlocker blocker(contents_);
    contents_->clear();
    for (const SHelpPage& p : language_->pages) contents_->addItem(QString::fromStdString(p.title));
    ShowPage(pageId);
    TakeModalityOfTheMoment();
    show();
    raise();
    activateWindow();
  }

  uint32_t GetPageId() const { return pageId_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void ShowPage(uint32_t id) {
    const SHelpPage* page = language_ == nullptr ? nullptr : FindHelpPage(*language_, id);
    if (page == nullptr) return;
    pageId_ = page->id;
    page_->setHtml(QString::fromStdString(HelpPageToHtml(*language_, *page)));
    setWindowTitle(QString::fromStdString(language_->title + ": " + page->title));
    const QSignalBlocker blocker(contents_);
    contents_->setCurrentRow(int(page - language_->pages.data()));
  }

  // A modal dialog blocks every window that was there before it, and its
  // help would neither take a click nor a key until the dialog ended.
  // Asked for while a dialog runs, the help is modal itself, over the
  // dialog, which answers again once the help is closed; asked for
  // without one, it stands beside the windows as usual. The modality
  // changes only while the window is hidden.
  void TakeModalityOfTheMoment() {
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted =
        modal != nullptr && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() == wanted) return;
    hide();
    setWindowModality(wanted);
  }

  void ShowRow(int row) {
    if (language_ != nullptr && row >= 0 && size_t(row) < language_->pages.size()) {
      ShowPage(language_->pages[size_t(row)].id);
    }
  }

  void FollowLink(const QUrl& url) {
    bool ok = false;
    const uint32_t id = url.path().toUInt(&ok);
    if (url.scheme() == QLatin1String("page") && ok) ShowPage(id);
  }

  SHelpFile file_;
  const SHelpLanguage* language_ = nullptr;
  uint32_t pageId_ = 0;
  QListWidget* contents_ = nullptr;
  QTextBrowser* page_ = nullptr;
};

QPointer<CHelpWindow>& TheWindow() {
  static CNeverDestroyed<QPointer<CHelpWindow>> window;
  return window.Get();
}

}  // namespace help_window

bool Help::Start(uint32_t helpId) {
  requests_.push_back(SHelpRequest{file_, false, helpId, String()});
  return Show(requests_.back());
}

bool Help::Start(const String& keyword) {
  requests_.push_back(SHelpRequest{file_, true, 0, keyword});
  return Show(requests_.back());
}

bool Help::Show(const SHelpRequest& request) {
  SHelpFile file;
  if (!ReadHelpFile(ToQString(request.file).toStdString(), file, error_)) return false;
  const SHelpLanguage* language = FindHelpLanguage(file, language_);
  if (language == nullptr) {
    error_ = "the file has no pages";
    return false;
  }
  const SHelpPage* page = nullptr;
  if (request.byKeyword) {
    page = FindHelpPageByKeyword(*language, ToQString(request.keyword).toStdString());
    if (page == nullptr) page = FindHelpPage(*language, kHelpContentsId);
  } else {
    page = FindHelpPage(*language, request.id);
  }
  if (page == nullptr) {
    error_ = "the file has no page " + std::to_string(request.id);
    return false;
  }
  auto& window = help_window::TheWindow();
  if (window == nullptr) window = new help_window::CHelpWindow();
  const uint32_t pageId = page->id;
  const size_t languageIndex = size_t(language - file.languages.data());
  window->Open(std::move(file), languageIndex, pageId);
  error_.clear();
  return true;
}

SHelpWindowState GetHelpWindowState() {
  SHelpWindowState state;
  const auto& window = help_window::TheWindow();
  if (window == nullptr || !window->isVisible()) return state;
  state.open = true;
  state.pageId = window->GetPageId();
  state.title = FromQString(window->windowTitle());
  const QWidget* modal = QApplication::activeModalWidget();
  state.answers = modal == nullptr || modal == window;
  state.modal = window->windowModality() != Qt::NonModal;
  return state;
}

void CloseHelpWindow() { delete help_window::TheWindow().data(); }

}  // namespace sv
