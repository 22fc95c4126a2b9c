/*
 * Runs the project check before a download and asks the user through the prompt only when errors
 * were found; warnings alone let the download go on.
 */
#include "check/DownloadCheck.h"

#include "base/Observers.h"

namespace orx {

std::string DownloadCheckQuestion(const std::vector<ProjectProblem>& problems) {
  std::vector<const ProjectProblem*> errors;
  for (const ProjectProblem& p : problems)
    if (p.severity == ProblemSeverity::kError) errors.push_back(&p);
  std::string text = "The project check found " + std::to_string(errors.size()) +
                     (errors.size() == 1 ? " error" : " errors") + ":\n";
  // Seven errors with a limit of five give five lines, then "and 2 more".
  for (size_t i = 0; i < errors.size() && i < kDownloadCheckListed; ++i) text += FormatProblem(*errors[i]) + "\n";
  if (errors.size() > kDownloadCheckListed)
    text += "and " + std::to_string(errors.size() - kDownloadCheckListed) + " more (Tools > Check Project lists them all)\n";
  text += "\nThe panel may show wrong values or screens. Download anyway?";
  return text;
}

bool ConfirmDownload(const COrbisDoc& doc, Prompt& prompt, std::vector<ProjectProblem>* problems) {
  std::vector<ProjectProblem> found = CheckProject(doc);
  const bool errors = HasErrors(found);
  const bool go = !errors || prompt.AskYesNo(DownloadCheckQuestion(found));
  // The problems are moved out only after the question has used them; a null pointer skips handing
  // them back.
  if (problems) *problems = std::move(found);
  return go;
}

}  // namespace orx
