#pragma once
// The project check that runs before every download: a project with errors
// would make the panel show nonsense, so the user is asked before it goes.
#include <string>
#include <vector>

#include "check/ProjectCheck.h"

namespace orx {

class COrbisDoc;
class Prompt;

// How many problems the question lists before "and N more".
inline constexpr size_t kDownloadCheckListed = 5;

// The question asked when the check found errors: how many, the first of
// them one a line, and "Download anyway?".
std::string DownloadCheckQuestion(const std::vector<ProjectProblem>& problems);

// Runs the check into `problems` and, when it found errors, asks through
// the prompt whether to download anyway. True to go on (no errors, or yes).
bool ConfirmDownload(const COrbisDoc& doc, Prompt& prompt, std::vector<ProjectProblem>* problems);

}  // namespace orx
