/*
 * Turns the messages and questions the editor would show in boxes into single transcript lines,
 * writing each line break as a literal backslash-n.
 */
#include "ScriptHost.h"

#include <ostream>

namespace orx::cli {

std::string ScriptHost::OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CRLF pair becomes one \n, so "a\r\nb" gives "a\nb". A lone CR or a lone LF also becomes
    // one \n.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // one break, not two
    if (c == '\n' || c == '\r')
      line += "\\n";
    else
      line += c;
  }
  return line;
}

void ScriptHost::ShowMessage(const std::string& text) { m_out << "message: " << OneLine(text) << '\n'; }

bool ScriptHost::AskYesNo(const std::string& text) {
  m_out << "question: " << OneLine(text) << (m_answer ? " (yes)\n" : " (no)\n");
  return m_answer;
}

}  // namespace orx::cli
