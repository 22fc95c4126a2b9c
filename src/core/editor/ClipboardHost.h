#pragma once
// How core reaches the system clipboard: by format name, whole payloads only.
// The GUI implements it on the toolkit's clipboard; tests and scripted runs
// use MemoryClipboard.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orx {

// Tags are only pasted onto the canvas and screens only into the screen
// list, so each has its own format.
inline constexpr char kTagClipboardFormat[] = "NORVIKHMI_TAG";
inline constexpr char kScreenClipboardFormat[] = "NORVIKHMI_SCR";

class ClipboardHost {
 public:
  virtual ~ClipboardHost() = default;
  virtual bool HasFormat(const std::string& name) const = 0;
  // The payload of `name`, empty when the clipboard does not hold it.
  virtual std::vector<uint8_t> Read(const std::string& name) const = 0;
  // Replaces the clipboard's whole contents with this one payload.
  virtual void Write(const std::string& name, std::vector<uint8_t> bytes) = 0;
};

class MemoryClipboard : public ClipboardHost {
 public:
  bool HasFormat(const std::string& name) const override { return m_data.count(name) != 0; }
  std::vector<uint8_t> Read(const std::string& name) const override {
    auto it = m_data.find(name);
    return it == m_data.end() ? std::vector<uint8_t>() : it->second;
  }
  void Write(const std::string& name, std::vector<uint8_t> bytes) override {
    m_data.clear();
    m_data.emplace(name, std::move(bytes));
  }
  void Clear() { m_data.clear(); }

 private:
  std::map<std::string, std::vector<uint8_t>> m_data;
};

}  // namespace orx
