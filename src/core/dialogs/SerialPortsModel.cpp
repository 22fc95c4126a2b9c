/*
 * Edits which device each of COM1 to COM8 opens. It works on a copy and touches APP.INI only at
 * OK. The constructor reads each key twice: into m_stored, which holds what the file has, and into
 * m_paths, which holds what the rows show. Apply() checks a typed path and changes only m_paths.
 * Ok() writes each row that differs from m_stored and then brings m_stored in line. Rows() only
 * lists the devices that were found, for the user to pick from.
 */
#include "dialogs/SerialPortsModel.h"

#include "base/Format.h"
#include "base/IniProfile.h"
#include "base/Strings.h"

namespace orx {

namespace {
constexpr char kSection[] = "SerialDevices";
}

SerialPortsModel::SerialPortsModel(const IniProfile& appIni, std::vector<SerialDevice> found, Prompt& prompt)
    : FormModel(prompt), m_appIni(appIni), m_found(std::move(found)) {
  for (int port = 1; port <= kComPortCount; ++port) {
    const auto i = static_cast<size_t>(port - 1);
    // A missing key reads as empty, which stands for the default path. Surrounding spaces are
    // dropped, so the copy compares equal to what Apply would store.
    m_stored[i] = Trimmed(appIni.GetString(kSection, Key(port), "", kMaxPathLength + 1));
    m_paths[i] = m_stored[i];
  }
}

std::string SerialPortsModel::Title() const { return text::kPortsCaption; }

// Port 1 gives "/dev/ttyS0", and port 8 gives "/dev/ttyS7".
std::string SerialPortsModel::DefaultPath(int port) { return Format("/dev/ttyS%d", port - 1); }

std::string SerialPortsModel::Key(int port) { return Format("COM%d", port); }

std::vector<FormField> SerialPortsModel::Fields() const {
  std::vector<FormField> fields;
  for (int port = 1; port <= kComPortCount; ++port)
    fields.push_back(TextField(Key(port), Key(port), m_paths[static_cast<size_t>(port - 1)], kMaxPathLength));
  return fields;
}

std::vector<std::vector<std::string>> SerialPortsModel::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (const SerialDevice& d : m_found) rows.push_back({d.path, d.target});
  return rows;
}

EditAnswer SerialPortsModel::Apply(const FormField& field, const std::string& value) {
  int port = 0;
  // A key matching none of COM1 to COM8 leaves port at 0.
  for (int p = 1; p <= kComPortCount; ++p)
    if (field.key == Key(p)) port = p;
  if (port == 0) return {EditStatus::kUnknownField, {}};
  // A line break would end the INI line and start a line of its own.
  if (value.find_first_of("\r\n") != std::string::npos) return Refuse(text::kPortPathLineBreak);
  // Trimming happens after the line-break check. For example, " /dev/ttyS1 " is stored as
  // "/dev/ttyS1".
  const std::string path = Trimmed(value);
  // An empty row is allowed and means the default; any other path must start at the root.
  if (!path.empty() && path.front() != '/') return Refuse(text::kPortPathNotAbsolute);
  if (path.size() > static_cast<size_t>(kMaxPathLength))
    return Refuse(Format(text::kPortPathTooLong, kMaxPathLength));
  std::string& row = m_paths[static_cast<size_t>(port - 1)];
  // The comparison is made after trimming, so adding or removing spaces alone is answered Same.
  if (row == path) return EditAnswer::Same();
  row = path;
  return EditAnswer::Done();
}

EditAnswer SerialPortsModel::Ok() {
  for (int port = 1; port <= kComPortCount; ++port) {
    const auto i = static_cast<size_t>(port - 1);
    if (m_paths[i] == m_stored[i]) continue;
    std::string error;
    // Writing stops at the first failing key and shows its error; rows written before it stay
    // written.
    if (!m_appIni.WriteString(kSection, Key(port), m_paths[i], &error)) return Refuse(error);
    // A later row's failure must not write this one again on the next OK.
    m_stored[i] = m_paths[i];
  }
  return EditAnswer::Done();
}

}  // namespace orx
