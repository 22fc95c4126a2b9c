/*
 * Moves whole byte payloads between the editor and the system clipboard, each under a MIME type
 * made from its format name. All three calls accept a null clipboard: reads return nothing and
 * writes are dropped.
 */
#include "common/QtClipboardHost.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orx {

QtClipboardHost::QtClipboardHost() : m_clipboard(QGuiApplication::clipboard()) {}

QString QtClipboardHost::MimeType(const std::string& name) {
  // For example, the name "Shapes" travels as application/x-orx-shapes; because the name is
  // lower-cased, names that differ only in case share one type.
  return QStringLiteral("application/x-orx-") + QString::fromStdString(name).toLower();
}

bool QtClipboardHost::HasFormat(const std::string& name) const {
  const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
  return data != nullptr && data->hasFormat(MimeType(name));
}

std::vector<uint8_t> QtClipboardHost::Read(const std::string& name) const {
  const QMimeData* data = m_clipboard ? m_clipboard->mimeData() : nullptr;
  // A missing format gives an empty vector, the same as an empty payload does.
  if (data == nullptr || !data->hasFormat(MimeType(name))) return {};
  const QByteArray bytes = data->data(MimeType(name));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void QtClipboardHost::Write(const std::string& name, std::vector<uint8_t> bytes) {
  if (m_clipboard == nullptr) return;
  auto* data = new QMimeData;
  // Each write replaces the whole clipboard content, so any format put there before is gone.
  data->setData(MimeType(name),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  m_clipboard->setMimeData(data);  // the clipboard owns it from here
}

}  // namespace orx
