#pragma once
// The system clipboard under the editor's two format names. The streams are
// built and parsed in core; this only moves whole payloads in and out.
#include <QString>

#include "editor/ClipboardHost.h"

class QClipboard;

namespace orx {

class QtClipboardHost : public ClipboardHost {
 public:
  QtClipboardHost();  // the application's clipboard
  explicit QtClipboardHost(QClipboard* clipboard) : m_clipboard(clipboard) {}

  bool HasFormat(const std::string& name) const override;
  std::vector<uint8_t> Read(const std::string& name) const override;
  void Write(const std::string& name, std::vector<uint8_t> bytes) override;

  // The MIME type a format name travels under. Other programs see the
  // payload as application data named after the format.
  static QString MimeType(const std::string& name);

 private:
  QClipboard* m_clipboard;
};

}  // namespace orx
